/*
 * Builds the rows of a preferences page and moves values between their controls and a
 * SettingsRecord. RowPanel lays out one grid line per RowSpec and creates the widgets that the
 * row's RowKind calls for. Fill copies a record into every row, and Store copies back only the
 * rows bound to a setting. Chooser buttons reach the colour, font and file choosers through the
 * Choosers pointer given at construction. The choosing_ flag lets a panel open only one chooser at
 * a time. New colours and font names are appended to the remembered lists in the global Settings
 * as soon as they are chosen.
 */
#include "gui/preferences/rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "core/catalog.h"
#include "core/color_text.h"
#include "core/formats.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "gui/images.h"
#include "gui/mnemonics.h"
#include "gui/preferences/theme_list.h"
#include "gui/window_sizes.h"

namespace tarvik {
namespace {

// Control widths of the page grid, in pixels.
constexpr int kLabelWidth = 160;
// A row's controls and the gaps between them add up to this width. A number row, for example, gets
// a gap of 240 - 160 - 70 = 10 pixels.
constexpr int kControlWidth = 240;
constexpr int kNumberWidth = 160;
constexpr int kUnitWidth = 70;
constexpr int kSliderWidth = 170;
constexpr int kColorButtonWidth = 44;
constexpr int kColorButtonHeight = 22;
constexpr int kHexFieldWidth = 190;
constexpr int kPickerListWidth = 214;
constexpr int kSmallButtonSide = 22;
constexpr QSize kColorPicture{34, 12};
constexpr QSize kSwatch{16, 16};
constexpr int kRowPitch = 30;  // rows lie 30 pixels apart
constexpr int kScrollStep = 10;
// Gamma rows hold hundredths in their integer controls, so a gamma of 2.2 is held as 220.
constexpr int kHundred = 100;
constexpr std::string_view kDateTimeFormat = "yyyy/MM/dd HH:mm";

QString Text(std::string_view key) {
    return QString::fromStdString(CatalogText("Preferences", key));
}

QString DialogText(std::string_view key) {
    return QString::fromStdString(CatalogText("Dialog", key));
}

// A button that opens a chooser: it shows a picture or "...", so its tooltip
// and accessible name say what it does. Return never presses it (Space
// does): a Return held down as a chooser closes must not open it again.
QPushButton* ChooserButton(const QString& shown, const QString& does) {
    auto* button = new QPushButton(shown);
    button->setAutoDefault(false);
    button->setToolTip(does);
    button->setAccessibleName(does);
    return button;
}

// One chooser at a time per panel; the flag is cleared on every way out.
class ChooserOpen {
  public:
    // first_ records whether the flag was clear on entry, and only that instance clears it again.
    // A nested attempt, such as a second click while a modal chooser is open, sees First() false
    // and returns without releasing the outer guard.
    explicit ChooserOpen(bool& flag) : flag_(flag), first_(!flag) { flag_ = true; }
    ~ChooserOpen() {
        if (first_) {
            flag_ = false;
        }
    }
    ChooserOpen(const ChooserOpen&) = delete;
    ChooserOpen& operator=(const ChooserOpen&) = delete;
    bool First() const { return first_; }

  private:
    bool& flag_;
    bool first_;
};

// The border is drawn at size minus one because a 1-pixel pen on a 16x16 picture covers pixels 0
// to 15.
QPixmap Solid(QSize size, std::uint32_t color) {
    QPixmap picture(size);
    picture.fill(ToQColor(color));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return picture;
}

const std::vector<std::string>& FormatList(RowKind kind) {
    return kind == RowKind::InputFormat ? InputFormats : OutputFormats;
}

// Splits the format's BppList at commas, so "8,24" gives {"8", "24"}. An unknown format reads as
// an empty list, and find then returns npos at once, which gives a single empty entry.
std::vector<std::string> DepthEntries(std::string_view format) {
    const FormatRecord* record = OutputFormatRecord(format);
    std::vector<std::string> entries;
    std::string_view list = record != nullptr ? record->BppList : std::string_view{};
    while (true) {
        const std::size_t comma = list.find(',');
        entries.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos) {
            return entries;
        }
        list.remove_prefix(comma + 1);
    }
}

// lround rounds halves away from zero, so a stored 2.5 reads as 3 and -2.5 reads as -3.
int Number(const BoundRow& row, const SettingsRecord& s) {
    return static_cast<int>(std::lround(FieldNumber(row.Setting->Field, s)));
}

void SetNumber(const BoundRow& row, SettingsRecord& s, double value) {
    SetFieldNumber(row.Setting->Field, s, value);
}

std::string FieldString(const SettingRow* row, const SettingsRecord& s) {
    return row != nullptr ? FieldText(*row, s) : std::string();
}

void AddColorEntry(QComboBox* combo, std::string_view hex, std::uint32_t color) {
    combo->addItem(QIcon(Solid(kSwatch, color)), ColorName(hex), QVariant::fromValue(color));
}

// Unlike SelectValue, a value that is not offered leaves the current entry selected.
void SelectData(QComboBox* combo, int value) {
    const int index = combo->findData(value);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    }
}

// Null when the plan names no unit key. Number rows without a unit key keep only their fixed
// Choices.
const SettingRow* UnitSetting(const RowSpec& plan) {
    return plan.UnitKey.empty() ? nullptr : FindSetting(plan.Group, plan.UnitKey);
}

// Each value's entry, with the value as the entry's data.
void FillEntries(QComboBox* combo, const std::vector<Keyword>& entries) {
    combo->clear();
    for (const Keyword& entry : entries) {
        combo->addItem(Text(entry.Label), entry.Value);
    }
}

// The entry of a stored value; none when the list does not offer it.
void SelectValue(QComboBox* combo, int value) {
    combo->setCurrentIndex(combo->findData(value));
}

// A list that selects nothing leaves the setting as it was.
void StoreSelected(const QComboBox* combo, const FieldRef& field, SettingsRecord& s) {
    if (combo->currentIndex() >= 0) {
        SetFieldNumber(field, s, combo->currentData().toInt());
    }
}

}  // namespace

// Number rows list their unit setting's keywords. List rows list their setting's keywords, or the
// plan's own Keywords and Extra when the row is unbound. Every other kind gets no entries.
std::vector<Keyword> ListEntries(const BoundRow& row) {
    const RowSpec& plan = *row.Plan;
    if (plan.Kind == RowKind::Number) {
        const SettingRow* unit = UnitSetting(plan);
        return unit != nullptr ? ListedKeywords(unit->Keywords, unit->Format)
                               : std::vector<Keyword>{};
    }
    if (plan.Kind != RowKind::List) {
        return {};
    }
    return row.Setting != nullptr ? ListedKeywords(row.Setting->Keywords, row.Setting->Format)
                                  : ListedKeywords(plan.Keywords, plan.Extra);
}

// Shows the value as the spin box now holds it, already clamped, in place of whatever text was
// typed.
void NumberSpin::Rewrite() {
    lineEdit()->setText(textFromValue(value()));
}

// Every keystroke is accepted. Out-of-range text is not blocked while typing; valueFromText clamps
// it instead.
QValidator::State NumberSpin::validate(QString& /*input*/, int& /*pos*/) const {
    return QValidator::Acceptable;
}

// With a range of 0 to 100, typing 250 gives 100.
int NumberSpin::valueFromText(const QString& text) const {
    return std::clamp(ReadConfigInteger(text.toStdString()), minimum(), maximum());
}

// Turns typed units into hundredths: "2.2" gives 220, and any result outside the range is clamped
// to it. A reading that is not finite gives the minimum.
int GammaSpin::valueFromText(const QString& text) const {
    const double hundredths = std::round(ReadFloat(text.trimmed().toStdString()) * kHundred);
    if (!std::isfinite(hundredths)) {
        return minimum();
    }
    return static_cast<int>(std::clamp(hundredths, double(minimum()), double(maximum())));
}

// Shows hundredths with two decimals, so 220 shows as "2.20".
QString GammaSpin::textFromValue(int value) const {
    return QString::number(value / double(kHundred), 'f', 2);
}

// Parts includes the label, so the label is greyed out together with the controls.
void SetRowEnabled(BoundRow& row, bool enabled) {
    for (QWidget* part : row.Parts) {
        part->setEnabled(enabled);
    }
}

void SetRowVisible(BoundRow& row, bool visible) {
    for (QWidget* part : row.Parts) {
        part->setVisible(visible);
    }
}

// The grid has three columns. Column 0 holds the label, at least kLabelWidth wide. Column 1 holds
// a box of the row's other parts with a stretch at its end. Column 2 is empty and takes any spare
// width. Each row keeps a pointer into plans, so plans must outlive the panel.
RowPanel::RowPanel(std::span<const RowSpec> plans, const Choosers* choosers, QWidget* parent)
    : QWidget(parent), choosers_(choosers) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kWindowMargin, kWindowMargin / 2, kWindowMargin, kWindowMargin / 2);
    grid->setVerticalSpacing(0);
    grid->setColumnMinimumWidth(0, kLabelWidth);
    grid->setColumnStretch(2, 1);
    // With capacity reserved, the appends in this loop never reallocate, so rows keep their
    // addresses. The click handlers look rows up by index at click time.
    rows_.reserve(plans.size());
    for (const RowSpec& plan : plans) {
        BoundRow& row = rows_.emplace_back();
        row.Plan = &plan;
        row.Setting = plan.Key.empty() ? nullptr : FindSetting(plan.Group, plan.Key);
        row.Label = new QLabel(Text(plan.Label));
        row.Parts.push_back(row.Label);
        Build(row);
        NameRow(row);
        auto* line = new QHBoxLayout();
        line->setSpacing(0);
        // Parts[0] is the label, which goes in column 0; the controls from index 1 on go in the
        // line box.
        for (std::size_t i = 1; i < row.Parts.size(); ++i) {
            line->addWidget(row.Parts[i]);
        }
        line->addStretch(1);
        const int at = grid->rowCount();
        grid->addWidget(row.Label, at, 0);
        grid->addLayout(line, at, 1);
        grid->setRowMinimumHeight(at, kRowPitch);
    }
    // An empty last row takes all spare height, so the rows stay packed at the top at 30-pixel
    // pitch.
    grid->setRowStretch(grid->rowCount(), 1);
}

// The label names the row's first control (and a screen reader the
// others, which have no text of their own); the spacers are skipped.
void RowPanel::NameRow(BoundRow& row) {
    const QString name = PlainText(row.Label->text());
    for (std::size_t i = 1; i < row.Parts.size(); ++i) {
        QWidget* part = row.Parts[i];
        // The gap widgets are plain QWidgets, whose focus policy is NoFocus by default, so this
        // test is what skips them.
        if (part->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        // Only the first focusable control becomes the buddy, so the label's mnemonic moves focus
        // there.
        if (row.Label->buddy() == nullptr) {
            row.Label->setBuddy(part);
        }
        // A chooser button already has its own accessible name, so the row label becomes its
        // description instead.
        if (part->accessibleName().isEmpty()) {
            part->setAccessibleName(name);
        } else {
            part->setAccessibleDescription(name);
        }
    }
}

// Each branch appends its controls to Parts after the label, in the order they appear on screen.
// Kinds without their own case, such as List, Theme, Language, BitDepth and the formats, get one
// fixed-width combo box, which FillRow fills later.
void RowPanel::Build(BoundRow& row) {
    const RowSpec& plan = *row.Plan;
    switch (plan.Kind) {
        case RowKind::Check:
            row.Check = new QCheckBox();
            row.Check->setFixedWidth(kControlWidth);
            row.Parts.push_back(row.Check);
            return;
        case RowKind::Number: {
            row.Edit = new QLineEdit();
            row.Edit->setFixedWidth(kNumberWidth);
            // Only digits can be typed, so a number row cannot take a sign or a fraction.
            row.Edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), row.Edit));
            row.Unit = new QComboBox();
            row.Unit->setFixedWidth(kUnitWidth);
            // Entries from the unit setting carry their values as data. The fixed Choices are
            // appended after them as text only, so StoreSelected stores 0 for them.
            if (UnitSetting(plan) != nullptr) {
                FillEntries(row.Unit, ListEntries(row));
            }
            for (const std::string_view unit : plan.Choices) {
                row.Unit->addItem(Text(unit));
            }
            auto* gap = new QWidget();
            gap->setFixedWidth(kControlWidth - kNumberWidth - kUnitWidth);
            row.Parts.insert(row.Parts.end(), {row.Edit, gap, row.Unit});
            return;
        }
        case RowKind::Slider:
        case RowKind::Gamma:
            BuildSlider(row, plan.Kind == RowKind::Gamma);
            return;
        case RowKind::ColorButton:
            BuildColorButton(row);
            return;
        case RowKind::ColorList:
            BuildColorList(row);
            return;
        case RowKind::FontList:
            BuildFontList(row);
            return;
        case RowKind::ImagePath:
            BuildImagePath(row);
            return;
        case RowKind::Text:
            row.Edit = new QLineEdit();
            row.Edit->setFixedWidth(kControlWidth);
            row.Parts.push_back(row.Edit);
            return;
        case RowKind::DateTime:
            row.DateTime = new QDateTimeEdit();
            row.DateTime->setTimeSpec(Qt::UTC);
            row.DateTime->setDisplayFormat(QString::fromUtf8(kDateTimeFormat));
            row.DateTime->setFixedWidth(kControlWidth);
            row.Parts.push_back(row.DateTime);
            return;
        default:
            row.Combo = new QComboBox();
            row.Combo->setFixedWidth(kControlWidth);
            row.Parts.push_back(row.Combo);
            return;
    }
}

// The row must be bound to a setting, because its Range is read here. The slider is shifted so
// that it starts at zero or above. A range of -50 to 50 gives an offset of 50, a slider from 0 to
// 100 and a spin box from -50 to 50. A gamma range of 0.5 to 3.0 becomes 50 to 300.
void RowPanel::BuildSlider(BoundRow& row, bool gamma) {
    const ValueRange range = row.Setting->Range;
    const int scale = gamma ? kHundred : 1;
    const int low = static_cast<int>(std::lround(range.Low * scale));
    const int high = static_cast<int>(std::lround(range.High * scale));
    row.Offset = low < 0 ? -low : 0;
    row.Slider = new QSlider(Qt::Horizontal);
    row.Slider->setFixedWidth(kSliderWidth);
    row.Slider->setRange(low + row.Offset, high + row.Offset);
    row.Spin = gamma ? new GammaSpin() : new NumberSpin();
    row.Spin->setFixedWidth(kUnitWidth);
    row.Spin->setRange(low, high);
    row.Spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    row.Parts.insert(row.Parts.end(), {row.Slider, row.Spin});
    QSlider* slider = row.Slider;
    NumberSpin* spin = row.Spin;
    const int offset = row.Offset;
    // The two connections keep slider and spin box in step. setValue emits valueChanged only when
    // the value changes, so the echo back stops after one round.
    connect(slider, &QSlider::valueChanged, spin,
            [spin, offset](int v) { spin->setValue(v - offset); });
    connect(spin, &QSpinBox::valueChanged, slider,
            [slider, offset](int v) { slider->setValue(v + offset); });
    // The field shows the clamped value once the typing is done.
    connect(spin, &QSpinBox::editingFinished, spin, [spin] { spin->Rewrite(); });
}

// The hex field is read-only, so only the chooser changes this row's colour.
void RowPanel::BuildColorButton(BoundRow& row) {
    row.Button = ChooserButton({}, DialogText("Choose Color"));
    row.Button->setFixedSize(kColorButtonWidth, kColorButtonHeight);
    row.Button->setIconSize(kColorPicture);
    row.Edit = new QLineEdit();
    row.Edit->setReadOnly(true);
    row.Edit->setFixedWidth(kHexFieldWidth);
    auto* gap = new QWidget();
    gap->setFixedWidth(kControlWidth - kColorButtonWidth - kHexFieldWidth);
    row.Parts.insert(row.Parts.end(), {row.Button, gap, row.Edit});
    // The handler captures the row's index, not a pointer, and looks the row up in rows_ at click
    // time.
    const std::size_t index = static_cast<std::size_t>(&row - rows_.data());
    connect(row.Button, &QPushButton::clicked, this, [this, index] { ChooseColor(rows_[index]); });
}

void RowPanel::BuildColorList(BoundRow& row) {
    row.Combo = new QComboBox();
    row.Combo->setFixedWidth(kPickerListWidth);
    row.Combo->setIconSize(kSwatch);
    row.Button = ChooserButton(QStringLiteral("..."), DialogText("Choose Color"));
    row.Button->setFixedSize(kSmallButtonSide, kSmallButtonSide);
    auto* gap = new QWidget();
    gap->setFixedWidth(kControlWidth - kPickerListWidth - kSmallButtonSide);
    row.Parts.insert(row.Parts.end(), {row.Combo, gap, row.Button});
    const std::size_t index = static_cast<std::size_t>(&row - rows_.data());
    connect(row.Button, &QPushButton::clicked, this,
            [this, index] { ChooseListColor(rows_[index]); });
}

// Reuses the colour-list layout, then drops the swatch icon size and retargets the button.
// disconnect must come before the new connect; otherwise one click would run both ChooseListColor
// and ChooseFont.
void RowPanel::BuildFontList(BoundRow& row) {
    BuildColorList(row);
    row.Combo->setIconSize(QSize());
    row.Button->setToolTip(DialogText("Choose Font"));
    row.Button->setAccessibleName(row.Button->toolTip());
    disconnect(row.Button, nullptr, this, nullptr);
    const std::size_t index = static_cast<std::size_t>(&row - rows_.data());
    connect(row.Button, &QPushButton::clicked, this, [this, index] { ChooseFont(rows_[index]); });
}

void RowPanel::BuildImagePath(BoundRow& row) {
    row.Edit = new QLineEdit();
    row.Edit->setFixedWidth(kPickerListWidth);
    row.Button = ChooserButton(QStringLiteral("..."), DialogText("Select Watermark Image"));
    row.Button->setFixedSize(kSmallButtonSide, kSmallButtonSide);
    auto* gap = new QWidget();
    gap->setFixedWidth(kControlWidth - kPickerListWidth - kSmallButtonSide);
    row.Parts.insert(row.Parts.end(), {row.Edit, gap, row.Button});
    const std::size_t index = static_cast<std::size_t>(&row - rows_.data());
    connect(row.Button, &QPushButton::clicked, this, [this, index] { ChooseImage(rows_[index]); });
}

// A bound row matches by Key, and a row without a key matches by its Label. Returns null when no
// row matches.
BoundRow* RowPanel::Find(std::string_view key) {
    for (BoundRow& row : rows_) {
        if (row.Plan->Key == key || (row.Plan->Key.empty() && row.Plan->Label == key)) {
            return &row;
        }
    }
    return nullptr;
}

void RowPanel::Fill(const SettingsRecord& s) {
    for (BoundRow& row : rows_) {
        FillRow(row, s);
    }
}

// Rows without a setting are only shown and are never written back.
void RowPanel::Store(SettingsRecord& s) const {
    for (const BoundRow& row : rows_) {
        if (row.Setting != nullptr) {
            StoreRow(row, s);
        }
    }
}

void RowPanel::FillRow(BoundRow& row, const SettingsRecord& s) {
    const RowSpec& plan = *row.Plan;
    switch (plan.Kind) {
        case RowKind::List:
            // The entries are rebuilt on every fill. An unbound list selects nothing here.
            FillEntries(row.Combo, ListEntries(row));
            if (row.Setting != nullptr) {
                SelectValue(row.Combo, Number(row, s));
            }
            return;
        case RowKind::Check:
            row.Check->setChecked(Number(row, s) != 0);
            return;
        case RowKind::Number: {
            row.Edit->setText(QString::number(Number(row, s)));
            if (const SettingRow* unit = UnitSetting(plan)) {
                SelectValue(row.Unit, static_cast<int>(std::lround(FieldNumber(unit->Field, s))));
            }
            return;
        }
        case RowKind::Slider:
            // The spin box clamps the stored value to its range, and the slider is then set from
            // that clamped value plus the offset.
            row.Spin->setValue(Number(row, s));
            row.Slider->setValue(row.Spin->value() + row.Offset);
            return;
        case RowKind::Gamma:
            // A stored gamma of 2.2 becomes 220. The slider takes the spin value without adding
            // Offset.
            row.Spin->setValue(
                static_cast<int>(std::lround(FieldNumber(row.Setting->Field, s) * kHundred)));
            row.Slider->setValue(row.Spin->value());
            return;
        case RowKind::ColorButton: {
            // The colour is parsed and written back to the field as ColorToHex gives it, whatever
            // form the setting held.
            const std::uint32_t color = ParseColor(FieldString(row.Setting, s));
            row.Button->setIcon(QIcon(Solid(kColorPicture, color)));
            row.Edit->setText(QString::fromStdString(ColorToHex(color)));
            return;
        }
        case RowKind::ColorList: {
            row.Combo->clear();
            // The remembered colours come from the setting named by plan.Extra. The first
            // remembered colour stays selected unless the stored colour is among them.
            const SettingRow* list = FindSetting(plan.Group, plan.Extra);
            for (const std::string& entry : RememberedEntries(FieldString(list, s))) {
                AddColorEntry(row.Combo, entry, ParseColor(entry));
            }
            row.Combo->setCurrentIndex(0);
            const int found =
                row.Combo->findData(QVariant::fromValue(ParseColor(FieldString(row.Setting, s))));
            if (found >= 0) {
                row.Combo->setCurrentIndex(found);
            }
            return;
        }
        case RowKind::FontList: {
            // The global Settings, not s, gets its blank font list seeded from s's current font.
            // This happens during a fill, before any OK.
            if (Trim(Settings.Watermark.Fonts).empty()) {
                Settings.Watermark.Fonts = s.Watermark.Font;
            }
            row.Combo->clear();
            const std::string fonts =
                Trim(s.Watermark.Fonts).empty() ? s.Watermark.Font : s.Watermark.Fonts;
            for (const std::string& name : RememberedEntries(fonts)) {
                row.Combo->addItem(QString::fromStdString(name));
            }
            row.Combo->setCurrentIndex(0);
            for (int i = 0; i < row.Combo->count(); ++i) {
                // The stored font is matched without regard to case; if no entry matches, the
                // first entry stays selected.
                if (EqualsNoCase(row.Combo->itemText(i).toStdString(), s.Watermark.Font)) {
                    row.Combo->setCurrentIndex(i);
                    break;
                }
            }
            return;
        }
        case RowKind::Text:
        case RowKind::ImagePath:
            row.Edit->setText(QString::fromStdString(FieldString(row.Setting, s)));
            return;
        case RowKind::DateTime:
            // The stored value is seconds since the epoch, shown and stored in UTC.
            row.DateTime->setDateTime(QDateTime::fromSecsSinceEpoch(Number(row, s), Qt::UTC));
            return;
        case RowKind::Language:
            row.Combo->clear();
            // English is the only entry, and StoreRow always writes "en".
            row.Combo->addItem(QStringLiteral("English"));
            row.Combo->setCurrentIndex(0);
            return;
        case RowKind::Theme:
            FillThemeList(row.Combo, s.Interface.UiTheme);
            return;
        case RowKind::BitDepth: {
            row.Combo->clear();
            // Entry 0, "Auto", stands for a stored 0. A stored 24 selects the entry whose text is
            // "24"; a depth missing from the list gives findText -1, which leaves nothing
            // selected.
            row.Combo->addItem(Text("Auto"));
            for (const std::string& depth : DepthEntries(plan.Extra)) {
                row.Combo->addItem(QString::fromStdString(depth));
            }
            const int value = Number(row, s);
            row.Combo->setCurrentIndex(value == 0 ? 0
                                                  : row.Combo->findText(QString::number(value)));
            return;
        }
        case RowKind::InputFormat:
        case RowKind::OutputFormat: {
            row.Combo->clear();
            const std::vector<std::string>& formats = FormatList(plan.Kind);
            const std::string current = FieldString(row.Setting, s);
            int selected = 0;
            // Empty names are skipped, so each entry keeps its index in the full list as data. For
            // {"bmp", "", "png"} the entries are BMP with data 0 and PNG with data 2. A stored
            // name that is not found leaves the first entry selected.
            for (std::size_t i = 0; i < formats.size(); ++i) {
                if (formats[i].empty()) {
                    continue;
                }
                if (formats[i] == current) {
                    selected = row.Combo->count();
                }
                row.Combo->addItem(MenuIcon("New"), QString::fromStdString(UpperAscii(formats[i])),
                                   static_cast<int>(i));
            }
            row.Combo->setCurrentIndex(row.Combo->count() > 0 ? selected : -1);
            return;
        }
    }
}

// Called only from Store, which passes bound rows alone, so row.Setting can be dereferenced in
// every case.
void RowPanel::StoreRow(const BoundRow& row, SettingsRecord& s) const {
    const RowSpec& plan = *row.Plan;
    switch (plan.Kind) {
        case RowKind::List:
            StoreSelected(row.Combo, row.Setting->Field, s);
            return;
        case RowKind::Check:
            SetNumber(row, s, row.Check->isChecked() ? 1 : 0);
            return;
        case RowKind::Number:
            SetNumber(row, s, ReadConfigInteger(row.Edit->text().toStdString()));
            if (const SettingRow* unit = UnitSetting(plan)) {
                StoreSelected(row.Unit, unit->Field, s);
            }
            return;
        case RowKind::Slider:
            SetNumber(row, s, row.Spin->value());
            return;
        case RowKind::Gamma:
            // The division is done in float and then widened, so 220 stores the float nearest 2.2
            // and not the exact double 2.2.
            SetNumber(row, s,
                      static_cast<double>(static_cast<float>(row.Spin->value()) / kHundred));
            return;
        case RowKind::ColorButton:
            SetFieldText(row.Setting->Field, s,
                         ColorToHex(ParseColor(row.Edit->text().toStdString())));
            return;
        case RowKind::ColorList:
            SetFieldText(row.Setting->Field, s, ColorToHex(row.Combo->currentData().toUInt()));
            return;
        case RowKind::FontList:
            SetFieldText(row.Setting->Field, s, row.Combo->currentText().toStdString());
            return;
        case RowKind::Text:
        case RowKind::ImagePath:
            SetFieldText(row.Setting->Field, s, CleanText(row.Edit->text().toStdString()));
            return;
        case RowKind::DateTime:
            SetNumber(row, s, static_cast<double>(row.DateTime->dateTime().toSecsSinceEpoch()));
            return;
        case RowKind::Language:
            SetFieldText(row.Setting->Field, s, "en");
            return;
        case RowKind::Theme:
            SetFieldText(row.Setting->Field, s, ThemeAt(row.Combo->currentIndex()));
            return;
        case RowKind::BitDepth:
            // Auto, at index 0, or no selection stores 0; any other entry stores the number its
            // text reads as.
            SetNumber(row, s,
                      row.Combo->currentIndex() > 0
                          ? ReadConfigInteger(row.Combo->currentText().toStdString())
                          : 0);
            return;
        case RowKind::InputFormat:
        case RowKind::OutputFormat: {
            const std::vector<std::string>& formats = FormatList(plan.Kind);
            // The entry's data is its index into the full format list, so skipped empty names do
            // not shift it. Nothing is written when no entry is selected or the index is out of
            // range.
            const int index = row.Combo->currentData().toInt();
            if (row.Combo->currentIndex() >= 0 && index >= 0 &&
                index < static_cast<int>(formats.size())) {
                SetFieldText(row.Setting->Field, s, formats[static_cast<std::size_t>(index)]);
            }
            return;
        }
    }
}

// A negative result means the chooser was cancelled, and picking the same colour changes nothing.
// Only the controls change here; the setting is written when Store runs.
void RowPanel::ChooseColor(BoundRow& row) {
    const ChooserOpen open(choosing_);
    if (!open.First()) {
        return;
    }
    const std::uint32_t current = ParseColor(row.Edit->text().toStdString());
    const std::int64_t chosen = choosers_->Color(window(), current);
    if (chosen < 0 || static_cast<std::uint32_t>(chosen) == current) {
        return;
    }
    const auto color = static_cast<std::uint32_t>(chosen);
    row.Button->setIcon(QIcon(Solid(kColorPicture, color)));
    row.Edit->setText(QString::fromStdString(ColorToHex(color)));
}

// A new colour joins the remembered list at once, even if the dialog is
// then cancelled.
void RowPanel::ChooseListColor(BoundRow& row) {
    const ChooserOpen open(choosing_);
    if (!open.First()) {
        return;
    }
    const std::int64_t chosen = choosers_->Color(window(), row.Combo->currentData().toUInt());
    if (chosen < 0) {
        return;
    }
    const auto color = static_cast<std::uint32_t>(chosen);
    // The remembered list is read from and written to the global Settings, not the record being
    // edited. The new hex is appended after a comma, and one already listed is only selected.
    const SettingRow* list = FindSetting(row.Plan->Group, row.Plan->Extra);
    const std::string remembered = FieldText(*list, Settings);
    const std::vector<std::string> entries = RememberedEntries(remembered);
    const bool known = std::any_of(entries.begin(), entries.end(), [color](const std::string& e) {
        return ParseColor(e) == color;
    });
    if (!known) {
        const std::string hex = ColorToHex(color);
        AddColorEntry(row.Combo, hex, color);
        SetFieldText(list->Field, Settings, remembered + "," + hex);
    }
    row.Combo->setCurrentIndex(row.Combo->findData(QVariant::fromValue(color)));
}

void RowPanel::ChooseFont(BoundRow& row) {
    const ChooserOpen open(choosing_);
    if (!open.First()) {
        return;
    }
    // Both rows must be on the same panel as the font list, because size and style are
    // dereferenced without checks.
    BoundRow* size = Find("Font Size");
    BoundRow* style = Find("Font Style");
    const int points = ReadConfigInteger(size->Edit->text().toStdString());
    const std::optional<FontChoice> chosen =
        choosers_->Font(window(), row.Combo->currentText(), points);
    if (!chosen) {
        return;
    }
    // Commas are removed because the remembered font list is separated by commas. A name not yet
    // listed joins the global list at once. The chosen size and style are then written into their
    // rows' controls.
    const QString name = QString(chosen->Family).remove(',');
    const std::vector<std::string> names = RememberedEntries(Settings.Watermark.Fonts);
    if (std::find(names.begin(), names.end(), name.toStdString()) == names.end()) {
        row.Combo->addItem(name);
        Settings.Watermark.Fonts += "," + name.toStdString();
    }
    row.Combo->setCurrentIndex(row.Combo->findText(name, Qt::MatchExactly));
    size->Edit->setText(QString::number(chosen->Points));
    SelectData(style->Combo, Code(FontStyleOf(chosen->Style)));
}

void RowPanel::ChooseImage(BoundRow& row) {
    const ChooserOpen open(choosing_);
    if (!open.First()) {
        return;
    }
    // The chooser starts from the path now in the field. An empty result, meaning cancel, leaves
    // the field as it was.
    const QString path = choosers_->OpenFile(
        window(), QString::fromStdString(CatalogText("Dialog", "Select Watermark Image")),
        row.Edit->text().trimmed(), FileDialogFilter(WatermarkImageFilters()));
    if (!path.isEmpty()) {
        row.Edit->setText(path);
    }
}

// The panel keeps at least innerHeight, so a shorter area scrolls vertically rather than squeezing
// the rows. widgetResizable lets the panel widen to the area's width, and there is never a
// horizontal scroll bar. Each arrow step moves 10 pixels.
QWidget* Scrolled(RowPanel* panel, int innerHeight) {
    auto* area = new QScrollArea();
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setMinimumHeight(innerHeight);
    area->setWidget(panel);
    area->setWidgetResizable(true);
    area->verticalScrollBar()->setSingleStep(kScrollStep);
    return area;
}

}  // namespace tarvik
