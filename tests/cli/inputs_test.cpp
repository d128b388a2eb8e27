/*
 * Checks how command-line input words become photo files. PathExtension and FolderPart split a
 * path string. ResolveInputs turns Job.InputPath plus ExtraInputWords into a ResolvedInputs or a
 * one-line error. AddInputs merges InputFile entries into the shared InputList and drops repeats.
 * Before each test the InputWords fixture rebuilds the format lists, catalog and job, fills a
 * temporary folder with sample entries and makes it the current directory, so bare relative words
 * resolve against it. TearDown returns to the old directory and clears the shared globals, so
 * later tests start from empty lists.
 */
#include "cli/inputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/catalog.h"
#include "core/formats.h"
#include "core/job.h"
#include "support/fixtures.h"

namespace tarvik {
namespace {

using test::MakeTempFolder;
using test::WriteFile;

TEST(InputPaths, ExtensionAndFolder) {
    struct Case {
        const char* path;
        const char* extension;
        const char* folder;
    };
    const Case cases[] = {
        {"a.jpg", "jpg", ""},
        {"/pics/Holiday.JPG", "JPG", "/pics/"},
        {"/pics.d/photo", "", "/pics.d/"},
        {"dir/.hidden", "", "dir/"},
        {"a.tar gz", "", ""},
        {"a.", "", ""},
        {"pics/*.jpg", "jpg", "pics/"},
        {"a.b\\c", "", ""},
    };
    for (const Case& c : cases) {
        // Streaming the path after each expectation tells which row of the table failed, since the
        // loop gives every row the same source line.
        EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    }
}

// Runs in a folder of its own as the current directory.
class InputWords : public ::testing::Test {
  protected:
    // ResolveInputs and AddInputs read the global format lists, catalog, job and ExtraInputWords,
    // so all of them are rebuilt or emptied here before any file is created.
    void SetUp() override {
        CreateFormatLists();
        BuildCatalog();
        ResetJob();
        ExtraInputWords.clear();
        dir_ = MakeTempFolder("inputs");
        ASSERT_FALSE(dir_.empty());
        // The mkdir of "sub" runs on every pass and its result is ignored, because the folder must
        // exist before "sub/d.jpg" is written. Later passes find it already there. "[ab].jpg" is a
        // real file so that the tests can tell a name that exists apart from the pattern it looks
        // like.
        for (const char* name : {"a.jpg", "b.jpg", "c.png", "list.txt", "[ab].jpg", "sub/d.jpg"}) {
            mkdir((dir_ + "sub").c_str(), 0777);
            ASSERT_TRUE(WriteFile(dir_ + name, "bytes"));
        }
        // "empty.jpg" and the folder "folder.jpg" carry a photo extension but hold no photo.
        // Patterns are expected to skip both, and naming either directly is expected to fail with
        // its own reason.
        ASSERT_TRUE(WriteFile(dir_ + "empty.jpg", ""));
        ASSERT_EQ(mkdir((dir_ + "folder.jpg").c_str(), 0777), 0);
        // The old working directory is saved before chdir so TearDown can go back to it. getcwd
        // fails if that path does not fit the 4096-byte buffer.
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        cwd_ = buf;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    // Clears what the tests wrote into the shared globals, so a failed case cannot leak words, job
    // paths or listed files into the next test.
    void TearDown() override {
        EXPECT_EQ(chdir(cwd_.c_str()), 0);
        ExtraInputWords.clear();
        Job.InputPath.clear();
        InputList.clear();
    }

    // Path of the temporary folder. Names are appended to it directly, as in dir_ + "sub", so
    // MakeTempFolder must return it with a trailing separator.
    std::string dir_;
    std::string cwd_;
};

// Each word gives files, or the run stops at it with the line that names
// it and why.
TEST_F(InputWords, WordsPatternsAndFoldersBecomeExistingFilesOrNameTheirCause) {
    // The extension list that the expected error lines quote for JPEG files, in the order the
    // messages give it.
    const std::string jpeg = ".jpg, .jpeg, .jpe, .jif";
    // "sub/deeper/E.JPG" belongs to this test only. It adds a second folder level and an
    // upper-case extension.
    ASSERT_EQ(mkdir((dir_ + "sub/deeper").c_str(), 0777), 0);
    ASSERT_TRUE(WriteFile(dir_ + "sub/deeper/E.JPG", "bytes"));
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> extra;
        // The expected return of ResolveInputs. It is empty when every word resolves. Otherwise it
        // is one line with two leading blanks that names the failing word, quoted when it is a
        // pattern, and gives the reason.
        std::string detail;
        std::vector<InputFile> files;  // paths relative to the folder
    };
    // Pattern matches are expected in byte order, so "[ab].jpg" comes before "a.jpg". Patterns
    // keep only photo extensions, while a plain word such as "c.png" is taken as given. A named
    // folder yields its photos with their sub-folder below it, so "sub" gives "deeper/" for E.JPG,
    // and "sub/deeper" gives "". Once a word fails, resolving stops at it: in the last case "sub"
    // is never reached and no files are reported.
    const Case cases[] = {
        {"bare name against the current folder", "a.jpg", {}, "", {{"a.jpg", ""}}},
        {"dot slash", "./a.jpg", {}, "", {{"a.jpg", ""}}},
        {"absolute", dir_ + "b.jpg", {}, "", {{"b.jpg", ""}}},
        {"pattern skips empty files and folders",
         "*.jpg",
         {},
         "",
         {{"[ab].jpg", ""}, {"a.jpg", ""}, {"b.jpg", ""}}},
        {"bracket name that exists is a file", "[ab].jpg", {}, "", {{"[ab].jpg", ""}}},
        {"several words",
         "a.jpg",
         {"sub/d.jpg", "c.png", "b.jpg"},
         "",
         {{"a.jpg", ""}, {"sub/d.jpg", ""}, {"c.png", ""}, {"b.jpg", ""}}},
        {"a pattern among the words",
         "c.png",
         {"sub/*.jpg"},
         "",
         {{"c.png", ""}, {"sub/d.jpg", ""}}},
        {"a folder gives every photo below it with its sub-folder",
         "sub",
         {},
         "",
         {{"sub/d.jpg", ""}, {"sub/deeper/E.JPG", "deeper/"}}},
        {"a folder with its separator",
         "sub/",
         {},
         "",
         {{"sub/d.jpg", ""}, {"sub/deeper/E.JPG", "deeper/"}}},
        {"a folder among the words",
         "a.jpg",
         {"sub/deeper"},
         "",
         {{"a.jpg", ""}, {"sub/deeper/E.JPG", ""}}},
        {"an extension in another letter case", "sub/*/*.jpg", {}, "", {{"sub/deeper/E.JPG", ""}}},
        {"a pattern without extension takes the photos it matches",
         "*",
         {},
         "",
         {{"[ab].jpg", ""}, {"a.jpg", ""}, {"b.jpg", ""}}},
        {"missing file", "missing.jpg", {}, "  missing.jpg: No such file or directory", {}},
        {"empty file", "empty.jpg", {}, "  empty.jpg: is an empty file", {}},
        {"folder without photos",
         "folder.jpg",
         {},
         "  folder.jpg: is a folder without photos; JPEG files end in " + jpeg,
         {}},
        {"missing name without extension", "sub/d", {}, "  sub/d: No such file or directory", {}},
        {"through a file", "a.jpg/x.jpg", {}, "  a.jpg/x.jpg: Not a directory", {}},
        {"pattern matching nothing", "*.gif", {}, "  '*.gif': matches no file", {}},
        {"pattern matching only an empty file and a folder",
         "[ef]*.jpg",
         {},
         "  '[ef]*.jpg': matches no photo, only folders, empty files or other files; JPEG files "
         "end in " +
             jpeg,
         {}},
        {"pattern matching files of other kinds",
         "*.p*",
         {},
         "  '*.p*': matches no photo, only folders, empty files or other files; JPEG files end "
         "in " +
             jpeg,
         {}},
        {"a later word matching nothing",
         "a.jpg",
         {"nothing*.jpg"},
         "  'nothing*.jpg': matches no file",
         {}},
        {"the first failing word is named",
         "a.jpg",
         {"gone.jpg", "sub"},
         "  gone.jpg: No such file or directory",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job.InputPath = c.input;
        ExtraInputWords = c.extra;
        ResolvedInputs found;
        // The detail is compared first. When an error is expected, the case lists no files, so the
        // loop moves on.
        ASSERT_EQ(ResolveInputs(found), c.detail);
        if (!c.detail.empty()) {
            continue;
        }
        std::vector<InputFile> want;
        for (const InputFile& f : c.files) {
            // Expected paths are the temporary folder plus the relative name, so ResolveInputs
            // must give absolute paths even for "./a.jpg" or bare words. RelativeFolder is
            // compared as written.
            want.push_back({dir_ + f.Path, f.RelativeFolder});
        }
        EXPECT_EQ(found.Files, want);
        // None of these cases has a file that cannot be read, so nothing may be reported as
        // unreadable.
        EXPECT_TRUE(found.Unreadable.empty());
    }
}

// A file that exists but whose name has no extension is refused, and the accepted JPEG extensions
// are listed. A missing name without extension, such as "sub/d", gets the system error instead.
TEST_F(InputWords, AFileWithoutExtensionIsNamedWithTheExtensionsTaken) {
    ASSERT_TRUE(WriteFile(dir_ + "photo", "bytes"));
    Job.InputPath = "photo";
    ResolvedInputs found;
    EXPECT_EQ(ResolveInputs(found),
              "  photo: has no extension; JPEG files end in .jpg, .jpeg, .jpe, .jif");
}

// A file is listed once under whatever spelling of its path; a link to a
// file is a name of its own, and so is a hard link.
TEST_F(InputWords, OnlyAcceptedExtensionsAreAddedOnce) {
    // "again" links to the whole temporary folder, "alias.jpg" is a symbolic link to "a.jpg", and
    // "twin.jpg" is a hard link to "b.jpg". Paths that reach a.jpg through "again/" or "sub/../"
    // must collapse onto it, while each link name stays an entry of its own.
    ASSERT_EQ(symlink(dir_.c_str(), (dir_ + "again").c_str()), 0);
    ASSERT_EQ(symlink((dir_ + "a.jpg").c_str(), (dir_ + "alias.jpg").c_str()), 0);
    ASSERT_EQ(link((dir_ + "b.jpg").c_str(), (dir_ + "twin.jpg").c_str()), 0);
    std::vector<InputFile> files;
    for (const char* name :
         {"a.jpg", "c.png", "list.txt", "x.LST", "a.jpg", "B.JPEG", "sub/../a.jpg", "again/a.jpg",
          "./a.jpg", "alias.jpg", "twin.jpg", "b.jpg"}) {
        files.push_back({dir_ + name, ""});
    }
    files.push_back({dir_ + "sub/d.jpg", "sub/"});
    // Six of the thirteen entries are added. c.png, list.txt and x.LST are not added. The repeated
    // a.jpg and the spellings sub/../a.jpg, again/a.jpg and ./a.jpg fall onto a.jpg. B.JPEG is
    // added although it was never written.
    EXPECT_EQ(AddInputs(files), 6);
    ASSERT_EQ(InputList.size(), 6u);
    for (const char* name : {"a.jpg", "B.JPEG", "alias.jpg", "twin.jpg", "b.jpg", "sub/d.jpg"}) {
        EXPECT_EQ(InputList.count(dir_ + name), 1u) << name;
    }
    // The entry is found under the plain path, not under any of the other spellings that fell onto
    // it.
    EXPECT_EQ(InputList[dir_ + "a.jpg"].RelativeFolder, "");
    // Each keeps the sub-folder it was found in.
    EXPECT_EQ(InputList[dir_ + "sub/d.jpg"].RelativeFolder, "sub/");
    // A later call does not add what the list holds.
    EXPECT_EQ(AddInputs({{dir_ + "again/B.JPEG", ""}}), 0);
}

}  // namespace
}  // namespace tarvik
