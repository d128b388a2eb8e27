// The drawing module as the program loads it: one exported entry, nothing
// taken from the program, and a file that asked for a drawing step fails
// when the module is missing instead of being written without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace tarvik {
namespace {

using test::FileExists;
using test::Lines;
using test::ListFolder;
using test::MakeTempFolder;
using test::RunProgram;
using test::RunResult;

// Folder of the built binary with a trailing slash, so that a module's file name can be appended
// to it directly.
std::string BuildFolder() {
    return std::filesystem::path(TARVIK_BINARY).parent_path().string() + "/";
}

// Splits on any whitespace, so the comparison with the expected names does not depend on how nm
// ends or spaces its lines.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

TEST(DrawingModule, ExportsOneEntryAndTheProgramExportsNothingOfItsOwn) {
    const std::string module = BuildFolder() + "libtarvik-draw.so";
    // With -D and --defined-only, nm lists only the dynamic symbols the module itself defines, one
    // bare name each; the expected list means exactly one exported entry.
    RunResult r =
        RunProgram({"/usr/bin/nm", "-D", "--defined-only", "--format=just-symbols", module});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(Words(r.Out), std::vector<std::string>{"tarvik_drawing_module"});

    // -C demangles the names, so any defined dynamic symbol of the program with "tarvik" anywhere
    // in it fails the check.
    r = RunProgram({"/usr/bin/nm", "-DC", "--defined-only", TARVIK_BINARY});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out.find("tarvik"), std::string::npos) << r.Out;
}

// The module takes its inputs as arguments: a copy of the program's records
// inside it would silently read defaults instead of the job's settings.
TEST(DrawingModule, CarriesNoCopyOfTheProgramsRecords) {
    // Without -D, nm lists the full symbol table, demangled; a line ending in a space and one of
    // the names below is a symbol of that name inside the module.
    const RunResult r = RunProgram({"/usr/bin/nm", "-C", BuildFolder() + "libtarvik-draw.so"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    for (const char* record : {"tarvik::Settings", "tarvik::Job", "tarvik::InputList"}) {
        for (const std::string& line : Lines(r.Out)) {
            EXPECT_FALSE(line.ends_with(std::string(" ") + record)) << line;
        }
    }
}

// What the dynamic loader opens, as it reports it on standard error.
TEST(DrawingModule, IsLoadedOnlyByAJobThatDraws) {
    const std::string dir = MakeTempFolder("module-load");
    ASSERT_TRUE(test::WriteJpeg(dir + "photo.jpg", {}));
    ASSERT_TRUE(test::WriteFile(dir + "broken.jpg", "not a picture"));
    // The first three cases ask for no frame or watermark (an unreadable file among them); only
    // the last two ask for a drawing step.
    const struct {
        std::vector<std::string> args;
        bool loads;
    } cases[] = {
        {{"photo.jpg"}, false},
        {{"photo.jpg", "--rotation=90", "--greyscale", "--bmp-bpp=8"}, false},
        {{"broken.jpg"}, false},
        {{"photo.jpg", "--fr-solid-top=3"}, true},
        {{"photo.jpg", "--wm-text=Mark"}, true},
    };
    for (const auto& c : cases) {
        // env sets LD_DEBUG=files for this run only; the glibc loader then reports each library it
        // opens on standard error.
        std::vector<std::string> argv = {"/usr/bin/env", "LD_DEBUG=files", TARVIK_BINARY, "-q",
                                         "-i"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(argv, dir);
        // The module and libcairo must show up together, and only in the cases that draw; the last
        // argument names the case on failure.
        EXPECT_EQ(r.Err.find("libtarvik-draw.so") != std::string::npos, c.loads) << c.args.back();
        EXPECT_EQ(r.Err.find("libcairo") != std::string::npos, c.loads) << c.args.back();
    }
}

class WithoutModule : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = MakeTempFolder("no-module");
        ASSERT_FALSE(dir_.empty());
        // The program alone, with no module beside it or in ../lib/tarvik/.
        std::filesystem::create_directory(dir_ + "bin");
        // The copy sits alone in bin/, so neither the folder beside it nor ../lib/tarvik/ holds
        // the module.
        std::filesystem::copy_file(TARVIK_BINARY, dir_ + "bin/tarvik");
        ASSERT_TRUE(test::WriteJpeg(dir_ + "photo.jpg", {}));
        ASSERT_TRUE(test::WriteJpeg(dir_ + "mark.jpg", {.Width = 8, .Height = 8}));
    }

    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), dir_ + "bin/tarvik");
        return RunProgram(args, dir_);
    }

    std::string dir_;
};

TEST_F(WithoutModule, AFrameOrPictureWatermarkFailsTheFileAndSaysWhy) {
    const std::vector<std::vector<std::string>> jobs = {
        {"--fr-solid-left=12"},
        {"--wm-image=" + dir_ + "mark.jpg"},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.front());
        // -d prints the per-file debug lines; a failed file gives "Not OK", then the run ends with
        // "Conversion stopped" and exit status 2.
        std::vector<std::string> args = {"-d", "-i", "photo.jpg"};
        args.insert(args.end(), job.begin(), job.end());
        const RunResult r = Run(args);
        EXPECT_EQ(r.ExitCode, 2) << r.Out << r.Err;
        const std::vector<std::string> out = Lines(r.Out);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[out.size() - 2], "Not OK");
        EXPECT_EQ(out.back(), "Conversion stopped");
        // The input was given as a relative name in dir_, yet the message names it with dir_ in
        // front.
        EXPECT_EQ(r.Err, "Not converted: " + dir_ +
                             "photo.jpg (The drawing part of the program is not installed)\n");
        EXPECT_FALSE(FileExists(dir_ + "photo.bmp"));
    }
}

TEST_F(WithoutModule, ATextWatermarkIsRefusedForTheMissingModuleNotTheFont) {
    // A text watermark is refused before any file is tried: exit status 1, an "Error:" line, and
    // the listing shows nothing new in the folder.
    const RunResult r = Run({"-q", "-i", "photo.jpg", "--wm-text=Mark", "--wm-font=Arial"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "Error: The drawing part of the program is not installed\n");
    EXPECT_EQ(ListFolder(dir_), (std::vector<std::string>{"bin", "mark.jpg", "photo.jpg"}));
}

TEST_F(WithoutModule, APlainConversionNeedsNoModule) {
    // Percent sizes need no drawing step, so the module's absence must not stop the conversion.
    const RunResult r = Run({"-q", "-i", "photo.jpg", "--width=50", "--width-unit=percent",
                             "--height=50", "--height-unit=percent"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(FileExists(dir_ + "photo.bmp"));
}

}  // namespace
}  // namespace tarvik
