// End-to-end runs of the real binary on generated photos.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <FreeImage.h>

#include <cstdlib>
#include <memory>

#include "support/fixtures.h"

namespace tarvik::test {
namespace {

// Runs the built binary as a child process on JPEGs made by the fixtures, then checks its exit
// code, its stdout and stderr text and the files it leaves in a fresh temporary folder per case.
// Output BMPs are checked in two ways: the fixture helpers parse the header and pixel rows, or
// FreeImage loads the file into an owning pointer whose deleter unloads the bitmap. Pixels are
// read by coordinates counted from the top and compared within a tolerance, since JPEG decoding
// shifts colours slightly.
struct Unload {
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using Image = std::unique_ptr<FIBITMAP, Unload>;

// FreeImage_Load returns null when the file is missing or unreadable, giving an empty Image;
// callers ASSERT_TRUE on it before touching pixels.
Image LoadBmp(const std::string& path) {
    return Image(FreeImage_Load(FIF_BMP, path.c_str(), 0));
}

// The pixel rows the reference decoder writes for the same file.
std::string ReferencePixels(const std::string& jpeg, const std::string& folder) {
    // The shell runs in the given folder, so ref.bmp is written there. EXPECT is used, not ASSERT,
    // because gtest's fatal assertions cannot return from a function that has a value; on failure
    // the read below still happens.
    const RunResult r =
        RunProgram({"/bin/sh", "-c", "djpeg -bmp '" + jpeg + "' > ref.bmp"}, folder);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return BmpPixelData(ReadFile(folder + "ref.bmp"));
}

struct Rgb {
    int r, g, b;
};

// FreeImage stores rows bottom-up, so a row counted from the top is flipped: in an image 80 high,
// yFromTop 10 becomes row 69.
Rgb PixelAt(FIBITMAP* dib, unsigned x, unsigned yFromTop) {
    RGBQUAD q{};
    FreeImage_GetPixelColor(dib, x, FreeImage_GetHeight(dib) - 1 - yFromTop, &q);
    return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

// A channel may be off by up to 47 and still count as a match: decoded red 230,20,10 is near
// 255,0,0 (off by 25, 20 and 10).
bool Near(Rgb p, Rgb want) {
    return std::abs(p.r - want.r) < 48 && std::abs(p.g - want.g) < 48 &&
           std::abs(p.b - want.b) < 48;
}

TEST(Spine, NoOpConversionMatchesTheReferenceDecoder) {
    struct Case {
        const char* name;
        JpegSpec shape;
        int bpp;
    };
    // Greyscale JPEGs are expected to come out as 8-bit BMPs and colour ones as 24-bit.
    const Case cases[] = {
        {"colour", {.Width = 97, .Height = 61}, 24},
        {"grey", {.Width = 97, .Height = 61, .Grey = true}, 8},
        {"photo", {.Width = 640, .Height = 480, .Quality = 75}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = MakeTempFolder(std::string("spine-") + c.name);
        ASSERT_TRUE(WriteJpeg(dir + "photo.jpg", c.shape));
        // The output folder is created here, so the program only has to write into it, not create
        // it.
        ASSERT_EQ(mkdir((dir + "out").c_str(), 0777), 0);
        const RunResult r = RunTarvik({"-i", dir + "photo.jpg", "-o", dir + "out"});
        ASSERT_EQ(r.ExitCode, 0) << r.Out << r.Err;
        const std::string bmp = ReadFile(dir + "out/photo.bmp");
        const BmpHeader h = ParseBmpHeader(bmp);
        ASSERT_TRUE(h.Valid);
        EXPECT_EQ(h.Bpp, c.bpp);
        EXPECT_EQ(h.Width, static_cast<int>(c.shape.Width));
        EXPECT_EQ(h.Height, static_cast<int>(c.shape.Height));
        // The size field in the header must equal the number of bytes actually written.
        EXPECT_EQ(h.FileSize, bmp.size());
        // The pixel rows must match djpeg's byte for byte, not merely within a tolerance.
        EXPECT_TRUE(BmpPixelData(bmp) == ReferencePixels(dir + "photo.jpg", dir));
    }
}

TEST(Spine, ExifOrientationIsWrittenUpright) {
    // Stored quadrants: red, green on top; blue, white below. Orientation 6
    // means the stored picture must turn a quarter clockwise to be upright.
    const std::string dir = MakeTempFolder("spine-orientation");
    ASSERT_TRUE(WriteJpeg(dir + "turned.jpg", {.Width = 80,
                                               .Height = 40,
                                               .Orientation = 6,
                                               .Quality = 95,
                                               .Picture = Pattern::Quadrants}));
    const RunResult r = RunTarvik({"-q", "-i", dir + "turned.jpg"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    const Image out = LoadBmp(dir + "turned.bmp");
    ASSERT_TRUE(out);
    // A quarter turn swaps the sides: the stored 80 by 40 picture becomes 40 wide and 80 tall.
    ASSERT_EQ(FreeImage_GetWidth(out.get()), 40u);
    ASSERT_EQ(FreeImage_GetHeight(out.get()), 80u);
    // Each sample is taken well inside an upright 20 by 40 quadrant, away from the borders where
    // compression blends neighbouring colours.
    EXPECT_TRUE(Near(PixelAt(out.get(), 10, 10), {0, 0, 255}));      // top-left: was bottom-left
    EXPECT_TRUE(Near(PixelAt(out.get(), 30, 10), {255, 0, 0}));      // top-right: was top-left
    EXPECT_TRUE(Near(PixelAt(out.get(), 30, 70), {0, 255, 0}));      // bottom-right: was top-right
    EXPECT_TRUE(Near(PixelAt(out.get(), 10, 70), {255, 255, 255}));  // bottom-left
}

TEST(Spine, WithoutOutputFolderTheBmpLandsBesideTheInput) {
    const std::string dir = MakeTempFolder("spine-beside");
    ASSERT_TRUE(WriteJpeg(dir + "photo.jpg", {}));
    const RunResult r = RunTarvik({"-i", dir + "photo.jpg"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(FileExists(dir + "photo.bmp"));
    const std::vector<std::string> lines = Lines(r.Out);
    const std::vector<std::string> status = {
        "Preparing...",  "Importing...",        "Import complete, new files added: 1",
        "Converting...", "Conversion complete", "Files converted: 1 of 1",
    };
    ASSERT_GE(lines.size(), status.size() + 4);
    EXPECT_EQ(lines[0], "Quorvane JPG to BMP 2.8");
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), status);
    EXPECT_EQ(r.Err, "");
}

TEST(Spine, BadInputsAreReportedNotConverted) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::vector<std::uint8_t> encoded = fixtures::EncodeJpeg({});
    const std::string jpeg(encoded.begin(), encoded.end());
    // The frame header's height and width, raised to 40000 x 40000.
    std::string huge = jpeg;
    // In a baseline frame header the marker is followed by a 2-byte length and a 1-byte precision,
    // then the height and width, which is why the overwrite starts 5 bytes on; 0x9C40 is 40000.
    const std::size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    huge.replace(sof + 5, 4, "\x9C\x40\x9C\x40");
    const Case cases[] = {
        {"text", "this is not a picture at all", "Not a JPEG file"},
        {"truncated", jpeg.substr(0, 40), "The JPEG file is truncated"},
        {"png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'), "Not a JPEG file"},
        {"no image", std::string("\xFF\xD8\xFF\xD9", 4),
         "Not a complete JPEG image, or it cannot be read"},
        {"too large", huge, "The image is larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = MakeTempFolder(std::string("spine-bad-") + c.name);
        ASSERT_TRUE(WriteFile(dir + "bad.jpg", c.bytes));
        // The -d run still has to end with "Not OK" and "Conversion stopped" as its last two
        // lines.
        const RunResult r = RunTarvik({"-d", "-i", dir + "bad.jpg"});
        EXPECT_EQ(r.ExitCode, 2) << r.Out << r.Err;
        EXPECT_EQ(r.Signal, 0);
        const std::vector<std::string> lines = Lines(r.Out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Conversion stopped");
        EXPECT_EQ(lines[lines.size() - 2], "Not OK");
        EXPECT_EQ(r.Err, "Not converted: " + dir + "bad.jpg (" + c.reason + ")\n");
        // A failed input must leave no partial or temporary output beside it.
        EXPECT_EQ(ListFolder(dir), std::vector<std::string>{"bad.jpg"});  // nothing else written
    }
}

TEST(Spine, OneBadFileAmongGoodOnesIsOnlyMissingFromTheCount) {
    const std::string dir = MakeTempFolder("spine-mixed");
    ASSERT_TRUE(WriteJpeg(dir + "a.jpg", {}));
    ASSERT_TRUE(WriteFile(dir + "b.jpg", "not a jpeg"));
    ASSERT_TRUE(WriteJpeg(dir + "c.jpg", {.Grey = true}));
    const RunResult r = RunTarvik({"-i", dir + "a.jpg", dir + "b.jpg", dir + "c.jpg"});
    // One failure makes the whole run exit with 2, yet the other two files are still converted.
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Out.find("Files converted: 2 of 3\n"), std::string::npos) << r.Out;
    EXPECT_TRUE(FileExists(dir + "a.bmp"));
    EXPECT_FALSE(FileExists(dir + "b.bmp"));
    EXPECT_TRUE(FileExists(dir + "c.bmp"));
}

TEST(Spine, MasksNeverOverwriteTheInputAndMayNameSubfolders) {
    const std::string dir = MakeTempFolder("spine-masks");
    ASSERT_TRUE(WriteJpeg(dir + "photo.jpg", {}));
    const std::string original = ReadFile(dir + "photo.jpg");

    // A mask giving the input's own name is refused before writing; even under -q the stop line is
    // printed and the JPEG stays unchanged.
    RunResult r = RunTarvik({"-q", "-i", dir + "photo.jpg", "--filename-mask=%filename%.jpg"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Out, "Conversion stopped\n");
    EXPECT_EQ(r.Err, "Not converted: " + dir + "photo.jpg (The output would replace the input)\n");
    EXPECT_EQ(ReadFile(dir + "photo.jpg"), original);

    // %yyyy% becomes a year folder whose name is not fixed here, so the test finds the single new
    // entry instead of naming it.
    r = RunTarvik({"-q", "-i", dir + "photo.jpg", "--filename-mask=%yyyy%/raw/%filename%.%ext%"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<std::string> years = ListFolder(dir);
    std::erase(years, "photo.jpg");
    ASSERT_EQ(years.size(), 1u);
    EXPECT_TRUE(FileExists(dir + years.front() + "/raw/photo.bmp"));
}

TEST(Spine, FrameAndWatermarkAreDrawnByTheLoadedModule) {
    const std::string dir = MakeTempFolder("spine-drawing");
    // A flat grey background makes both the red band and the blue text box easy to tell apart.
    ASSERT_TRUE(WriteJpeg(
        dir + "flat.jpg",
        {.Width = 200, .Height = 100, .Quality = 100, .Picture = Pattern::Flat, .Rgb = 0x808080}));
    const RunResult r = RunTarvik(
        {"-q", "-i", dir + "flat.jpg", "--fr-solid-top=10", "--fr-solid-top-color=FF0000",
         "--wm-text=Mark", "--wm-font=Arial", "--wm-back-color=0000FF", "--wm-back-opacity=255",
         "--wm-text-position=bottomleft", "--wm-text-x-offset=0", "--wm-text-y-offset=0"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const Image out = LoadBmp(dir + "flat.bmp");
    ASSERT_TRUE(out);
    // Row 4 lies inside the 10-pixel top band, the centre is untouched, and (1, 98) sits in the
    // opaque box placed at the bottom-left corner with zero offsets.
    EXPECT_TRUE(Near(PixelAt(out.get(), 100, 4), {255, 0, 0}));  // top band
    EXPECT_TRUE(Near(PixelAt(out.get(), 100, 50), {128, 128, 128}));
    EXPECT_TRUE(Near(PixelAt(out.get(), 1, 98), {0, 0, 255}));  // the text's box
}

TEST(Spine, TheExecutableLinksNoGuiToolkit) {
    // ldd lists only the libraries resolved when the executable loads, so libraries a module pulls
    // in later do not show here.
    const RunResult r = RunProgram({"/usr/bin/ldd", TARVIK_BINARY});
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out.find("libQt"), std::string::npos) << r.Out;
    // Nor the drawing libraries: they come with the module, when needed.
    EXPECT_EQ(r.Out.find("libcairo"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("libpango"), std::string::npos) << r.Out;
}

TEST(Spine, OutputNamesAsLongAsTheFileSystemAllowsSave) {
    const std::string dir = MakeTempFolder("spine-long");
    // Lengths include the 4-character extension, so 255 is the usual limit for one name on Linux
    // file systems; ".bmp" is as long as ".jpg", so the output name fits whenever the input name
    // does. Running in the folder with a relative path keeps the full path length out of the test.
    for (const std::size_t length : {244u, 250u, 255u}) {
        const std::string stem(length - 4, 'p');
        ASSERT_TRUE(WriteJpeg(dir + stem + ".jpg", {}));
        const RunResult r = RunTarvik({"-q", "-i", stem + ".jpg"}, dir);
        EXPECT_EQ(r.ExitCode, 0) << length << ": " << r.Err;
        EXPECT_TRUE(FileExists(dir + stem + ".bmp")) << length;
    }
}

TEST(Spine, ResizingBeyondTheDecodeLimitIsRefusedBeforeItIsDone) {
    const std::string dir = MakeTempFolder("spine-resize-limit");
    ASSERT_TRUE(WriteJpeg(dir + "photo.jpg", {.Width = 200, .Height = 100}));
    // The requested size is above the limit, so the run fails before resizing and writes nothing.
    const RunResult r =
        RunTarvik({"-q", "-i", "photo.jpg", "--width=40000", "--height=40000"}, dir);
    EXPECT_EQ(r.ExitCode, 2) << r.Out;
    EXPECT_EQ(r.Err, "Not converted: " + dir + "photo.jpg (The image is larger than the limit)\n");
    EXPECT_EQ(ListFolder(dir), std::vector<std::string>{"photo.jpg"});
}

TEST(Spine, QuietRunsStayQuietWithHugeFontSizes) {
    // The drawing library warns on stderr for fonts it cannot scale.
    const std::string dir = MakeTempFolder("spine-font-size");
    ASSERT_TRUE(WriteJpeg(dir + "photo.jpg", {.Width = 200, .Height = 100}));
    // Both sizes must give a normal conversion with nothing at all on stdout or stderr.
    for (const char* size : {"--wm-font-size=50000", "--wm-font-size=2000000"}) {
        const RunResult r = RunTarvik({"-q", "-i", "photo.jpg", "--wm-text=Hello", size}, dir);
        EXPECT_EQ(r.ExitCode, 0) << size;
        EXPECT_EQ(r.Out, "") << size;
        EXPECT_EQ(r.Err, "") << size;
    }
}

}  // namespace
}  // namespace tarvik::test
