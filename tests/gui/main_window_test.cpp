// The main window: its resize behaviour, every command from the menu, the
// toolbar, the field buttons and the shortcuts, dropped files, the icon
// sizes, and what it stores when it closes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <memory>

#include "core/job.h"
#include "core/settings.h"
#include "gui/commands.h"
#include "gui/input_folders.h"
#include "gui/input_list.h"
#include "gui/main_window.h"
#include "gui/message_boxes.h"
#include "gui/mnemonics.h"
#include "gui/progress_window.h"
#include "gui/themes.h"
#include "gui/window_geometry.h"
#include "gui/window_sizes.h"
#include "gui_test_support.h"

namespace tarvik {
namespace {

// Maps the widget's top-left corner into the window's coordinates, so controls in different
// layouts can be compared on one axis.
QPoint InWindow(const QWidget* widget, const QWidget* window) {
    return widget->mapTo(window, QPoint(0, 0));
}

// The horizontal layout of the three field rows: index 0, 1 and 2 are the input file, output
// folder and output format rows, each with its box width and its field button's left edge, plus
// the Convert button's left edge.
struct RowGeometry {
    std::array<int, 3> BoxWidths{};
    std::array<int, 3> ButtonX{};
    int ConvertX = 0;
};

// Takes one snapshot of the row geometry; resizing compares a snapshot before and after a resize
// to see how far each part grew or moved.
RowGeometry Measure(const MainWindow& window) {
    const MainControls& c = window.Controls();
    const std::array<QWidget*, 3> boxes = {c.InputFileBox, c.OutputFolderBox, c.OutputFormatBox};
    RowGeometry g;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        g.BoxWidths[i] = boxes[i]->width();
        // The field button index matches the box index, so button i is the one beside box i.
        g.ButtonX[i] = InWindow(window.FieldButton(static_cast<int>(i)), &window).x();
    }
    g.ConvertX = InWindow(window.ConvertButton(), &window).x();
    return g;
}

// Searches only the direct items of each top-level menu; returns null when no menu there holds the
// action, and the caller then fails.
QMenu* MenuHolding(const MainWindow& window, QAction* action) {
    for (QAction* title : window.menuBar()->actions()) {
        if (title->menu() != nullptr && title->menu()->actions().contains(action)) {
            return title->menu();
        }
    }
    return nullptr;
}

std::string ConfigText() {
    // Reads back whatever the settings code wrote to its configuration file, for savedAtExit to
    // inspect.
    return test::ReadText(Settings.ConfigFilePath);
}

bool HasLine(const std::string& text, const std::string& line) {
    // Requiring a CRLF on both sides matches a whole line only, so "Width = 77" cannot match
    // inside "Width = 777"; the file's first line cannot match, but the settings checked all
    // follow the header line.
    return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

}  // namespace

// Each private slot is one Qt Test function; the ones with a _data twin run once per row that the
// twin adds.
class MainWindowTest : public QObject {
    Q_OBJECT

  public slots:
    // The desktop's open action, caught for the test.
    void openUrl(const QUrl& url) { opened_ << url; }

  private slots:
    // Removes the handlers set in initTestCase so no scheme keeps pointing at this object once the
    // tests end.
    void cleanupTestCase() {
        for (const char* scheme : {"file", "mailto", "http", "https"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    // Runs once before all tests: routes the desktop open calls for file, mail and web schemes to
    // openUrl, so Manual, Feedback and Homepage record their URL in opened_ instead of launching
    // anything, and writes the one photo that several tests share.
    void initTestCase() {
        test::PrepareWindowTest();
        for (const char* scheme : {"file", "mailto", "http", "https"}) {
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
        }
        folder_ = test::MakeFolder("photos");
        // folder_ is joined straight to the file name, so it carries its trailing separator;
        // handOver and savedAtExit compare the output folder box against it.
        photo_ = folder_ + "photo.jpg";
        QVERIFY(test::WritePhoto(photo_));
    }

    void init() {
        // Runs before every test function and every data row, so each starts from default
        // settings, a cleared job and no recorded URLs.
        ResetSettings(false);
        // A stored corner of 100, 100 lies on any screen, so windows open where the layout checks
        // expect them.
        Settings.Window.X = 100;
        Settings.Window.Y = 100;
        ResetJob();
        opened_.clear();
    }

    // A fresh window must show the default title, the minimum width and the fixed height, empty
    // input and folder fields, and the bitmap format chosen.
    void startsEmpty() {
        MainWindow window;
        window.Finish();
        QCOMPARE(window.windowTitle(), QString("Quorvane JPG to BMP 2.8"));
        QCOMPARE(window.size(), QSize(kMainWindowMinWidth, kMainWindowHeight));
        const MainControls& c = window.Controls();
        QCOMPARE(c.OutputFolderBox->count(), 1);  // one empty entry for an empty history
        QVERIFY(c.OutputFolderBox->currentText().isEmpty());
        QCOMPARE(c.OutputFormatBox->currentText(), QString("BMP (Windows or OS/2 Bitmap)"));
        QVERIFY(c.InputFileBox->text().isEmpty());
        test::SaveScreenshot(&window, "main_window");
    }

    // Choosing another folder in the box makes it the output folder.
    void chooseFolderInBox() {
        // The history is one string with a tab between folders, so this gives the box exactly two
        // entries.
        Settings.File.RecentOutFolders = "/first/\t/second/";
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QComboBox* box = window.Controls().OutputFolderBox;
        QCOMPARE(box->count(), 2);
        box->setFocus();
        // Each Down key moves the box to the next entry, and the choice alone must update
        // Job.OutputFolder without any Convert or confirm step.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(Job.OutputFolder, std::string("/first/"));
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(Job.OutputFolder, std::string("/second/"));
    }

    // dw and dh are added to the minimum size; moved is how far the boxes must widen and the
    // buttons and Convert shift right. Only width changes take effect, and never below the
    // minimum, so -100 gives 0 and any height change gives 0.
    void resizing_data() {
        QTest::addColumn<int>("dw");
        QTest::addColumn<int>("dh");
        QTest::addColumn<int>("moved");
        QTest::newRow("widen by 100") << 100 << 0 << 100;
        QTest::newRow("widen by 333") << 333 << 0 << 333;
        QTest::newRow("narrower stops at 510") << -100 << 0 << 0;
        QTest::newRow("taller keeps 260") << 0 << 80 << 0;
        QTest::newRow("shorter keeps 260") << 0 << -80 << 0;
    }

    void resizing() {
        QFETCH(int, dw);
        QFETCH(int, dh);
        QFETCH(int, moved);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const RowGeometry before = Measure(window);
        // Asks for the new size; the window may refuse part of it, which is what the expected
        // width and height check.
        window.resize(kMainWindowMinWidth + dw, kMainWindowHeight + dh);
        // Gives the layout a moment to apply the resize before measuring.
        QTest::qWait(20);
        const RowGeometry after = Measure(window);
        QCOMPARE(window.height(), kMainWindowHeight);
        QCOMPARE(window.width(), kMainWindowMinWidth + moved);
        for (std::size_t i = 0; i < 3; ++i) {
            // All three boxes take the whole extra width, and their buttons and Convert move by
            // the same amount, so gaps stay fixed.
            QCOMPARE(after.BoxWidths[i], before.BoxWidths[i] + moved);
            QCOMPARE(after.ButtonX[i], before.ButtonX[i] + moved);
        }
        QCOMPARE(after.ConvertX, before.ConvertX + moved);
        // The boxes end left of their buttons, the buttons left of Convert.
        const MainControls& c = window.Controls();
        // Ordering checks: no box overlaps its button, the input row's button stays left of
        // Convert, and Convert stays inside the window.
        QVERIFY(InWindow(c.InputFileBox, &window).x() + after.BoxWidths[0] <= after.ButtonX[0]);
        QVERIFY(after.ButtonX[0] + window.FieldButton(0)->width() < after.ConvertX);
        QVERIFY(after.ConvertX + window.ConvertButton()->width() <= window.width());
    }

    // The stored rectangle is fitted to the screen that holds it: size
    // within the minimum and the available area, moved wholly inside.
    void fitToScreens_data() {
        // stored holds 64-bit values so rows can use the int limits and beyond without overflow in
        // the test data.
        QTest::addColumn<QList<qint64>>("stored");  // X, Y, Width, Height
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("fitted");
        // Each screen is given by its available area. With the 1366 x 768 laptop, a 510 x 260
        // window is pushed back until its right and bottom edges meet the screen's: 1366 - 510 =
        // 856 and 768 - 260 = 508.
        const QList<QRect> laptop{{0, 0, 1366, 768}};
        const QList<QRect> twoScreens{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
        const QSize min(kMainWindowMinWidth, kMainWindowHeight);
        QTest::newRow("inside stays")
            << QList<qint64>{100, 100, 510, 260} << laptop << QRect(100, 100, 510, 260);
        QTest::newRow("65 x 48 pixels showing")
            << QList<qint64>{1300, 700, 510, 260} << laptop << QRect(856, 508, 510, 260);
        QTest::newRow("off to the left and above")
            << QList<qint64>{-900, -400, 600, 260} << laptop << QRect(0, 0, 600, 260);
        // A rectangle touching no screen is placed at the same bottom-right spot, 856, 508, as one
        // barely showing.
        QTest::newRow("far off every screen")
            << QList<qint64>{50000, 90000, 510, 260} << laptop << QRect(856, 508, 510, 260);
        // A size larger than the screen is cut to the whole available area, and the corner then
        // has to be 0, 0 for it to fit.
        QTest::newRow("2147483647 wide and high")
            << QList<qint64>{100, 100, 2147483647, 2147483647} << laptop << QRect(0, 0, 1366, 768);
        QTest::newRow("largest corner and size")
            << QList<qint64>{2147483647, 2147483647, 2147483647, 2147483647} << laptop
            << QRect(0, 0, 1366, 768);
        // A negative width or height falls back to the minimum size while an on-screen corner is
        // kept.
        QTest::newRow("negative size") << QList<qint64>{10, 10, -5000, -1} << laptop
                                       << QRect(10, 10, min.width(), min.height());
        QTest::newRow("most negative corner")
            << QList<qint64>{-2147483648LL, -2147483648LL, 510, 260} << laptop
            << QRect(0, 0, 510, 260);
        // Saved at scale 1 on a 1280 x 800 screen, opened at scale 2:
        // the screen offers 640 x 400 device-independent pixels.
        QTest::newRow("scale factor 2")
            << QList<qint64>{700, 500, 900, 260} << QList<QRect>{{0, 0, 640, 400}}
            << QRect(0, 140, 640, 260);
        QTest::newRow("second screen keeps it")
            << QList<qint64>{2000, 100, 700, 260} << twoScreens << QRect(2000, 100, 700, 260);
        // Spanning 1800 to 2500, the window has 120 pixels on the first screen and 580 on the
        // second, so it is fitted to the second and moved to its left edge, 1920.
        QTest::newRow("mostly on the second screen")
            << QList<qint64>{1800, 100, 700, 260} << twoScreens << QRect(1920, 100, 700, 260);
        // The second screen ends at 1920 + 1280 = 3200, so a 700-wide window is placed at 3200 -
        // 700 = 2500.
        QTest::newRow("right of the second screen")
            << QList<qint64>{4000, 100, 700, 260} << twoScreens << QRect(2500, 100, 700, 260);
        // The available area starts at y 30, so a stored y of 0 is moved down to 30.
        QTest::newRow("a panel at the top")
            << QList<qint64>{100, 0, 510, 260} << QList<QRect>{{0, 30, 1366, 738}}
            << QRect(100, 30, 510, 260);
    }
    void fitToScreens() {
        QFETCH(QList<qint64>, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, fitted);
        const std::vector<QRect> areas(screens.begin(), screens.end());
        // The maximum is Qt's largest widget size, so only the screens and the minimum limit the
        // result here.
        const QSize maximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The four stored values are passed in X, Y, Width, Height order, as the data column
        // notes.
        QCOMPARE(FitToScreens({stored[0], stored[1], stored[2], stored[3]}, areas,
                              QSize(kMainWindowMinWidth, kMainWindowHeight), maximum),
                 fitted);
    }

    // The real window with absurd stored values opens on the screen, no
    // larger than it.
    void storedGeometry_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maximized");
        QTest::newRow("huge") << 100 << 100 << 2147483647 << 0;
        QTest::newRow("huge, maximised") << 100 << 100 << 2147483647 << 1;
        QTest::newRow("negative") << -2147483647 << -5 << -300 << 0;
        QTest::newRow("off screen") << 30000 << 30000 << 600 << 0;
    }
    void storedGeometry() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, maximized);
        // The height is always set to the largest int, on top of the absurd x, y and width of each
        // row.
        Settings.Window = {static_cast<Flag>(maximized), x, y, width, 2147483647};
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The whole frame, title bar included, must lie inside the primary screen's available
        // area; the message prints the window's position and size against the screen for a
        // failure.
        QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(QString("%1,%2 %3x%4 on %5x%6")
                                                                         .arg(window.x())
                                                                         .arg(window.y())
                                                                         .arg(window.width())
                                                                         .arg(window.height())
                                                                         .arg(screen.width())
                                                                         .arg(screen.height())));
        // Only an unmaximised window must keep the fixed height; a maximised one takes the
        // screen's height.
        if (maximized == 0) {
            QCOMPARE(window.height(), kMainWindowHeight);
        }
    }

    void commands_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("source");
        // Each command lists the ways it can be reached, up to four; nullptr pads the fixed array
        // and adds no row, giving 23 rows in all.
        const std::array<std::pair<int, std::array<const char*, 4>>, 8> sources = {{
            {kCommandNew, {"menu", "toolbar", "shortcut", nullptr}},
            {kCommandExit, {"menu", "shortcut", nullptr, nullptr}},
            {kCommandAddInputFile, {"menu", "toolbar", "field", "shortcut"}},
            {kCommandSelectOutputFolder, {"menu", "toolbar", "field", nullptr}},
            {kCommandConvert, {"menu", "toolbar", "shortcut", "button"}},
            {kCommandManual, {"menu", "toolbar", "shortcut", nullptr}},
            {kCommandFeedback, {"menu", "toolbar", nullptr, nullptr}},
            {kCommandHomepage, {"menu", "toolbar", nullptr, nullptr}},
        }};
        for (const auto& [command, list] : sources) {
            for (const char* source : list) {
                if (source != nullptr) {
                    // Rows are named by the command's number and the source, for example
                    // "kCommandNew from toolbar" appears as the number followed by "from toolbar".
                    QTest::addRow("%d from %s", command, source) << command << QString(source);
                }
            }
        }
    }

    void commands() {
        QFETCH(int, command);
        QFETCH(QString, source);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const MainControls& c = window.Controls();
        // A non-empty input lets New show that it clears the box and Add Input File show that it
        // replaces the text.
        c.InputFileBox->setText("/somewhere/else.jpg");
        const std::string chosenFolder = test::MakeFolder("chosen");

        // seen collects what the answered dialogs showed, such as titles, filters or message
        // texts, for CheckEffect to compare.
        QStringList seen;
        // Only the commands that open a modal dialog get an answer step; the answerer deals with
        // the steps in order while the command runs.
        std::deque<test::ModalAnswerer::Step> steps;
        if (command == kCommandAddInputFile) {
            steps.push_back(test::ChooseInFileDialog(QString::fromStdString(photo_), &seen));
        } else if (command == kCommandSelectOutputFolder) {
            steps.push_back(test::ChooseInFileDialog(QString::fromStdString(chosenFolder), &seen));
        } else if (command == kCommandConvert) {
            // With no input, Convert must stop with the "No input file(s) found" warning, which
            // the one step dismisses with OK.
            c.InputFileBox->clear();
            steps.push_back(test::AnswerMessageBox(QMessageBox::Ok, &seen));
        }
        // Created before Trigger, so it is ready when the command's dialog blocks inside the click
        // or key press.
        test::ModalAnswerer answerer(std::move(steps));
        Trigger(window, command, source);
        TARVIK_VERIFY_ANSWERED(answerer);
        CheckEffect(window, command, seen, chosenFolder);
    }

    // Mnemonics come from the texts, a distinct one per menu title, per
    // menu item and per label, never x (Alt+X ends the program); a text's
    // own mnemonic and a literal "&" are kept.
    void mnemonics_data() {
        // reserved holds letters already taken before the texts are marked; texts are marked in
        // order, each taking letters the earlier ones left free.
        QTest::addColumn<QString>("reserved");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("first letters") << "" << QStringList{"File", "Converter", "Help"}
                                       << QStringList{"&File", "&Converter", "&Help"};
        QTest::newRow("a word's first letter first")
            << "" << QStringList{"Select Input File...", "Select Output Folder..."}
            << QStringList{"&Select Input File...", "Select &Output Folder..."};
        // With i and o reserved: "Input File:" gets F; "Output Folder:" finds O and F taken and
        // gets u; "Output Format:" finds O, F and u taken and gets t.
        QTest::newRow("then any letter")
            << "io" << QStringList{"Input File:", "Output Folder:", "Output Format:"}
            << QStringList{"Input &File:", "O&utput Folder:", "Ou&tput Format:"};
        QTest::newRow("reserved letter") << "x" << QStringList{"Exit"} << QStringList{"&Exit"};
        QTest::newRow("reserved first letter")
            << "e" << QStringList{"Exit"} << QStringList{"E&xit"};
        // "E&xit" keeps its x, which blocks x for later texts, and "Extra" still gets its first
        // letter E.
        QTest::newRow("own mnemonic kept")
            << "" << QStringList{"E&xit", "Extra"} << QStringList{"E&xit", "&Extra"};
        // A doubled "&&" is a literal ampersand, left as it is and never taken as a mnemonic; a
        // single " & " in plain text is doubled so it shows.
        QTest::newRow("literal ampersand") << "" << QStringList{"Fish & Chips", "Salt && Vinegar"}
                                           << QStringList{"&Fish && Chips", "&Salt && Vinegar"};
        // When every letter is taken and a text has no letters, it is returned unchanged.
        QTest::newRow("nothing free")
            << "ab" << QStringList{"a b", "..."} << QStringList{"a b", "..."};
    }
    void mnemonics() {
        QFETCH(QString, reserved);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, marked);
        // One MnemonicSet stands for one menu or one group of labels; each Mark call uses up the
        // letter it picks.
        MnemonicSet letters(reserved);
        QStringList got;
        for (const QString& text : texts) {
            got << letters.Mark(text);
        }
        QCOMPARE(got, marked);
        // PlainText removes the mnemonic marker, turns "&&" back into "&" and drops the trailing
        // colon, as the expected text shows.
        QCOMPARE(PlainText("O&utput && Folder:"), QString("Output & Folder"));
    }

    // The real menus: every title and item has a mnemonic, distinct within
    // its menu; Alt+F with the focus in the input box opens the File menu
    // and types nothing.
    void menuMnemonics() {
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSet<QChar> titles;
        for (QAction* title : window.menuBar()->actions()) {
            // QKeySequence::mnemonic returns an empty sequence when the text has no marked letter.
            const QKeySequence key = QKeySequence::mnemonic(title->text());
            QVERIFY2(!key.isEmpty(), qPrintable(title->text()));
            // The title's letter is the character after its first '&', lowercased, so titles
            // differing only in case still clash.
            QVERIFY2(!titles.contains(title->text().toLower().at(title->text().indexOf('&') + 1)),
                     qPrintable(title->text()));
            titles.insert(title->text().toLower().at(title->text().indexOf('&') + 1));
            QSet<QChar> items;
            for (QAction* item : title->menu()->actions()) {
                if (item->isSeparator()) {
                    continue;
                }
                // Separators have no text and are skipped; every other item must hold a '&' and a
                // letter not used by the menu's other items.
                const qsizetype at = item->text().indexOf('&');
                QVERIFY2(at >= 0, qPrintable(item->text()));
                const QChar letter = item->text().toLower().at(at + 1);
                QVERIFY2(!items.contains(letter), qPrintable(item->text()));
                items.insert(letter);
                // Tooltips are built from the item texts and must not show the marker.
                QVERIFY(!item->toolTip().contains('&'));
            }
        }
        // Alt+X is the exit shortcut, so no menu title may take x.
        QVERIFY(!titles.contains('x'));
        QLineEdit* box = window.Controls().InputFileBox;
        box->setFocus();
        // Alt+F sent to the focused line edit must open the File menu, assumed to be the first
        // title, and must not type an "f" into the box.
        QTest::keyClick(box, Qt::Key_F, Qt::AltModifier);
        QMenu* file = window.menuBar()->actions().front()->menu();
        QTRY_VERIFY(file->isVisible());
        QVERIFY(box->text().isEmpty());
        // Closes the menu so the label checks below run without an open popup.
        file->close();
        // The labels reach their boxes.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->buddy() != nullptr) {
                QVERIFY2(label->text().contains('&'), qPrintable(label->text()));
                // Each label with a buddy marks a mnemonic, and its buddy's screen reader name is
                // the label text without the marker and colon.
                QCOMPARE(label->buddy()->accessibleName(), PlainText(label->text()));
            }
        }
        // The format box is checked by name directly, alongside the buddy loop.
        QCOMPARE(window.Controls().OutputFormatBox->accessibleName(), QString("Output Format"));
    }

    // Every control, the picture-only ones among them, has a name for a
    // screen reader and the picture-only ones a tooltip; the new shortcuts.
    void accessibleNames() {
        // With no history the folder box has one empty entry, which must still carry a name.
        Settings.File.RecentOutFolders.clear();
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // UnnamedControls returns the controls lacking a screen reader name; an empty list means
        // all have one.
        QCOMPARE(test::UnnamedControls(&window), QStringList{});
        QCOMPARE(window.ConvertButton()->toolTip(), QString("Convert"));
        QCOMPARE(window.ConvertButton()->accessibleName(), QString("Convert"));
        for (QToolButton* button : window.findChildren<QToolButton*>()) {
            // Tool buttons that show text but are visible must still have a tooltip; hidden ones
            // and ones with no text are left out.
            if (button->isVisible() && button->text().isEmpty() == false) {
                QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->text()));
            }
        }
        QCOMPARE(window.CommandAction(kCommandAddInputFile)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(window.CommandAction(kCommandPreferences)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_Comma));
    }

    // The progress window's path: shortened between two characters (of
    // any script), then further until it fits the label in pixels, always
    // keeping the file's last characters.
    void fitPathToWidth_data() {
        // maxChars is the character limit passed to the function; the pixel limit is always 280.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("maxChars");
        QTest::newRow("fits as it is") << "/a/b.jpg" << 40;
        QTest::newRow("wide letters") << "/" + QString(60, 'W') + "/MMMMMMMMMMMMMMMM.jpg" << 40;
        QTest::newRow("narrow letters") << "/" + QString(80, 'i') + "/end.jpg" << 40;
        // 35 wide letters pass a limit of 1000 characters but are too wide in pixels, so the pixel
        // step alone must shorten the path.
        QTest::newRow("wide, judged short by the estimate")
            << "/" + QString(35, 'W') + ".jpg" << 1000;
        QTest::newRow("Cyrillic and CJK")
            << "/фотографии/" + QString(30, QChar(0x5199)) + "/снимок.jpg" << 40;
    }
    void fitPathToWidth() {
        QFETCH(QString, path);
        QFETCH(int, maxChars);
        QLabel label;
        const QFontMetrics metrics(label.font());
        const int width = 280;
        const QString shown =
            QString::fromStdString(FitPathToWidth(path.toStdString(), maxChars, metrics, width));
        QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
        QVERIFY2(!shown.contains(QChar::ReplacementCharacter), qPrintable(shown));
        // A path that fits both limits must come back unchanged; any other must hold "..." and
        // keep its first two and last two characters.
        if (metrics.horizontalAdvance(path) <= width && path.size() <= maxChars) {
            QCOMPARE(shown, path);
        } else {
            QVERIFY(shown.contains("..."));
            QCOMPARE(shown.right(2), path.right(2));
            QCOMPARE(shown.left(2), path.left(2));
        }
    }

    // One dropped photo is taken as Add Input File takes it: it replaces the
    // input while the list holds at most one file and joins a longer list.
    // Several names, or any folder, join the list, each file once, a
    // folder's photos with their sub-folders. The first name's folder (a
    // folder itself) becomes the output folder when none is shown.
    void drops_data() {
        // Paths in before and dropped are relative to the drop folder that MakeDropFolder builds.
        QTest::addColumn<QStringList>("before");   // added before the drop
        // A dropped name ending in "/" is one of the drop folder's sub-folders.
        QTest::addColumn<QStringList>("dropped");  // below the drop folder; "x/" is a folder
        // Each listed entry is the file's path below the drop folder, then "|" and the sub-folder
        // it came from within a dropped folder, empty for a dropped file.
        QTest::addColumn<QStringList>("listed");   // "path|sub-folder" after the drop
        // An empty box means the input box shows the one listed file's full path; otherwise it
        // shows the given count text.
        QTest::addColumn<QString>("box");          // "" for the one listed path
        // The output folder expected below the drop folder; empty means the drop folder itself.
        QTest::addColumn<QString>("outputFolder");
        QTest::addColumn<QString>("warning");  // "" when no box opens
        const QStringList abc{"a.jpg|", "b.jpg|", "c.jpg|"};
        const QString empty = "No input file(s) found. Please, add valid file(s) and try again!";
        QTest::newRow("one photo")
            << QStringList{} << QStringList{"c.jpg"} << QStringList{"c.jpg|"} << ""
            << ""
            << "";
        QTest::newRow("one photo replaces the one listed")
            << QStringList{"a.jpg"} << QStringList{"c.jpg"} << QStringList{"c.jpg|"} << ""
            << ""
            << "";
        QTest::newRow("one photo joins a longer list")
            << QStringList{"a.jpg", "b.jpg"} << QStringList{"c.jpg"} << abc << "3 files listed"
            << ""
            << "";
        QTest::newRow("three photos add them all")
            << QStringList{} << QStringList{"a.jpg", "b.jpg", "c.jpg"} << abc << "3 files listed"
            << ""
            << "";
        QTest::newRow("a png among the names is left out")
            << QStringList{} << QStringList{"d.png", "b.jpg"} << QStringList{"b.jpg|"} << ""
            << ""
            << "";
        QTest::newRow("a listed photo comes once")
            << QStringList{"a.jpg", "b.jpg"} << QStringList{"b.jpg", "c.jpg", "a.jpg"} << abc
            << "3 files listed"
            << ""
            << "";
        // Only the three photos are listed; the hidden photo, the empty .jpg and the text file are
        // left out, and each file keeps the path below the dropped folder as its sub-folder.
        QTest::newRow("a folder tree")
            << QStringList{} << QStringList{"tree/"}
            << QStringList{"tree/sub/Y.JPG|sub/", "tree/sub/deeper/z.jpeg|sub/deeper/",
                           "tree/x.jpg|"}
            << "3 files listed"
            << "tree/"
            << "";
        // Dropping "tree/sub/" gives Y.JPG no sub-folder and z.jpeg "deeper/", since sub-folders
        // count from the dropped folder.
        QTest::newRow("files and folders")
            << QStringList{} << QStringList{"a.jpg", "one/", "tree/sub/"}
            << QStringList{"a.jpg|", "one/p.jpg|", "tree/sub/Y.JPG|",
                           "tree/sub/deeper/z.jpeg|deeper/"}
            << "4 files listed"
            << ""
            << "";
        // A dropped folder always joins the list, even when it holds one photo and one file is
        // already listed.
        QTest::newRow("a folder of one photo joins the one listed")
            << QStringList{"a.jpg"} << QStringList{"one/"} << QStringList{"a.jpg|", "one/p.jpg|"}
            << "2 files listed"
            << ""
            << "";
        // The warning names the folder with its full path; "DROP/" in the expected text is
        // replaced by the drop folder before comparing.
        QTest::newRow("a folder without photos changes nothing and says so")
            << QStringList{"a.jpg"} << QStringList{"none/"} << QStringList{"a.jpg|"} << ""
            << ""
            << empty +
                   "\n  DROP/none/: is a folder without photos; JPEG files end in "
                   ".jpg, .jpeg, .jpe, .jif";
    }

    void drops() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, listed);
        QFETCH(QString, box);
        QFETCH(QString, outputFolder);
        QFETCH(QString, warning);
        // The drop folder is built afresh for each row.
        const QString root = QString::fromStdString(MakeDropFolder());
        MainWindow window;
        window.Finish();
        const MainControls& c = window.Controls();
        // One earlier file goes in through AddInputFile, which must return 1; several go in at
        // once through AddInputPaths, which must report them all added.
        if (before.size() == 1) {
            QCOMPARE(AddInputFile(c, (root + before.front()).toStdString()), 1);
        } else if (!before.isEmpty()) {
            std::vector<std::string> paths;
            for (const QString& name : before) {
                paths.push_back((root + name).toStdString());
            }
            QCOMPARE(AddInputPaths(c, paths).Added, static_cast<int>(before.size()));
        }
        QStringList paths;
        for (const QString& name : dropped) {
            paths << root + name;
        }
        QStringList seen;
        std::deque<test::ModalAnswerer::Step> steps;
        if (!warning.isEmpty()) {
            steps.push_back(test::AnswerMessageBox(QMessageBox::Ok, &seen));
        }
        test::ModalAnswerer answerer(std::move(steps));
        QVERIFY(test::DropPaths(&window, paths));
        QStringList got;
        // Rebuilds the listed entries from the window's input list, cutting off the drop folder so
        // they compare with the row's relative paths.
        for (const InputFile& file : c.Inputs->Files) {
            got << QString::fromStdString(file.Path).mid(root.size()) + "|" +
                       QString::fromStdString(file.RelativeFolder);
        }
        QCOMPARE(got, listed);
        // The global InputList must hold the same number of files as the window's list.
        QCOMPARE(InputList.size(), static_cast<std::size_t>(listed.size()));
        const QString shown = box.isEmpty() ? root + listed.front().section('|', 0, 0) : box;
        QCOMPARE(c.InputFileBox->text(), shown);
        // The box is editable for one file and read-only once it stands for several, and its
        // screen reader name follows the count.
        QCOMPARE(c.InputFileBox->isReadOnly(), listed.size() > 1);
        QCOMPARE(c.InputFileBox->accessibleName(),
                 QString(listed.size() > 1 ? "Input Files" : "Input File"));
        // When outputFolder is empty this is the drop folder itself, the folder of the first
        // dropped file.
        QCOMPARE(c.OutputFolderBox->currentText(), root + outputFolder);
        TARVIK_VERIFY_ANSWERED(answerer);
        if (warning.isEmpty()) {
            // With no answer step, a warning box would block here; the wait lets one open so
            // OpenDialogs can show it.
            QTest::qWait(50);  // a box would have opened by now
            QCOMPARE(test::OpenDialogs(), QString("none"));
        } else {
            QCOMPARE(seen, QStringList{QString(warning).replace("DROP/", root)});
        }
    }

    // A later start's file: while a box holds the window it waits, and
    // arrives as a drop would once the box has closed. A start without a
    // file only brings the window back.
    void handOver() {
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit* box = window.Controls().InputFileBox;
        QStringList seen;
        // The first step waits for a message box to show, then hands the photo over while it is
        // open; it succeeds only if the input box is still empty, proving the file waits while the
        // box holds the window.
        test::ModalAnswerer answerer({{"a box holding the window to take a hand-over",
                                       [&window, box, this] {
                                           if (test::VisibleWindow<QMessageBox>() == nullptr) {
                                               return false;
                                           }
                                           window.TakeHandOver(photo_);
                                           return box->text().isEmpty();
                                       }},
                                      test::AnswerMessageBox(QMessageBox::Ok, &seen)});
        // The warning is modal, so this call returns only once the answerer has closed it.
        ShowWarning(&window, "holding");
        TARVIK_VERIFY_ANSWERED(answerer);
        // QTRY_COMPARE retries, as the file arrives only after the box has closed.
        QTRY_COMPARE(box->text(), QString::fromStdString(photo_));
        // Like a drop, the handed-over file sets the output folder to its own folder.
        QCOMPARE(window.Controls().OutputFolderBox->currentText(), QString::fromStdString(folder_));

        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        // An empty path brings a minimised window back and leaves the input as it was.
        window.TakeHandOver("");
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        QCOMPARE(box->text(), QString::fromStdString(photo_));
    }

    void iconSizes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pixels");
        // UI size 0 to 4 maps to toolbar icons of 16, 24, 32, 48 and 64 pixels.
        const std::array<int, 5> pixels = {16, 24, 32, 48, 64};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("UI Size %d", i) << i << pixels[static_cast<std::size_t>(i)];
        }
    }

    void iconSizes() {
        QFETCH(int, size);
        QFETCH(int, pixels);
        Settings.Interface.UiSize = size;
        // The theme images are reloaded so the new UI size takes effect before the window is
        // built.
        LoadThemeImages(false, false, true);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A filled input may enable more toolbar actions, so all buttons are laid out as they
        // would be in use.
        window.Controls().InputFileBox->setText(QString::fromStdString(photo_));
        QToolBar* toolbar = window.MainToolbar();
        QCOMPARE(toolbar->iconSize(), QSize(pixels, pixels));
        const auto* button =
            qobject_cast<QToolButton*>(toolbar->widgetForAction(window.CommandAction(kCommandNew)));
        QVERIFY(button != nullptr);
        // The icon must be drawn at the full size, not only have the size set on the button.
        QCOMPARE(button->icon().pixmap(button->iconSize()).size(), QSize(pixels, pixels));
        // Menus and the field buttons keep 16 pixels.
        QCOMPARE(window.FieldButton(0)->iconSize(), QSize(16, 16));
        QVERIFY(window.height() >= kMainWindowHeight);
        QVERIFY(window.Controls().InputFileBox->isVisible());
        const QPoint convert = InWindow(window.ConvertButton(), &window);
        // Convert must end above the status bar, so larger toolbars push the window taller rather
        // than hiding the rows.
        QVERIFY(convert.y() + window.ConvertButton()->height() <=
                window.statusBar()->mapTo(&window, QPoint(0, 0)).y());
        // Every toolbar button shows, none in an overflow menu, and the
        // window cannot be made too narrow for them; at the small sizes the
        // minimum stays 510.
        auto* overflow = toolbar->findChild<QToolButton*>("qt_toolbar_ext_button");
        QVERIFY(overflow == nullptr || !overflow->isVisible());
        for (QAction* action : toolbar->actions()) {
            // Only actions with a widget are checked; each must be visible and lie wholly inside
            // the toolbar.
            if (QWidget* shown = toolbar->widgetForAction(action); shown != nullptr) {
                QVERIFY2(shown->isVisible(), qPrintable(action->toolTip()));
                QVERIFY(toolbar->rect().contains(shown->geometry()));
            }
        }
        // The minimum width stays the base minimum for 16, 24 and 32 pixels and must grow for 48
        // and 64, where the buttons need more room.
        QCOMPARE(window.minimumWidth() == kMainWindowMinWidth, pixels <= 32);
        // Shrinking to the base minimum is refused at large sizes, so the overflow button must
        // still stay hidden.
        window.resize(kMainWindowMinWidth, kMainWindowHeight);
        QTest::qWait(20);
        QVERIFY(overflow == nullptr || !overflow->isVisible());
        test::SaveScreenshot(&window, QString("main_window_icons_%1px").arg(pixels));
        // Puts back UI size 2 and its images, since init resets the settings but does not reload
        // the theme images for later tests.
        Settings.Interface.UiSize = 2;
        LoadThemeImages(false, false, true);
    }

    void savedAtExit_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("keepHistory");
        QTest::newRow("normal window") << "normal" << true;
        QTest::newRow("maximised window") << "maximised" << true;
        QTest::newRow("minimised window") << "minimised" << true;
        QTest::newRow("history not kept") << "normal" << false;
    }

    void savedAtExit() {
        QFETCH(QString, state);
        QFETCH(bool, keepHistory);
        // 1 keeps the output folder history and 0 does not.
        Settings.Advanced.OutFoldersHistory = keepHistory ? 1 : 0;
        // These stored values are what a maximised or minimised window must write back, since only
        // a normal window saves its own geometry.
        Settings.Window.Width = 600;
        Settings.Window.X = 123;
        Settings.Window.Y = 45;
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A dropped file adds its folder to the history.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(photo_))});
        // A drag enter is sent first so the window accepts the drag before the drop arrives.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QCOMPARE(window.Controls().OutputFolderBox->currentText(), QString::fromStdString(folder_));
        if (state == "normal") {
            // Asks for a height of 300, but the window keeps its fixed height, so 260 is saved.
            window.resize(777, 300);
            window.move(40, 30);
        } else if (state == "maximised") {
            window.showMaximized();
        } else {
            window.showMinimized();
        }
        QTest::qWait(20);
        // Alt+X exits and writes the settings as the window closes.
        QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!window.isVisible());

        const std::string text = ConfigText();
        // The file must start with a fixed byte prefix, a CRLF and the [General] header.
        QVERIFY(text.starts_with("\xEF\xBB\xBF\r\n[General]\r\n"));
        QVERIFY(HasLine(text, "[Window]"));
        if (state == "normal") {
            QVERIFY(HasLine(text, "IsMaximized = 0"));
            QVERIFY(HasLine(text, "Width = 777"));
            QVERIFY(HasLine(text, "Height = 260"));
            QVERIFY(HasLine(text, "X = 40"));
            QVERIFY(HasLine(text, "Y = 30"));
        } else {
            // A maximised or minimised window keeps the stored width and corner, and only a
            // maximised one is saved as maximised.
            QVERIFY(HasLine(text, state == "maximised" ? "IsMaximized = 1" : "IsMaximized = 0"));
            QVERIFY(HasLine(text, "Width = 600"));
            QVERIFY(HasLine(text, "X = 123"));
            QVERIFY(HasLine(text, "Y = 45"));
        }
        // Without history the key is still written, with an empty value.
        QVERIFY(HasLine(text,
                        keepHistory ? "Recent Out Folders = " + folder_ : "Recent Out Folders = "));
    }

  private:
    // dropped/: a.jpg, b.jpg, c.jpg, d.png; tree/ with x.jpg, sub/Y.JPG,
    // sub/deeper/z.jpeg, a hidden photo, an empty one and a text file;
    // one/ with p.jpg; none/ with a text file only.
    static std::string MakeDropFolder() {
        // The tree holds files that must not be listed, a hidden photo, an empty .jpg and a text
        // file, and d.png is not a JPEG, so the drops rows can check what is left out.
        const std::string root = test::MakeFolder("dropped");
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.png"}) {
            // MakeFolder's result is joined straight to file names, so it ends with a separator.
            test::WritePhoto(root + name);
        }
        test::MakeFolder("dropped/tree/sub/deeper");
        test::MakeFolder("dropped/one");
        test::MakeFolder("dropped/none");
        for (const char* name : {"tree/x.jpg", "tree/sub/Y.JPG", "tree/sub/deeper/z.jpeg",
                                 "tree/.hidden.jpg", "one/p.jpg"}) {
            test::WritePhoto(root + name);
        }
        test::WriteText(root + "tree/empty.jpg", "");
        test::WriteText(root + "tree/notes.txt", "notes");
        test::WriteText(root + "none/notes.txt", "notes");
        return root;
    }

    void Trigger(MainWindow& window, int command, const QString& source) {
        // Every command under test must have an action; a missing one fails here.
        QAction* action = window.CommandAction(command);
        QVERIFY(action != nullptr);
        if (source == "menu") {
            QMenu* menu = MenuHolding(window, action);
            QVERIFY(menu != nullptr);
            // Opens the menu holding the action at the window's corner and clicks the centre of
            // that item.
            menu->popup(window.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        } else if (source == "toolbar") {
            QWidget* button = window.MainToolbar()->widgetForAction(action);
            QVERIFY(button != nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (source == "field") {
            // The field buttons are only for Add Input File, row 0, and Select Output Folder, row
            // 1; each button must run the very same action as the menu.
            const int row = command == kCommandAddInputFile ? 0 : 1;
            QCOMPARE(qobject_cast<QToolButton*>(window.FieldButton(row))->defaultAction(), action);
            QTest::mouseClick(window.FieldButton(row), Qt::LeftButton);
        } else if (source == "button") {
            QTest::mouseClick(window.ConvertButton(), Qt::LeftButton);
        } else {
            // The shortcut comes from the command table; the action must carry the same key, and
            // the key is sent to the window.
            const QKeyCombination key = FindCommand(command)->Shortcut;
            QCOMPARE(action->shortcut(), QKeySequence(key));
            QTest::keyClick(&window, key.key(), key.keyboardModifiers());
        }
    }

    void CheckEffect(MainWindow& window, int command, const QStringList& seen,
                     const std::string& chosenFolder) {
        const MainControls& c = window.Controls();
        switch (command) {
            case kCommandNew:
                // New clears the "/somewhere/else.jpg" that commands set.
                QVERIFY(c.InputFileBox->text().isEmpty());
                break;
            case kCommandExit:
                QTRY_VERIFY(!window.isVisible());
                // Exiting writes the configuration file.
                QVERIFY(test::Exists(Settings.ConfigFilePath));
                break;
            case kCommandAddInputFile:
                // The dialog's title and then its name filter, in the order ChooseInFileDialog
                // records them.
                QCOMPARE(seen.value(0), QString("Select Input Files"));
                QCOMPARE(seen.value(1), QString("All Supported Files (*.jpg *.jpeg *.jpe *.jif)"));
                QCOMPARE(c.InputFileBox->text(), QString::fromStdString(photo_));
                // Choosing a file fills the input box but leaves the job's source file empty.
                QVERIFY(Job.SourceFile.empty());
                break;
            case kCommandSelectOutputFolder:
                QCOMPARE(seen.value(0), QString("Select Output Folder"));
                QCOMPARE(c.OutputFolderBox->currentText(), QString::fromStdString(chosenFolder));
                QCOMPARE(Job.OutputFolder, chosenFolder);
                break;
            case kCommandConvert:
                QCOMPARE(seen, QStringList{"No input file(s) found. Please, add valid file(s) "
                                           "and try again!"});
                // After the warning, the status bar reports that the conversion stopped.
                QCOMPARE(c.StatusText->text(), QString("Conversion stopped"));
                break;
            case kCommandManual:
                QCOMPARE(opened_.size(), 1);
                // The manual is opened as a local file through the handler set in initTestCase.
                QVERIFY(opened_.front().isLocalFile());
                QVERIFY(opened_.front().path().endsWith("manual/index.html"));
                break;
            case kCommandFeedback:
                QCOMPARE(opened_,
                         QList<QUrl>{QUrl("mailto:support@quorvane.example?subject=Quorvane "
                                          "JPG to BMP 2.8 Feedback")});
                break;
            case kCommandHomepage:
                QCOMPARE(opened_, QList<QUrl>{QUrl("https://www.quorvane.example/tarvik/")});
                break;
            // A command added to commands_data without a case here fails rather than passing
            // unchecked.
            default:
                QFAIL("no check for this command");
        }
    }

    // The shared photo folder and photo, made once in initTestCase.
    std::string folder_;
    std::string photo_;
    // URLs passed to openUrl since the last init.
    QList<QUrl> opened_;
};

}  // namespace tarvik

TARVIK_GUI_TEST_MAIN(tarvik::MainWindowTest, "main-window")
#include "main_window_test.moc"
