/*
 * Fills the three shared picture sets and the about banner from built-in resources, lists the
 * theme archives of the themes folder, and lays the chosen theme's pictures over the sets. A theme
 * archive is walked twice through its central directory. ReadThemeIndex first gathers the member
 * names and theme.cfg. ReadMembers then unpacks only the PNG members that the cfg names and the
 * archive holds, with one byte budget spanning both walks. LoadThemeImages falls back to the last
 * entry of ThemeNames, so ScanThemes runs before it, and keeps whatever a set already held where
 * the theme gives no usable picture.
 */
#include "gui/themes.h"

#include <archive.h>
#include <archive_entry.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "core/job.h"
#include "core/program_files.h"
#include "core/settings.h"
#include "gui/window_sizes.h"

namespace tarvik {

// Keyed by picture name; LoadBuiltInImages fills every name and LoadThemeImages replaces single
// entries.
ImageSet ButtonImages;
ImageSet MenuIcons;
ImageSet ToolbarIcons;
QImage AboutBanner;
// Archive file name without ".zip" mapped to the theme's Name from theme.cfg, empty when that
// cannot be read; std::map keeps the entries in byte order.
std::map<std::string, std::string> ThemeNames;

namespace {

namespace fs = std::filesystem;

// Indexed by the interface size setting; IconPixelSize falls back to the first entry, the menu
// icon side.
constexpr std::array<int, 5> kIconPixelSizes = {kMenuIconSide, 24, 32, 48, 64};
constexpr std::string_view kThemeCfgMember = "theme.cfg";
constexpr char kThemesFolderVariable[] = "TARVIK_THEMES_DIR";
// Passed to libarchive as its read block and used as the unpacking buffer in ReadMember.
constexpr std::size_t kArchiveBlockBytes = 16384;

struct ArchiveFree {
    void operator()(archive* handle) const { archive_read_free(handle); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveFree>;

// Lowers ASCII letters only; the bytes of other characters compare exactly.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

// Position of needle in text at or after from, ignoring letter case.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // A start past the end finds nothing, while a start equal to the size searches an empty range.
    if (from > text.size()) {
        return std::string_view::npos;
    }
    const auto same = [](char a, char b) { return LowerAscii(a) == LowerAscii(b); };
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                needle.begin(), needle.end(), same);
    // An empty needle gives from itself. Example: FindNoCase("a[THEME]", "[theme]", 0) matches at
    // 1.
    return it == text.end() && !needle.empty() ? std::string_view::npos
                                               : static_cast<std::size_t>(it - text.begin());
}

void TrimChar(std::string_view& text, char c) {
    while (!text.empty() && text.front() == c) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == c) {
        text.remove_suffix(1);
    }
}

// Appends the identifier and ".zip" to ThemesFolder with no separator of its own: "Dark" gives
// ThemesFolder() + "Dark.zip".
std::string ArchivePath(const std::string& identifier) {
    return ThemesFolder() + identifier + ".zip";
}

// An archive is read only when it is a regular file of a size above 0 and
// within the limit.
bool ArchiveWithinLimits(const std::string& path) {
    // The error_code overloads turn a missing file or a failed stat into false instead of an
    // exception.
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    return !error && size > 0 && size <= kMaxThemeArchiveBytes;
}

// Read through the central directory only: an archive cut short (no
// directory) is refused whole, and every member's size is declared up front.
ArchiveHandle OpenZip(const std::string& path) {
    if (!ArchiveWithinLimits(path)) {
        return {};
    }
    // A failed allocation, a file that is not a zip or a path that cannot be opened all give an
    // empty handle, which every caller checks.
    ArchiveHandle handle(archive_read_new());
    if (!handle || archive_read_support_format_zip_seekable(handle.get()) != ARCHIVE_OK ||
        archive_read_open_filename(handle.get(), path.c_str(), kArchiveBlockBytes) != ARCHIVE_OK) {
        return {};
    }
    return handle;
}

// The next member's header, or null at the end or on a damaged archive.
archive_entry* NextMember(archive* handle) {
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(handle, &entry);
    // A warning still yields the entry; the end of the archive and errors both give null.
    return (result == ARCHIVE_OK || result == ARCHIVE_WARN) ? entry : nullptr;
}

std::string MemberName(archive_entry* entry) {
    const char* name = archive_entry_pathname(entry);
    // A header without a path gives an empty name, which matches neither theme.cfg nor any picture
    // member.
    return name != nullptr ? std::string(name) : std::string();
}

// Unpacks the current member whole; nothing when its declared or actual
// size is above limit or above what is left of budget, or it cannot be read.
// What was unpacked counts against the budget either way.
std::optional<std::string> ReadMember(archive* handle, archive_entry* entry, std::uint64_t limit,
                                      std::uint64_t& budget) {
    // Example: a limit of 4096 with 1000 left in the budget gives a cap of 1000.
    const std::uint64_t cap = std::min(limit, budget);
    // A declared size above the cap is refused before any bytes are read, leaving the budget
    // untouched.
    if (archive_entry_size_is_set(entry) != 0 && std::cmp_greater(archive_entry_size(entry), cap)) {
        return std::nullopt;
    }
    std::string data;
    std::array<char, kArchiveBlockBytes> block{};
    bool whole = false;
    for (;;) {
        const la_ssize_t count = archive_read_data(handle, block.data(), block.size());
        // Stops at the end of data (count 0, the only whole case), on a read error, or when the
        // next block would pass the cap, and that block is dropped. Example: with a cap of 20000
        // and two 16384-byte blocks, the second would make 32768, so 16384 bytes are kept and
        // charged, and the member is refused.
        if (count <= 0 || std::cmp_greater(data.size() + static_cast<std::size_t>(count), cap)) {
            whole = count == 0;
            break;
        }
        data.append(block.data(), static_cast<std::size_t>(count));
    }
    // data never exceeds cap, which is at most budget, so the subtraction cannot wrap.
    budget -= data.size();
    return whole ? std::optional<std::string>(std::move(data)) : std::nullopt;
}

// Up to limit bytes of the current member, stopping quietly at the limit.
std::string ReadMemberStart(archive* handle, std::size_t limit) {
    // Filled by repeated reads into a buffer preset to limit bytes, then cut to what arrived; a
    // read error discards even the bytes already read.
    std::string data(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        const la_ssize_t count = archive_read_data(handle, data.data() + filled, limit - filled);
        if (count < 0) {
            return {};
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    data.resize(filled);
    return data;
}

struct ThemeIndex {
    // Members of unknown size are kept too; only those declared at 0 bytes or less are left out.
    std::set<std::string, std::less<>> Members;  // members whose size is above 0
    // The first theme.cfg member's text, empty when it is missing, larger than kMaxThemeCfgBytes
    // or unreadable.
    std::string Cfg;
};

std::optional<ThemeIndex> ReadThemeIndex(const std::string& path, std::uint64_t& budget) {
    ArchiveHandle handle = OpenZip(path);
    if (!handle) {
        return std::nullopt;
    }
    ThemeIndex index;
    bool cfgSeen = false;
    // kMaxThemeMembers bounds the headers walked, however many the directory lists.
    for (int count = 0; count < kMaxThemeMembers; ++count) {
        archive_entry* entry = NextMember(handle.get());
        if (entry == nullptr) {
            break;
        }
        const bool sizeKnown = archive_entry_size_is_set(entry) != 0;
        if (sizeKnown && archive_entry_size(entry) <= 0) {
            continue;
        }
        std::string name = MemberName(entry);
        // Only the first theme.cfg is unpacked and charged to the budget; a later duplicate is
        // only listed.
        if (name == kThemeCfgMember && !cfgSeen) {
            cfgSeen = true;
            index.Cfg = ReadMember(handle.get(), entry, kMaxThemeCfgBytes, budget).value_or("");
        }
        index.Members.insert(std::move(name));
    }
    // Returned even without a cfg; LoadThemeImages treats an empty Cfg as no theme.
    return index;
}

// Unpacks the wanted members in one pass over the archive.
std::map<std::string, std::string, std::less<>> ReadMembers(
    const std::string& path, const std::set<std::string, std::less<>>& wanted,
    std::uint64_t& budget) {
    std::map<std::string, std::string, std::less<>> data;
    // Opened anew for the second walk; when the open fails the loop never runs and the map stays
    // empty.
    ArchiveHandle handle = OpenZip(path);
    for (int count = 0; handle && count < kMaxThemeMembers && data.size() < wanted.size();
         ++count) {
        archive_entry* entry = NextMember(handle.get());
        if (entry == nullptr) {
            break;
        }
        std::string name = MemberName(entry);
        // The first readable copy of a name wins, while a copy refused for its size leaves the
        // name open for a later duplicate.
        if (wanted.contains(name) && !data.contains(name)) {
            // Each picture is capped at kMaxThemePngBytes and charged to the shared budget.
            if (auto bytes = ReadMember(handle.get(), entry, kMaxThemePngBytes, budget)) {
                data.emplace(std::move(name), std::move(*bytes));
            }
        }
    }
    return data;
}

QImage DecodePng(const std::string& bytes) {
    QByteArray array = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&array);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer, "PNG");
    // size() reads only the header, so a picture wider or taller than kMaxThemePictureSide is
    // refused before its pixels are decoded; bytes that are not a readable PNG give an invalid
    // size.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxThemePictureSide ||
        size.height() > kMaxThemePictureSide) {
        return {};
    }
    QImage image;
    // A failed decode gives a null image, which LoadThemeImages skips.
    return reader.read(&image) ? image : QImage();
}

// The member that names one picture: a value without ".png" is a base name
// completed with the size.
std::string PictureMember(std::string_view cfg, std::string_view group, std::string_view name,
                          std::string_view sizeText) {
    // Example: "Open=open" with sizeText "24" gives "open_24.png", while "Open=Open.PNG" stays as
    // it is because the test ignores case; a missing key gives "_24.png".
    std::string member = ReadThemeValue(cfg, group, name);
    if (LowerAscii(member).find(".png") == std::string::npos) {
        member += "_";
        member += sizeText;
        member += ".png";
    }
    return member;
}

struct PictureRequest {
    // Set points at one of the global sets, Name is the key in it, and Member is the archive
    // member that should fill it.
    ImageSet* Set;
    std::string Name;
    std::string Member;
};

template <std::size_t N>
void AddRequests(std::vector<PictureRequest>& requests, ImageSet& set,
                 const std::array<std::string_view, N>& names, std::string_view cfg,
                 std::string_view group, std::string_view sizeText) {
    for (const std::string_view name : names) {
        requests.push_back({&set, std::string(name), PictureMember(cfg, group, name, sizeText)});
    }
}

template <std::size_t N>
void LoadBuiltInSet(ImageSet& set, const std::array<std::string_view, N>& names,
                    const QString& folder) {
    for (const std::string_view name : names) {
        const QString file =
            folder + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png";
        // A resource that cannot be read leaves a null image under that name.
        set[std::string(name)] = QImage(file, "PNG");
    }
}

}  // namespace

int IconPixelSize(int sizeIndex) {
    // Any index outside the table, negative or too large, gives the menu icon side. Example: 2
    // gives 32, 7 gives 16.
    if (sizeIndex < 0 || std::cmp_greater_equal(sizeIndex, kIconPixelSizes.size())) {
        return kIconPixelSizes.front();
    }
    return kIconPixelSizes[static_cast<std::size_t>(sizeIndex)];
}

void LoadBuiltInImages() {
    // Menu and toolbar icons start from the same pictures but are separate sets, so a theme can
    // give them different sizes.
    LoadBuiltInSet(ButtonImages, kButtonNames, QStringLiteral(":/tarvik/buttons/"));
    LoadBuiltInSet(MenuIcons, kIconNames, QStringLiteral(":/tarvik/icons/"));
    LoadBuiltInSet(ToolbarIcons, kIconNames, QStringLiteral(":/tarvik/icons/"));
    AboutBanner = QImage(QStringLiteral(":/tarvik/banner/About.png"), "PNG");
}

std::string ThemesFolder() {
    // A non-empty TARVIK_THEMES_DIR replaces the folder derived from ExecutableFolder, and
    // "/opt/t" becomes "/opt/t/" so that ArchivePath can append a name.
    if (const char* redirect = std::getenv(kThemesFolderVariable);
        redirect != nullptr && *redirect != '\0') {
        std::string folder(redirect);
        return folder.back() == '/' ? folder : folder + "/";
    }
    return ThemesFolderOf(ExecutableFolder());
}

// Themes are read in name order, so the last one read is the last in the list.
void ScanThemes() {
    ThemeNames.clear();
    std::vector<std::string> identifiers;
    std::error_code error;
    // An error opening or advancing the folder ends the scan quietly, keeping the names found so
    // far.
    for (fs::directory_iterator it(ThemesFolder(), error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& path = it->path();
        std::error_code typeError;
        // Only regular files whose extension is exactly ".zip", case included, and whose stem is
        // not empty are taken; a failed type check counts as not regular.
        if (path.extension() == ".zip" && !path.stem().empty() && it->is_regular_file(typeError)) {
            identifiers.push_back(path.stem().string());
        }
    }
    std::sort(identifiers.begin(), identifiers.end());
    for (const std::string& identifier : identifiers) {
        // An unreadable archive is still listed, with an empty name.
        ThemeNames[identifier] = ReadThemeName(identifier);
    }
}

std::string ReadThemeName(const std::string& identifier) {
    ArchiveHandle handle = OpenZip(ArchivePath(identifier));
    if (!handle) {
        return {};
    }
    for (int count = 0; count < kMaxThemeMembers; ++count) {
        archive_entry* entry = NextMember(handle.get());
        if (entry == nullptr) {
            break;
        }
        if (MemberName(entry) == kThemeCfgMember) {
            // Only the first kThemeNameBufferBytes of theme.cfg are read, so a Name placed further
            // on is not found; the first cfg member ends the search even when it yields nothing.
            const std::string buffer = ReadMemberStart(handle.get(), kThemeNameBufferBytes);
            // c_str() cuts the text at the first NUL byte in the member.
            return ReadThemeValue(std::string_view(buffer.c_str()), "Theme", "Name");
        }
    }
    return {};
}

// Lines end in CR LF. Example: "[Theme]\r\nName = Dark\r\n" with group "theme" and key "name"
// gives "Dark", since both are matched without regard to case.
std::string ReadThemeValue(std::string_view text, std::string_view group, std::string_view key) {
    const std::string groupLine = "[" + std::string(group) + "]";
    const std::size_t start = FindNoCase(text, groupLine, 0);
    if (start == std::string_view::npos) {
        return {};
    }
    // Any '[' after the group line ends the group, including one inside a value.
    std::size_t end = text.find('[', start + 1);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    // The key must begin a line, so it is sought after a line break: a key
    // on the first line of the text is never found.
    const std::size_t p = FindNoCase(text, "\r\n" + std::string(key), start);
    // A key found only past the group's end belongs to another group and gives nothing.
    if (p == std::string_view::npos || p <= start || p >= end) {
        return {};
    }
    // Searching from p + 2 skips the line break that starts the key's line; a key line with no CR
    // LF after it gives an empty line and so no value.
    const std::size_t q = text.find("\r\n", p + 2);
    const std::string_view line =
        q == std::string_view::npos ? std::string_view() : text.substr(p, q - p);
    // The key is matched as the start of a line, so a line such as "NameX=..." also answers key
    // "Name".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    std::string_view value = line.substr(equals + 1);
    // Text after a second '=' is dropped: "Name=a=b" gives "a".
    value = value.substr(0, value.find('='));
    return TrimValue(value);
}

std::string TrimValue(std::string_view text) {
    // One pass per character in this order, and each pass strips only its own character from the
    // ends.
    for (const char c : {' ', '\t', '\r', '\n'}) {
        TrimChar(text, c);
    }
    return std::string(text);
}

void LoadThemeImages(bool buttons, bool menuIcons, bool toolbarIcons) {
    // A missing archive falls back to the last theme in ThemeNames and writes that choice into the
    // settings; with no themes found the missing path stays and the read below fails.
    std::string path = ArchivePath(Settings.Interface.UiTheme);
    std::error_code error;
    if (!fs::exists(path, error) && !ThemeNames.empty()) {
        Settings.Interface.UiTheme = ThemeNames.rbegin()->first;
        path = ArchivePath(Settings.Interface.UiTheme);
    }
    // One budget covers the index walk and the picture walk together.
    std::uint64_t budget = kMaxThemeLoadBytes;
    const std::optional<ThemeIndex> index = ReadThemeIndex(path, budget);
    // Without an archive or a cfg, the sets keep what they held.
    if (!index || index->Cfg.empty()) {
        return;
    }
    std::vector<PictureRequest> requests;
    // Example: UiSize 1 gives "24"; buttons and menu icons always use 16.
    const std::string toolbarSize = std::to_string(IconPixelSize(Settings.Interface.UiSize));
    if (buttons) {
        AddRequests(requests, ButtonImages, kButtonNames, index->Cfg, "Buttons", "16");
    }
    if (menuIcons) {
        AddRequests(requests, MenuIcons, kIconNames, index->Cfg, "Icons", "16");
    }
    if (toolbarIcons) {
        // With the toolbar at 16, toolbar and menu requests name the same member, which is read
        // and decoded once.
        AddRequests(requests, ToolbarIcons, kIconNames, index->Cfg, "Icons", toolbarSize);
    }
    std::set<std::string, std::less<>> wanted;
    for (const PictureRequest& request : requests) {
        // Members the archive lacks are never asked for, so their sets keep the picture they had.
        if (index->Members.contains(request.Member)) {
            wanted.insert(request.Member);
        }
    }
    // With nothing to unpack, the second walk is skipped.
    if (wanted.empty()) {
        return;
    }
    const auto data = ReadMembers(path, wanted, budget);
    std::map<std::string, QImage, std::less<>> decoded;
    for (const auto& [member, bytes] : data) {
        decoded.emplace(member, DecodePng(bytes));
    }
    for (const PictureRequest& request : requests) {
        const auto found = decoded.find(request.Member);
        // A member that failed to unpack or decode leaves the set's earlier picture in place.
        if (found != decoded.end() && !found->second.isNull()) {
            (*request.Set)[request.Name] = found->second;
        }
    }
}

}  // namespace tarvik
