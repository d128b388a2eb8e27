// The pages of the preferences, one small class each, and the table that
// orders them. A page is a stack of row panels; the page adds the rules
// that tie its rows together.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "gui/preferences/rows.h"

class QVBoxLayout;

namespace tarvik {

class PreferencesPage : public QWidget {
  public:
    explicit PreferencesPage(const Choosers* choosers);

    // Every row from the settings, then the page's rules.
    virtual void Fill(const SettingsRecord& s);
    virtual void Store(SettingsRecord& s) const;
    // The row of a setting key (or label key) on any panel of the page.
    BoundRow* Find(std::string_view key);
    virtual void ApplyRules() {}
    const std::vector<RowPanel*>& Panels() const { return panels_; }

  protected:
    // Adds a panel below the others and returns what it is shown in, which
    // the page's rules show and hide.
    QWidget* AddPanel(std::span<const RowSpec> rows, int scrolledHeight = 0);
    // Applies the page's rules whenever the row's list or box changes.
    void WatchRow(std::string_view key);

    std::vector<RowPanel*> panels_;

  private:
    const Choosers* choosers_;
    QVBoxLayout* column_;
};

class GeneralPage : public PreferencesPage {
  public:
    explicit GeneralPage(const Choosers* choosers);
};

class InterfacePage : public PreferencesPage {
  public:
    explicit InterfacePage(const Choosers* choosers);
    void Store(SettingsRecord& s) const override;
};

// The rows of the format with the key, shown while it is selected.
struct FormatPanelRows {
    std::string_view Format;
    std::span<const RowSpec> Rows;
};

// A format list above a panel for each format with settings of its own;
// the selected format's panel alone shows.
class FormatPage : public PreferencesPage {
  public:
    FormatPage(const Choosers* choosers, std::span<const RowSpec> formatRow,
               std::span<const FormatPanelRows> panels, const std::vector<std::string>& formats);
    void ApplyRules() override;
    // The panel of a format key; null for a format without one.
    QWidget* FormatPanel(std::string_view format) const;
    // The selected format's key; "" when none is selected.
    std::string SelectedFormatKey();

  private:
    const std::vector<std::string>& formats_;
    std::map<std::string_view, QWidget*, std::less<>> formatPanels_;
};

class InputPage : public FormatPage {
  public:
    explicit InputPage(const Choosers* choosers);
    void ApplyRules() override;
};

class OutputPage : public FormatPage {
  public:
    explicit OutputPage(const Choosers* choosers);
    // The selected entry of the output-format list.
    int SelectedFormat();
};

class TransformPage : public PreferencesPage {
  public:
    explicit TransformPage(const Choosers* choosers);
    void ApplyRules() override;
};

class AdjustmentPage : public PreferencesPage {
  public:
    explicit AdjustmentPage(const Choosers* choosers);
    void ApplyRules() override;
    void Store(SettingsRecord& s) const override;
};

class FramePage : public PreferencesPage {
  public:
    explicit FramePage(const Choosers* choosers);
    void ApplyRules() override;

  private:
    QWidget* framePanel_;
};

class WatermarkPage : public PreferencesPage {
  public:
    explicit WatermarkPage(const Choosers* choosers);
    void ApplyRules() override;

  private:
    QWidget* textPanel_;
    QWidget* imagePanel_;
};

class AdvancedPage : public PreferencesPage {
  public:
    explicit AdvancedPage(const Choosers* choosers);
    void ApplyRules() override;
};

// One page of the dialog: its category (catalog key, group "Preferences":
// the list entry and the header) and what builds it.
struct PageEntry {
    std::string_view Category;
    PreferencesPage* (*Make)(const Choosers* choosers);
};

template <class Page>
PreferencesPage* MakePage(const Choosers* choosers) {
    return new Page(choosers);
}

// The pages in the order of the category list: a page joins by one row.
inline constexpr std::array kPreferencesPages = {
    PageEntry{"General", MakePage<GeneralPage>},
    PageEntry{"Interface", MakePage<InterfacePage>},
    PageEntry{"Input", MakePage<InputPage>},
    PageEntry{"Output", MakePage<OutputPage>},
    PageEntry{"Transform", MakePage<TransformPage>},
    PageEntry{"Adjustment", MakePage<AdjustmentPage>},
    PageEntry{"Frame", MakePage<FramePage>},
    PageEntry{"Watermark", MakePage<WatermarkPage>},
    PageEntry{"Advanced", MakePage<AdvancedPage>},
};
inline constexpr int kPreferencesPageCount = static_cast<int>(kPreferencesPages.size());

// The place of a category in the list; -1 for none.
constexpr int PageIndex(std::string_view category) {
    for (std::size_t i = 0; i < kPreferencesPages.size(); ++i) {
        if (kPreferencesPages[i].Category == category) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// What the main window must rebuild after the dialog: 0 nothing, 1 the
// theme, 2 the toolbar icons only.
extern int InterfaceReload;
inline constexpr int kReloadTheme = 1;
inline constexpr int kReloadIcons = 2;

}  // namespace tarvik
