// The photos of a folder tree: accepted extensions in any case, sub-folders
// with their relative folder, and what is left out.
#include "core/input_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/catalog.h"
#include "core/formats.h"
#include "core/job.h"
#include "support/files.h"

namespace tarvik {
namespace {

// The accepted extensions come from the format lists; causes from the
// catalog.
void PrepareLists() {
    CreateFormatLists();
    // The accepted extensions are taken from the lists just created, so this call comes after
    // CreateFormatLists.
    BuildAccepted();
    BuildCatalog();
}

class InputFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareLists();
        // Each test gets its own temporary folder. Names are appended to it directly, so root_
        // carries its trailing separator.
        root_ = test::MakeTempFolder("input-files");
        ASSERT_FALSE(root_.empty());
    }
    void File(const std::string& name, const std::string& bytes = "photo") {
        ASSERT_TRUE(test::WriteFile(root_ + name, bytes)) << name;
    }
    void Folder(const std::string& name) { ASSERT_EQ(mkdir((root_ + name).c_str(), 0755), 0); }

    std::string root_;
};

// Only the last extension counts, and letter case is ignored. A name that is nothing but "jpg" or
// ".jpg", or one that ends in a dot, is refused.
TEST(AcceptedExtension, AnyLetterCaseOfTheJpegExtensions) {
    PrepareLists();
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"a.jpg", true},      {"IMG_0001.JPG", true}, {"b.Jpeg", true}, {"c.jpe", true},
        {"d.JIF", true},      {"e.png", false},       {"jpg", false},   {".jpg", false},
        {"f.jpg.txt", false}, {"g.", false},          {"h", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasAcceptedExtension(c.name), c.accepted) << c.name;
    }
}

// Left out of the results: the files that are not JPEGs, the empty file, hidden names and
// everything under a hidden folder, the link to a folder and the dangling link. A link to a file
// stays in, under its own name.
TEST_F(InputFilesTest, EveryPhotoBelowWithItsSubFolder) {
    File("a.jpg");
    File("B.JPG");
    File("notes.txt");
    File("picture.png");
    File("empty.jpg", "");
    File(".hidden.jpg");
    Folder(".cache");
    File(".cache/thumb.jpg");
    Folder("2020");
    File("2020/c.jpeg");
    Folder("2020/summer");
    File("2020/summer/D.Jpe");
    Folder("2020/summer/nothing");
    Folder("album.jpg");  // a folder, though its name looks like a photo
    File("album.jpg/e.jpg");
    ASSERT_EQ(symlink((root_ + "2020").c_str(), (root_ + "link-to-2020").c_str()), 0);
    ASSERT_EQ(symlink((root_ + "a.jpg").c_str(), (root_ + "link.jpg").c_str()), 0);
    ASSERT_EQ(symlink((root_ + "gone.jpg").c_str(), (root_ + "dangling.jpg").c_str()), 0);

    // The root is passed without its trailing separator, yet the results still use root_ with it.
    const FolderFiles found = AcceptedFilesBelow(root_.substr(0, root_.size() - 1));
    // Files come in byte order of their paths, with digits and capitals before small letters. Each
    // comes with its folder relative to the root, ending in "/", or with an empty folder at the
    // top level.
    const std::vector<InputFile> expected = {
        {root_ + "2020/c.jpeg", "2020/"},
        {root_ + "2020/summer/D.Jpe", "2020/summer/"},
        {root_ + "B.JPG", ""},
        {root_ + "a.jpg", ""},
        {root_ + "album.jpg/e.jpg", "album.jpg/"},
        {root_ + "link.jpg", ""},
    };
    EXPECT_EQ(found.Files, expected);
    EXPECT_TRUE(found.Unreadable.empty());
}

TEST_F(InputFilesTest, AFolderThatCannotBeListedIsNamedWithItsCause) {
    const FolderFiles found = AcceptedFilesBelow(root_ + "missing");
    EXPECT_TRUE(found.Files.empty());
    ASSERT_EQ(found.Unreadable.size(), 1u);
    // The unreadable folder is named with a trailing separator, and its cause is held as message
    // text.
    EXPECT_EQ(found.Unreadable[0].Path, root_ + "missing/");
    EXPECT_EQ(found.Unreadable[0].Cause, "No such file or directory");
}

}  // namespace
}  // namespace tarvik
