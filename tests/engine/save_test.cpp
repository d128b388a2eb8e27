// The save step: truthful BMP headers at every depth, outputs that never
// replace their input, missing folders created, failures leaving nothing.
#include "engine/save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bitmap_fixtures.h"
#include "core/formats.h"
#include "engine/depth.h"
#include "support/fixtures.h"

namespace tarvik {
namespace {

using test_bitmaps::DecodeRle8;
using test_bitmaps::EngineTest;
using test_bitmaps::GradientBitmap;
using test_bitmaps::IndexAt;
using test_bitmaps::SamePixels;
using test_bitmaps::ScratchFolder;

constexpr std::uint32_t kBiRle8 = 1;

class SaveTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        CreateFormatLists();
        target_.Extension = "bmp";
        target_.FormatId = FIF_BMP;
    }

    // The gradient at a depth, through the pipeline's own depth step.
    Bitmap AtDepth(int bpp) {
        target_.Bpp = bpp;
        return ApplyOutputDepth(GradientBitmap(67, 23), target_, 24);
    }

    // The [Output] settings' compression as the run's save flags.
    void Compression(int compression) {
        settings_.Output.BmpCompression = compression;
        target_.SaveFlags = OutputSaveFlags("bmp", settings_.Output);
    }

    SaveResult Save(FIBITMAP* image, const std::string& path) {
        return SaveOutputImage(image, path, source_, target_, settings_.Output);
    }

    ScratchFolder folder_;
    OutputTarget target_;
    std::string source_;
};

TEST_F(SaveTest, HeadersTellTheTruthAtEveryDepthAndCompression) {
    for (const int bpp : {1, 4, 8, 16, 24, 32}) {
        for (const int compression : {0, 1}) {
            SCOPED_TRACE(testing::Message() << bpp << " bpp, compression " << compression);
            Compression(compression);
            const Bitmap image = AtDepth(bpp);
            ASSERT_TRUE(image);
            const std::string path = folder_.Path() + "out.bmp";
            ASSERT_EQ(Save(image.get(), path), SaveResult::Saved);

            const std::string bytes = test::ReadFile(path);
            const test::BmpHeader h = test::ParseBmpHeader(bytes);
            ASSERT_TRUE(h.Valid);
            EXPECT_EQ(h.FileSize, bytes.size());
            EXPECT_EQ(h.Bpp, bpp);
            if (h.Compression != 0) {
                EXPECT_EQ(h.ImageSize, bytes.size() - h.PixelOffset);
            }
            if (h.Compression == kBiRle8) {
                EXPECT_EQ(bpp, 8);
                // FreeImage cannot read its own RLE back; decode it here.
                const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
                const std::vector<int> decoded = DecodeRle8(data, h.PixelOffset, 67, 23);
                std::vector<int> expected;
                for (unsigned y = 0; y < 23; ++y) {
                    for (unsigned x = 0; x < 67; ++x) {
                        expected.push_back(IndexAt(image, x, y));
                    }
                }
                EXPECT_EQ(decoded, expected);
                for (const int pad : test_bitmaps::Rle8PaddingBytes(data, h.PixelOffset)) {
                    EXPECT_EQ(pad, 0);
                }
            } else {
                const Bitmap back(FreeImage_Load(FIF_BMP, path.c_str(), 0));
                ASSERT_TRUE(back);
                EXPECT_TRUE(SamePixels(back.get(), image.get()));
            }
        }
    }
}

// Literal runs of odd length are padded to an even length; the padding
// byte is cleared and nothing else of the stream changes.
TEST(Rle8Padding, ClearsOnlyThePaddingOfOddLiteralRuns) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> stream;
        std::vector<std::uint8_t> cleared;
        bool changed;
    } cases[] = {
        {"odd literal run", {0, 3, 7, 8, 9, 0xAB, 0, 1}, {0, 3, 7, 8, 9, 0, 0, 1}, true},
        {"even literal run", {0, 4, 7, 8, 9, 10, 0, 1}, {0, 4, 7, 8, 9, 10, 0, 1}, false},
        {"already clear", {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, false},
        // Counted runs, ends of lines and deltas carry no padding, even when
        // their bytes look like a literal run.
        {"counted runs and a delta",
         {3, 0, 0, 0, 0, 2, 3, 9, 0, 3, 1, 1, 1, 0xEE, 0, 1},
         {3, 0, 0, 0, 0, 2, 3, 9, 0, 3, 1, 1, 1, 0, 0, 1},
         true},
        {"stops at the end of the bitmap",
         {0, 1, 0, 3, 1, 2, 3, 0xEE},
         {0, 1, 0, 3, 1, 2, 3, 0xEE},
         false},
        {"cut short inside a run", {0, 5, 1, 2}, {0, 5, 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> stream = c.stream;
        EXPECT_EQ(ClearRle8Padding(stream), c.changed);
        EXPECT_EQ(stream, c.cleared);
    }
}

TEST_F(SaveTest, AnOutputNamingTheInputItselfIsRefused) {
    const std::string input = folder_.Path() + "photo.jpg";
    ASSERT_TRUE(test::WriteFile(input, "original bytes"));
    ASSERT_EQ(link(input.c_str(), (folder_.Path() + "hard-link.bmp").c_str()), 0);
    source_ = input;
    const Bitmap image = AtDepth(24);
    for (const std::string& target :
         {input, folder_.Path() + "./photo.jpg", folder_.Path() + "hard-link.bmp"}) {
        EXPECT_NE(Save(image.get(), target), SaveResult::Saved) << target;
    }
    EXPECT_EQ(test::ReadFile(input), "original bytes");
    EXPECT_EQ(test::ListFolder(folder_.Path()),
              (std::vector<std::string>{"hard-link.bmp", "photo.jpg"}));
}

// An output written before its turn gets the same bytes and the same checks
// as one saved in its turn: its turn only names it, in any folder below,
// on another file system too (/dev/shm), or refuses it and leaves nothing.
TEST_F(SaveTest, AnOutputWrittenAheadIsNamedInItsTurn) {
    struct stat shm {};
    struct stat here {};
    const bool otherFileSystem = stat("/dev/shm", &shm) == 0 &&
                                 stat(folder_.Path().c_str(), &here) == 0 &&
                                 shm.st_dev != here.st_dev;
    const Bitmap image = AtDepth(24);
    ASSERT_EQ(Save(image.get(), folder_.Path() + "reference.bmp"), SaveResult::Saved);
    const std::string reference = test::ReadFile(folder_.Path() + "reference.bmp");
    ASSERT_EQ(symlink("/dev/shm", (folder_.Path() + "shm").c_str()), 0);
    const std::string source = folder_.Path() + "photo.jpg";
    ASSERT_TRUE(test::WriteFile(source, "the input"));
    const struct {
        const char* name;
        std::string path;
        SaveResult result;
    } cases[] = {
        {"in the folder", folder_.Path() + "a.bmp", SaveResult::Saved},
        {"in a new sub-folder", folder_.Path() + "2020/summer/a.bmp", SaveResult::Saved},
        {"on another file system",
         folder_.Path() + "shm/tarvik-ahead-" + std::to_string(getpid()) + ".bmp",
         SaveResult::Saved},
        {"naming its input", source, SaveResult::SameAsInput},
        {"no name", "", SaveResult::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TempFile> written =
            WriteOutputAhead(image.get(), folder_.Path(), target_, settings_.Output);
        ASSERT_TRUE(written);
        EXPECT_EQ(CommitOutput(*written, c.path, source), c.result);
        written.reset();
        if (c.result == SaveResult::Saved) {
            EXPECT_TRUE(test::ReadFile(c.path) == reference) << c.path;
            std::remove(c.path.c_str());
        }
    }
    EXPECT_EQ(test::ReadFile(source), "the input");
    // Nothing but what the cases made is left in the folder.
    EXPECT_EQ(test::ListFolder(folder_.Path()),
              (std::vector<std::string>{"2020", "photo.jpg", "reference.bmp", "shm"}))
        << "a file written ahead was left behind";
    if (!otherFileSystem) {
        GTEST_SKIP() << "/dev/shm is on the test folder's file system here: the copy to another "
                        "file system was not exercised";
    }
}

TEST_F(SaveTest, MissingFoldersOfTheOutputPathAreCreated) {
    const Bitmap image = AtDepth(24);
    const std::string path = folder_.Path() + "2020/summer/out.bmp";
    ASSERT_EQ(Save(image.get(), path), SaveResult::Saved);
    EXPECT_TRUE(test::FileExists(path));
    // A file standing where a folder is needed fails the save cleanly.
    ASSERT_TRUE(test::WriteFile(folder_.Path() + "blocker", "x"));
    EXPECT_NE(Save(image.get(), folder_.Path() + "blocker/out.bmp"), SaveResult::Saved);
    EXPECT_EQ(test::ReadFile(folder_.Path() + "blocker"), "x");
}

TEST_F(SaveTest, AFailedSaveLeavesTheExistingOutputAndNoTemporaryFile) {
    const Bitmap image = AtDepth(24);
    const std::string path = folder_.Path() + "out.bmp";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);  // the rename over it must fail
    ASSERT_TRUE(test::WriteFile(path + "/inside", "kept"));
    EXPECT_NE(Save(image.get(), path), SaveResult::Saved);
    EXPECT_EQ(test::ReadFile(path + "/inside"), "kept");
    EXPECT_EQ(test::ListFolder(folder_.Path()), std::vector<std::string>{"out.bmp"});

    settings_.Output.BmpColorTable = 1;  // the exact-colour-table writer too
    const Bitmap palette = AtDepth(8);
    EXPECT_NE(Save(palette.get(), path), SaveResult::Saved);
    EXPECT_EQ(test::ListFolder(folder_.Path()), std::vector<std::string>{"out.bmp"});
}

// A file-size limit cuts the output short as a full disk would: no write,
// flush or close failure may pass for a saved file, at any depth, with or
// without RLE, through either writer.
class ShortWrite : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        previous_ = signal(SIGXFSZ, SIG_IGN);
    }
    void TearDown() override {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
        SaveTest::TearDown();
    }

    SaveResult SaveUnder(FIBITMAP* image, const std::string& path, rlim_t limit) {
        rlimit small = saved_;
        small.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const SaveResult result = Save(image, path);
        setrlimit(RLIMIT_FSIZE, &saved_);
        return result;
    }

    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

TEST_F(ShortWrite, KeepsTheOlderOutputAtEveryDepthCompressionAndTable) {
    const std::string path = folder_.Path() + "out.bmp";
    for (const int bpp : {1, 4, 8, 16, 24, 32}) {
        for (const int compression : {0, 1}) {
            for (const int table : {0, 1}) {
                if (table == 1 && bpp != 8) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << bpp << " bpp, compression " << compression
                                                << ", exact table " << table);
                Compression(compression);
                settings_.Output.BmpColorTable = table;
                const Bitmap image = AtDepth(bpp);
                ASSERT_EQ(Save(image.get(), path), SaveResult::Saved);
                const std::size_t size = test::ReadFile(path).size();
                ASSERT_TRUE(test::WriteFile(path, "older output"));
                for (const rlim_t limit : {rlim_t{size - 1}, rlim_t{size / 2}, rlim_t{60}}) {
                    EXPECT_EQ(SaveUnder(image.get(), path, limit), SaveResult::Failed) << limit;
                    EXPECT_EQ(test::ReadFile(path), "older output") << limit;
                    EXPECT_EQ(test::ListFolder(folder_.Path()),
                              std::vector<std::string>{"out.bmp"});
                }
                EXPECT_EQ(SaveUnder(image.get(), path, size), SaveResult::Saved);
                EXPECT_EQ(test::ReadFile(path).size(), size);
            }
        }
    }
}

TEST_F(SaveTest, WritesGoThroughTheDescriptorNeverTheName) {
    // The hidden name of the temporary file is replaced by a link to a file
    // outside the folder before the image is written into it.
    const ScratchFolder elsewhere;
    const std::string victim = elsewhere.Path() + "precious";
    ASSERT_TRUE(test::WriteFile(victim, "precious"));
    const std::string path = folder_.Path() + "out.bmp";
    const Bitmap image = AtDepth(24);
    TempFile file(path, TempFile::Kind::Named);
    ASSERT_TRUE(file.Ok());
    const std::string hidden = folder_.Path() + file.Name();
    ASSERT_EQ(unlink(hidden.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), hidden.c_str()), 0);
    EXPECT_TRUE(WriteImage(file, image.get(), FIF_BMP, 0));
    EXPECT_EQ(test::ReadFile(victim), "precious");
}

}  // namespace
}  // namespace tarvik
