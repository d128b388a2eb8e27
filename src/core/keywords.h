// The keyword tables between option words and setting numbers, with the
// entry each value has in the Preferences lists.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/setting_values.h"

namespace tarvik {

enum KeywordTable : int {
    kKwDdsLoad = 0,
    kKwRawLoad = 1,
    kKwFrameLoading = 2,
    kKwToneMapping = 3,
    kKwCompression = 4,
    kKwColorTable = 5,
    kKwColorModel = 6,
    kKwChroma = 7,
    kKwJpgSaveAs = 8,
    kKwRotationType = 9,
    kKwSizeUnit = 10,
    kKwResizeType = 11,
    kKwResizeAlgorithm = 12,
    kKwFrameType = 13,
    kKwWatermarkType = 14,
    kKwFontStyle = 15,
    kKwFontEffect = 16,
    kKwTextAlignment = 17,
    kKwBoundary = 18,
    kKwPosition = 19,
    kKwSizeMode = 20,
    kKwFileTimestamp = 21,
    kKwUpdateRange = 22,
    kKwUiSize = 23,
    kKwFolderHistory = 24,
    kKeywordTableCount = 25,
};

// One value of a table: its option word ("" for a setting no option
// reads), its stored code, the catalog key (group "Preferences") of its
// list entry, and the formats whose list offers it, by key and separated
// by spaces ("" for every list of the table).
struct Keyword {
    std::string_view Word;
    int Value = 0;
    std::string_view Label;
    std::string_view Formats;

    template <class E>
    constexpr Keyword(std::string_view word, E named, std::string_view label,
                      std::string_view formats = {})
        : Word(word), Value(Code(named)), Label(label), Formats(formats) {}
};

// Every value of a table in its order; empty for a table that does not exist.
std::span<const Keyword> KeywordEntries(int table);

// The values the Preferences list of a setting offers, in table order: those
// of every list and those that name the setting's format.
std::vector<Keyword> ListedKeywords(int table, std::string_view format);

// The number of the first keyword equal to the trimmed, upper-cased text;
// 0 when none is. The printing-only tables (frame and watermark type)
// give 0 for every text.
int KeywordValue(int table, std::string_view text);

// The first keyword of the table whose number is value; "" when none.
std::string ValueKeyword(int table, int value);

}  // namespace tarvik
