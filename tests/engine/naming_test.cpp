/*
 * Tests mask expansion, watermark text, output paths and file timestamps for converted images.
 * NamingTest keeps one TokenValues that each case changes before expanding, so the cases share
 * state and run in order. TimestampTest switches TZ to a zone with summer time, makes a source and
 * an output file with known times in a scratch folder, and restores TZ in TearDown whatever the
 * test did.
 */
#include "engine/naming.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/clock.h"
#include "engine/bitmap_fixtures.h"

namespace tarvik {
namespace {

using test_bitmaps::EngineTest;
using test_bitmaps::ScratchFolder;

class NamingTest : public EngineTest {
  protected:
    // Mask expands against the shared values_, so a case must set values_ before calling it.
    std::string Mask(const std::string& mask) { return ExpandFilenameMask(mask, values_); }

    // Every case writes a "bmp" extension; the zero sizes give "0" in watermarks, and the random
    // and sequence numbers of 1 give "00001" until a case changes them.
    TokenValues values_{.SourceFile = {},
                        .Extension = "bmp",
                        .Bpp = 0,
                        .Width = 0,
                        .Height = 0,
                        .RandomNumber = 1,
                        .SequenceNumber = 1};
};

// The expectations show the mask's own literal text lower-cased ("Plain" gives "plain", "Photo_"
// gives "photo_") while token values keep their case unless [u], [l] or [t] is given. An empty
// mask acts as "%filename%.%ext%", and an unknown token stays as written. Only the last extension
// is cut ("archive.tar"), and a dot in a folder name is not taken as one.
TEST_F(NamingTest, MaskTokensAndCase) {
    const struct {
        const char* mask;
        const char* source;
        const char* expected;
    } cases[] = {
        {"", "/in/Holiday.JPG", "Holiday.bmp"},
        {"%filename%.%ext%", "/in/Holiday.JPG", "Holiday.bmp"},
        {"%FILENAME%.%EXT%", "/in/Holiday.JPG", "Holiday.bmp"},
        {"%filename[u]%_%ext[u]%.%ext%", "/in/photo.jpg", "PHOTO_BMP.bmp"},
        {"%filename[t]%", "/in/hOLIDAY.jpg", "Holiday"},
        {"%filename[l]%.%ext[t]%", "/in/MiXeD.jpg", "mixed.Bmp"},
        {"%Filename[U]%", "/in/abc.jpg", "ABC"},
        {"Photo_%filename%.%ext%", "/in/IMG_7.jpg", "photo_IMG_7.bmp"},
        {"%filename%", "/in/archive.tar.jpg", "archive.tar"},
        {"%filename%.%ext%", "/in/noext", "noext.bmp"},
        {"%filename%.%ext%", "/in.d/pic", "pic.bmp"},
        {"Plain", "/in/a.jpg", "plain"},
        {"%filename%-%filename%", "/in/Two.jpg", "Two-Two"},
        {"%unknown%_%filename%", "/in/a.jpg", "%unknown%_a"},
        // Every letter of a UTF-8 name has its case forms.
        {"%filename[u]%.%ext%", "/in/ärger.jpg", "ÄRGER.bmp"},
        {"%filename[l]%", "/in/ÄRGER.jpg", "ärger"},
        {"%filename[t]%", "/in/éCOLE d’ÉTÉ.jpg", "École d’été"},
        {"%filename[u]%", "/in/σοφία.jpg", "ΣΟΦΊΑ"},
        {"%filename[t]%", "/in/пРИВЕТ.jpg", "Привет"},
        {"%filename[u]%", "/in/straße 😀.jpg", "STRAßE 😀"},
        {"Ärger_%filename%", "/in/Ö.jpg", "ärger_Ö"},
        // Bytes that are not UTF-8 stay as they are.
        {"%filename[u]%",
         "/in/a\xE4"
         "b\xC3.jpg",
         "A\xE4"
         "B\xC3"},
    };
    for (const auto& c : cases) {
        values_.SourceFile = c.source;
        EXPECT_EQ(Mask(c.mask), c.expected) << '"' << c.mask << "\" on " << c.source;
    }
}

// %n% and %rnd% are zero-padded to five digits, and a longer number keeps its first five: 123456
// gives "12345".
TEST_F(NamingTest, NumberTokens) {
    const struct {
        const char* mask;
        int bpp, width, height, random, sequence;
        const char* expected;
    } cases[] = {
        {"%bpp%_%width%x%height%", 24, 640, 480, 1, 1, "24_640x480"},
        {"%n%", 0, 0, 0, 1, 1, "00001"},
        {"%n%", 0, 0, 0, 1, 42, "00042"},
        {"%n%", 0, 0, 0, 1, 99999, "99999"},
        {"%n%", 0, 0, 0, 1, 123456, "12345"},  // first five digits
        {"img_%rnd%.%ext%", 0, 0, 0, 7, 1, "img_00007.bmp"},
        {"%RND%", 0, 0, 0, 99999, 1, "99999"},
    };
    // The source is fixed because only the number tokens vary here.
    values_.SourceFile = "/in/a.jpg";
    for (const auto& c : cases) {
        values_.Bpp = c.bpp;
        values_.Width = c.width;
        values_.Height = c.height;
        values_.RandomNumber = c.random;
        values_.SequenceNumber = c.sequence;
        EXPECT_EQ(Mask(c.mask), c.expected) << c.mask;
    }
}

// %filename% is replaced first, and the "%rnd%" it brings in is then replaced as a later token:
// 314 padded gives "00314".
TEST_F(NamingTest, ValueHoldingALaterTokenIsReplacedAgain) {
    values_.SourceFile = "/in/%rnd%.jpg";
    values_.RandomNumber = 314;
    EXPECT_EQ(Mask("%filename%"), "00314");
}

// "IMG_", five digits and ".bmp" make 4 + 5 + 4 = 13 characters, and the digits start at index 4.
TEST_F(NamingTest, RandomNumberHasFiveDigits) {
    values_.SourceFile = "/in/a.jpg";
    values_.RandomNumber = NewRandomNumber();
    const std::string name = Mask("IMG_%rnd%.%ext%");
    ASSERT_EQ(name.size(), 13u) << name;
    const std::string digits = name.substr(4, 5);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
    EXPECT_EQ(std::stoi(digits), values_.RandomNumber);
}

// tm_year counts from 1900 and tm_mon from 0, hence the offsets that turn them into the calendar
// year and month.
std::string Dated(const std::tm& t, const char* tail) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d_%02d%02d%02d%s", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, tail);
    return buf;
}

// The clock is read before and after the expansion, so a second that ticks over during the call
// still matches one of the two names; the second pass has sequence number 2, giving "_00002".
TEST_F(NamingTest, DateTokensReadTheLocalClockAndNumbersRunFromOne) {
    values_.SourceFile = "/in/a.jpg";
    for (const char* tail : {"_00001.bmp", "_00002.bmp"}) {
        const std::tm before = LocalFields(LocalNow());
        const std::string name = Mask("%yyyy%-%mm%-%dd%_%hh%%ii%%ss%_%n%.%ext%");
        const std::tm after = LocalFields(LocalNow());
        EXPECT_TRUE(name == Dated(before, tail) || name == Dated(after, tail)) << name;
        ++values_.SequenceNumber;
    }
}

// One token is matched in any letter case ("%EXT%", "%ext%" and "%Ext%" all give "bmp"), and every
// other token, known or not, is left alone.
TEST_F(NamingTest, ExpandTokenReplacesEveryCaseOfOneToken) {
    values_.SourceFile = "/in/Pic.jpg";
    EXPECT_EQ(ExpandToken("a%EXT%b%ext%c%Ext%", "%ext%", values_), "abmpbbmpcbmp");
    EXPECT_EQ(ExpandToken("%filename% %ext%", "%FILENAME%", values_), "Pic %ext%");
    EXPECT_EQ(ExpandToken("%foo% %ext%", "%foo%", values_), "%foo% %ext%");
}

// The folder: the output folder, or the input's own without one; then the
// sub-folder when kept; the name reads the turn's numbers and size.
TEST_F(NamingTest, OutputPathFromThePlanTheFileAndTheTurn) {
    // With KeepSubfolders set, RelativeFolder "2020/" goes under the output folder; with an empty
    // folder the input's own folder "/in/2020/" is used.
    const struct {
        const char* folder;
        int keepSubfolders;
        const char* mask;
        const char* expected;
    } cases[] = {
        {"/out/", 1, "", "/out/2020/Holiday.bmp"},
        {"/out/", 0, "", "/out/Holiday.bmp"},
        {"", 0, "", "/in/2020/Holiday.bmp"},
        {"/out/", 0, "%n%_%rnd%_%width%x%height%_%bpp%.%ext%", "/out/00007_00042_64x48_8.bmp"},
    };
    RunPlan plan;
    plan.Target.Extension = "bmp";
    FileRun file;
    file.SourceFile = "/in/2020/Holiday.jpg";
    file.RelativeFolder = "2020/";
    // The numbers and size come from the turn, not from values_: 7 gives "00007", 42 gives
    // "00042", and 64 x 48 at 8 bpp appears as written.
    const TurnState turn{.SequenceNumber = 7,
                         .RandomNumber = 42,
                         .OutputBpp = 8,
                         .ImageWidth = 64,
                         .ImageHeight = 48,
                         .OutputFile = {}};
    for (const auto& c : cases) {
        plan.Target.Folder = c.folder;
        // The table holds plain ints, so each one is cast to Flag.
        plan.Advanced.KeepSubfolders = static_cast<Flag>(c.keepSubfolders);
        plan.Advanced.FilenameMask = c.mask;
        EXPECT_EQ(BuildOutputPath(plan, file, turn), c.expected) << c.folder << " " << c.mask;
    }
}

// Unlike file masks, watermark text keeps its literal case, and a lone "%" or "%%" stays as
// written. Tokens still match in any case, as with "%FileName%" and "%EXT[U]%".
TEST_F(NamingTest, WatermarkTextKeepsItsLiteralCase) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"100% real", "100% real"},
        {"%width%", "0"},
        {"Size: %width%x%height%", "Size: 0x0"},
        {"Made by %FileName% (%EXT[U]%)", "Made by Holiday (BMP)"},
        {"50%% Off", "50%% Off"},
        // Which tokens to replace is read from the text as stored.
        {"%filename[l]%!", "holiday!"},
        {"", ""},
    };
    values_.SourceFile = "/in/Holiday.jpg";
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandWatermarkText(c.text, values_), c.expected) << c.text;
    }
}

TEST_F(NamingTest, WatermarkTokensAreChosenFromTheStoredText) {
    // The name brings in "%rnd%", which the stored text does not hold.
    values_.SourceFile = "/in/%rnd%.jpg";
    values_.RandomNumber = 5;
    // The stored text holds no "%rnd%", so the one the name brings in stays literal; in the next
    // line the stored text names "%rnd%", so both are replaced with "00005".
    EXPECT_EQ(ExpandWatermarkText("%filename% %n%", values_), "%rnd% 00001");
    EXPECT_EQ(ExpandWatermarkText("%filename% %rnd%", values_), "00005 00005");
}

// Timestamps are checked under a zone with summer time, so that the local
// wall-clock conversions matter.
class TimestampTest : public EngineTest {
  protected:
    // TZ is saved first so that TearDown can put it back, or unset it if it was absent; tzset
    // makes the C library read the new zone.
    void SetUp() override {
        EngineTest::SetUp();
        const char* tz = std::getenv("TZ");
        savedTz_ = tz != nullptr ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        ASSERT_FALSE(folder_.Path().empty());
        // The two files get different known times, so a test can tell whether the output's time
        // changed.
        source_ = Touch("in.jpg", kSourceTime);
        output_ = Touch("out.bmp", kOutputTime);
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    std::string Touch(const char* name, std::time_t when) {
        const std::string path = folder_.Path() + name;
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fclose(f);
        }
        // times[0] is the access time and times[1] the modification time. The 0.7 s fraction makes
        // tests compare whole seconds, and the fixed access time lets them check that it is left
        // unchanged.
        const timespec times[2] = {{.tv_sec = kAccessTime, .tv_nsec = 0},
                                   {.tv_sec = when, .tv_nsec = 700000000}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }

    // A failing stat is ignored and returns a zeroed struct.
    static struct stat Stat(const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st;
    }

    static constexpr std::time_t kSourceTime = 981173106;  // 2001-02-03 04:05:06 UTC
    static constexpr std::time_t kOutputTime = 1600000000;
    static constexpr std::time_t kAccessTime = 1500000000;

    void Apply() { ApplyFileTimestamp(advanced_, source_, output_); }

    ScratchFolder folder_;
    AdvancedSettings advanced_;
    std::string source_;
    std::string output_;
    std::string savedTz_;
    bool hadTz_ = false;
};

TEST_F(TimestampTest, CopiesTheSourceTimeToTheSecond) {
    advanced_.FileTimestamp = 1;
    Apply();
    const struct stat out = Stat(output_);
    EXPECT_EQ(out.st_mtim.tv_sec, kSourceTime);
    EXPECT_EQ(out.st_atim.tv_sec, kAccessTime);
}

// CustomTimestamp counts local wall-clock seconds, so the fields are encoded with timegm as if
// they were UTC. The expected value is mktime of the same fields. In this zone 2015-06-15 12:34:56
// falls in summer time and is 10:34:56 UTC, while the January case is one hour ahead of UTC.
TEST_F(TimestampTest, SetsTheCustomLocalTime) {
    const struct {
        int year, month, day, hour, minute, second;
    } cases[] = {{2015, 6, 15, 12, 34, 56}, {2020, 1, 2, 3, 4, 5}};
    for (const auto& c : cases) {
        // The setting counts local wall-clock seconds.
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        advanced_.FileTimestamp = 2;
        advanced_.CustomTimestamp = static_cast<std::int32_t>(timegm(&local));
        Apply();
        // timegm ignores tm_isdst; -1 lets mktime choose summer or winter time for the date.
        local.tm_isdst = -1;
        const struct stat out = Stat(output_);
        EXPECT_EQ(out.st_mtim.tv_sec, std::mktime(&local)) << c.year;
        EXPECT_EQ(out.st_atim.tv_sec, kAccessTime);
    }
}

// Mode 0 leaves the output's time alone, mode 1 with a missing source changes nothing, and mode 2
// with a missing output must not create that file, which the failing stat confirms.
TEST_F(TimestampTest, NothingForTimeOfWritingOrUnreadableFiles) {
    advanced_.FileTimestamp = 0;
    Apply();
    EXPECT_EQ(Stat(output_).st_mtim.tv_sec, kOutputTime);

    advanced_.FileTimestamp = 1;
    source_ = folder_.Path() + "missing.jpg";
    Apply();
    EXPECT_EQ(Stat(output_).st_mtim.tv_sec, kOutputTime);

    advanced_.FileTimestamp = 2;
    output_ = folder_.Path() + "missing.bmp";
    Apply();  // ignored
    struct stat st {};
    EXPECT_NE(stat(output_.c_str(), &st), 0);
}

}  // namespace
}  // namespace tarvik
