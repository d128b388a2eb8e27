/*
 * The main application window: it makes one QAction per command-table entry, keyed by command
 * number, and the menu items, toolbar buttons and field buttons all share those actions, so every
 * command reaches RunCommand. The constructor builds the actions first, then the menu bar
 * (recording its mnemonic letters), the toolbar and the panel, whose labels avoid those letters;
 * Finish must follow to place the window, fill the boxes and show it. The controls_ record gathers
 * the panel's widgets and the input list so the command functions can read and fill them. Dropped
 * and handed-over files go through TakeDroppedFile and TakeDroppedPaths, and a handed-over file
 * waits in pendingFile_ while a modal dialog blocks the window.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "core/catalog.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/job.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/text.h"
#include "gui/about_window.h"
#include "gui/commands.h"
#include "gui/conversion_run.h"
#include "gui/desktop_links.h"
#include "gui/finder_window.h"
#include "gui/images.h"
#include "gui/input_folders.h"
#include "gui/input_list_dialog.h"
#include "gui/mnemonics.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/shutdown.h"
#include "gui/themes.h"
#include "gui/update_prompts.h"
#include "gui/window_geometry.h"
#include "gui/window_sizes.h"

namespace tarvik {
namespace {

// Panel geometry in pixels: margins, the gaps beside the small buttons,
// the small buttons and the Convert button.
constexpr int kPanelTop = 5;
constexpr int kBoxButtonGap = 4;
constexpr int kButtonConvertGap = 12;
constexpr int kFieldButtonSize = 24;
constexpr int kConvertButtonSize = 100;
constexpr int kConvertPictureSize = 64;
constexpr int kNoticeBottom = 8;
constexpr int kStatusMargin = 4;
// Alt+X is the Exit command's shortcut, never a mnemonic.
constexpr QStringView kExitLetter = u"x";
// Pending events get this long after a dropped file.
constexpr int kSettleMilliseconds = 2;

// Columns 1 and 3 hold no widgets and only get minimum widths in BuildPanel; column 0 alone
// stretches, so widening the window widens the boxes while the button columns keep their size.
enum PanelColumn {
    kBoxColumn = 0,
    kGapColumn = 1,
    kButtonColumn = 2,
    kWideGapColumn = 3,
    kConvertColumn = 4
};

// Looks up a catalog string by group and key and converts it to a QString; every text the window
// shows goes through it.
QString Text(std::string_view group, std::string_view key) {
    return QString::fromStdString(CatalogText(group, key));
}

}  // namespace

// The order matters: BuildMainMenu and BuildMainToolbar look actions up through CommandAction, so
// BuildActions must run first, and BuildPanel must follow BuildMainMenu because its labels reserve
// the menu bar's letters in menuLetters_.
MainWindow::MainWindow() {
    setWindowTitle(QString::fromStdString(FullTitle()));
    setAcceptDrops(true);
    BuildActions();
    BuildMainMenu();
    BuildMainToolbar();

    auto* statusText = new QLabel(this);
    statusText->setContentsMargins(kStatusMargin, 0, kStatusMargin, 0);
    statusBar()->addWidget(statusText, 1);
    controls_.StatusText = statusText;
    // Window is set only after the first BuildMainToolbar, which skips FitHeight while Window is
    // null; the panel does not exist yet then, so the constructor fits the height itself at its
    // end.
    controls_.Window = this;
    controls_.Inputs = &inputs_;

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, kNoticeBottom);
    column->setSpacing(0);
    column->addWidget(BuildPanel());
    column->addStretch(1);
    auto* notice = new QLabel(Text("General", "Notice"), central);
    notice->setObjectName(QStringLiteral("NoticeLabel"));
    notice->setContentsMargins(kWindowMargin, 0, kWindowMargin, 0);
    column->addWidget(notice);
    setCentralWidget(central);
    // Runs once the panel and notice are in the layout, so the size hint covers every row.
    FitHeight();
}

// Each action stores its command number as data and takes its enabled state from the record; the
// lambda captures the number by value, so each action runs its own command.
void MainWindow::BuildActions() {
    for (const CommandRecord& command : CommandTable()) {
        auto* action = new QAction(CommandIcon(command.Icon), Text("Menu", command.MenuKey), this);
        action->setToolTip(action->text());
        action->setData(command.Number);
        action->setEnabled(command.Available);
        // Only commands with a non-empty key combination get a shortcut; WindowShortcut makes it
        // fire while this window is active.
        if (command.Shortcut != QKeyCombination()) {
            action->setShortcut(QKeySequence(command.Shortcut));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const int number = command.Number;
        connect(action, &QAction::triggered, this, [this, number] { RunCommand(number); });
        addAction(action);  // shortcuts work whether or not a menu shows the action
        // The map is keyed by command number; a repeated number in the table would replace the
        // earlier action in the map.
        actions_[number] = action;
    }
}

// Returns nullptr for a number with no action; the callers here dereference the result directly,
// so every number in MenuLayout and ToolbarLayout must be in the command table.
QAction* MainWindow::CommandAction(int number) const {
    const auto it = actions_.find(number);
    return it != actions_.end() ? it->second : nullptr;
}

// Titles and items get mnemonics of their own (Alt+X stays Exit's).
void MainWindow::BuildMainMenu() {
    // Clearing first lets RefreshMainWindow rebuild the menus on a theme change without doubling
    // them; the actions belong to the window and are reused.
    menuBar()->clear();
    // Titles reserve Alt+X; each menu below gets a fresh set, so item letters only avoid each
    // other within one menu and may use x.
    MnemonicSet titles(kExitLetter);
    for (const MenuRecord& menu : MenuLayout()) {
        QMenu* items = menuBar()->addMenu(titles.Mark(Text("Menu", menu.TitleKey)));
        MnemonicSet letters;
        for (const int number : menu.Items) {
            if (number == kSeparator) {
                items->addSeparator();
                continue;
            }
            QAction* action = CommandAction(number);
            // The marked text replaces the action's text, and the same action sits in the toolbar
            // and the field buttons.
            action->setText(letters.Mark(Text("Menu", FindCommand(number)->MenuKey)));
            items->addAction(action);
        }
    }
    // Includes the reserved x, so the panel's labels avoid it along with every title letter.
    menuLetters_ = titles.Taken();
}

// The toolbar is created once; later calls clear it and add the actions again, so a rebuild never
// duplicates buttons.
void MainWindow::BuildMainToolbar() {
    if (toolbar_ == nullptr) {
        toolbar_ = addToolBar(QStringLiteral("MainToolbar"));
        toolbar_->setObjectName(QStringLiteral("MainToolbar"));
        toolbar_->setMovable(false);
        toolbar_->setFloatable(false);
        toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    toolbar_->clear();
    for (const CommandRecord& command : CommandTable()) {
        // Icons are reset on every action because a reload may have replaced the images; menu
        // items and field buttons share these actions and follow.
        CommandAction(command.Number)->setIcon(CommandIcon(command.Icon));
    }
    // Null on the call from the constructor, which runs before BuildPanel creates this action.
    if (controls_.InputListButton != nullptr) {
        controls_.InputListButton->setIcon(MenuIcon(FindCommand(kCommandInputFileList)->Icon));
    }
    for (const int number : ToolbarLayout()) {
        if (number == kSeparator) {
            toolbar_->addSeparator();
        } else {
            toolbar_->addAction(CommandAction(number));
        }
    }
    const int pixels = IconPixelSize(Settings.Interface.UiSize);
    toolbar_->setIconSize(QSize(pixels, pixels));
    if (controls_.Window != nullptr) {
        FitHeight();
    }
}

// The button shows its command's action, so icon, tooltip and enabled state follow the action; it
// has no parent until the grid reparents it to the panel.
QToolButton* MainWindow::BuildFieldButton(int command) {
    auto* button = new QToolButton();
    button->setDefaultAction(CommandAction(command));
    button->setAutoRaise(true);
    button->setIconSize(QSize(kMenuIconSide, kMenuIconSide));
    button->setFixedSize(kFieldButtonSize, kFieldButtonSize);
    return button;
}

// The grid puts the labels in rows 0, 2 and 4, the boxes and their small buttons in rows 1, 3 and
// 5, and the Convert button beside them in column 4.
QWidget* MainWindow::BuildPanel() {
    auto* panel = new QWidget();
    panel->setObjectName(QStringLiteral("MainPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(kWindowMargin, kPanelTop, kWindowMargin, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(kBoxColumn, 1);
    grid->setColumnMinimumWidth(kGapColumn, kBoxButtonGap);
    grid->setColumnMinimumWidth(kWideGapColumn, kButtonConvertGap);

    controls_.InputFileBox = new QLineEdit();
    controls_.InputFileBox->setAcceptDrops(false);  // a dropped file goes to the window
    // The list dialog from inside the box, shown while it lists several files.
    controls_.InputListButton = new QAction(this);
    // Parented to the window but not placed here; its icon comes from the Input File List
    // command's record, and BuildMainToolbar refreshes it after a theme change.
    controls_.InputListButton->setText(PlainText(Text("Menu", "Input File List")));
    controls_.InputListButton->setToolTip(controls_.InputListButton->text());
    controls_.InputListButton->setIcon(MenuIcon(FindCommand(kCommandInputFileList)->Icon));
    connect(controls_.InputListButton, &QAction::triggered, this,
            [this] { RunCommand(kCommandInputFileList); });
    controls_.OutputFolderBox = new QComboBox();
    controls_.OutputFormatBox = new QComboBox();
    const std::array<std::pair<std::string_view, QWidget*>, 3> rows = {{
        {"Input File", controls_.InputFileBox},
        {"Output Folder", controls_.OutputFolderBox},
        {"Output Format", controls_.OutputFormatBox},
    }};
    const std::array<int, 3> commands = {kCommandAddInputFile, kCommandSelectOutputFolder,
                                         kCommandFormatOptions};
    // The labels' mnemonics reach their boxes; the menu bar's stay free.
    MnemonicSet letters(menuLetters_);
    // Row i of the list takes grid rows 2i and 2i+1: for i = 1 the "Output Folder" label goes to
    // row 2 and its box and button to row 3. The buddy lets the label's Alt+letter focus the box,
    // and fieldButtons_[i] matches FieldButton(i).
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(2 * i);
        auto* label = new QLabel(letters.Mark(Text("General", rows[i].first)));
        label->setBuddy(rows[i].second);
        if (i == 0) {
            // Kept in controls_ so the input commands can change its text later.
            controls_.InputFileLabel = label;
        }
        // PlainText drops the mark and the colon, so "&Input File:" becomes "Input File" for
        // screen readers.
        rows[i].second->setAccessibleName(PlainText(label->text()));
        grid->addWidget(label, row, kBoxColumn);
        grid->addWidget(rows[i].second, row + 1, kBoxColumn);
        fieldButtons_[i] = BuildFieldButton(commands[i]);
        grid->addWidget(fieldButtons_[i], row + 1, kButtonColumn);
    }

    convertButton_ = new QPushButton();
    convertButton_->setObjectName(QStringLiteral("ConvertButton"));
    convertButton_->setIcon(QIcon(ButtonPicture("Convert")));
    convertButton_->setIconSize(QSize(kConvertPictureSize, kConvertPictureSize));
    convertButton_->setFixedSize(kConvertButtonSize, kConvertButtonSize);
    convertButton_->setAccessibleName(Text("General", "Convert"));
    convertButton_->setToolTip(Text("General", "Convert"));
    // Spans grid rows 1 to 5 and is aligned to the top, so it starts level with the first box, not
    // its label.
    grid->addWidget(convertButton_, 1, kConvertColumn, 5, 1, Qt::AlignTop);

    // Clicking Convert and the Convert command both reach StartConversion with the same controls.
    connect(convertButton_, &QPushButton::clicked, this, [this] { StartConversion(controls_); });
    // QComboBox emits activated only for a user's choice, so filling or selecting items from code
    // never writes Job or Settings.
    connect(controls_.OutputFolderBox, &QComboBox::activated, this,
            [this] { Job.OutputFolder = controls_.OutputFolderBox->currentText().toStdString(); });
    connect(controls_.OutputFormatBox, &QComboBox::activated, this, [this] {
        // The item data is the index into OutputFormats, not the box row, because
        // FillOutputFormatBox skips empty keys; out-of-range data changes nothing.
        const int index = controls_.OutputFormatBox->currentData().toInt();
        if (index >= 0 && index < static_cast<int>(OutputFormats.size())) {
            Settings.Output.Format = OutputFormats[static_cast<std::size_t>(index)];
        }
    });
    return panel;
}

// The height is fixed unless large toolbar icons need more.
void MainWindow::FitHeight() {
    // Constraints from the previous call are lifted and the layout activated first, so
    // minimumSizeHint reflects the current toolbar, not the old fixed height.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (layout() != nullptr) {
        layout()->activate();
    }
    const int height = std::max(kMainWindowHeight, minimumSizeHint().height());
    setFixedHeight(height);
    setMinimumWidth(std::max(kMainWindowMinWidth, ToolbarWidth()));
}

// The width that shows every toolbar button: large icons need more than
// the smallest width, and a narrower window would hide some in an overflow
// menu.
int MainWindow::ToolbarWidth() const {
    // Zero before the toolbar exists, so FitHeight then falls back to kMainWindowMinWidth.
    if (toolbar_ == nullptr) {
        return 0;
    }
    const QMargins margins = toolbar_->contentsMargins();
    int width = margins.left() + margins.right();
    int shown = 0;
    // Only actions with a widget add their width and count toward the spacing.
    for (QAction* action : toolbar_->actions()) {
        if (const QWidget* item = toolbar_->widgetForAction(action); item != nullptr) {
            width += item->sizeHint().width();
            ++shown;
        }
    }
    const int spacing = toolbar_->layout() != nullptr ? toolbar_->layout()->spacing() : 0;
    const int frame =
        toolbar_->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, toolbar_);
    const int handle =
        toolbar_->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, toolbar_);
    // With two buttons 30 and 40 wide, no margins, spacing 4, frame width 1 and item margin 2 the
    // result is 70 + 4 + 2 × 3 = 80.
    return width + spacing * std::max(0, shown - 1) + 2 * (frame + handle);
}

// Each item stores its index in OutputFormats as data. With formats "", "bmp" and "jpg" and the
// setting "jpg", the box gets "BMP (...)" with data 1 and "JPG (...)" with data 2, and row 1 is
// selected; a setting that matches nothing selects row 0, and an empty box gets -1.
void MainWindow::FillOutputFormatBox() {
    QComboBox* box = controls_.OutputFormatBox;
    box->clear();
    int selected = 0;
    const QIcon icon = MenuIcon("New");
    for (std::size_t i = 0; i < OutputFormats.size(); ++i) {
        const std::string& key = OutputFormats[i];
        if (key.empty()) {
            continue;
        }
        const FormatRecord* format = OutputFormatRecord(key);
        // A key with no format record still gets an item, with empty parentheses.
        const std::string description = format != nullptr ? std::string(format->Description) : "";
        if (key == Settings.Output.Format) {
            selected = box->count();
        }
        box->addItem(icon, QString::fromStdString(UpperAscii(key) + " (" + description + ")"),
                     static_cast<int>(i));
    }
    box->setCurrentIndex(box->count() > 0 ? selected : -1);
}

void MainWindow::Finish() {
    // The stored geometry is fitted to the screens now available, within the window's size limits.
    const QRect fitted = FitToScreens(
        {Settings.Window.X, Settings.Window.Y, Settings.Window.Width, Settings.Window.Height},
        AvailableScreenAreas(), minimumSize(), maximumSize());
    move(fitted.topLeft());
    resize(fitted.size());
    // With no stored recent output folder the box gets one empty entry.
    if (Settings.File.RecentOutFolders.empty()) {
        controls_.OutputFolderBox->addItem(QString());
    }
    FillOutputFormatBox();
    NewInput(controls_);
    // Only the exact value 1 maximizes; any other value shows the window normally and fits its
    // frame.
    if (Settings.Window.IsMaximized == 1) {
        showMaximized();
    } else {
        show();
        KeepFrameOnScreen();
    }
}

// Once shown, the frame is known (under a window manager once it has
// framed the window, which it has by the first activation): the frame too
// stays inside the screen.
void MainWindow::KeepFrameOnScreen() {
    // A maximized, minimized or full-screen window is left to the system.
    if (isMaximized() || isMinimized() || isFullScreen()) {
        return;
    }
    const QRect client(pos(), size());
    const QRect fitted = FitFrameToScreens(frameGeometry(), client, AvailableScreenAreas(),
                                           minimumSize(), maximumSize());
    // Resizes and moves only when the fitted rectangle differs from the current one.
    if (fitted != client) {
        resize(fitted.size());
        move(fitted.topLeft());
    }
}

// Menu items, toolbar buttons, field buttons, shortcuts and the input-list action all end here; a
// number no case handles does nothing.
void MainWindow::RunCommand(int number) {
    switch (number) {
        case kCommandNew:
            NewInput(controls_);
            break;
        case kCommandExit:
            close();
            break;
        case kCommandAddInputFile:
            SelectInputFile(controls_);
            break;
        case kCommandAddInputFiles:
            SelectInputFiles(controls_);
            break;
        case kCommandAddInputFolder:
            SelectInputFolder(controls_);
            break;
        case kCommandInputFileList:
            OpenInputListDialog(controls_);
            break;
        case kCommandSelectOutputFolder:
            SelectOutputFolder(controls_);
            break;
        case kCommandOpenOutputFolder:
            OpenOutputFolder(controls_);
            break;
        case kCommandConvert:
            StartConversion(controls_);
            break;
        case kCommandPreferences:
            // Preferences opens on the general page, Format Options on the output page.
            OpenPreferencesDialog(kGeneralPage);
            break;
        case kCommandFormatOptions:
            OpenPreferencesDialog(kOutputPage);
            break;
        case kCommandManual:
            OpenWithShell(this, ManualPath());
            break;
        case kCommandFeedback:
            OpenWithShell(this, FeedbackLink());
            break;
        case kCommandHomepage:
            OpenWithShell(this, std::string(HomePageUrl));
            break;
        // The small dialogs and the update check.
        case kCommandFindConverter:
            OpenFinderWindow(this);
            break;
        case kCommandCheckUpdates:
            CheckForUpdates(this);
            break;
        case kCommandAbout:
            OpenAboutWindow(this);
            break;
        default:
            break;  // commands whose windows are not part of this build
    }
}

// The Preferences dialog and the refresh that takes over its changes.
void MainWindow::OpenPreferencesDialog(int startPage) {
    // The start page is passed through a shared variable set before opening; the dialog's callback
    // hands back the output format row.
    PreferencesStartPage = startPage;
    OpenPreferences(this, [this](int entry) { RefreshMainWindow(entry); });
}

// InterfaceReload is set while the dialog stores its pages: icons only rebuild the toolbar, a
// theme reloads every image and rebuilds menus, toolbar and the Convert picture. It is reset to 0
// so the next dialog starts without a pending reload.
void MainWindow::RefreshMainWindow(int outputFormatEntry) {
    if (InterfaceReload == kReloadIcons) {
        LoadThemeImages(false, false, true);
        BuildMainToolbar();
    } else if (InterfaceReload == kReloadTheme) {
        LoadBuiltInImages();
        LoadThemeImages(true, true, true);
        BuildMainMenu();
        BuildMainToolbar();
        convertButton_->setIcon(QIcon(ButtonPicture("Convert")));
    }
    InterfaceReload = 0;
    // The row is range-checked against this box, so an entry of -1 or past the end leaves the
    // selection as it is.
    if (outputFormatEntry >= 0 && outputFormatEntry < controls_.OutputFormatBox->count()) {
        controls_.OutputFormatBox->setCurrentIndex(outputFormatEntry);
    }
    // The folder box is refilled only when its count differs from the configured number of
    // folders.
    if (controls_.OutputFolderBox->count() != Settings.Advanced.OutFoldersNumber) {
        RefreshOutputFolderBox(controls_);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted as a copy; the drop filters out non-local ones.
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

// One file is taken as the Add Input File command takes it; several, or
// any folder, join the list.
void MainWindow::dropEvent(QDropEvent* event) {
    // URLs with no local file give an empty path and are skipped. One file goes to
    // TakeDroppedFile; one folder, several paths or a mix go to TakeDroppedPaths; remote URLs
    // alone add nothing though the drop is accepted.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        if (const QString path = url.toLocalFile(); !path.isEmpty()) {
            paths.push_back(path.toStdString());
        }
    }
    if (paths.size() == 1 && !IsFolder(paths.front())) {
        TakeDroppedFile(paths.front());
    } else if (!paths.empty()) {
        TakeDroppedPaths(paths);
    }
}

void MainWindow::TakeDroppedFile(const std::string& path) {
    AddInputFile(controls_, path);
    // The window gets to process pending events, such as repaints, before control returns to the
    // drag source.
    QCoreApplication::processEvents(QEventLoop::AllEvents, kSettleMilliseconds);
}

void MainWindow::TakeDroppedPaths(const std::vector<std::string>& paths) {
    const InputsAdded added = AddInputPaths(controls_, paths);
    QCoreApplication::processEvents(QEventLoop::AllEvents, kSettleMilliseconds);
    // The drop ends first: a box inside it would hold the program the
    // files came from.
    if (!added.Warnings.empty()) {
        // The warnings are copied into the lambda because added ends with this method; the zero
        // timer runs it after the drop has returned.
        QTimer::singleShot(
            0, this, [this, warnings = added.Warnings] { ShowInputWarnings(controls_, warnings); });
    }
}

// An empty file only brings the window forward; a second handover while a dialog is open replaces
// the first waiting file.
void MainWindow::TakeHandOver(const std::string& file) {
    if (!file.empty()) {
        pendingFile_ = file;
        TakePendingFile();
    }
    ComeToFront();
}

// A dialog (a run's progress among them) holds the window: the file waits
// until it closes, as a drop would have to.
void MainWindow::TakePendingFile() {
    // While any modal widget is active the file stays in pendingFile_ until the next
    // WindowUnblocked.
    if (pendingFile_.empty() || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    // The member is cleared before the file is taken, so a call reached through the processEvents
    // in TakeDroppedFile finds nothing to take twice.
    TakeDroppedFile(std::exchange(pendingFile_, {}));
}

// A window manager hands the keyboard back when a dialog closes; without
// one it stays with nobody, and the next box would open without it and
// not hear Return.
void MainWindow::TakeBackKeyboard() {
    // Acts only when no window is active, no modal widget is up and this window is visible.
    if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr &&
        isVisible()) {
        activateWindow();
    }
}

void MainWindow::ComeToFront() {
    if (isMinimized()) {
        // Only the minimized bit is cleared, so a maximized window comes back maximized.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

bool MainWindow::event(QEvent* event) {
    // frameChecked_ limits the frame fitting to the first activation.
    if (event->type() == QEvent::WindowActivate && !frameChecked_) {
        frameChecked_ = true;
        KeepFrameOnScreen();
    }
    if (event->type() == QEvent::WindowUnblocked) {
        // Once the dialog that blocked the window is gone for good.
        QTimer::singleShot(0, this, [this] {
            TakePendingFile();
            TakeBackKeyboard();
        });
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is always accepted, with the window's settings saved first.
    SaveWindowSettings(*this);
    event->accept();
}

}  // namespace tarvik
