// The keyword tables as the Preferences lists read them: which values the
// list of a format offers, in which order, under which catalog entry.
#include "core/keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/catalog.h"
#include "core/settings_table.h"

namespace tarvik {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Flattens the keywords into label and value pairs, so the cases can be written as brace lists and
// compared with ==.
Entries Listed(int table, std::string_view format) {
    Entries entries;
    for (const Keyword& k : ListedKeywords(table, format)) {
        entries.emplace_back(k.Label, k.Value);
    }
    return entries;
}

// One compression table serves every format; each list offers its own.
TEST(ListedKeywords, EachFormatsListOffersItsOwnValues) {
    struct Case {
        const char* name;
        int table;
        const char* format;
        Entries entries;
    };
    // Values keep their table numbers rather than being renumbered per list: pcx offers only RLE,
    // still as 1. An empty format selects the window's own lists, and the index kKeywordTableCount
    // gives an empty list, just as a format with no values does.
    const Case cases[] = {
        {"bmp compression", kKwCompression, "bmp", {{"None", 0}, {"RLE", 1}}},
        {"tga compression", kKwCompression, "tga", {{"None", 0}, {"RLE", 1}}},
        {"pcx compression", kKwCompression, "pcx", {{"RLE", 1}}},
        {"exr compression",
         kKwCompression,
         "exr",
         {{"None", 0}, {"ZIP", 1}, {"PIZ", 2}, {"PXR24", 3}, {"B44", 4}}},
        {"png compression",
         kKwCompression,
         "png",
         {{"None", 0}, {"ZLIB1", 1}, {"ZLIB6", 2}, {"ZLIB9", 3}}},
        {"tiff compression",
         kKwCompression,
         "tiff",
         {{"None", 0},
          {"CCITTFAX3", 1},
          {"CCITTFAX4", 2},
          {"PACKBITS", 3},
          {"DEFLATE", 4},
          {"ADOBEDEFLATE", 5},
          {"LZW", 6},
          {"JPEG", 7},
          {"LOGLUV", 8}}},
        {"a format without compression", kKwCompression, "jpg", {}},
        {"tiff colour model", kKwColorModel, "tiff", {{"RGB", 0}, {"CMYK", 1}}},
        {"psd colour model", kKwColorModel, "psd", {{"RGB", 0}, {"CMYK", 1}, {"LAB", 2}}},
        {"raw load as, labels of their own",
         kKwRawLoad,
         "raw",
         {{"Auto", 0}, {"RGB8", 1}, {"RGB16", 2}, {"RGB24", 3}, {"RGB48HS", 4}, {"RGB48", 5}}},
        {"font style",
         kKwFontStyle,
         "",
         {{"Regular", 0}, {"Bold", 1}, {"Italic", 2}, {"Bold Italic", 3}}},
        {"a list of the window alone",
         kKwFolderHistory,
         "",
         {{"Clean On Exit", 0}, {"Keep Folders", 1}}},
        {"no such table", kKeywordTableCount, "", {}},
    };
    // Each case is compared whole, order included, so an extra, missing or reordered entry fails.
    for (const Case& c : cases) {
        EXPECT_EQ(Listed(c.table, c.format), c.entries) << c.name;
    }
}

// Every list a setting shows offers something, each value once, under a
// text of the catalog.
TEST(ListedKeywords, EverySettingsListHasDistinctValuesWithCatalogTexts) {
    // The catalog is built first so the Preferences lookups below find their texts.
    BuildCatalog();
    for (const SettingRow& row : SettingRows()) {
        // A negative Keywords index marks a setting that has no list.
        if (row.Keywords < 0) {
            continue;
        }
        // Each row's list is read by its table and its own format.
        const std::vector<Keyword> listed = ListedKeywords(row.Keywords, row.Format);
        EXPECT_FALSE(listed.empty()) << row.Key;
        std::set<int> values;
        for (const Keyword& k : listed) {
            // insert reports false for a value already seen, so a repeated value fails, naming its
            // label.
            EXPECT_TRUE(values.insert(k.Value).second) << row.Key << ": " << k.Label;
            // CatalogText gives kNoStringError when the Preferences section has no text for the
            // label.
            EXPECT_NE(CatalogText("Preferences", k.Label), kNoStringError)
                << row.Key << ": " << k.Label;
        }
    }
}

}  // namespace
}  // namespace tarvik
