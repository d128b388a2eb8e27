/*
 * Checks catalog lookup and the placeholder fillers against the built-in catalog table. The
 * fixture builds the catalog once per suite, and the tests then query CatalogText by group and
 * key. Split and TableGroup read the table directly, so expectations come from the table itself
 * instead of being restated by hand. The walkers here rely on the table's layout: it is a flat run
 * of pairs where a group-marker pair opens the group named by its second text, and an end-marker
 * pair ends the scan. FillPlaceholders and FillPlaceholdersOnce work on plain text, so their tests
 * run without the fixture.
 */
#include "core/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/catalog_table.h"
#include "core/settings_table.h"
#include "core/text.h"

namespace tarvik {
namespace {

// One expected lookup: the group and key passed to CatalogText and the text it must return, kept
// as C strings so case tables can be written inline.
struct Lookup {
    const char* group;
    const char* key;
    const char* text;
};

// Fixture for every test that reads the catalog; the placeholder tests further down use plain TEST
// because they never touch it.
class CatalogTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so every TEST_F here sees the same built
    // catalog and no test rebuilds it.
    static void SetUpTestSuite() { BuildCatalog(); }
};

// Cuts text at each occurrence of separator and keeps the pieces between them, including empty
// ones: "a\r\n\r\nb" split on "\r\n" gives {"a", "", "b"}, and an empty text gives one empty
// piece.
std::vector<std::string> Split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Each search resumes at from, just past the previous separator, so the separator itself never
    // ends up inside a piece.
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    // The remainder after the last separator is always pushed, which is why a trailing separator
    // yields a final empty piece.
    parts.push_back(text.substr(from));
    return parts;
}

// The entries of one group of the built-in table, in table order.
std::vector<CatalogPair> TableGroup(std::string_view name) {
    // Walks the whole table with a flag that each group marker sets or clears by comparing its
    // group name case-insensitively, so only pairs after a matching marker and before the next
    // marker are collected.
    std::vector<CatalogPair> entries;
    bool inside = false;
    for (const CatalogPair& pair : BuiltInCatalogTable()) {
        // Upper-casing the first text lets markers be spelled in any case in the table; the
        // comparisons below therefore need the marker constants to be upper-case ASCII.
        const std::string first = UpperAscii(pair.First);
        if (first == kCatalogEndMarker) {
            // Pairs after the end marker are never looked at, matching how the catalog treats the
            // end of the table.
            break;
        }
        if (first == kCatalogGroupMarker) {
            // Every marker reassigns the flag, so leaving the wanted group is as automatic as
            // entering it.
            inside = EqualsNoCase(pair.Second, name);
        } else if (inside) {
            entries.push_back(pair);
        }
    }
    return entries;
}

// Group and key both match regardless of letter case, while the returned text keeps the table's
// own spelling and trailing blanks.
TEST_F(CatalogTest, MatchesGroupAndKeyWithoutRegardToCase) {
    // Mixed-case spellings such as "mEnU" and all-lower keys test that neither argument has to
    // match the table's capitalisation.
    const Lookup cases[] = {
        {"msg", "WARNING", "Warning"},
        {"MENU", "open", "Open..."},
        {"mEnU", "Check for new version", "Check For a New Version"},
        {"custom-converter", "TITLE", "Find a File Converter"},
        {"preferences", "check for updates", "Check for Updates:"},
        {"DEBUG", "saving as", "Saving As: "},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(CatalogText(c.group, c.key), c.text) << c.group << "/" << c.key;
    }
}

// Each miss must return the error text, and the lookup right after it must still find Msg/Error,
// so a failed search cannot leave state behind that spoils the next one.
TEST_F(CatalogTest, UnknownGroupOrKeyGivesTheErrorTextAndLookupsRecover) {
    // Near misses ("Errorr", "Erro") check that a key must match in full, neither as a prefix nor
    // as an extension; empty and non-ASCII inputs must miss too.
    const Lookup cases[] = {
        {"Msg", "", ""},
        {"Msg", "No such key", ""},
        {"Msg", "Errorr", ""},
        {"Msg", "Erro", ""},
        {"No such group", "Error", ""},
        {"", "Error", ""},
        {"", "", ""},
        {"Msg", "\xC3\x84rger", ""},
        {"Msg", "\xFF", ""},
        // Entries exist in other groups only.
        {"Dialog", "Open", ""},
        {"Preferences", "Processing", ""},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(CatalogText(c.group, c.key), kNoStringError) << c.group << "/" << c.key;
        // Repeated after every case, so a miss that corrupts lookup state is reported at the case
        // that caused it.
        EXPECT_EQ(CatalogText("Msg", "Error"), "Error") << "after " << c.group << "/" << c.key;
    }
    // The invented debug labels of earlier builds are gone.
    EXPECT_EQ(CatalogText("Debug", "Anything"), kNoStringError);
}

// Keys that begin with another key ("Csv", "Csv Delimiter", "Csv Export") must each reach their
// own entry and not the shorter or longer neighbour.
TEST_F(CatalogTest, TellsPrefixKeysApart) {
    const Lookup cases[] = {
        {"Preferences", "Csv", "CSV"},
        {"Preferences", "Csv Delimiter", "CSV Delimiter:"},
        {"Preferences", "Csv Export", "Export to CSV"},
        {"Preferences", "Image", "Image:"},
        {"Preferences", "Image Gamma", "Gamma Correction:"},
        {"Debug", "Frame", "Frame: "},
        {"Debug", "Frame left color", "Frame left color: "},
        {"Debug", "OK", "OK"},
        {"Debug", "Not OK", "Not OK"},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(CatalogText(c.group, c.key), c.text) << c.group << "/" << c.key;
    }
}

// Lookups must not depend on the group asked for last: the same thirty texts are fetched group by
// group and then key by key, and both runs must agree.
TEST_F(CatalogTest, AlternatingGroupsGiveTheSameTextsAsOneGroupAtATime) {
    const char* groups[] = {"Preferences", "About", "Custom-Converter", "Uninstall", "Menu"};
    const char* keys[] = {"Title", "Help", "Next", "Search", "Version", "Color"};
    std::vector<std::string> byGroup;
    for (const char* g : groups) {
        for (const char* k : keys) {
            // Stored group-major: the text for groups[g], keys[k] lands at index g * 6 + k.
            byGroup.push_back(CatalogText(g, k));
        }
    }
    std::vector<std::string> alternating(byGroup.size());
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        for (std::size_t g = 0; g < std::size(groups); ++g) {
            // Same slot formula as the first pass, so with g = 1 and k = 2 both runs write index 8
            // even though the visiting orders differ.
            alternating[g * std::size(keys) + k] = CatalogText(groups[g], keys[k]);
        }
    }
    EXPECT_EQ(alternating, byGroup);
    // Spot checks tie the comparison to real texts, so two runs that both returned the error text
    // everywhere cannot pass unnoticed.
    EXPECT_EQ(CatalogText("About", "Title"), "About...");
    EXPECT_EQ(CatalogText("Uninstall", "Title"), "Uninstall");
    EXPECT_EQ(CatalogText("Preferences", "Title"), "Preferences...");
}

// Walks the table in order and looks up every entry under the group most recently opened, first
// with the table's spelling and then with both names lower-cased.
TEST_F(CatalogTest, EveryEntryOfTheTableIsFoundByItsKey) {
    std::string group;
    for (const CatalogPair& pair : BuiltInCatalogTable()) {
        const std::string first = UpperAscii(pair.First);
        if (first == kCatalogEndMarker) {
            break;
        }
        if (first == kCatalogGroupMarker) {
            // Remembers the current group name for the entries that follow; the marker pair itself
            // is never looked up.
            group = pair.Second;
            continue;
        }
        // A key listed twice in one group passes only if the lookup finds a text equal to this
        // entry's, which is why duplicate keys need the same text.
        EXPECT_EQ(CatalogText(group, pair.First), pair.Second) << group << "/" << pair.First;
        EXPECT_EQ(CatalogText(LowerAscii(group), LowerAscii(pair.First)), pair.Second)
            << group << "/" << pair.First;
    }
}

// Lists group names in table order, using a case-insensitive marker test, and fixes both that
// order and the end marker's place as the last pair.
TEST_F(CatalogTest, GroupsComeInTheirFixedOrder) {
    std::vector<std::string> names;
    for (const CatalogPair& pair : BuiltInCatalogTable()) {
        if (EqualsNoCase(pair.First, kCatalogGroupMarker)) {
            names.push_back(pair.Second);
        }
    }
    const std::vector<std::string> expected = {
        "Menu",  "General",          "Msg",       "Dialog",  "Preferences",
        "About", "Custom-Converter", "Uninstall", "Console", "Debug"};
    EXPECT_EQ(names, expected);
    // The end marker has to be the table's final element with exactly the constant's spelling, not
    // just somewhere a scan happens to reach.
    EXPECT_EQ(std::string(BuiltInCatalogTable().back().First), kCatalogEndMarker);
}

// Pins the Preferences group to this exact key list in table order, so any added, removed or moved
// key fails here and the list has to be updated on purpose.
TEST_F(CatalogTest, PreferencesHoldsExactlyTheListedKeysInOrder) {
    const std::vector<std::string> expected = {"Title",
                                               "None",
                                               "Auto",
                                               "General",
                                               "Language",
                                               "Check for Updates",
                                               "Every day",
                                               "Every week",
                                               "Every month",
                                               "Every 3 months",
                                               "Every 6 months",
                                               "Never",
                                               "Save window position",
                                               "Interface",
                                               "UI Theme",
                                               "UI Size",
                                               "Small",
                                               "Medium",
                                               "Large",
                                               "Extra Large",
                                               "Huge",
                                               "Input",
                                               "Input Format",
                                               "Header Size",
                                               "Bytes",
                                               "Load As",
                                               "RGB8",
                                               "RGB16",
                                               "RGB24",
                                               "RGB48HS",
                                               "RGB48",
                                               "BGRA",
                                               "RGBA",
                                               "Frame Loading",
                                               "All Frames",
                                               "First Frame",
                                               "Middle Frame",
                                               "Last Frame",
                                               "Random Frame",
                                               "Tone Mapping",
                                               "Linear",
                                               "Adaptive Logarithmic",
                                               "DR Reduction",
                                               "Gradient Domain",
                                               "Output",
                                               "Output Format",
                                               "Bits Per Pixel",
                                               "Compression",
                                               "RLE",
                                               "ZIP",
                                               "PIZ",
                                               "PXR24",
                                               "B44",
                                               "ZLIB1",
                                               "ZLIB6",
                                               "ZLIB9",
                                               "CCITTFAX3",
                                               "CCITTFAX4",
                                               "PACKBITS",
                                               "DEFLATE",
                                               "ADOBEDEFLATE",
                                               "LZW",
                                               "JPEG",
                                               "LOGLUV",
                                               "Color Table",
                                               "Exact",
                                               "Color Model",
                                               "RGB",
                                               "CMYK",
                                               "LAB",
                                               "Image Quality",
                                               "Chroma Subsampling",
                                               "Low",
                                               "Medium",
                                               "High",
                                               "Save As",
                                               "Baseline Standard",
                                               "Baseline Simple",
                                               "Baseline Optimized",
                                               "Progressive",
                                               "Interlaced",
                                               "Transform",
                                               "Image Rotation",
                                               "Rotation Type",
                                               "Simple Rotation",
                                               "Advanced Rotation",
                                               "Rotation Angle",
                                               "Background Color",
                                               "Image Resize",
                                               "Image Width",
                                               "Image Height",
                                               "Pixels",
                                               "Percent",
                                               "Keep Aspect Ratio",
                                               "Resize Type",
                                               "All Images",
                                               "Large Images",
                                               "Resize Algorithm",
                                               "Box",
                                               "Bilinear",
                                               "Bspline",
                                               "Bicubic",
                                               "Catmullrom",
                                               "Lanczos",
                                               "Image Flip Horizontal",
                                               "Image Flip Vertical",
                                               "Adjustment",
                                               "Image Brightness",
                                               "Image Contrast",
                                               "Image Gamma",
                                               "Image Invert",
                                               "Image Greyscale",
                                               "Image Threshold",
                                               "Threshold Level",
                                               "Frame",
                                               "Frame Type",
                                               "Frame Solid",
                                               "Left",
                                               "Right",
                                               "Top",
                                               "Bottom",
                                               "Left Color",
                                               "Right Color",
                                               "Top Color",
                                               "Bottom Color",
                                               "Watermark",
                                               "Watermark Type",
                                               "Watermark Text",
                                               "Watermark Image",
                                               "Text",
                                               "Image",
                                               "Font",
                                               "Font Size",
                                               "Points",
                                               "Font Leading",
                                               "Font Color",
                                               "Color",
                                               "Black",
                                               "Silver",
                                               "Gray",
                                               "White",
                                               "Maroon",
                                               "Red",
                                               "Purple",
                                               "Fuchsia",
                                               "Green",
                                               "Lime",
                                               "Olive",
                                               "Yellow",
                                               "Navy",
                                               "Blue",
                                               "Teal",
                                               "Aqua",
                                               "Orange",
                                               "Brown",
                                               "Violet",
                                               "Font Style",
                                               "Regular",
                                               "Bold",
                                               "Italic",
                                               "Bold Italic",
                                               "Font Effect",
                                               "Underline",
                                               "Strikeout",
                                               "Antialiasing",
                                               "Text Alignment",
                                               "Align Left",
                                               "Align Center",
                                               "Align Right",
                                               "Text Padding",
                                               "Text Opacity",
                                               "Background Opacity",
                                               "Opacity",
                                               "Boundary",
                                               "Bound Image",
                                               "Bound Frame",
                                               "Position",
                                               "Top-Left",
                                               "Top-Center",
                                               "Top-Right",
                                               "Middle-Left",
                                               "Middle-Center",
                                               "Middle-Right",
                                               "Bottom-Left",
                                               "Bottom-Center",
                                               "Bottom-Right",
                                               "X-Offset",
                                               "Y-Offset",
                                               "Size",
                                               "Fixed",
                                               "Proportional",
                                               "Fit",
                                               "Fill",
                                               "Scale",
                                               "Advanced",
                                               "Filename Mask",
                                               "File Timestamp",
                                               "Current",
                                               "Original",
                                               "Custom",
                                               "Custom Timestamp",
                                               "Out Folders History",
                                               "Clean On Exit",
                                               "Keep Folders",
                                               "Out Folders Number",
                                               "Keep Subfolders",
                                               "Export",
                                               "Txt",
                                               "Txt Export",
                                               "Csv Export",
                                               "Csv",
                                               "Csv Delimiter",
                                               "Privacy",
                                               "Clean Recent Files"};
    // Guards the hand-written list itself: 214 entries, with "Medium" appearing twice, so a lost
    // or duplicated line in the list fails before the comparison.
    ASSERT_EQ(expected.size(), 214u);
    std::vector<std::string> keys;
    // Compares keys only; the texts shown for them are checked by other tests.
    for (const CatalogPair& pair : TableGroup("Preferences")) {
        keys.push_back(pair.First);
    }
    EXPECT_EQ(keys, expected);
}

// "Medium" appears twice in Preferences, with the same text both times; the lookups below check
// that keys sorting close to it still resolve to their own entries.
TEST_F(CatalogTest, DuplicateKeyMediumLeavesItsNeighboursReachable) {
    int mediums = 0;
    for (const CatalogPair& pair : TableGroup("Preferences")) {
        if (std::string_view(pair.First) == "Medium") {
            EXPECT_STREQ(pair.Second, "Medium");
            ++mediums;
        }
    }
    // Exactly two copies must exist, so removing one of them or adding a third is caught here.
    EXPECT_EQ(mediums, 2);
    const Lookup cases[] = {
        {"Preferences", "Medium", "Medium"},
        {"Preferences", "Maroon", "Maroon"},
        {"Preferences", "Middle-Center", "Middle-Center"},
        {"Preferences", "Middle Frame", "Middle"},
        {"Preferences", "Middle-Right", "Middle-Right"},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(CatalogText(c.group, c.key), c.text) << c.key;
    }
}

// Keys are internal names, while the texts are the labels and choices the preferences dialog
// shows, so many differ in wording, punctuation or letter case.
TEST_F(CatalogTest, PreferencesLabelsAndChoicesShowTheirDialogTexts) {
    const Lookup cases[] = {
        {"Preferences", "Check For Updates", "Check for Updates:"},
        {"Preferences", "Save window position", "Save Window's Coords:"},
        {"Preferences", "UI Theme", "Theme:"},
        {"Preferences", "UI Size", "Icon Size:"},
        {"Preferences", "Image Gamma", "Gamma Correction:"},
        {"Preferences", "Image Invert", "Invert Image:"},
        {"Preferences", "Image Greyscale", "Greyscale Image:"},
        {"Preferences", "Tone Mapping", "HDR Tone Mapping:"},
        {"Preferences", "Keep Aspect Ratio", "Keep Proportions:"},
        {"Preferences", "Image Flip Horizontal", "Flip Horizontal:"},
        {"Preferences", "Frame Type", "Frame:"},
        {"Preferences", "Watermark Type", "Watermark:"},
        {"Preferences", "Out Folders History", "Output Folders History:"},
        {"Preferences", "Out Folders Number", "Output Folders Number:"},
        {"Preferences", "Bspline", "B-Spline"},
        {"Preferences", "Catmullrom", "Catmull-Rom Spline"},
        {"Preferences", "RGB48HS", "RGB 48-bit (HS)"},
        {"Preferences", "BGRA", "BGR 32-bit"},
        {"Preferences", "All Frames", "All"},
        {"Preferences", "PIZ", "PIZ Wavelet"},
        {"Preferences", "ZLIB6", "ZLib Level 6"},
        {"Preferences", "DEFLATE", "Deflate (ZLib)"},
        {"Preferences", "LOGLUV", "LogLuv"},
        {"Preferences", "Strikeout", "Strikethrough"},
        {"Preferences", "Align Center", "Center"},
        {"Preferences", "Bound Frame", "Frame"},
        {"Preferences", "Frame Solid", "Solid Color"},
        {"Preferences", "Keep Folders", "Keep Recent"},
        {"Preferences", "Clean On Exit", "Clean on Exit"},
        {"Preferences", "Pixels", "pixels"},
        {"Preferences", "Bytes", "bytes"},
        {"Preferences", "Simple Rotation", "Simple"},
        {"Preferences", "Frame", "Frame"},
        {"Preferences", "Color", "Color"},
        {"Preferences", "Fuchsia", "Fuchsia"},
        {"Preferences", "Title", "Preferences..."},
        {"Dialog", "Defaults", "Defaults"},
    };
    for (const Lookup& c : cases) {
        // Only the key is streamed on failure, since every case but the last uses the same group.
        EXPECT_EQ(CatalogText(c.group, c.key), c.text) << c.key;
    }
}

// Fills the one placeholder with a folder path and splits on CR LF: four pieces mean exactly three
// breaks, and the third piece is the empty line between the folder and the request.
TEST_F(CatalogTest, MessageTextsKeepTheirLineBreaks) {
    // Three CR LF breaks: message, folder, blank line, request.
    const std::string text =
        FillPlaceholders(CatalogText("Msg", "Invalid output folder"), "/srv/out");
    const std::vector<std::string> expected = {
        "The following output folder is invalid or doesn't exist:", "/srv/out", "",
        "Please, correct the output path and try again!"};
    // The filled path stays intact as the second piece, which confirms the placeholder sits alone
    // on its line.
    EXPECT_EQ(Split(text, "\r\n"), expected);
    // Equal counts of LF and CR LF prove that every LF is preceded by a CR, so no bare LF break
    // remains.
    EXPECT_EQ(CountNoCase(text, "\n"), CountNoCase(text, "\r\n"));
}

// Console texts mostly equal their keys; Debug labels are their keys followed by ": ", for the
// fixed labels and for every Debug name declared in the settings table.
TEST_F(CatalogTest, ConsoleAndDebugTextsOfTheCommandLineRun) {
    for (const char* key :
         {"Incorrect number of parameters", "Invalid profile file", "Invalid input file",
          "Incorrect output folder", "Invalid output folder", "Invalid conversion type",
          "Invalid bmp-bpp value", "Invalid width value", "Invalid height value",
          "Invalid brightness value", "Invalid contrast value", "Invalid gamma value",
          "Invalid watermark font", "Invalid watermark image"}) {
        // For these keys the key is also the printed text, so a missing entry shows up as the
        // error text and fails.
        EXPECT_EQ(CatalogText("Console", key), key);
    }
    EXPECT_EQ(CatalogText("Console", "Press any key"), "Press any key to exit.");
    // Labels the run and the worker print besides the settings' own.
    for (const char* key : {"Input", "Output", "Conversion", "Width", "Height",
                            "Watermark offset (x/y)", "Processing", "Saving As"}) {
        EXPECT_EQ(CatalogText("Debug", key), std::string(key) + ": ");
    }
    // Every settings row with a non-empty Debug name needs a matching Debug entry, so adding such
    // a row without its catalog label fails here with the row's group and key.
    for (const SettingRow& row : SettingRows()) {
        if (!row.Debug.empty()) {
            EXPECT_EQ(CatalogText("Debug", row.Debug), std::string(row.Debug) + ": ")
                << row.Group << "/" << row.Key;
        }
    }
}

// The help text uses bare LF breaks, has 36 lines, keeps its blank lines as a single space, and
// carries only the program and extension placeholders.
TEST_F(CatalogTest, HelpTextHasItsThirtySixLines) {
    const std::string help = CatalogText("Console", "Help");
    // No CR anywhere, unlike the Msg texts, so splitting on LF alone gives whole lines.
    EXPECT_EQ(help.find('\r'), std::string::npos);
    const std::vector<std::string> lines = Split(help, "\n");
    ASSERT_EQ(lines.size(), 36u);
    // Zero-based indices of the blank lines; the failure message adds one to report line numbers
    // counted from one.
    for (std::size_t blank : {0u, 2u, 7u, 9u, 14u, 16u, 29u, 31u}) {
        EXPECT_EQ(lines[blank], " ") << "line " << blank + 1;
    }
    EXPECT_EQ(lines[1], "Usage: %s1% -i <filename> [options]");
    EXPECT_EQ(lines[4], "  %s1% -i /tmp/example.%s2%");
    EXPECT_EQ(lines[5], "  %s1% -i /tmp/example.%s2% -o ~/converted");
    EXPECT_EQ(lines[6], "  %s1% -i /tmp/example.%s2% -o ~/converted --jpg-quality=95");
    EXPECT_EQ(lines[35], "  -v, --version             Display version information and exit");
    // After filling the two values, line index 3 is the first usage example, and no percent sign
    // may remain, so the text holds no placeholder beyond %s1% and %s2% and no literal percent.
    const std::string filled = FillPlaceholders(help, "tarvik", "jpg");
    EXPECT_EQ(Split(filled, "\n")[3], "  tarvik -i example.jpg");
    EXPECT_EQ(filled.find('%'), std::string::npos);
}

// FillPlaceholders replaces %s1% to %s4% one number after another, ignores the case of the letter,
// replaces every occurrence, and leaves a placeholder as written when its value is empty.
TEST(FillPlaceholdersTest, ReplacesNonEmptyValuesInTurn) {
    struct Case {
        const char* text;
        const char* s1;
        const char* s2;
        const char* s3;
        const char* s4;
        const char* expected;
    };
    // Traces: with s2 empty, "%s2%" stays; "a%s2%b" put in for %s1% is then filled by the %s2%
    // step to give "aXb"; "%S3%" put in for %s1% becomes "c" in the %s3% step.
    const Case cases[] = {
        {"Files converted: %s1% of %s2%", "3", "4", "", "", "Files converted: 3 of 4"},
        {"Files converted: %s1% of %s2%", "3", "", "", "", "Files converted: 3 of %s2%"},
        {"Files converted: %S1% of %s2%", "3", "4", "", "", "Files converted: 3 of 4"},
        {"(%s1%/%s2%) %s1%", "7", "9", "", "", "(7/9) 7"},
        {"%s1%", "a%s2%b", "X", "", "", "aXb"},
        {"%s1% %s4%", "%S3%", "", "c", "d", "c d"},
        {"%s2%", "%s1%", "%s1%", "", "", "%s1%"},
        {"", "3", "4", "", "", ""},
        {"no placeholders", "3", "4", "5", "6", "no placeholders"},
        {"%s1", "3", "", "", "", "%s1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillPlaceholders(c.text, c.s1, c.s2, c.s3, c.s4), c.expected) << c.text;
    }
}

// In one pass a value goes in as it is: a path holding a placeholder is
// shown as written.
TEST(FillPlaceholdersTest, OncePutsValuesInAsTheyAre) {
    // Same layout as the FillPlaceholders cases, cut down to two values because
    // FillPlaceholdersOnce takes only two.
    struct Case {
        const char* text;
        const char* s1;
        const char* s2;
        const char* expected;
    };
    // Unlike FillPlaceholders, a value containing a placeholder is not scanned again: "%s2%.jpg"
    // and "see %s1%" appear literally. Case-insensitive matching and keeping a placeholder whose
    // value is empty are the same as before.
    const Case cases[] = {
        {"  %s1%: %s2%", "a.jpg", "is empty", "  a.jpg: is empty"},
        {"  %s1%: %s2%", "%s2%.jpg", "is empty", "  %s2%.jpg: is empty"},
        {"  %s1%: %s2%", "a.jpg", "see %s1%", "  a.jpg: see %s1%"},
        {"%S1% and %s1%", "x", "", "x and x"},
        {"%s1% of %s2%", "3", "", "3 of %s2%"},
        {"%s5% %s0% %s1 %", "x", "y", "%s5% %s0% %s1 %"},
        {"100%s1%%", "7", "", "1007%"},
        {"", "x", "y", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillPlaceholdersOnce(c.text, c.s1, c.s2), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace tarvik
