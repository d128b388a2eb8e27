// Paths in the one form the run compares them in, and file identities.
#include "core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/files.h"

namespace tarvik {
namespace {

// Each spelling reaches the same file through the folder link "via" or through "." and ".." parts.
// All of them must give the one string p that the plain spelling gives, and the loop prints any
// spelling that does not.
TEST(NormalPaths, OneFormForEverySpellingOfAFolder) {
    const std::string dir = test::MakeTempFolder("normal-paths");
    ASSERT_EQ(mkdir((dir + "real").c_str(), 0777), 0);
    // "via" is a link to the folder "real", so via/p.jpg and real/p.jpg name one file.
    ASSERT_EQ(symlink((dir + "real").c_str(), (dir + "via").c_str()), 0);
    ASSERT_TRUE(test::WriteFile(dir + "real/p.jpg", "p"));
    ASSERT_EQ(symlink((dir + "real/p.jpg").c_str(), (dir + "real/alias.jpg").c_str()), 0);
    const std::string p = NormalPath(dir + "real/p.jpg");
    for (const char* spelling : {"real/p.jpg", "./real/p.jpg", "real/./p.jpg", "via/p.jpg",
                                 "real/../via/p.jpg", "via/../real/p.jpg"}) {
        EXPECT_EQ(NormalPath(dir + spelling), p) << spelling;
    }
    // A link to a file is a name of its own; a missing part is normal too.
    EXPECT_NE(NormalPath(dir + "real/alias.jpg"), p);
    // "new" does not exist and x.bmp is never made, yet via still resolves to real and new/..
    // drops out, giving real/x.bmp.
    EXPECT_EQ(NormalPath(dir + "via/new/../x.bmp"), NormalPath(dir + "real/x.bmp"));
    // Relative to the current folder.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Relative paths are read against the current folder, so the test moves into dir and moves
    // back to the saved folder at the end.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(NormalPath("via/p.jpg"), p);
    EXPECT_EQ(NormalPath("./real/p.jpg"), p);
    ASSERT_EQ(chdir(cwd), 0);
}

// Against the current folder, as written: only one leading "./" goes.
TEST(AbsolutePaths, TheCurrentFolderJoinedWithTheRelativePath) {
    const std::string dir = test::MakeTempFolder("absolute-paths");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    char here[4096];
    // Expected results are built from getcwd's own spelling of the current folder, not from dir.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string folder = std::string(here) + "/";
    struct Case {
        const char* name;
        std::string path;
        std::string absolute;
    };
    // Only a single leading "./" is dropped. Inner "./" and "../" parts and absolute paths stay as
    // written, and an empty path gives the folder itself with its trailing "/".
    const Case cases[] = {
        {"relative", "a.jpg", folder + "a.jpg"},
        {"relative in a folder", "sub/a.jpg", folder + "sub/a.jpg"},
        {"dot slash", "./a.jpg", folder + "a.jpg"},
        {"dot slash inside kept", "sub/./a.jpg", folder + "sub/./a.jpg"},
        {"hidden name", ".a.jpg", folder + ".a.jpg"},
        {"parent", "../a.jpg", folder + "../a.jpg"},
        {"absolute", "/srv/photos/a.jpg", "/srv/photos/a.jpg"},
        {"absolute with dot slash", "/./a.jpg", "/./a.jpg"},
        {"empty", "", folder},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsolutePath(c.path), c.absolute) << c.name;
    }
    ASSERT_EQ(chdir(cwd), 0);
}

TEST(FileIds, TwoNamesOfOneFileAreOneFile) {
    const std::string dir = test::MakeTempFolder("file-ids");
    ASSERT_TRUE(test::WriteFile(dir + "a", "a"));
    ASSERT_TRUE(test::WriteFile(dir + "b", "a"));
    // c is a hard link to a. b has the same bytes as a but is a separate file, so equal content
    // alone must not make equal ids.
    ASSERT_EQ(link((dir + "a").c_str(), (dir + "c").c_str()), 0);
    EXPECT_EQ(FileIdOf(dir + "a"), FileIdOf(dir + "c"));
    EXPECT_NE(FileIdOf(dir + "a"), FileIdOf(dir + "b"));
    EXPECT_FALSE(FileIdOf(dir + "missing"));
    EXPECT_FALSE(FileIdOf(""));
}

}  // namespace
}  // namespace tarvik
