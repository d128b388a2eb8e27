/*
 * Checks the format tables and the helpers that read them: which rows exist, which formats the
 * narrowed lists let through, which bit depths an output format takes or picks on its own, and
 * which save flags and depth each format's settings give. The fixture rebuilds the format lists
 * and resets Settings to the command-line defaults before every test. Values one test writes into
 * the global Settings, as the save-flag test does, therefore never reach the next.
 */
#include <gtest/gtest.h>

#include "core/formats.h"
#include "core/settings.h"

namespace tarvik {
namespace {

class Formats : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateFormatLists();
        ResetSettings(true);
    }
};

// The tables hold every known format, while InputFormats and OutputFormats list only jpg and bmp.
// Extensions such as nef and jif are rows of their own whose Key names a shared format.
TEST_F(Formats, TablesHoldEveryRow) {
    EXPECT_EQ(OutputFormatTable().size(), 20u);
    EXPECT_EQ(InputFormatTable().size(), 79u);
    EXPECT_EQ(InputFormats, std::vector<std::string>{"jpg"});
    EXPECT_EQ(OutputFormats, std::vector<std::string>{"bmp"});
    const FormatRecord* tiff = OutputFormatRecord("tiff");
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(tiff->FormatId, 18);
    EXPECT_EQ(tiff->BppList, "1,4,8,24,32,48,96");
    const FormatRecord* nef = InputFormatRecord("nef");
    ASSERT_NE(nef, nullptr);
    EXPECT_EQ(nef->Key, "raw");
    EXPECT_EQ(nef->Description, "Nikon Camera RAW Image");
    EXPECT_EQ(InputFormatRecord("apm")->Description, "Aldus Placeable Metafile");
    EXPECT_EQ(InputFormatRecord("jif")->Key, "jpg");
}

// Validity is checked against the narrowed OutputFormats list, with exact letter case.
TEST_F(Formats, OutputFormatIsCaseSensitiveAndNarrowedToBmp) {
    EXPECT_TRUE(IsValidOutputFormat("bmp"));
    EXPECT_FALSE(IsValidOutputFormat("BMP"));
    EXPECT_FALSE(IsValidOutputFormat("png"));  // has a row, but is not in this build
    EXPECT_FALSE(IsValidOutputFormat(""));
}

TEST_F(Formats, ValidBpp) {
    struct Case {
        const char* key;
        int bpp;
        bool valid;
    };
    // Depth 0 passes for any key, even one with no row. png 48 passes by its row although png is
    // not a valid output format here.
    const Case cases[] = {{"bmp", 0, true},   {"bmp", 24, true},   {"bmp", 1, true},
                          {"bmp", 2, false},  {"bmp", 48, false},  {"png", 48, true},
                          {"jpg", 16, false}, {"nosuch", 0, true}, {"nosuch", 8, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidOutputBpp(c.key, c.bpp), c.valid) << c.key << " " << c.bpp;
    }
}

TEST_F(Formats, AutoBppTakesTheFirstDepthNotSmaller) {
    struct Case {
        const char* key;
        int source;
        int expected;
    };
    // bmp 2 gives 4, the first bmp depth not below 2. 48 and 96 lie beyond bmp's depths and both
    // give 32.
    const Case cases[] = {{"bmp", 8, 8},   {"bmp", 24, 24}, {"bmp", 48, 32}, {"bmp", 2, 4},
                          {"bmp", 96, 32}, {"jpg", 32, 24}, {"gif", 24, 8},  {"png", 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(AutoOutputBpp(c.key, c.source), c.expected) << c.key << " " << c.source;
    }
}

TEST_F(Formats, SaveFlagsFollowTheSettings) {
    EXPECT_EQ(OutputSaveFlags("bmp", Settings.Output), 0);
    Settings.Output.BmpCompression = 1;
    EXPECT_EQ(OutputSaveFlags("bmp", Settings.Output), 1);
    Settings.Output.BmpCompression = 2;  // any other value gives no flag
    EXPECT_EQ(OutputSaveFlags("bmp", Settings.Output), 0);

    Settings.Output.JpgQuality = 80;
    Settings.Output.JpgChroma = 2;
    Settings.Output.JpgSaveAs = 3;
    // The quality 80 appears as is, combined with two flag bits that come from the other JPEG
    // settings.
    EXPECT_EQ(OutputSaveFlags("jpg", Settings.Output), 80 | 0x4000 | 0x2000);
    Settings.Output.PngCompression = 0;
    Settings.Output.PngInterlaced = 1;
    EXPECT_EQ(OutputSaveFlags("png", Settings.Output), 0x0100 | 0x0200);
    Settings.Output.TiffCompression = 6;
    Settings.Output.TiffColorModel = 1;
    EXPECT_EQ(OutputSaveFlags("tiff", Settings.Output), 0x4000 | 0x0001);
    Settings.Output.WebpQuality = 100;
    // Quality 100 gives a flag of its own instead of the number, while 75 passes through as the
    // value.
    EXPECT_EQ(OutputSaveFlags("webp", Settings.Output), 0x0100);
    Settings.Output.WebpQuality = 75;
    EXPECT_EQ(OutputSaveFlags("webp", Settings.Output), 75);
    Settings.Output.TgaCompression = 1;
    EXPECT_EQ(OutputSaveFlags("tga", Settings.Output), 2);
    Settings.Output.ExrCompression = 4;
    EXPECT_EQ(OutputSaveFlags("exr", Settings.Output), 0x0020);
    // No jxr setting is changed in this test, so the 100 comes from the defaults.
    EXPECT_EQ(OutputSaveFlags("jxr", Settings.Output), 100);
    EXPECT_EQ(OutputSaveFlags("gif", Settings.Output), 0);
    EXPECT_EQ(OutputSaveFlags("nosuch", Settings.Output), 0);
}

TEST_F(Formats, BppSettingOfAFormat) {
    Settings.Output.BmpBpp = 8;
    Settings.Output.TiffBpp = 48;
    EXPECT_EQ(OutputBppSetting("bmp", Settings), 8);
    EXPECT_EQ(OutputBppSetting("tiff", Settings), 48);
    EXPECT_EQ(OutputBppSetting("nosuch", Settings), 0);
}

}  // namespace
}  // namespace tarvik
