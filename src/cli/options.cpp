/*
 * Finds the setting row behind a command-line option or a profile key, comparing without regard to
 * letter case. It then writes the value into the shared Settings in the way the row's reader says.
 * Every lookup is a linear search of SettingRows(). ApplyConversionOption is the command-line
 * path: it refuses a missing value or one starting with "--" before anything is written.
 */
#include "cli/options.h"

#include "core/keywords.h"
#include "core/settings.h"
#include "core/text.h"

namespace tarvik {
namespace {

constexpr std::string_view kLongOptionPrefix = "--";

// Removes every leading and trailing quote, not one pair, and keeps blanks: "\"\"a b\"" gives "a
// b".
std::string StripQuotes(std::string_view value) {
    std::size_t b = 0;
    std::size_t e = value.size();
    while (b < e && value[b] == '"') {
        ++b;
    }
    while (e > b && value[e - 1] == '"') {
        --e;
    }
    return std::string(value.substr(b, e - b));
}

std::string ProfileText(const SettingRow& row, std::string_view value) {
    // Marked rows lose their quotes but keep inner and outer blanks; all other profile text is
    // trimmed.
    if ((row.Traits & kUnquoteInProfile) != 0) {
        return StripQuotes(value);
    }
    return std::string(Trim(value));
}

}  // namespace

const SettingRow* FindOptionRow(std::string_view name) {
    for (const SettingRow& row : SettingRows()) {
        if (!row.Option.empty() && EqualsNoCase(row.Option, name)) {
            return &row;
        }
    }
    return nullptr;
}

const SettingRow* FindProfileRow(std::string_view key) {
    for (const SettingRow& row : SettingRows()) {
        // A row without its own profile key is found by its option word; a row with neither is
        // never found.
        const std::string_view word = row.ProfileKey.empty() ? row.Option : row.ProfileKey;
        if (!word.empty() && EqualsNoCase(word, key)) {
            return &row;
        }
    }
    return nullptr;
}

bool IsFlagOption(const SettingRow& row) {
    return row.ValueReader == Reader::Switch;
}

void ApplyOptionValue(const SettingRow& row, std::string_view value, bool fromProfile) {
    // The side field is set before the main one and whatever the value is.
    if (HasSideEffect(row)) {
        SetFieldNumber(row.SideField, Settings, row.SideValue);
    }
    switch (row.ValueReader) {
        case Reader::Keyword:
            SetFieldNumber(row.Field, Settings, KeywordValue(row.Keywords, value));
            break;
        case Reader::Integer:
            SetFieldNumber(row.Field, Settings, ReadOptionInteger(value));
            break;
        case Reader::Float:
            SetFieldNumber(row.Field, Settings, ReadFloat(value));
            break;
        case Reader::Text:
            // Only profile text is reshaped; text from the command line is stored exactly as
            // given.
            SetFieldText(row.Field, Settings,
                         fromProfile ? ProfileText(row, value) : std::string(value));
            break;
        case Reader::Switch:
            SetFieldNumber(row.Field, Settings, row.FlagValue);
            break;
        case Reader::None:
            break;
    }
}

OptionStatus ApplyConversionOption(std::string_view name, std::string_view value) {
    const SettingRow* row = FindOptionRow(name);
    if (row == nullptr) {
        return OptionStatus::Unknown;
    }
    // Switches take no value. For the others, a value starting with "--" is taken as the next
    // option and refused, while a single "-" passes, so a negative number such as "-5" is
    // accepted.
    if (!IsFlagOption(*row) && (value.empty() || StartsWith(value, kLongOptionPrefix))) {
        return OptionStatus::BadValue;
    }
    ApplyOptionValue(*row, value, false);
    return OptionStatus::Applied;
}

}  // namespace tarvik
