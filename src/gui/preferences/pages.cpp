/*
 * Each preferences page is built from static RowSpec tables: a row names its catalog label, its
 * kind of control and the settings section and key it reads and writes. A page stacks RowPanels;
 * Fill loads every panel and then runs ApplyRules, Store writes the panels back into a
 * SettingsRecord, and ApplyRules enables or hides rows and panels from the current choices, rerun
 * whenever a row registered with WatchRow changes. Format pages keep one panel per format key and
 * show only the selected format's. InterfaceReload is written by InterfacePage::Store and read and
 * reset by the main window's refresh.
 */
#include "gui/preferences/pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <optional>

#include "core/formats.h"
#include "core/keywords.h"
#include "core/setting_values.h"

namespace tarvik {

// 0 asks for no reload, kReloadIcons for the toolbar icons, kReloadTheme for every image;
// InterfacePage::Store sets it.
int InterfaceReload = 0;

namespace {

using K = RowKind;

// Inner heights of the scrolled areas.
constexpr int kTransformHeight = 375;
constexpr int kFrameHeight = 310;
constexpr int kTextWatermarkHeight = 610;
constexpr int kImageWatermarkHeight = 310;

// The unit list shared by every row measured in pixels.
const std::vector<std::string_view> kPixels = {"Pixels"};

// clang-format off
const RowSpec kGeneralRows[] = {
    {"Language", K::Language, "General", "Language"},
    {"Check For Updates", K::List, "General", "Update Range"},
    {"Save window position", K::Check, "General", "Save Window Position"},
};

// Rows are looked up by the fourth field, the settings key, not by the label; Find returns the
// first match, so the keys a page looks up must be unique on it.
const RowSpec kInterfaceRows[] = {
    {"UI Theme", K::Theme, "Interface", "UI Theme"},
    {"UI Size", K::List, "Interface", "UI Size"},
};

const RowSpec kInputFormatRows[] = {{"Input Format", K::InputFormat, "Input", "Format"}};
const RowSpec kDdsInputRows[] = {{"Load As", K::List, "Input", "DDS Load As"}};
const RowSpec kGifInputRows[] = {{"Frame Loading", K::List, "Input", "GIF Frame Loading"}};
const RowSpec kIcoInputRows[] = {{"Frame Loading", K::List, "Input", "ICO Frame Loading"}};
const RowSpec kPsdInputRows[] = {{"Color Model", K::List, "Input", "PSD Color Model"}};
const RowSpec kRawInputRows[] = {
    {"Load As", K::List, "Input", "RAW Load As"},
    {"Header Size", K::Number, "Input", "RAW Header Size", {"Bytes"}},
    {"Image Width", K::Number, "Input", "RAW Image Width", kPixels},
    {"Image Height", K::Number, "Input", "RAW Image Height", kPixels},
    {"Tone Mapping", K::List, "Input", "RAW Tone Mapping"},
};
const RowSpec kTiffInputRows[] = {{"Frame Loading", K::List, "Input", "TIFF Frame Loading"}};

// Each entry becomes one panel; the page shows the entry whose key equals the selected format, and
// a format without an entry shows none.
const std::array<FormatPanelRows, 6> kInputPanels = {{
    {"dds", kDdsInputRows}, {"gif", kGifInputRows}, {"ico", kIcoInputRows},
    {"psd", kPsdInputRows}, {"raw", kRawInputRows}, {"tiff", kTiffInputRows},
}};

const RowSpec kOutputFormatRows[] = {{"Output Format", K::OutputFormat, "Output", "Format"}};
// DEPTH("BMP BPP", "bmp") expands to {"Bits Per Pixel", K::BitDepth, "Output", "BMP BPP", {}, {},
// "bmp"}, the seventh field carrying the format key.
#define DEPTH(key, format) {"Bits Per Pixel", K::BitDepth, "Output", key, {}, {}, format}
const RowSpec kBmpRows[] = {
    DEPTH("BMP BPP", "bmp"),
    {"Compression", K::List, "Output", "BMP Compression"},
    {"Color Table", K::List, "Output", "BMP Color Table"},
};
const RowSpec kDdsRows[] = {DEPTH("DDS BPP", "dds")};
const RowSpec kExrRows[] = {
    DEPTH("EXR BPP", "exr"),
    {"Compression", K::List, "Output", "EXR Compression"},
};
const RowSpec kGifRows[] = {DEPTH("GIF BPP", "gif")};
const RowSpec kHdrRows[] = {DEPTH("HDR BPP", "hdr")};
const RowSpec kIcoRows[] = {DEPTH("ICO BPP", "ico")};
const RowSpec kJ2kRows[] = {DEPTH("J2K BPP", "j2k")};
const RowSpec kJngRows[] = {DEPTH("JNG BPP", "jng")};
const RowSpec kJp2Rows[] = {DEPTH("JP2 BPP", "jp2")};
const RowSpec kJpgRows[] = {
    DEPTH("JPG BPP", "jpg"),
    {"Image Quality", K::Slider, "Output", "JPG Quality"},
    {"Chroma Subsampling", K::List, "Output", "JPG Chroma"},
    {"Save As", K::List, "Output", "JPG Save As"},
};
const RowSpec kJxrRows[] = {DEPTH("JXR BPP", "jxr")};
const RowSpec kPbmRows[] = {DEPTH("PBM BPP", "pbm")};
const RowSpec kPcxRows[] = {
    DEPTH("PCX BPP", "pcx"),
    // The one compression of PCX files: shown, nothing stored.
    {"Compression", K::List, {}, {}, {}, {}, "pcx", kKwCompression},
};
const RowSpec kPfmRows[] = {DEPTH("PFM BPP", "pfm")};
const RowSpec kPgmRows[] = {DEPTH("PGM BPP", "pgm")};
const RowSpec kPngRows[] = {
    DEPTH("PNG BPP", "png"),
    {"Compression", K::List, "Output", "PNG Compression"},
    {"Interlaced", K::Check, "Output", "PNG Interlaced"},
};
const RowSpec kPpmRows[] = {DEPTH("PPM BPP", "ppm")};
const RowSpec kPsdRows[] = {DEPTH("PSD BPP", "psd")};
const RowSpec kTgaRows[] = {
    DEPTH("TGA BPP", "tga"),
    {"Compression", K::List, "Output", "TGA Compression"},
};
const RowSpec kTiffRows[] = {
    DEPTH("TIFF BPP", "tiff"),
    {"Compression", K::List, "Output", "TIFF Compression"},
    {"Color Model", K::List, "Output", "TIFF Color Model"},
};
const RowSpec kWbmpRows[] = {DEPTH("WBMP BPP", "wbmp")};
const RowSpec kWebpRows[] = {
    DEPTH("WEBP BPP", "webp"),
    {"Image Quality", K::Slider, "Output", "WEBP Quality"},
};
const RowSpec kXpmRows[] = {DEPTH("XPM BPP", "xpm")};
#undef DEPTH

// Output formats listed here get an options panel; any other selected format shows no panel below
// the list.
const std::array<FormatPanelRows, 23> kOutputPanels = {{
    {"bmp", kBmpRows}, {"dds", kDdsRows}, {"exr", kExrRows}, {"gif", kGifRows},
    {"hdr", kHdrRows}, {"ico", kIcoRows}, {"j2k", kJ2kRows}, {"jng", kJngRows},
    {"jp2", kJp2Rows}, {"jpg", kJpgRows}, {"jxr", kJxrRows}, {"pbm", kPbmRows},
    {"pcx", kPcxRows}, {"pfm", kPfmRows}, {"pgm", kPgmRows}, {"png", kPngRows},
    {"ppm", kPpmRows}, {"psd", kPsdRows}, {"tga", kTgaRows}, {"tiff", kTiffRows},
    {"wbmp", kWbmpRows}, {"webp", kWebpRows}, {"xpm", kXpmRows},
}};

// ApplyRules enables the rotation and resize rows from the two "Do" check boxes; the flip rows are
// always enabled.
const RowSpec kTransformRows[] = {
    {"Image Rotation", K::Check, "Transform", "Do Image Rotation"},
    {"Rotation Type", K::List, "Transform", "Image Rotation Type"},
    {"Rotation Angle", K::Slider, "Transform", "Image Rotation"},
    {"Background Color", K::ColorButton, "Transform", "Image Rotation Back Color"},
    {"Image Resize", K::Check, "Transform", "Do Image Resize"},
    {"Image Width", K::Number, "Transform", "Image Width", {}, "Image Width Unit"},
    {"Image Height", K::Number, "Transform", "Image Height", {}, "Image Height Unit"},
    {"Keep Aspect Ratio", K::Check, "Transform", "Keep Aspect Ratio"},
    {"Resize Type", K::List, "Transform", "Image Resize Type"},
    {"Resize Algorithm", K::List, "Transform", "Image Resize Algorithm"},
    {"Image Flip Horizontal", K::Check, "Transform", "Do Image Flip Horizontal"},
    {"Image Flip Vertical", K::Check, "Transform", "Do Image Flip Vertical"},
};

const RowSpec kAdjustmentRows[] = {
    {"Image Brightness", K::Slider, "Adjustment", "Image Brightness"},
    {"Image Contrast", K::Slider, "Adjustment", "Image Contrast"},
    {"Image Gamma", K::Gamma, "Adjustment", "Image Gamma"},
    {"Image Invert", K::Check, "Adjustment", "Image Invert"},
    {"Image Greyscale", K::Check, "Adjustment", "Do Image Greyscale"},
    {"Image Threshold", K::Check, "Adjustment", "Do Image Threshold"},
    {"Threshold Level", K::Slider, "Adjustment", "Image Threshold"},
};

const RowSpec kFrameTypeRows[] = {{"Frame Type", K::List, "Frame", "Do Frame"}};
const RowSpec kFrameRows[] = {
    {"Left", K::Number, "Frame", "Solid Left", kPixels},
    {"Right", K::Number, "Frame", "Solid Right", kPixels},
    {"Top", K::Number, "Frame", "Solid Top", kPixels},
    {"Bottom", K::Number, "Frame", "Solid Bottom", kPixels},
    {"Left Color", K::ColorButton, "Frame", "Solid Left Color"},
    {"Right Color", K::ColorButton, "Frame", "Solid Right Color"},
    {"Top Color", K::ColorButton, "Frame", "Solid Top Color"},
    {"Bottom Color", K::ColorButton, "Frame", "Solid Bottom Color"},
    {"Opacity", K::Slider, "Frame", "Solid Opacity"},
};

const RowSpec kWatermarkTypeRows[] = {{"Watermark Type", K::List, "Watermark", "Do Watermark"}};
const RowSpec kTextWatermarkRows[] = {
    {"Text", K::Text, "Watermark", "Text"},
    {"Font", K::FontList, "Watermark", "Font"},
    {"Font Size", K::Number, "Watermark", "Font Size", {"Points"}},
    {"Font Leading", K::Number, "Watermark", "Font Leading", kPixels},
    {"Font Color", K::ColorList, "Watermark", "Font Color", {}, {}, "Font Colors"},
    {"Font Style", K::List, "Watermark", "Font Style"},
    {"Font Effect", K::List, "Watermark", "Font Effect"},
    {"Antialiasing", K::Check, "Watermark", "Text Antialiasing"},
    {"Text Alignment", K::List, "Watermark", "Text Alignment"},
    {"Text Padding", K::Number, "Watermark", "Text Padding", kPixels},
    {"Text Opacity", K::Slider, "Watermark", "Text Opacity"},
    {"Background Color", K::ColorList, "Watermark", "Back Color", {}, {}, "Back Colors"},
    {"Background Opacity", K::Slider, "Watermark", "Back Opacity"},
    {"Boundary", K::List, "Watermark", "Text Boundary"},
    {"Position", K::List, "Watermark", "Text Position"},
    {"X-Offset", K::Number, "Watermark", "Text X Offset", kPixels},
    {"Y-Offset", K::Number, "Watermark", "Text Y Offset", kPixels},
    {"Rotation Angle", K::Slider, "Watermark", "Text Rotation"},
    {"Size", K::List, "Watermark", "Text Size"},
    {"Scale", K::Slider, "Watermark", "Text Scale"},
};
const RowSpec kImageWatermarkRows[] = {
    {"Image", K::ImagePath, "Watermark", "Image"},
    {"Image Greyscale", K::Check, "Watermark", "Image Greyscale"},
    {"Opacity", K::Slider, "Watermark", "Image Opacity"},
    {"Boundary", K::List, "Watermark", "Image Boundary"},
    {"Position", K::List, "Watermark", "Image Position"},
    {"X-Offset", K::Number, "Watermark", "Image X Offset", kPixels},
    {"Y-Offset", K::Number, "Watermark", "Image Y Offset", kPixels},
    {"Rotation Angle", K::Slider, "Watermark", "Image Rotation"},
    {"Size", K::List, "Watermark", "Image Size"},
    {"Scale", K::Slider, "Watermark", "Image Scale"},
};

const RowSpec kAdvancedRows[] = {
    {"Filename Mask", K::Text, "Advanced", "Filename Mask"},
    {"File Timestamp", K::List, "Advanced", "File Timestamp"},
    {"Custom Timestamp", K::DateTime, "Advanced", "Custom Timestamp"},
    {"Out Folders History", K::List, "Advanced", "Out Folders History"},
    {"Out Folders Number", K::Slider, "Advanced", "Out Folders Number"},
    {"Keep Subfolders", K::Check, "Advanced", "Keep Subfolders"},
};
// clang-format on

// The named value a list row selects; none when it selects nothing.
template <class E>
std::optional<E> Chosen(BoundRow* row) {
    // No selection gives nullopt, and an optional without a value compares unequal to every
    // enumerator, so the rules below treat it as no match.
    if (row->Combo->currentIndex() < 0) {
        return std::nullopt;
    }
    return ValueOf<E>(row->Combo->currentData().toInt());
}

// The scale applies to a size mode other than Fixed.
bool Scales(BoundRow* size) {
    // No selection or Fixed gives false; any other chosen mode gives true.
    const std::optional<SizeMode> mode = Chosen<SizeMode>(size);
    return mode.has_value() && mode != SizeMode::Fixed;
}

bool Checked(BoundRow* row) {
    return row->Check->isChecked();
}

// Each key must name a row on the page: Find's result is dereferenced without a check.
void EnableRows(PreferencesPage& page, std::initializer_list<std::string_view> keys, bool on) {
    for (const std::string_view key : keys) {
        SetRowEnabled(*page.Find(key), on);
    }
}

}  // namespace

// Zero margins and spacing leave the rows' own layout to set every gap.
PreferencesPage::PreferencesPage(const Choosers* choosers)
    : choosers_(choosers), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

// A positive height wraps the panel in a scrolled area of that inner height, and the returned
// holder is the widget to show or hide, so the scrolled frame hides with its panel. The first
// panel, the selector, gets stretch 0 and later ones 1.
QWidget* PreferencesPage::AddPanel(std::span<const RowSpec> rows, int scrolledHeight) {
    auto* panel = new RowPanel(rows, choosers_);
    QWidget* holder = scrolledHeight > 0 ? Scrolled(panel, scrolledHeight) : panel;
    // The selector row keeps its height; the panel below it takes the rest.
    column_->addWidget(holder, panels_.empty() ? 0 : 1);
    panels_.push_back(panel);
    return holder;
}

void PreferencesPage::WatchRow(std::string_view key) {
    BoundRow* row = Find(key);
    // A row without a list is taken to be a check box; the key must name one of the two.
    if (row->Combo != nullptr) {
        connect(row->Combo, &QComboBox::currentIndexChanged, this, [this] { ApplyRules(); });
    } else {
        connect(row->Check, &QCheckBox::toggled, this, [this] { ApplyRules(); });
    }
}

// Panels are searched in the order they were added, and the first row with the key wins.
BoundRow* PreferencesPage::Find(std::string_view key) {
    for (RowPanel* panel : panels_) {
        if (BoundRow* row = panel->Find(key)) {
            return row;
        }
    }
    return nullptr;
}

void PreferencesPage::Fill(const SettingsRecord& s) {
    for (RowPanel* panel : panels_) {
        panel->Fill(s);
    }
    // The rules run once after every panel is filled, so they see the loaded values whether or not
    // filling emitted change signals.
    ApplyRules();
}

void PreferencesPage::Store(SettingsRecord& s) const {
    for (const RowPanel* panel : panels_) {
        panel->Store(s);
    }
}

GeneralPage::GeneralPage(const Choosers* choosers) : PreferencesPage(choosers) {
    AddPanel(kGeneralRows);
}

InterfacePage::InterfacePage(const Choosers* choosers) : PreferencesPage(choosers) {
    AddPanel(kInterfaceRows);
}

// A new icon size asks for the toolbar icons, a new theme for everything.
void InterfacePage::Store(SettingsRecord& s) const {
    // The page stores into a copy so old and new values can be compared; only the Interface
    // section is copied back. The theme test comes second, so when size and theme both change,
    // kReloadTheme wins; when neither changes, InterfaceReload is left as it was.
    SettingsRecord chosen = s;
    PreferencesPage::Store(chosen);
    if (chosen.Interface.UiSize != s.Interface.UiSize) {
        InterfaceReload = kReloadIcons;
    }
    if (chosen.Interface.UiTheme != s.Interface.UiTheme) {
        InterfaceReload = kReloadTheme;
    }
    s.Interface = chosen.Interface;
}

FormatPage::FormatPage(const Choosers* choosers, std::span<const RowSpec> formatRow,
                       std::span<const FormatPanelRows> panels,
                       const std::vector<std::string>& formats)
    : PreferencesPage(choosers), formats_(formats) {
    // The first panel holds the format list; each format's panel is kept under its key, and
    // watching "Format" reruns ApplyRules on every new selection.
    AddPanel(formatRow);
    for (const FormatPanelRows& panel : panels) {
        formatPanels_[panel.Format] = AddPanel(panel.Rows);
    }
    WatchRow("Format");
}

QWidget* FormatPage::FormatPanel(std::string_view format) const {
    const auto found = formatPanels_.find(format);
    return found != formatPanels_.end() ? found->second : nullptr;
}

// The list carries each entry's place in the format list.
std::string FormatPage::SelectedFormatKey() {
    const QComboBox* list = Find("Format")->Combo;
    const int index = list->currentData().toInt();
    // The entry's data is its index in formats_; nothing selected or an index out of range gives
    // an empty key, which matches no panel, so every format panel is hidden.
    if (list->currentIndex() < 0 || index < 0 || index >= static_cast<int>(formats_.size())) {
        return {};
    }
    return formats_[static_cast<std::size_t>(index)];
}

void FormatPage::ApplyRules() {
    // Selecting "png" shows the png panel and hides every other one.
    const QWidget* shown = FormatPanel(SelectedFormatKey());
    for (const auto& entry : formatPanels_) {
        entry.second->setVisible(entry.second == shown);
    }
}

InputPage::InputPage(const Choosers* choosers)
    : FormatPage(choosers, kInputFormatRows, kInputPanels, InputFormats) {
    WatchRow("RAW Load As");
}

void InputPage::ApplyRules() {
    FormatPage::ApplyRules();
    // Headerless 8- and 16-bit files need their size; 48-bit ones a tone mapping.
    const std::optional<RawLoadAs> loadAs = Chosen<RawLoadAs>(Find("RAW Load As"));
    // RAW 8 and 16 bits enable the header size and image dimensions, the two 48-bit modes enable
    // tone mapping, and no selection disables both groups.
    const bool sized = loadAs == RawLoadAs::Bpp8 || loadAs == RawLoadAs::Bpp16;
    const bool toneMapped = loadAs == RawLoadAs::Bpp48HalfSize || loadAs == RawLoadAs::Bpp48;
    EnableRows(*this, {"RAW Header Size", "RAW Image Width", "RAW Image Height"}, sized);
    EnableRows(*this, {"RAW Tone Mapping"}, toneMapped);
}

OutputPage::OutputPage(const Choosers* choosers)
    : FormatPage(choosers, kOutputFormatRows, kOutputPanels, OutputFormats) {}

// The row in the list, not its data; RefreshMainWindow selects the same row of the main window's
// format box, so the rows of the two lists must line up.
int OutputPage::SelectedFormat() {
    return Find("Format")->Combo->currentIndex();
}

TransformPage::TransformPage(const Choosers* choosers) : PreferencesPage(choosers) {
    AddPanel(kTransformRows, kTransformHeight);
    WatchRow("Do Image Rotation");
    WatchRow("Do Image Resize");
}

void TransformPage::ApplyRules() {
    EnableRows(*this, {"Image Rotation Type", "Image Rotation", "Image Rotation Back Color"},
               Checked(Find("Do Image Rotation")));
    EnableRows(*this,
               {"Image Width", "Image Height", "Keep Aspect Ratio", "Image Resize Type",
                "Image Resize Algorithm"},
               Checked(Find("Do Image Resize")));
}

AdjustmentPage::AdjustmentPage(const Choosers* choosers) : PreferencesPage(choosers) {
    AddPanel(kAdjustmentRows);
    WatchRow("Do Image Threshold");
}

void AdjustmentPage::ApplyRules() {
    // The threshold level is enabled only while the threshold check box is ticked.
    EnableRows(*this, {"Image Threshold"}, Checked(Find("Do Image Threshold")));
}

// Colour correction runs when any of its four settings does something.
void AdjustmentPage::Store(SettingsRecord& s) const {
    PreferencesPage::Store(s);
    const AdjustmentSettings& a = s.Adjustment;
    // Brightness 0, contrast 0, gamma exactly 1.0 and no inversion store 0; gamma 1.2 alone stores
    // 1.
    const bool changes = a.ImageBrightness != 0 || a.ImageContrast != 0 || a.ImageGamma != 1.0f ||
                         a.ImageInvert != 0;
    s.Adjustment.DoImageColorCorrection = changes ? 1 : 0;
}

FramePage::FramePage(const Choosers* choosers) : PreferencesPage(choosers) {
    AddPanel(kFrameTypeRows);
    framePanel_ = AddPanel(kFrameRows, kFrameHeight);
    WatchRow("Do Frame");
}

void FramePage::ApplyRules() {
    // The frame rows show only for a solid frame; no selection or any other type hides them.
    framePanel_->setVisible(Chosen<FrameType>(Find("Do Frame")) == FrameType::Solid);
}

WatermarkPage::WatermarkPage(const Choosers* choosers) : PreferencesPage(choosers) {
    AddPanel(kWatermarkTypeRows);
    textPanel_ = AddPanel(kTextWatermarkRows, kTextWatermarkHeight);
    imagePanel_ = AddPanel(kImageWatermarkRows, kImageWatermarkHeight);
    WatchRow("Do Watermark");
    WatchRow("Text Size");
    WatchRow("Image Size");
}

void WatermarkPage::ApplyRules() {
    // Text shows only the text rows and Image only the image rows; any other type or no selection
    // hides both. Each scale row shows only while its size list holds a mode other than Fixed.
    const std::optional<WatermarkType> type = Chosen<WatermarkType>(Find("Do Watermark"));
    textPanel_->setVisible(type == WatermarkType::Text);
    imagePanel_->setVisible(type == WatermarkType::Image);
    SetRowVisible(*Find("Text Scale"), Scales(Find("Text Size")));
    SetRowVisible(*Find("Image Scale"), Scales(Find("Image Size")));
}

AdvancedPage::AdvancedPage(const Choosers* choosers) : PreferencesPage(choosers) {
    AddPanel(kAdvancedRows);
    WatchRow("File Timestamp");
}

void AdvancedPage::ApplyRules() {
    // The custom timestamp is enabled only while Custom is chosen.
    EnableRows(*this, {"Custom Timestamp"},
               Chosen<FileTimestamp>(Find("File Timestamp")) == FileTimestamp::Custom);
}

}  // namespace tarvik
