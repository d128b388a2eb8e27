/*
 * Builds the window-modal preferences dialog: a category list, a header band, a stack with one
 * page per kPreferencesPages entry, and a row of Defaults, OK and Cancel buttons. Every page is
 * created up front in table order, so a list row, a stack index and PageIndex all name the same
 * page. The constructor fills the pages from Settings and opens on PreferencesStartPage, which is
 * put back to General after each use. OK has every page store into a copy of Settings, saves it,
 * and passes the Output page's selected format to the refresh callback; Defaults asks first,
 * resets and saves instead. OpenPreferences raises an already visible dialog rather than opening a
 * second one.
 */
#include "gui/preferences/preferences_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/catalog.h"
#include "core/config_file.h"
#include "gui/window_sizes.h"

namespace tarvik {

// Fill reads this once and resets it, so a caller sets it just before opening to choose the first
// page of that one opening.
int PreferencesStartPage = kGeneralPage;

namespace {

// Computed at compile time from the table, so it follows the Interface page wherever the table
// places it.
constexpr int kInterfacePage = PageIndex("Interface");

// These are lower bounds: the dialog ends fixed at the larger of them and its layout's minimum
// hint.
constexpr int kMinimumWidth = 600;
constexpr int kMinimumHeight = 350;
constexpr int kCategoryWidth = 120;
constexpr int kPageWidth = 450;
constexpr int kPageHeight = 255;
constexpr int kHeaderHeight = 30;
constexpr int kHeaderPointSize = 10;

QString Text(std::string_view group, std::string_view key) {
    return QString::fromStdString(CatalogText(group, key));
}

QPushButton* DialogButton(std::string_view key) {
    auto* button = new QPushButton(Text("Dialog", key));
    button->setAutoDefault(false);  // Enter in a field must not close the dialog
    button->setDefault(false);
    button->setMinimumSize(kDialogButtonSize);
    return button;
}

// Return and Enter never press the button it watches, whatever the
// platform's keys for pressing a focused button are: Space does.
class ReturnDoesNotPress : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Both press and release of Return and Enter are swallowed, so neither reaches the button;
    // every other key goes on to normal handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// The flags leave only a title and a close button; window modality blocks the main window but not
// other top-level windows.
PreferencesDialog::PreferencesDialog(QWidget* mainWindow, Refresh refresh, Choosers choosers)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::CustomizeWindowHint),
      choosers_(std::move(choosers)),
      refresh_(std::move(refresh)) {
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(Text("Preferences", "Title"));
    setWindowModality(Qt::WindowModal);

    categories_ = new QListWidget();
    categories_->setFixedWidth(kCategoryWidth);
    categories_->setAccessibleName(Text("Dialog", "Categories"));
    stack_ = new QStackedWidget();
    stack_->setMinimumSize(kPageWidth, kPageHeight);
    for (const PageEntry& entry : kPreferencesPages) {
        // Each page gets a pointer to this dialog's own copy of the choosers, which stays valid as
        // long as the dialog lives.
        pages_.push_back(entry.Make(&choosers_));
        stack_->addWidget(pages_.back());
    }

    auto* right = new QVBoxLayout();
    right->setSpacing(kWindowMargin);
    right->addWidget(BuildHeader());
    right->addWidget(stack_, 1);
    auto* top = new QHBoxLayout();
    top->setSpacing(kWindowMargin);
    top->addWidget(categories_);
    top->addLayout(right, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    column->setSpacing(kWindowMargin);
    column->addLayout(top, 1);
    column->addWidget(BuildButtons());

    // Connected before Fill, so Fill's setCurrentRow already shows a page through this signal.
    connect(categories_, &QListWidget::currentRowChanged, this, &PreferencesDialog::ShowPage);
    Fill();
    // The size is taken after Fill so the hint covers the filled pages; the dialog cannot be
    // resized afterwards.
    const QSize hint = minimumSizeHint();
    setFixedSize(std::max(kMinimumWidth, hint.width()), std::max(kMinimumHeight, hint.height()));
}

QWidget* PreferencesDialog::BuildHeader() {
    auto* band = new QFrame();
    band->setObjectName(QStringLiteral("HeaderBand"));
    band->setFrameShape(QFrame::Box);
    band->setFrameShadow(QFrame::Plain);
    band->setAutoFillBackground(true);
    // The band is forced to black on white whatever palette the theme gives it.
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(white);
    band->setMinimumHeight(kHeaderHeight);
    header_ = new QLabel();
    QFont bold = header_->font();
    bold.setBold(true);
    bold.setPointSize(kHeaderPointSize);
    header_->setFont(bold);
    auto* line = new QHBoxLayout(band);
    line->setContentsMargins(kWindowMargin, 0, kWindowMargin, 0);
    line->addWidget(header_);
    return band;
}

QWidget* PreferencesDialog::BuildButtons() {
    defaults_ = DialogButton("Defaults");
    // Defaults throws away every setting: only a deliberate press resets.
    defaults_->installEventFilter(new ReturnDoesNotPress(defaults_));
    ok_ = DialogButton("OK");
    cancel_ = DialogButton("Cancel");
    auto* row = new QWidget();
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(defaults_);
    line->addStretch(1);
    line->addWidget(ok_);
    line->addWidget(cancel_);
    connect(defaults_, &QPushButton::clicked, this, &PreferencesDialog::AskDefaults);
    connect(ok_, &QPushButton::clicked, this, &PreferencesDialog::Apply);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

void PreferencesDialog::Fill() {
    for (const PageEntry& entry : kPreferencesPages) {
        categories_->addItem(Text("Preferences", entry.Category));
    }
    // Copied before the reset below, since the pages are filled and shown from this value.
    const int start = PreferencesStartPage;
    for (PreferencesPage* page : pages_) {
        page->Fill(Settings);
    }
    // An out-of-range start such as -1 selects row 0, whose signal shows General; the
    // ShowPage(start) that follows then returns at its range check.
    categories_->setCurrentRow(start >= 0 && start < kPreferencesPageCount ? start : 0);
    ShowPage(start);
    PreferencesStartPage = kGeneralPage;
    categories_->setFocus();
}

// Called both by the list's signal and directly; the row is set only when it differs, so a direct
// call moves the list to match and a signal call does not set it again.
void PreferencesDialog::ShowPage(int index) {
    if (index < 0 || index >= kPreferencesPageCount) {
        return;
    }
    header_->setText(
        Text("Preferences", kPreferencesPages[static_cast<std::size_t>(index)].Category));
    stack_->setCurrentIndex(index);
    if (categories_->currentRow() != index) {
        categories_->setCurrentRow(index);
    }
}

int PreferencesDialog::CurrentPage() const {
    return stack_->currentIndex();
}

// Every page writes its rows into a copy, in page order; the copy then
// becomes the settings, is saved, and the main window takes it over.
void PreferencesDialog::Apply() {
    // Pages store in table order into one copy, so a later page overwrites any key an earlier page
    // also wrote; Settings changes only after every page has stored.
    SettingsRecord chosen = Settings;
    for (const PreferencesPage* page : pages_) {
        page->Store(chosen);
    }
    Settings = chosen;
    SaveSettings();
    // The callback may be empty, and then the main window is simply not refreshed.
    if (refresh_) {
        refresh_(SelectedOutputFormat());
    }
    accept();
}

void PreferencesDialog::SetReloadFor(const SettingsRecord& s) {
    // The copy is dropped; only the Interface page Store's side effect on the reload is kept.
    SettingsRecord chosen = s;
    Page(kInterfacePage)->Store(chosen);  // sets the reload from the dialog's theme and size
}

// The entry of the Output page's format list, for the main window's box.
int PreferencesDialog::SelectedOutputFormat() const {
    // If the page at kOutputPage is not an OutputPage, the cast gives null and the result is -1.
    auto* output = dynamic_cast<OutputPage*>(Page(kOutputPage));
    return output != nullptr ? output->SelectedFormat() : -1;
}

void PreferencesDialog::AskDefaults() {
    // No is the default button, so Enter in the question leaves the settings untouched.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, Text("Msg", "Reset to Defaults"), Text("Msg", "Ask reset to defaults"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // Reset comes before the reload check so the Interface page compares against the reset
    // settings; the pages' rows are never stored, so edits made in the dialog are dropped.
    ResetSettings(false);
    SetReloadFor(Settings);
    SaveSettings();
    if (refresh_) {
        // The Output page is not refilled after the reset, so this still passes the format its
        // list shows.
        refresh_(SelectedOutputFormat());
    }
    accept();
}

PreferencesDialog* OpenPreferences(QWidget* mainWindow, PreferencesDialog::Refresh refresh) {
    // Only direct children are searched; when a visible dialog is found it is raised and returned,
    // and the refresh passed in is not used.
    for (auto* open : mainWindow->findChildren<PreferencesDialog*>(Qt::FindDirectChildrenOnly)) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return open;
        }
        // A closed dialog whose deletion is still queued is no open one.
        delete open;
    }
    auto* dialog = new PreferencesDialog(mainWindow, std::move(refresh));
    // The dialog deletes itself once OK, Defaults, Cancel or the close button shuts it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

}  // namespace tarvik
