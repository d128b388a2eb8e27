/*
 * Holds one constant keyword table per KeywordTable value and converts between option words,
 * stored codes and Preferences list entries. KeywordEntries is the only way into kTables and
 * checks the index; ListedKeywords filters a table by a format key through ListHolds, KeywordValue
 * reads a word into a code, and ValueKeyword prints a code back as a word. Both directions take
 * the first matching entry, so entry order decides the result.
 */
#include "core/keywords.h"

#include <array>
#include <initializer_list>

#include "core/text.h"

namespace tarvik {
namespace {

using KeywordList = std::initializer_list<Keyword>;

// The formats whose compression lists offer "None".
constexpr std::string_view kUncompressing = "bmp exr png tga tiff";

// Indexed by KeywordTable; keyword order matters for both directions and
// is the order of the Preferences lists.
// clang-format off
const std::array<KeywordList, kKeywordTableCount> kTables = {{
    {{"AUTO", DdsLoadAs::Auto, "Auto"},
     {"BGRA", DdsLoadAs::Bgra, "BGRA"},
     {"RGBA", DdsLoadAs::Rgba, "RGBA"}},
    {{"AUTO", RawLoadAs::Auto, "Auto"},
     {"8", RawLoadAs::Bpp8, "RGB8"},
     {"16", RawLoadAs::Bpp16, "RGB16"},
     {"24", RawLoadAs::Bpp24, "RGB24"},
     {"48HS", RawLoadAs::Bpp48HalfSize, "RGB48HS"},
     {"48", RawLoadAs::Bpp48, "RGB48"}},
    {{"ALL", FrameLoading::All, "All Frames"},
     {"FIRST", FrameLoading::First, "First Frame"},
     {"MIDDLE", FrameLoading::Middle, "Middle Frame"},
     {"LAST", FrameLoading::Last, "Last Frame"},
     {"RANDOM", FrameLoading::Random, "Random Frame"}},
    {{"NONE", ToneMapping::None, "None"},
     {"LINEAR", ToneMapping::Linear, "Linear"},
     {"AL", ToneMapping::Al, "Adaptive Logarithmic"},
     {"DRR", ToneMapping::Drr, "DR Reduction"},
     {"GD", ToneMapping::Gd, "Gradient Domain"}},
    {{"NONE", BmpCompression::None, "None", kUncompressing},
     {"RLE", BmpCompression::Rle, "RLE", "bmp pcx tga"},
     {"ZIP", ExrCompression::Zip, "ZIP", "exr"},
     {"PIZ", ExrCompression::Piz, "PIZ", "exr"},
     {"PXR24", ExrCompression::Pxr24, "PXR24", "exr"},
     {"B44", ExrCompression::B44, "B44", "exr"},
     {"ZLIB1", PngCompression::Zlib1, "ZLIB1", "png"},
     {"ZLIB6", PngCompression::Zlib6, "ZLIB6", "png"},
     {"ZLIB9", PngCompression::Zlib9, "ZLIB9", "png"},
     {"CCITTFAX3", TiffCompression::CcittFax3, "CCITTFAX3", "tiff"},
     {"CCITTFAX4", TiffCompression::CcittFax4, "CCITTFAX4", "tiff"},
     {"PACKBITS", TiffCompression::PackBits, "PACKBITS", "tiff"},
     {"DEFLATE", TiffCompression::Deflate, "DEFLATE", "tiff"},
     {"ADOBEDEFLATE", TiffCompression::AdobeDeflate, "ADOBEDEFLATE", "tiff"},
     {"LZW", TiffCompression::Lzw, "LZW", "tiff"},
     {"JPEG", TiffCompression::Jpeg, "JPEG", "tiff"},
     {"LOGLUV", TiffCompression::LogLuv, "LOGLUV", "tiff"}},
    {{"AUTO", ColorTable::Auto, "Auto"},
     {"EXACT", ColorTable::Exact, "Exact"}},
    // TIFF files are saved in RGB or CMYK only.
    {{"RGB", ColorModel::Rgb, "RGB"},
     {"CMYK", ColorModel::Cmyk, "CMYK"},
     {"LAB", ColorModel::Lab, "LAB", "psd"}},
    {{"NONE", JpgChroma::None, "None"},
     {"LOW", JpgChroma::Low, "Low"},
     {"MEDIUM", JpgChroma::Medium, "Medium"},
     {"HIGH", JpgChroma::High, "High"}},
    {{"STANDARD", JpgSaveAs::Standard, "Baseline Standard"},
     {"SIMPLE", JpgSaveAs::Simple, "Baseline Simple"},
     {"OPTIMIZED", JpgSaveAs::Optimized, "Baseline Optimized"},
     {"PROGRESSIVE", JpgSaveAs::Progressive, "Progressive"}},
    {{"SIMPLE", RotationType::Simple, "Simple Rotation"},
     {"ADVANCED", RotationType::Advanced, "Advanced Rotation"}},
    {{"PIXELS", SizeUnit::Pixels, "Pixels"},
     {"PERCENT", SizeUnit::Percent, "Percent"}},
    {{"ALLIMAGES", ResizeType::AllImages, "All Images"},
     {"LARGEIMAGES", ResizeType::LargeImages, "Large Images"}},
    {{"BOX", ResizeAlgorithm::Box, "Box"},
     {"BILINEAR", ResizeAlgorithm::Bilinear, "Bilinear"},
     {"BSPLINE", ResizeAlgorithm::BSpline, "Bspline"},
     {"BICUBIC", ResizeAlgorithm::Bicubic, "Bicubic"},
     {"CATMULLROM", ResizeAlgorithm::CatmullRom, "Catmullrom"},
     {"LANCZOS", ResizeAlgorithm::Lanczos, "Lanczos"}},
    {{"NONE", FrameType::None, "None"},
     {"SOLID", FrameType::Solid, "Frame Solid"}},
    {{"NONE", WatermarkType::None, "None"},
     {"TEXT", WatermarkType::Text, "Watermark Text"},
     {"IMAGE", WatermarkType::Image, "Watermark Image"}},
    {{"REGULAR", FontStyle::Regular, "Regular"},
     {"BOLD", FontStyle::Bold, "Bold"},
     {"ITALIC", FontStyle::Italic, "Italic"},
     {"BOLDITALIC", FontStyle::BoldItalic, "Bold Italic"}},
    {{"NONE", FontEffect::None, "None"},
     {"UNDERLINE", FontEffect::Underline, "Underline"},
     {"STRIKETHROUGHT", FontEffect::StrikeThrough, "Strikeout"}},
    {{"LEFT", TextAlignment::Left, "Align Left"},
     {"CENTER", TextAlignment::Center, "Align Center"},
     {"RIGHT", TextAlignment::Right, "Align Right"}},
    {{"IMAGE", Boundary::Image, "Bound Image"},
     {"FRAME", Boundary::Frame, "Bound Frame"}},
    {{"TOPLEFT", Position::TopLeft, "Top-Left"},
     {"TOPCENTER", Position::TopCenter, "Top-Center"},
     {"TOPRIGHT", Position::TopRight, "Top-Right"},
     {"MIDDLELEFT", Position::MiddleLeft, "Middle-Left"},
     {"MIDDLECENTER", Position::MiddleCenter, "Middle-Center"},
     {"MIDDLERIGHT", Position::MiddleRight, "Middle-Right"},
     {"BOTTOMLEFT", Position::BottomLeft, "Bottom-Left"},
     {"BOTTOMCENTER", Position::BottomCenter, "Bottom-Center"},
     {"BOTTOMRIGHT", Position::BottomRight, "Bottom-Right"}},
    {{"FIXED", SizeMode::Fixed, "Fixed"}},
    {{"CURRENT", FileTimestamp::Current, "Current"},
     {"ORIGINAL", FileTimestamp::Original, "Original"},
     {"CUSTOM", FileTimestamp::Custom, "Custom"}},
    // Settings of the window alone: no option reads them.
    {{"", UpdateRange::EveryDay, "Every day"},
     {"", UpdateRange::EveryWeek, "Every week"},
     {"", UpdateRange::EveryMonth, "Every month"},
     {"", UpdateRange::Every3Months, "Every 3 months"},
     {"", UpdateRange::Every6Months, "Every 6 months"},
     {"", UpdateRange::Never, "Never"}},
    {{"", UiSize::Small, "Small"},
     {"", UiSize::Medium, "Medium"},
     {"", UiSize::Large, "Large"}},
    {{"", FolderHistory::CleanOnExit, "Clean On Exit"},
     {"", FolderHistory::Keep, "Keep Folders"}},
}};
// clang-format on

bool IsPrintingOnly(int table) {
    // Frame and watermark type words are printed by ValueKeyword but never read: for these tables
    // KeywordValue gives 0, which is None in both, whatever the text.
    return table == kKwFrameType || table == kKwWatermarkType;
}

// Whether a space-separated list holds the word.
bool ListHolds(std::string_view list, std::string_view word) {
    // Compares whole words one at a time, so "tif" never matches "tiff". With "bmp pcx tga" and
    // "tga": "bmp" fails, the list becomes "pcx tga", "pcx" fails, then the last word, taken with
    // npos as its length, matches.
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        if (list.substr(0, space) == word) {
            return true;
        }
        // After the last word there is no space; npos + 1 would wrap to 0 and restart at the whole
        // list, so the list is emptied to end the loop.
        list = space == std::string_view::npos ? std::string_view{} : list.substr(space + 1);
    }
    return false;
}

}  // namespace

std::span<const Keyword> KeywordEntries(int table) {
    // An index outside the enum gives an empty span, so the functions built on it return an empty
    // list, 0 or "" instead of reading past kTables.
    if (table < 0 || table >= kKeywordTableCount) {
        return {};
    }
    const KeywordList& list = kTables[static_cast<std::size_t>(table)];
    return {list.begin(), list.size()};
}

std::vector<Keyword> ListedKeywords(int table, std::string_view format) {
    std::vector<Keyword> listed;
    for (const Keyword& k : KeywordEntries(table)) {
        // An entry with no formats belongs to every list of its table. For kKwCompression and
        // "png" this gives NONE (kUncompressing names png), ZLIB1, ZLIB6 and ZLIB9; for "jpg" it
        // gives nothing, since every compression entry names its formats.
        if (k.Formats.empty() || ListHolds(k.Formats, format)) {
            listed.push_back(k);
        }
    }
    return listed;
}

int KeywordValue(int table, std::string_view text) {
    if (IsPrintingOnly(table)) {
        return 0;
    }
    // Trimmed and upper-cased, so " rle " and "Rle" both read as RLE.
    const std::string word = UpperAscii(Trim(text));
    for (const Keyword& k : KeywordEntries(table)) {
        // Entries with an empty word never match, so the update range, UI size and folder history
        // tables give 0 for every text.
        if (!k.Word.empty() && k.Word == word) {
            return k.Value;
        }
    }
    // Unknown text gives 0, which is also the code of the first entry of every table (AUTO, ALL,
    // NONE, RGB and so on), so the result cannot tell an unknown word from that first value.
    return 0;
}

std::string ValueKeyword(int table, int value) {
    for (const Keyword& k : KeywordEntries(table)) {
        // Formats is not consulted, and the compression table reuses codes across formats (RLE,
        // ZIP, ZLIB1 and CCITTFAX3 are all 1), so a code prints as its first entry: 1 gives "RLE"
        // and 0 gives "NONE" for every format.
        if (k.Value == value) {
            // For the three window-only tables the word is itself empty, so their values print as
            // "", the same as an unknown code.
            return std::string(k.Word);
        }
    }
    return {};
}

}  // namespace tarvik
