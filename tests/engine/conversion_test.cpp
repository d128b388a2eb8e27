// A run of the conversion worker on its own thread, watched, paused,
// resumed and stopped the way both front ends do it.
#include "engine/conversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/formats.h"
#include "core/job.h"
#include "core/settings.h"
#include "engine/bitmap_fixtures.h"
#include "engine/drawing.h"
#include "support/fixtures.h"

namespace tarvik {
namespace {

using test::WaitUntil;

using test::ListFolder;
using test::MakeTempFolder;

// Each test gets a new temporary folder whose "out/" subfolder is the job's output, an empty input
// list and BMP output. The worker is process-wide state, so TearDown must end every run a test
// started, including one that failed midway.
class ConversionRun : public test_bitmaps::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        CreateFormatLists();
        InputList.clear();
        folder_ = MakeTempFolder("conversion-run");
        ASSERT_FALSE(folder_.empty());
        Job.OutputFolder = folder_ + "out/";
        // mkdir returns 0 only when it creates the folder, so this also asserts that the new
        // temporary folder had no "out/" yet.
        ASSERT_EQ(mkdir(Job.OutputFolder.c_str(), 0755), 0);
        Job.OutputExtension = "bmp";
    }

    void TearDown() override {
        // Never leave a held worker behind for the next test.
        StopConversionWorker();
        // Stop comes before Finish, so a run that a test paused is released to end instead of
        // being waited on. The input list is cleared after the run has ended, not while the worker
        // may still read it.
        FinishConversionWorker();
        InputList.clear();
    }

    // Adds a file to the input list; the list walks its keys in order.
    std::string AddJpeg(const std::string& name, const test::JpegSpec& shape = {}) {
        const std::string path = folder_ + name;
        EXPECT_TRUE(test::WriteJpeg(path, shape));
        // The key is the full path, so adding the same name twice replaces the entry rather than
        // queueing a second file.
        InputList[path] = {};
        return path;
    }
    // Writes arbitrary bytes under a picture name, so a run can meet an input it cannot decode.
    std::string AddBytes(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ + name;
        EXPECT_TRUE(test::WriteFile(path, bytes));
        InputList[path] = {};
        return path;
    }

    // The tests compare this listing with exact name lists and counts, so any stray file in the
    // output folder breaks them.
    std::vector<std::string> Outputs() const { return ListFolder(Job.OutputFolder); }

    std::string folder_;
};

TEST_F(ConversionRun, CountsOnlyConvertedFilesAndNumbersThemWithoutGaps) {
    Settings.Advanced.FilenameMask = "%filename%_%n%.%ext%";
    AddJpeg("a.jpg");
    AddBytes("b.jpg", "not a picture");
    const std::string last = AddJpeg("c.jpg", {.Grey = true});

    EXPECT_EQ(RunConversionWorker(test_bitmaps::RecordsPlan()), 2);
    const ProgressSnapshot end = ReadConversionProgress();
    EXPECT_EQ(end.Index, 3);
    EXPECT_EQ(end.CurrentFile, last);
    EXPECT_EQ(end.Count, 2);
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"a_00001.bmp", "c_00002.bmp"}));
    EXPECT_FALSE(ConversionWorkerRunning());
}

// Polls from this thread while the worker runs. Index must never fall, and once it is nonzero,
// CurrentFile must be input number Index counted from 1. For example, Index 2 must name files[1],
// "b.jpg". This catches a snapshot that pairs one file's index with another file's name.
TEST_F(ConversionRun, ProgressOnlyMovesForwardAndNamesTheFileOfItsIndex) {
    std::vector<std::string> files;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        files.push_back(AddJpeg(name, {.Width = 800, .Height = 600}));
    }
    ASSERT_TRUE(StartConversionWorker(test_bitmaps::RecordsPlan()));
    std::int32_t last = 0;
    while (ConversionWorkerRunning()) {
        const ProgressSnapshot now = ReadConversionProgress();
        ASSERT_GE(now.Index, last);
        if (now.Index > 0) {
            EXPECT_EQ(now.CurrentFile, files[static_cast<std::size_t>(now.Index - 1)]);
        }
        last = now.Index;
    }
    EXPECT_EQ(FinishConversionWorker(), 4);
    EXPECT_EQ(ReadConversionProgress().Index, 4);
}

// Pausing before the start must hold the worker before it opens anything. Index stays 0 and the
// output folder stays empty, even after 200 ms of waiting.
TEST_F(ConversionRun, APausedRunHoldsBeforeItsFirstFileUntilResumed) {
    AddJpeg("a.jpg");
    AddJpeg("b.jpg");
    PauseConversionWorker();
    ASSERT_TRUE(StartConversionWorker(test_bitmaps::RecordsPlan()));
    // Asserting the held state first makes the checks below test a waiting worker, not one that
    // has not yet reached the pause.
    ASSERT_TRUE(WaitUntil(ConversionWorkerHeld));
    // While it waits, the window thread can still read the progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(ConversionWorkerRunning());
    EXPECT_EQ(ReadConversionProgress().Index, 0);
    EXPECT_TRUE(Outputs().empty());

    ResumeConversionWorker();
    EXPECT_EQ(FinishConversionWorker(), 2);
    EXPECT_EQ(Outputs().size(), 2u);
}

// Stopping a run held before its first file converts nothing, so Finish returns 0 and Index never
// advances.
TEST_F(ConversionRun, StopWhileHeldBetweenFilesStartsNoOtherFile) {
    AddJpeg("a.jpg");
    PauseConversionWorker();
    ASSERT_TRUE(StartConversionWorker(test_bitmaps::RecordsPlan()));
    ASSERT_TRUE(WaitUntil(ConversionWorkerHeld));
    StopConversionWorker();
    EXPECT_EQ(FinishConversionWorker(), 0);
    EXPECT_EQ(ReadConversionProgress().Index, 0);
    EXPECT_TRUE(Outputs().empty());
}

TEST_F(ConversionRun, StopDuringAFileLetsThatFileFinishAndStartsNoOther) {
    // The first file is large enough that the worker is still in it when
    // the pause lands.
    AddJpeg("a.jpg", {.Width = 4000, .Height = 3000, .Quality = 60});
    AddJpeg("b.jpg");
    AddJpeg("c.jpg");
    ASSERT_TRUE(StartConversionWorker(test_bitmaps::RecordsPlan()));
    // Waiting for Index to reach 1 makes the pause land after the run has started, either during
    // a.jpg or later.
    ASSERT_TRUE(WaitUntil([] { return ReadConversionProgress().Index >= 1; }));
    PauseConversionWorker();
    ASSERT_TRUE(WaitUntil(ConversionWorkerHeld));
    const ProgressSnapshot held = ReadConversionProgress();
    // If Index had reached 3, the run could have ended before the pause, and the stop below would
    // prove nothing.
    EXPECT_LT(held.Index, 3) << "the pause came too late to hold the run inside a file";

    StopConversionWorker();
    // Held inside file k, or before file k + 1: either way k files are done.
    EXPECT_EQ(FinishConversionWorker(), held.Index);
    EXPECT_EQ(ReadConversionProgress().Index, held.Index);
    EXPECT_EQ(Outputs().size(), static_cast<std::size_t>(held.Index));
    // Index was at least 1 before the pause, so a.jpg was either finished or in progress and
    // allowed to finish. Either way, its output must exist.
    EXPECT_TRUE(test::FileExists(Job.OutputFolder + "a.bmp"));
}

// While the first run is held, a second start is refused. Once Finish has returned, starting is
// allowed again.
TEST_F(ConversionRun, OnlyOneRunAtATime) {
    AddJpeg("a.jpg");
    PauseConversionWorker();
    ASSERT_TRUE(StartConversionWorker(test_bitmaps::RecordsPlan()));
    EXPECT_FALSE(StartConversionWorker(test_bitmaps::RecordsPlan()));
    ResumeConversionWorker();
    EXPECT_EQ(FinishConversionWorker(), 1);
    // The gate is open again for the next run.
    EXPECT_EQ(RunConversionWorker(test_bitmaps::RecordsPlan()), 1);
}

// Each row gives BmpBpp, BmpCompression and the expected Bpp, AutoBpp and SaveFlags of the plan's
// target. Depth 0 means automatic: Bpp 0 with AutoBpp set. Depth 8 with compression 1 expects
// flags 1. The plan is rebuilt after the settings change, so it reflects the current settings each
// time.
TEST_F(ConversionRun, OutputFieldsFollowTheFormatsDepthSetting) {
    const struct {
        int bpp;
        int compression;
        int outputBpp;
        int autoBpp;
        int flags;
    } cases[] = {
        {0, 0, 0, 1, 0},
        {8, 1, 8, 0, 1},
        {24, 0, 24, 0, 0},
    };
    for (const auto& c : cases) {
        Settings.Output.BmpBpp = c.bpp;
        Settings.Output.BmpCompression = c.compression;
        Job.OutputExtension = "bmp";
        const OutputTarget target = test_bitmaps::RecordsPlan().Target;
        EXPECT_EQ(target.FormatId, FIF_BMP);
        EXPECT_EQ(target.Bpp, c.outputBpp) << c.bpp;
        EXPECT_EQ(target.AutoBpp, c.autoBpp != 0) << c.bpp;
        EXPECT_EQ(target.SaveFlags, c.flags) << c.compression;
        EXPECT_EQ(target.Folder, Job.OutputFolder);
    }
}

// Type 0 means no watermark, so even an unknown font passes. Type 1 checks only the font. Type 2
// checks only the image path: an empty path is EmptyImage, while a missing file, a zero-length
// file or a directory is InvalidImage.
TEST_F(ConversionRun, WatermarkChecksNameWhatIsWrong) {
    const std::string picture = folder_ + "mark.png";
    ASSERT_TRUE(test::WriteFile(picture, "any bytes: the check looks at the size only"));
    ASSERT_TRUE(test::WriteFile(folder_ + "empty.png", ""));
    const struct {
        int type;
        std::string font;
        std::string image;
        WatermarkCheck expected;
    } cases[] = {
        {0, "NoSuchFont", "", WatermarkCheck::Ok},
        {1, "Arial", "", WatermarkCheck::Ok},
        {1, "NoSuchFont", "", WatermarkCheck::InvalidFont},
        {2, "", "", WatermarkCheck::EmptyImage},
        {2, "", picture, WatermarkCheck::Ok},
        {2, "", folder_ + "missing.png", WatermarkCheck::InvalidImage},
        {2, "", folder_ + "empty.png", WatermarkCheck::InvalidImage},
        {2, "", folder_, WatermarkCheck::InvalidImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Settings.Watermark.DoWatermark = static_cast<Byte>(c.type);
        Settings.Watermark.Font = c.font;
        Settings.Watermark.Image = c.image;
        const WatermarkPreparation prepared = PrepareWatermark(Settings.Watermark);
        EXPECT_EQ(prepared.Check, c.expected) << c.font << c.image;
        // Only a text watermark opens a font for the run.
        EXPECT_EQ(prepared.Font != nullptr, c.type == 1 && c.expected == WatermarkCheck::Ok);
    }
}

}  // namespace
}  // namespace tarvik
