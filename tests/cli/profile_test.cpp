/*
 * Checks LoadProfile, which reads option keys from the [CLI] group of an INI-style file into the
 * global Settings. The first test applies options through ApplyConversionOption and snapshots
 * every settings row as Key=text. It then resets, loads the same pairs written as a profile with
 * mixed-case keys, and requires an identical snapshot. The other tests pin the places where
 * profile keys differ from command-line options: empty and dashed values, trimming, quotes, which
 * groups are read, text encoding, and failure on unreadable paths.
 */
#include "cli/profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "core/formats.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "support/fixtures.h"

namespace tarvik {
namespace {

using test::MakeTempFolder;
using test::WriteFile;

class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateFormatLists();
        ResetSettings(true);
        dir_ = MakeTempFolder("profile");
        ASSERT_FALSE(dir_.empty());
    }

    // Writes the bytes under the fixture's folder and returns the full path. A failed write is
    // recorded, but the path is still returned to the caller.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + name;
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    std::string dir_;
};

// Renders every settings row, in table order, as Key=value text. Two states then compare as
// vectors, and a mismatch names the field.
std::vector<std::string> Snapshot(const SettingsRecord& s) {
    std::vector<std::string> out;
    for (const SettingRow& row : SettingRows()) {
        out.push_back(std::string(row.Key) + "=" + FieldText(row, s));
    }
    return out;
}

// Alternates the letter case: --jpg-quality -> --JpG-QuAlItY.
std::string MixedCase(const std::string& word) {
    // Only lower-case letters flip the toggle, and the first stays as it is. Tracing
    // "--jpg-quality": j stays, p becomes P, g stays and q becomes Q, giving "--jPg-QuAlItY".
    std::string out = word;
    bool upper = false;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            if (upper) {
                c = static_cast<char>(c - 32);
            }
            upper = !upper;
        }
    }
    return out;
}

TEST_F(Profile, KeysInAnyCaseSetTheSameFieldsAsTheOptions) {
    const std::vector<std::pair<std::string, std::string>> options = {
        {"--jpg-quality", "77"},
        {"--resize-algorithm", "lanczos"},
        {"--gamma", "2.5"},
        {"--wm-text", "Hi there"},
        {"--invert", "0"},
        {"--no-subfolders", ""},
        {"--width", "$32"},
        {"--width-unit", "percent"},
        {"--fr-solid-left", "3"},
        {"--fr-solid-left-color", "FF8000"},
        {"--wm-image", "logo.png"},
        {"--file-timestamp", "original"},
        {"--bmp-bpp", "8"},
        {"--filename-mask", "%n%_%filename%.%ext%"},
        {"--wm-text-antialiasing", "x"},
        {"--tiff-compression", "zip"},
    };
    // The text starts with three non-ASCII bytes and an empty line, uses CRLF line ends and a
    // group header in mixed case. The load must pass over all of these.
    std::string text = "\xEF\xBB\xBF\r\n[Cli]\r\n";
    for (const auto& [word, value] : options) {
        // An empty value goes to the option as "1", while the profile line keeps it empty.
        EXPECT_EQ(ApplyConversionOption(word, value.empty() ? "1" : value), OptionStatus::Applied);
        text += MixedCase(word) + " = " + value + "\r\n";
    }
    const std::vector<std::string> fromOptions = Snapshot(Settings);

    // The profile starts from the same reset state that the options were applied to.
    ResetSettings(true);
    ASSERT_TRUE(LoadProfile(Write("mixed.ini", text)));
    EXPECT_EQ(Snapshot(Settings), fromOptions);
}

TEST_F(Profile, ValueRulesOfProfileKeys) {
    using Check = std::function<void(const SettingsRecord&)>;
    struct Case {
        const char* name;
        std::string lines;  // of the [CLI] group
        Check check;
    };
    // Here profile keys differ from the options. An empty integer or empty text is stored and
    // switches its feature on, where the option returns BadValue. The frame opacity is set only
    // through "--wm-solid-opacity". Core words such as "-i", "--profile", "-q", "--quality", and a
    // key without leading dashes, are ignored, so JpgQuality keeps its reset value.
    const Case cases[] = {
        {"frame opacity has its own key", "--fr-solid-opacity = 5\n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Frame.SolidOpacity, 255); }},
        {"--wm-solid-opacity sets the frame opacity", "--wm-solid-opacity = 7\n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Frame.SolidOpacity, 7); }},
        {"empty text still switches the watermark on", "--wm-text =\n",
         [](const SettingsRecord& s) {
             EXPECT_EQ(s.Watermark.Text, "");
             EXPECT_EQ(s.Watermark.DoWatermark, 1);
         }},
        {"empty integer stores 0 and switches", "--width =\n",
         [](const SettingsRecord& s) {
             // The empty value reads as 0, and the resize is still switched on.
             EXPECT_EQ(s.Transform.ImageWidth, 0);
             EXPECT_EQ(s.Transform.DoImageResize, 1);
         }},
        {"values beginning with dashes are read, not refused", "--brightness = --20\n",
         [](const SettingsRecord& s) {
             // "--20" reads as 0 rather than being refused, and colour correction is still
             // switched on.
             EXPECT_EQ(s.Adjustment.ImageBrightness, 0);
             EXPECT_EQ(s.Adjustment.DoImageColorCorrection, 1);
         }},
        {"text trimmed", "--wm-font =  \t Liberation Sans \t \n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Watermark.Font, "Liberation Sans"); }},
        {"mask loses its quotes, keeps its blanks", "--filename-mask = \"\" %filename% .%ext%\"\n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Advanced.FilenameMask, " %filename% .%ext%"); }},
        {"keyword trimmed", "--resize-algorithm =  lanczos  \n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Transform.ImageResizeAlgorithm, 5); }},
        {"flags ignore their value", "--invert = 0\n--greyscale = no\n--no-subfolders = 1\n",
         [](const SettingsRecord& s) {
             EXPECT_EQ(s.Adjustment.ImageInvert, 1);
             EXPECT_EQ(s.Adjustment.DoImageGreyscale, 1);
             EXPECT_EQ(s.Advanced.KeepSubfolders, 0);
         }},
        {"a later key wins", "--jpg-quality = 10\n--JPG-QUALITY = 20\n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Output.JpgQuality, 20); }},
        {"side effects in file order", "--wm-image = a.png\n--wm-text = b\n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Watermark.DoWatermark, 1); }},
        {"core options and unknown keys are no keys",
         "-i = a.jpg\n--profile = x.ini\n-q = 1\n--quality = 3\njpg-quality = 4\n",
         [](const SettingsRecord& s) { EXPECT_EQ(s.Output.JpgQuality, 95); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings(true);
        // Each case gets a "[CLI]" header before its lines. The file name is reused, so every case
        // overwrites the last one's file.
        ASSERT_TRUE(LoadProfile(Write("rules.ini", "[CLI]\n" + c.lines)));
        c.check(Settings);
    }
}

TEST_F(Profile, OnlyTheCliGroupIsRead) {
    // The width comes before any header and the quality and contrast sit in other groups, so all
    // three are ignored. The height is read because "[cli]" matches in any case. "--threshold=1"
    // shows that blanks around "=" are not needed.
    const std::string path = Write("groups.ini",
                                   "--width = 9\n[Output]\n--jpg-quality = 10\n[cli]\n"
                                   "--height = 5\n[Other]\n--contrast = 3\n[CLI]\n--greyscale\n"
                                   "--threshold=1\n");
    ASSERT_TRUE(LoadProfile(path));
    EXPECT_EQ(Settings.Output.JpgQuality, 95);
    EXPECT_EQ(Settings.Transform.ImageWidth, 0);
    EXPECT_EQ(Settings.Transform.ImageHeight, 5);
    EXPECT_EQ(Settings.Adjustment.ImageContrast, 0);
    EXPECT_EQ(Settings.Adjustment.DoImageGreyscale, 0);  // a line without "=" is no key
    EXPECT_EQ(Settings.Adjustment.ImageThreshold, 1);
}

// The single byte above 127 is taken as ISO Latin-1 and stored as its two-byte UTF-8 form. These
// lines end with a bare CR.
TEST_F(Profile, IsoLatinTextBecomesUtf8) {
    ASSERT_TRUE(LoadProfile(Write("latin.ini", "[CLI]\r--wm-text = Caf\xE9\r")));
    EXPECT_EQ(Settings.Watermark.Text, "Caf\xC3\xA9");
}

TEST_F(Profile, WithoutACliGroupNothingChanges) {
    const std::vector<std::string> before = Snapshot(Settings);
    // A file without the group, an empty file and a group holding only a ';' line all load with
    // success and change no row.
    EXPECT_TRUE(LoadProfile(Write("none.ini", "[General]\nLanguage = de\n")));
    EXPECT_TRUE(LoadProfile(Write("empty.ini", "")));
    EXPECT_TRUE(LoadProfile(Write("bare.ini", "[CLI]\n; nothing\n")));
    EXPECT_EQ(Snapshot(Settings), before);
}

TEST_F(Profile, UnreadableProfilesAreRefused) {
    // An empty path, a missing file and a folder must each make LoadProfile return false.
    for (const std::string& path : {std::string(), dir_ + "missing.ini", dir_}) {
        EXPECT_FALSE(LoadProfile(path)) << path;
    }
}

}  // namespace
}  // namespace tarvik
