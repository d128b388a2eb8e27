/*
 * Turns packed colour values (red in bits 0-7, green 8-15, blue 16-23) into hex text and Qt
 * colours, names colours from a fixed table through the catalog, cleans and splits stored texts,
 * builds the watermark picture filter in list and file-dialog form, and wires the colour, font and
 * file choosers to Qt dialogs. QtChoosers is where the dialogs are opened: the font chooser starts
 * from RegularFont and hides the effect boxes before it runs. The colour chooser packs its result
 * in the same bit layout that ColorToHex and ToQColor read, so a chosen colour round-trips
 * unchanged.
 */
#include "gui/preferences/pickers.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/catalog.h"
#include "core/text.h"

namespace tarvik {
namespace {

// ColorName upper-cases its input before comparing against Hex, so every Hex here must stay upper
// case or it can never match.
struct NamedColor {
    std::string_view Hex;
    std::string_view Key;
};

// Only an exact six-digit match gets a name; any other value falls through to the "Color #RRGGBB"
// form.
constexpr std::array<NamedColor, 19> kNamedColors = {{
    {"000000", "Black"},  {"C0C0C0", "Silver"}, {"808080", "Gray"},   {"FFFFFF", "White"},
    {"800000", "Maroon"}, {"FF0000", "Red"},    {"800080", "Purple"}, {"FF00FF", "Fuchsia"},
    {"008000", "Green"},  {"00FF00", "Lime"},   {"808000", "Olive"},  {"FFFF00", "Yellow"},
    {"000080", "Navy"},   {"0000FF", "Blue"},   {"008080", "Teal"},   {"00FFFF", "Aqua"},
    {"FF8000", "Orange"}, {"804000", "Brown"},  {"8000FF", "Violet"},
}};

// Red needs no shift, so only green and blue have one; 0x0080FF gives red FF, green 80, blue 00,
// hence "FF8000", which the table names Orange.
constexpr std::uint32_t kByteMask = 0xFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;

}  // namespace

std::string ColorToHex(std::uint32_t color) {
    // Eight chars hold six hex digits plus the terminator; the masks keep each field below 0x100,
    // so the text is always exactly six digits.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%02X%02X%02X", color & kByteMask,
                  (color >> kGreenShift) & kByteMask, (color >> kBlueShift) & kByteMask);
    return text.data();
}

QColor ToQColor(std::uint32_t color) {
    return {static_cast<int>(color & kByteMask),
            static_cast<int>((color >> kGreenShift) & kByteMask),
            static_cast<int>((color >> kBlueShift) & kByteMask)};
}

QString ColorName(std::string_view hex) {
    // Upper-casing lets "ff0000" and "FF0000" both find Red, and makes the fallback always show
    // upper-case digits.
    const std::string upper = UpperAscii(hex);
    for (const NamedColor& named : kNamedColors) {
        if (upper == named.Hex) {
            return QString::fromStdString(CatalogText("Preferences", named.Key));
        }
    }
    return QString::fromStdString(CatalogText("Preferences", "Color") + " #" + upper);
}

// Only spaces are trimmed, and before the control characters go: " \tx" becomes "x", but "\t x"
// becomes " x" because its leading tab stopped the trim.
std::string CleanText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::string clean;
    for (const char c : text) {
        if (c != '\t' && c != '\r' && c != '\n') {
            clean += c;
        }
    }
    return clean;
}

std::vector<std::string> RememberedEntries(std::string_view list) {
    std::vector<std::string> entries;
    // A blank list yields no entries at all; otherwise each comma adds one, so "a, ,b" yields "a",
    // "", "b" and a trailing comma yields a final "".
    if (Trim(list).empty()) {
        return entries;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // With no comma left, npos - start is still huge and substr clamps it, so the last entry
        // runs to the end of the list.
        entries.emplace_back(Trim(list.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            return entries;
        }
        start = comma + 1;
    }
}

// The two bits are tested independently: 768 (256 | 512) gives BoldItalic, 0 gives Regular.
FontStyle FontStyleOf(int chosenStyle) {
    const bool bold = (chosenStyle & kFontBold) != 0;
    if ((chosenStyle & kFontItalic) != 0) {
        return bold ? FontStyle::BoldItalic : FontStyle::Italic;
    }
    return bold ? FontStyle::Bold : FontStyle::Regular;
}

std::vector<std::pair<QString, QString>> WatermarkImageFilters() {
    const std::array<std::pair<QString, QString>, 3> types = {{
        {QStringLiteral("Portable Network Graphics"), QStringLiteral("*.png")},
        {QStringLiteral("Windows or OS/2 Bitmap"), QStringLiteral("*.bmp;*.rle;*.dib")},
        {QStringLiteral("JPEG File"), QStringLiteral("*.jpg;*.jpeg;*.jpe;*.jif")},
    }};
    // The first filter joins every type's patterns with ';', giving
    // "*.png;*.bmp;*.rle;*.dib;*.jpg;*.jpeg;*.jpe;*.jif", then each type follows, then "All
    // Files".
    QStringList all;
    for (const auto& type : types) {
        all << type.second;
    }
    std::vector<std::pair<QString, QString>> filters;
    filters.emplace_back(QString::fromStdString(CatalogText("Dialog", "All Supported Files")),
                         all.join(';'));
    filters.insert(filters.end(), types.begin(), types.end());
    filters.emplace_back(QString::fromStdString(CatalogText("Dialog", "All Files") + " (*.*)"),
                         QStringLiteral("*.*"));
    return filters;
}

// Qt separates filters with ";;" and patterns with spaces, so the semicolons become spaces: {"JPEG
// File", "*.jpg;*.jpeg"} gives "JPEG File (*.jpg *.jpeg)".
QString FileDialogFilter(const std::vector<std::pair<QString, QString>>& filters) {
    QStringList parts;
    for (const auto& [description, patterns] : filters) {
        // A description that already shows its patterns keeps them as they are.
        const QString shown =
            description.endsWith(')') ? description.left(description.indexOf(" (")) : description;
        // A description such as "All Files (*.*)" is cut at " (" first and rebuilt from the
        // patterns, so the patterns never show twice.
        parts << shown + " (" + QString(patterns).replace(';', ' ') + ")";
    }
    return parts.join(QStringLiteral(";;"));
}

// The chooser selects a style by name and, for a family whose upright style
// is not called "Normal" (DejaVu's "Book"), falls on the first one listed,
// which may be "Oblique": name the upright style nearest to normal weight,
// the plainest (shortest) name among equals ("Book" before "Condensed").
QFont RegularFont(const QString& family, int points) {
    QFont font(family, points);
    QString best;
    // Pairs compare lexicographically: weight distance from Normal decides, and name length breaks
    // ties.
    std::pair<int, qsizetype> bestScore{INT_MAX, 0};
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont face = QFontDatabase::font(family, style, points);
        const std::pair<int, qsizetype> score{std::abs(face.weight() - QFont::Normal),
                                              style.size()};
        // Only upright faces qualify; if a family has none, the font keeps just its family and
        // size with no style name.
        if (face.style() == QFont::StyleNormal && (best.isEmpty() || score < bestScore)) {
            best = style;
            bestScore = score;
        }
    }
    if (!best.isEmpty()) {
        font.setStyleName(best);
    }
    return font;
}

void HideFontEffects(QFontDialog& dialog) {
    // Every group box holding at least one check box is hidden; groups without check boxes stay
    // visible.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty()) {
            group->hide();
        }
    }
}

Choosers QtChoosers() {
    Choosers choosers;
    choosers.Color = [](QWidget* parent, std::uint32_t initial) -> std::int64_t {
        const QColor chosen = QColorDialog::getColor(ToQColor(initial), parent);
        // A cancelled dialog returns an invalid colour; the 64-bit return keeps -1 apart from
        // every 24-bit colour.
        if (!chosen.isValid()) {
            return -1;
        }
        return chosen.red() | (chosen.green() << kGreenShift) | (chosen.blue() << kBlueShift);
    };
    choosers.Font = [](QWidget* parent, const QString& family,
                       int points) -> std::optional<FontChoice> {
        QFontDialog dialog(RegularFont(family, points), parent);
        // The Qt-drawn dialog is needed so its widgets exist as Qt children that HideFontEffects
        // can find and hide.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        HideFontEffects(dialog);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        const QFont font = dialog.selectedFont();
        // Bold and italic go back as the same flag bits that FontStyleOf reads.
        return FontChoice{font.family(), font.pointSize(),
                          (font.bold() ? kFontBold : 0) | (font.italic() ? kFontItalic : 0)};
    };
    choosers.OpenFile = [](QWidget* parent, const QString& title, const QString& initial,
                           const QString& filter) {
        // A cancelled file dialog returns an empty string, matching the "" the Choosers contract
        // promises.
        return QFileDialog::getOpenFileName(parent, title, initial, filter);
    };
    return choosers;
}

}  // namespace tarvik
