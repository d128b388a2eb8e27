// Files that appear whole or not at all: written through the descriptor
// that created them, unnamed while they are written where the file system
// allows it, saved under any name the file system accepts.
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace tarvik {
namespace {

using Kind = TempFile::Kind;

// Writes through the descriptor the TempFile holds, not by name. The result is false when the file
// did not open or WriteAll fails.
bool WriteText(TempFile& file, const std::string& text) {
    return file.Ok() && WriteAll(file.Descriptor(), text.data(), text.size());
}

struct KindCase {
    const char* name;
    Kind kind;
};
// Most tests run once per kind: Kind::Any, which may give an unnamed file, and Kind::Named.
constexpr KindCase kKinds[] = {{"unnamed where possible", Kind::Any}, {"named", Kind::Named}};

TEST(TempFile, CreatesAndReplacesWholeFilesAndLeavesNothingElse) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string folder = test::MakeTempFolder("atomic");
        const std::string path = folder + "out.bmp";
        // The first pass creates out.bmp and the second replaces it with a longer text. After each
        // Commit the folder must list only out.bmp, so no temporary name is left.
        for (const std::string text : {"first", "second, longer"}) {
            TempFile file(path, k.kind);
            ASSERT_TRUE(WriteText(file, text));
            ASSERT_TRUE(file.Commit(TempFile::Flush::None));
            EXPECT_EQ(test::ReadFile(path), text);
            EXPECT_EQ(test::ListFolder(folder), std::vector<std::string>{"out.bmp"});
        }
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // umask can only be read by setting it, so it is set to 0 and restored at once. The
        // committed file must carry 0666 less that mask, like a file the program created directly.
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

// A file written before it is known where it goes takes its name in
// another folder: new, or over an old file; without Commit it leaves
// nothing in either folder.
TEST(TempFile, AFileWrittenAheadTakesItsNameInAnotherFolder) {
    const struct {
        const char* name;
        bool oldFile;
        bool commit;
    } cases[] = {
        {"a new name", false, true},
        {"over an old file", true, true},
        {"never named", false, false},
    };
    for (const KindCase& k : kKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ", " + c.name);
            const std::string folder = test::MakeTempFolder("atomic-retarget");
            ASSERT_EQ(mkdir((folder + "sub").c_str(), 0755), 0);
            const std::string path = folder + "sub/out.bmp";
            if (c.oldFile) {
                ASSERT_TRUE(test::WriteFile(path, "old"));
            }
            {
                // The file is created for "folder/unplaced", then Retarget moves its destination
                // into "sub". The inner braces end the TempFile before the listings, so an
                // uncommitted file must be gone by then.
                TempFile file(folder + "unplaced", k.kind);
                ASSERT_TRUE(WriteText(file, "new"));
                ASSERT_TRUE(file.Retarget(path));
                if (c.commit) {
                    ASSERT_TRUE(file.Commit(TempFile::Flush::None));
                }
            }
            EXPECT_EQ(test::ListFolder(folder), std::vector<std::string>{"sub"});
            // out.bmp exists after a Commit or when an old file was there. Without Commit the old
            // content must stay.
            const bool there = c.commit || c.oldFile;
            EXPECT_EQ(test::ListFolder(folder + "sub"),
                      there ? std::vector<std::string>{"out.bmp"} : std::vector<std::string>{});
            if (there) {
                EXPECT_EQ(test::ReadFile(path), c.commit ? "new" : "old");
            }
        }
    }
}

TEST(TempFile, ARetargetToAMissingFolderFailsAndLeavesNothing) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string folder = test::MakeTempFolder("atomic-retarget-missing");
        {
            TempFile file(folder + "unplaced", k.kind);
            ASSERT_TRUE(WriteText(file, "new"));
            // Retarget must fail both for a missing folder and for a path that ends in a
            // separator. Afterwards neither out.bmp nor "unplaced" may remain.
            EXPECT_FALSE(file.Retarget(folder + "missing/out.bmp"));
            EXPECT_FALSE(file.Retarget(folder + "sub/"));
        }
        EXPECT_TRUE(test::ListFolder(folder).empty());
    }
}

TEST(TempFile, AnUnnamedFileHasNoNameUntilItIsComplete) {
    const std::string folder = test::MakeTempFolder("atomic-unnamed");
    TempFile file(folder + "out.bmp");
    // With the default kind the file must be unnamed. The assertion stops the test where the file
    // system cannot give one.
    ASSERT_TRUE(file.Unnamed()) << "the test folder's file system refuses O_TMPFILE";
    ASSERT_TRUE(WriteText(file, "data"));
    // A process killed now leaves nothing behind.
    EXPECT_TRUE(test::ListFolder(folder).empty());
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(test::ListFolder(folder), std::vector<std::string>{"out.bmp"});
}

TEST(TempFile, AFailedCommitKeepsTheOldFile) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string folder = test::MakeTempFolder("atomic-fail");
        const std::string path = folder + "out.bmp";
        // The Commit must fail while the folder and its contents stay as they were and no
        // temporary is left beside them.
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);  // a folder cannot be replaced by a file
        ASSERT_TRUE(test::WriteFile(path + "/inside", "kept"));
        TempFile file(path, k.kind);
        ASSERT_TRUE(WriteText(file, "new"));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(test::ReadFile(path + "/inside"), "kept");
        EXPECT_EQ(test::ListFolder(folder), std::vector<std::string>{"out.bmp"});
    }
}

TEST(TempFile, AHiddenNameSwappedForASymlinkRedirectsNothing) {
    // Someone with write access to the folder replaces the hidden file by a
    // link to a file elsewhere before the data are written.
    const std::string victimFolder = test::MakeTempFolder("atomic-victim");
    const std::string victim = victimFolder + "precious";
    ASSERT_TRUE(test::WriteFile(victim, "precious"));
    const std::string folder = test::MakeTempFolder("atomic-swap");
    const std::string path = folder + "out.bmp";
    ASSERT_TRUE(test::WriteFile(path, "old output"));

    TempFile file(path, Kind::Named);
    ASSERT_TRUE(file.Ok());
    // Name() gives the hidden temporary's name within the folder, so the test can reach it while
    // the TempFile still holds its descriptor.
    const std::string hidden = folder + file.Name();
    ASSERT_EQ(unlink(hidden.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), hidden.c_str()), 0);
    // The data go to the descriptor opened before the swap, so the linked file is not written.
    ASSERT_TRUE(WriteText(file, "new output"));
    EXPECT_FALSE(file.Commit()) << "the swapped name must not become the output";

    // Both the linked file and the existing output must keep their bytes.
    EXPECT_EQ(test::ReadFile(victim), "precious");
    EXPECT_EQ(test::ReadFile(path), "old output");
}

TEST(TempFile, NamesAsLongAsTheFileSystemAllowsSave) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string folder = test::MakeTempFolder("atomic-long");
        // Each name is the length minus four 'n' letters plus ".bmp", so 244 gives 240 letters.
        // The temporary must still fit when the final name reaches NAME_MAX.
        for (const std::size_t length : {244u, 250u, static_cast<unsigned>(NAME_MAX)}) {
            const std::string name = std::string(length - 4, 'n') + ".bmp";
            TempFile file(folder + name, k.kind);
            ASSERT_TRUE(WriteText(file, "x")) << length;
            EXPECT_TRUE(file.Commit(TempFile::Flush::None)) << length;
            EXPECT_EQ(test::ReadFile(folder + name), "x") << length;
        }
    }
}

TEST(TempFile, PathsNearPathMaxSave) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::string folder = test::MakeTempFolder("atomic-deep");
        const std::string part(50, 'd');
        // Deep enough that the full path ends a few bytes under PATH_MAX.
        while (folder.size() + part.size() + 1 + 255 < PATH_MAX - 1) {
            folder += part + "/";
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        }
        // Continuing that example, room lies between 256 and 306, so the name takes 255 bytes and
        // the path ends between 4044 and 4094 bytes, at least PATH_MAX - 60.
        const std::size_t room = PATH_MAX - 1 - folder.size();
        const std::string path =
            folder + std::string(std::min<std::size_t>(room, 255) - 4, 'p') + ".bmp";
        ASSERT_GE(path.size(), static_cast<std::size_t>(PATH_MAX - 60));
        TempFile file(path, k.kind);
        ASSERT_TRUE(WriteText(file, "deep"));
        EXPECT_TRUE(file.Commit(TempFile::Flush::None));
        EXPECT_EQ(test::ReadFile(path), "deep");
    }
}

TEST(TempFile, PendingNamedFilesAreRemovedForTheSignalHandler) {
    const std::string folder = test::MakeTempFolder("atomic-signal");
    TempFile file(folder + "out.bmp", Kind::Named);
    ASSERT_TRUE(WriteText(file, "partial"));
    ASSERT_EQ(test::ListFolder(folder).size(), 1u);
    // RemovePendingTempFiles, the call meant for the signal handler, deletes the pending named
    // temporary while its TempFile is still alive.
    RemovePendingTempFiles();
    EXPECT_TRUE(test::ListFolder(folder).empty());
}

}  // namespace
}  // namespace tarvik
