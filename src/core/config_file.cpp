/*
 * Turns the settings record into the text of an INI file and back, and finds or makes the per-user
 * folder that holds it. Saving walks the settings table, and each run of rows sharing a group
 * becomes one section, with per-format keys gathered in format-list order. Loading reads every
 * table row, falling back to a default for a missing key, and then Upgrade converts values stored
 * under older file versions. SaveSettings replaces the file whole through WriteFileAtomically.
 */
#include "core/config_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <vector>

#include "core/atomic_file.h"
#include "core/formats.h"
#include "core/product.h"
#include "core/settings_table.h"
#include "core/text.h"

namespace tarvik {
namespace {

// Versions of the file format that changed a stored meaning.
constexpr int kCfgMaskGotExtension = 11;
// From this version on RawLoadAs is stored shifted; Upgrade adds kRawLoadAsShift to older nonzero
// values.
constexpr int kCfgRawLoadAsShifted = 14;
constexpr int kRawLoadAsShift = 2;
constexpr std::string_view kExtToken = "%ext%";
constexpr mode_t kFolderMode = 0700;

std::string WithSlash(std::string folder) {
    if (!EndsWith(folder, "/")) {
        folder += "/";
    }
    return folder;
}

// Uses XDG_CONFIG_HOME when it is absolute. Otherwise it uses the home folder plus ".config",
// taking the home from HOME or, when that is unset or empty, from the password entry of the real
// user. Gives an empty string when neither yields one.
std::string UserConfigBase() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-dir rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* pw = getpwuid(getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    return home != nullptr ? WithSlash(home) + ".config" : std::string();
}

// Creates the folder with mode 0700 only when stat fails; a failed mkdir is not reported here.
void MakeFolder(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        mkdir(folder.c_str(), kFolderMode);
    }
}

// Any group other than "Input" takes the output list.
const std::vector<std::string>& FormatsOfGroup(std::string_view group) {
    return group == "Input" ? InputFormats : OutputFormats;
}

void AppendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append(kIniLineEnd);
}

void AppendKey(std::string& out, const SettingRow& row, const SettingsRecord& s) {
    // Rows marked kWriteDefault always store their default text, never the record's value.
    const std::string value =
        (row.Traits & kWriteDefault) != 0 ? DefaultText(row, false) : FieldText(row, s);
    AppendLine(out, std::string(row.Key) + " = " + value);
}

// The rows of one group, from first to one past the last.
std::span<const SettingRow> GroupAt(std::span<const SettingRow> rows, std::size_t first) {
    // Relies on a group's rows standing together in the table; a group split in two would be
    // written as two sections.
    std::size_t last = first;
    while (last < rows.size() && rows[last].Group == rows[first].Group) {
        ++last;
    }
    return rows.subspan(first, last - first);
}

// Per-format keys in the order of the format list, each format's keys in
// table order; formats not listed are left out.
void AppendFormatKeys(std::string& out, std::span<const SettingRow> group,
                      const SettingsRecord& s) {
    for (const std::string& format : FormatsOfGroup(group.front().Group)) {
        for (const SettingRow& row : group) {
            if (!row.Format.empty() && EqualsNoCase(row.Format, format)) {
                AppendKey(out, row, s);
            }
        }
    }
}

void AppendGroup(std::string& out, std::span<const SettingRow> group, const SettingsRecord& s) {
    AppendLine(out, "[" + std::string(group.front().Group) + "]");
    bool formatsWritten = false;
    for (const SettingRow& row : group) {
        if (!row.Format.empty()) {
            // Every per-format row of the group is emitted at the place of the first one, so later
            // per-format rows are skipped to avoid writing them twice.
            if (!formatsWritten) {
                AppendFormatKeys(out, group, s);
                formatsWritten = true;
            }
            continue;
        }
        // Window position and size keys are left out unless SaveWindowPosition is exactly 1.
        if ((row.Traits & kWindowGeometry) != 0 && s.General.SaveWindowPosition != 1) {
            continue;
        }
        AppendKey(out, row, s);
    }
    AppendLine(out, "; ");
}

// A row's ReadDefault, when set, replaces the default it would be written with.
std::string MissingKeyDefault(const SettingRow& row) {
    return row.ReadDefault.empty() ? DefaultText(row, false) : std::string(row.ReadDefault);
}

void ReadRow(const SettingRow& row, const IniText& ini, SettingsRecord& s) {
    const std::string* value = FindIniValue(ini, row.Group, row.Key);
    if (value == nullptr) {
        SetFieldText(row.Field, s, MissingKeyDefault(row));
        return;
    }
    // Text fields lose surrounding blanks unless the row carries kKeepBlanks; other fields get the
    // value as stored.
    const bool trim = IsTextField(row.Field) && (row.Traits & kKeepBlanks) == 0;
    SetFieldText(row.Field, s, trim ? std::string(Trim(*value)) : *value);
}

void Upgrade(SettingsRecord& s) {
    // Example: a file older than version 11 with mask "name" becomes "name.%ext%"; a mask already
    // holding the token, in any letter case, is kept.
    if (s.General.Cfg < kCfgMaskGotExtension &&
        FindNoCase(s.Advanced.FilenameMask, kExtToken) == std::string::npos) {
        s.Advanced.FilenameMask += ".";
        s.Advanced.FilenameMask += kExtToken;
    }
    // Example: a stored RawLoadAs of 1 from before version 14 becomes 3; 0 stays 0.
    if (s.General.Cfg < kCfgRawLoadAsShifted && s.Input.RawLoadAs != 0) {
        s.Input.RawLoadAs += kRawLoadAsShift;
    }
}

}  // namespace

// Makes the base, brand and short-name folders one level at a time, each only if missing. Example:
// base "/h/.config", brand "B" and short name "s" give "/h/.config/B/s/".
std::string ConfigFolder(std::string_view brand, std::string_view shortName) {
    const std::string base = UserConfigBase();
    if (!base.empty()) {
        MakeFolder(base);
    }
    std::string folder = WithSlash(base) + std::string(brand);
    MakeFolder(folder);
    folder = WithSlash(folder) + std::string(shortName);
    MakeFolder(folder);
    return WithSlash(folder);
}

std::string ConfigFilePath() {
    return ConfigFolder(BrandWord(), ProgramShortName) + std::string(kConfigFileName);
}

std::string SettingsFileText(const SettingsRecord& s) {
    std::string out(kUtf8Bom);
    out.append(kIniLineEnd);
    const std::span<const SettingRow> rows = SettingRows();
    for (std::size_t first = 0; first < rows.size();) {
        const std::span<const SettingRow> group = GroupAt(rows, first);
        AppendGroup(out, group, s);
        first += group.size();
    }
    return out;
}

void ReadSettingsFrom(const IniText& ini, SettingsRecord& s) {
    for (const SettingRow& row : SettingRows()) {
        ReadRow(row, ini, s);
    }
    Upgrade(s);
}

void LoadSettings() {
    IniText ini;
    if (!ReadIniFile(Settings.ConfigFilePath, ini)) {
        ResetSettings(false);  // keeps ConfigFilePath
        // Upgrade runs on the reset record too, so it passes through the same version conversion
        // as a record read from a file.
        Upgrade(Settings);
        return;
    }
    ReadSettingsFrom(ini, Settings);
}

bool SaveSettings() {
    if (Settings.ConfigFilePath.empty()) {
        return false;
    }
    const std::string text = SettingsFileText(Settings);
    // Uses the default ToDisk flush, so the old file stays in place when the flush or close fails.
    return WriteFileAtomically(
        Settings.ConfigFilePath,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tarvik
