// The Preferences dialog: its pages and rows, the linked slider fields,
// the dependencies, OK, Cancel and Defaults, the pickers through the
// chooser functions, the round trip through config.ini, and what the main
// window does with the result.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "core/catalog.h"
#include "core/config_file.h"
#include "core/formats.h"
#include "core/keywords.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/themes.h"
#include "gui_test_support.h"

namespace tarvik {
namespace {

// Pause used only in screenshots, after a page switch or a change of watermark type, so the new
// layout has run before the picture is taken.
constexpr int kSettleMilliseconds = 50;

// Page indices in the order the dialog's category list shows them. They are passed as int to
// ShowPage, Page and Row and compared with CurrentPage and the category row; startPage and
// screenshots depend on this order matching the dialog.
enum Page {
    kGeneral,
    kInterface,
    kInput,
    kOutput,
    kTransform,
    kAdjustment,
    kFrame,
    kWatermark,
    kAdvanced
};

// What the choosers hand back, and what they were asked.
struct Answers {
    // Counts every call to the colour chooser, answered or cancelled; chooserOncePerPress uses it
    // to tell a key that opened the chooser from one that did not.
    int ColorCalls = 0;
    // The colour the stub hands back; -1 acts as a cancelled chooser, which colorButton and
    // colorListChooser show leaves the field and list unchanged.
    std::int64_t Color = -1;
    // An empty optional answers like a cancelled font chooser; ChangeRow and fontChooser fill it
    // before clicking the row's button.
    std::optional<FontChoice> Font;
    // An empty string acts as a cancelled file chooser; imageChooser shows that the edit then
    // keeps its text, surrounding spaces included.
    QString File;
    // The colour the dialog started the chooser on; colorButton shows the byte order it uses:
    // stored "FF8000" arrives as 0x0080FF.
    std::uint32_t AskedColor = 0;
    QString AskedFamily;
    int AskedPoints = 0;
    // Title, initial path and filter, in that order; imageChooser reads them back by index 0 to 2.
    QStringList AskedFile;
};

// Builds a Choosers whose three callbacks record their arguments in, and answer from, the given
// Answers. They keep only the pointer, so the Answers must outlive every dialog made with them.
Choosers Answering(Answers* answers) {
    Choosers c;
    // The parent widget is ignored; only the initial colour is recorded.
    c.Color = [answers](QWidget*, std::uint32_t initial) {
        ++answers->ColorCalls;
        answers->AskedColor = initial;
        return answers->Color;
    };
    c.Font = [answers](QWidget*, const QString& family, int points) {
        answers->AskedFamily = family;
        answers->AskedPoints = points;
        return answers->Font;
    };
    c.OpenFile = [answers](QWidget*, const QString& title, const QString& initial,
                           const QString& filter) {
        // Kept as a list so that value(i) on a chooser never asked yields an empty string instead
        // of failing.
        answers->AskedFile = {title, initial, filter};
        return answers->File;
    };
    return c;
}

// A dialog on the current settings with a refresh that records its calls.
struct Fixture {
    // Declared before dialog, so it is built before and destroyed after the dialog whose choosers
    // point at it.
    Answers answers;
    // Number of calls to the refresh callback; discard and the No branch of defaults expect 0, OK
    // paths expect 1.
    int refreshed = 0;
    // The int the dialog last passed to the refresh; -1 until the first call. colorCorrection
    // expects 0, the only output format entry.
    int refreshedEntry = -1;
    // A copy of the global InterfaceReload taken inside the refresh, so a test sees what the
    // dialog set before the refresh ran, not what it holds later. Stays -1 if no refresh happened.
    int reloadSeen = -1;
    // Parent widget for the dialog. Members are destroyed in reverse order, so the dialog goes
    // before owner and answers.
    QWidget owner;
    std::unique_ptr<PreferencesDialog> dialog;

    // The dialog reads the global Settings when it is made, so each test sets Settings first and
    // only then creates its Fixture.
    Fixture() {
        dialog = std::make_unique<PreferencesDialog>(
            &owner,
            [this](int entry) {
                ++refreshed;
                refreshedEntry = entry;
                reloadSeen = InterfaceReload;
            },
            Answering(&answers));
    }
    // Looks a row up by its key on one page. The pointer from Find is dereferenced unchecked, so
    // callers must name a key that the page holds.
    BoundRow& Row(int page, std::string_view key) { return *dialog->Page(page)->Find(key); }
};

// Types as a person would: focus, select all so the typed text replaces the old, then Return so
// the spin box commits and fixes up the value. For example, "150" in JPG Quality ends up shown as
// "100".
void TypeInto(QAbstractSpinBox* spin, const QString& text) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

// All item texts in list order, empty ones included; fixedLists relies on this to see the empty
// second entry of DDS BPP.
QStringList Entries(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

// Gives a row a value other than its current one through its control;
// false when its control offers no other value.
bool ChangeRow(Fixture& f, BoundRow& row) {
    // Each branch picks a value that surely differs from the current one, so everyRow can check
    // that OK and config.ini carry the change.
    switch (row.Plan->Kind) {
        case RowKind::Check:
            row.Check->setChecked(!row.Check->isChecked());
            return true;
        case RowKind::Number:
            // Adds 7 to the number in the text; text that is not a number reads as 0, giving "7".
            row.Edit->setText(QString::number(row.Edit->text().toInt() + 7));
            if (!row.Plan->UnitKey.empty()) {
                // Swaps between the first two unit entries, so everyRow can also check that the
                // unit setting changed.
                row.Unit->setCurrentIndex(1 - row.Unit->currentIndex());
            }
            return true;
        case RowKind::Slider:
        case RowKind::Gamma:
            // Jumps to the other end of the range: a value at the maximum goes to the minimum, any
            // other to the maximum. A value already at one end still changes.
            row.Spin->setValue(row.Spin->value() == row.Spin->maximum() ? row.Spin->minimum()
                                                                        : row.Spin->maximum());
            return true;
        case RowKind::ColorButton:
        case RowKind::ColorList:
            // The stub answers with this colour, and the click runs the row's own chooser path; a
            // disabled button would not react, which is why everyRow turns rotation on.
            f.answers.Color = 0x563412;
            row.Button->click();
            return true;
        case RowKind::FontList:
            // Style 0, which fontChooser_data shows as Regular.
            f.answers.Font = FontChoice{"DejaVu Sans", 12, 0};
            row.Button->click();
            return true;
        case RowKind::Text:
        case RowKind::ImagePath:
            // Appending keeps any existing text and always makes it differ, the empty case
            // included.
            row.Edit->setText(row.Edit->text() + "x");
            return true;
        case RowKind::DateTime:
            row.DateTime->setDateTime(row.DateTime->dateTime().addDays(1));
            return true;
        default: {
            // Goes to entry 1 unless entry 1 is current, then to entry 0. For example, current -1
            // or 0 goes to 1, current 1 goes to 0. Lists with one entry, or whose target entry has
            // no text (such as DDS BPP's second one), offer no other value.
            const int other = row.Combo->currentIndex() == 1 ? 0 : 1;
            if (row.Combo->count() < 2 || row.Combo->itemText(other).isEmpty()) {
                return false;
            }
            row.Combo->setCurrentIndex(other);
            return true;
        }
    }
}

// Returns the globals the dialog and main window read to their starting state. Data functions call
// it themselves because QtTest runs them before init.
void FreshSettings() {
    ResetSettings(false);
    InterfaceReload = 0;
    PreferencesStartPage = kGeneralPage;
}

}  // namespace

class PreferencesTest : public QObject {
    Q_OBJECT

  private slots:
    // Later tests look up themes and set a theme's name by its display text, so the scan must have
    // found the themes, the handdrawn one among them.
    void initTestCase() {
        test::PrepareWindowTest();
        ScanThemes();
        QVERIFY(ThemeNames.contains("handdrawn"));
    }
    // Runs before each data row of each test, so no test sees another's Settings, InterfaceReload
    // or start page.
    void init() { FreshSettings(); }

    // The number field clamps to its row's range and moves the slider.
    void linkedNumbers_data() {
        // The page and key locate the row. "typed" goes into the number field; "shown" is the text
        // after Return; "slider" is where the linked slider ends up.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("slider");
        QTest::newRow("quality above range") << int(kOutput) << "JPG Quality"
                                             << "150"
                                             << "100" << 100;
        // Text that is not a number ends on the range's minimum, 1 here.
        QTest::newRow("quality letters") << int(kOutput) << "JPG Quality"
                                         << "abc"
                                         << "1" << 1;
        QTest::newRow("webp quality") << int(kOutput) << "WEBP Quality"
                                      << "0"
                                      << "1" << 1;
        // Brightness and contrast sliders are offset by 100: -30 puts the slider at 70, and -100
        // at 0.
        QTest::newRow("brightness offset") << int(kAdjustment) << "Image Brightness"
                                           << "-30"
                                           << "-30" << 70;
        QTest::newRow("contrast below range") << int(kAdjustment) << "Image Contrast"
                                              << "-250"
                                              << "-100" << 0;
        // Gamma is kept in hundredths: 2.346 is rounded to 2.35, and the slider, counting
        // hundredths, shows 235.
        QTest::newRow("gamma rounded") << int(kAdjustment) << "Image Gamma"
                                       << "2.346"
                                       << "2.35" << 235;
        // Gamma 0 is below the range and becomes the minimum 0.01, slider 1.
        QTest::newRow("gamma zero") << int(kAdjustment) << "Image Gamma"
                                    << "0"
                                    << "0.01" << 1;
        QTest::newRow("gamma above range") << int(kAdjustment) << "Image Gamma"
                                           << "12"
                                           << "9.99" << 999;
        QTest::newRow("threshold") << int(kAdjustment) << "Image Threshold"
                                   << "300"
                                   << "255" << 255;
        QTest::newRow("rotation") << int(kTransform) << "Image Rotation"
                                  << "400"
                                  << "360" << 360;
        QTest::newRow("frame opacity") << int(kFrame) << "Solid Opacity"
                                       << "0"
                                       << "1" << 1;
        QTest::newRow("folders number") << int(kAdvanced) << "Out Folders Number"
                                        << "99"
                                        << "50" << 50;
        QTest::newRow("text scale") << int(kWatermark) << "Text Scale"
                                    << "201"
                                    << "200" << 200;
    }
    void linkedNumbers() {
        QFETCH(int, page);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, slider);
        Settings.Transform.DoImageRotation = 1;  // their masters enable the rows
        Settings.Adjustment.DoImageThreshold = 1;
        Fixture f;
        // The dialog is shown, and on the row's page, so the spin box can take focus and keys as
        // it would for a person.
        f.dialog->show();
        f.dialog->ShowPage(page);
        BoundRow& row = f.Row(page, key.toStdString());
        TypeInto(row.Spin, typed);
        QCOMPARE(row.Spin->text(), shown);
        QCOMPARE(row.Slider->value(), slider);
    }

    // Slider positions are read back through the spin box: brightness slider 100 is value 0, and
    // 200 is 100.
    void slidersMoveNumbers() {
        Fixture f;
        BoundRow& brightness = f.Row(kAdjustment, "Image Brightness");
        QCOMPARE(brightness.Slider->value(), 100);
        brightness.Slider->setValue(200);
        QCOMPARE(brightness.Spin->value(), 100);
        BoundRow& gamma = f.Row(kAdjustment, "Image Gamma");
        // Gamma's default 1.00 shows as slider position 100.
        QCOMPARE(gamma.Spin->text(), QString("1.00"));
        gamma.Slider->setValue(150);
        QCOMPARE(gamma.Spin->text(), QString("1.50"));
        // The arrows step by hundredths and stop at the ends.
        gamma.Spin->stepBy(1);
        QCOMPARE(gamma.Spin->text(), QString("1.51"));
        QCOMPARE(gamma.Slider->value(), 151);
        // At the bottom end, slider 1 (0.01), a step down stays at 0.01; at the top, 999, a step
        // up stays at 9.99.
        gamma.Slider->setValue(1);
        gamma.Spin->stepBy(-1);
        QCOMPARE(gamma.Spin->text(), QString("0.01"));
        gamma.Slider->setValue(999);
        gamma.Spin->stepBy(1);
        QCOMPARE(gamma.Spin->text(), QString("9.99"));
    }

    void colorCorrection_data() {
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<int>("gamma");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<int>("expected");
        // Gamma in hundredths: 100 is 1.00 and neutral, 101 is 1.01. Every row with one value off
        // neutral expects the correction flag set; only "nothing" expects it cleared.
        QTest::newRow("nothing") << 0 << 0 << 100 << false << 0;
        QTest::newRow("brightness") << -30 << 0 << 100 << false << 1;
        QTest::newRow("contrast") << 0 << 5 << 100 << false << 1;
        QTest::newRow("gamma") << 0 << 0 << 101 << false << 1;
        QTest::newRow("invert") << 0 << 0 << 100 << true << 1;
    }
    void colorCorrection() {
        QFETCH(int, brightness);
        QFETCH(int, contrast);
        QFETCH(int, gamma);
        QFETCH(bool, invert);
        QFETCH(int, expected);
        // Starts the flag opposite to the expected result, so the comparison proves OK computed it
        // instead of leaving it.
        Settings.Adjustment.DoImageColorCorrection = static_cast<Flag>(1 - expected);
        Fixture f;
        f.Row(kAdjustment, "Image Brightness").Spin->setValue(brightness);
        f.Row(kAdjustment, "Image Contrast").Spin->setValue(contrast);
        // The gamma spin box counts hundredths, so setValue(100) shows 1.00 and is stored as 1.0f.
        f.Row(kAdjustment, "Image Gamma").Spin->setValue(gamma);
        f.Row(kAdjustment, "Image Invert").Check->setChecked(invert);
        f.dialog->OkButton()->click();
        QCOMPARE(int(Settings.Adjustment.DoImageColorCorrection), expected);
        QCOMPARE(Settings.Adjustment.ImageBrightness, brightness);
        QCOMPARE(Settings.Adjustment.ImageGamma, static_cast<float>(gamma) / 100.0f);
        // OK runs the refresh callback exactly once.
        QCOMPARE(f.refreshed, 1);
        QCOMPARE(f.refreshedEntry, 0);  // the one output format of this build
    }

    // The Advanced page offers Keep Subfolders: a click on the box turns the
    // setting over on OK, and Cancel keeps it.
    void keepSubfolders_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("after");
        // Each row sets the stored flag, clicks the box once, then presses OK or Cancel; "after"
        // is the stored flag.
        QTest::newRow("on, clicked, OK") << 1 << true << 0;
        QTest::newRow("off, clicked, OK") << 0 << true << 1;
        QTest::newRow("on, clicked, Cancel") << 1 << false << 1;
    }
    void keepSubfolders() {
        QFETCH(int, before);
        QFETCH(bool, ok);
        QFETCH(int, after);
        // Set before the Fixture is made so the box starts in this state.
        Settings.Advanced.KeepSubfolders = static_cast<Flag>(before);
        Fixture f;
        f.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        f.dialog->ShowPage(kAdvanced);
        QCheckBox* box = f.Row(kAdvanced, "Keep Subfolders").Check;
        QVERIFY(box->isVisible());
        QCOMPARE(box->isChecked(), before == 1);
        // A real mouse press inside the box near its left end, rather than setChecked, so the path
        // a person takes is exercised.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        QCOMPARE(box->isChecked(), before != 1);
        (ok ? f.dialog->OkButton() : f.dialog->CancelButton())->click();
        QCOMPARE(int(Settings.Advanced.KeepSubfolders), after);
    }

    // A new icon size reloads the icons; a new theme reloads everything.
    void interfaceReload_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("otherTheme");
        QTest::addColumn<int>("reload");
        // Reload codes as seen during the refresh: 0 none, 2 icons only, 1 everything. Size 2
        // matches the stored default, so "unchanged" reloads nothing, and a new theme gives 1 even
        // when the size changes too.
        QTest::newRow("unchanged") << 2 << false << 0;
        QTest::newRow("size only") << 0 << false << 2;
        QTest::newRow("theme only") << 2 << true << 1;
        QTest::newRow("theme and size") << 1 << true << 1;
    }
    void interfaceReload() {
        QFETCH(int, size);
        QFETCH(bool, otherTheme);
        QFETCH(int, reload);
        // The real theme map is copied so the extra theme can be removed before the comparisons: a
        // failing QCOMPARE returns at once and would otherwise leave the map changed for later
        // tests.
        const auto saved = ThemeNames;
        // The map goes from stored key to display name; the combo is searched by the display name
        // below.
        ThemeNames["zzother"] = "Other Theme";
        Fixture f;
        QComboBox* themes = f.Row(kInterface, "UI Theme").Combo;
        // The theme list starts on the display name of the stored theme.
        QCOMPARE(themes->currentText().toStdString(), ThemeNames.at(Settings.Interface.UiTheme));
        f.Row(kInterface, "UI Size").Combo->setCurrentIndex(size);
        if (otherTheme) {
            themes->setCurrentIndex(themes->findText("Other Theme"));
        }
        f.dialog->OkButton()->click();
        ThemeNames = saved;
        // The dialog set InterfaceReload before calling the refresh; reloadSeen holds that value.
        QCOMPARE(f.reloadSeen, reload);
        QCOMPARE(Settings.Interface.UiSize, size);
        QCOMPARE(Settings.Interface.UiTheme == "zzother", otherTheme);
    }

    // The format options command opens the Output page once.
    void startPage() {
        MainWindow window;
        window.Finish();
        // The format options command opens the dialog on Output, with its header and category row
        // in step.
        window.RunCommand(kCommandFormatOptions);
        auto* dialog = window.findChild<PreferencesDialog*>();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->CurrentPage(), int(kOutput));
        QCOMPARE(dialog->Header()->text(), QString("Output"));
        QCOMPARE(dialog->Categories()->currentRow(), int(kOutput));
        // Escape closes it; QTRY_VERIFY waits for the event loop to delete it, since it is gone
        // from the window's children only later.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(window.findChild<PreferencesDialog*>() == nullptr);
        // A plain Preferences command afterwards opens on General, so the Output start page
        // applies to one opening only.
        window.RunCommand(kCommandPreferences);
        dialog = window.findChild<PreferencesDialog*>();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->CurrentPage(), int(kGeneral));
        QCOMPARE(dialog->Header()->text(), QString("General"));
        // A second opening raises the one dialog.
        window.RunCommand(kCommandPreferences);
        QCOMPARE(window.findChildren<PreferencesDialog*>().size(), 1);
        dialog->CancelButton()->click();
    }

    // However it was closed, the next command opens the dialog again, also
    // before the closed one's queued deletion has run.
    void reopens_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("settle");
        // Each way of closing is tried twice: once waiting until the closed dialog is deleted, and
        // once reopening at once while it may still be a child of the window.
        for (const char* way : {"escape", "cancel", "ok", "close box"}) {
            QTest::addRow("%s", way) << QString(way) << true;
            QTest::addRow("%s, at once", way) << QString(way) << false;
        }
    }
    void reopens() {
        QFETCH(QString, way);
        QFETCH(bool, settle);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Returns the visible dialog, if any; a closed dialog may still be among the children
        // until its deletion runs, so plain findChild could pick it.
        const auto visible = [&window] {
            PreferencesDialog* shown = nullptr;
            for (auto* dialog : window.findChildren<PreferencesDialog*>()) {
                if (dialog->isVisible()) {
                    shown = dialog;
                }
            }
            return shown;
        };
        window.RunCommand(kCommandPreferences);
        PreferencesDialog* dialog = visible();
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (way == "escape") {
            // Escape is sent to the category list, a child of the dialog, as a key pressed with
            // focus there would be.
            QTest::keyClick(dialog->Categories(), Qt::Key_Escape);
        } else if (way == "cancel") {
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        } else if (way == "ok") {
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        } else {
            // close() returns true when the dialog accepted the close.
            QVERIFY(dialog->close());
        }
        QVERIFY(visible() == nullptr);
        if (settle) {
            QTRY_VERIFY(window.findChildren<PreferencesDialog*>().isEmpty());
        }
        // Both commands in turn, each checked for its start page. Exactly one dialog may be a
        // child even in the at-once rows, so a closed dialog awaiting deletion must not remain
        // beside the new one.
        for (const int command : {kCommandFormatOptions, kCommandPreferences}) {
            window.RunCommand(command);
            dialog = visible();
            QVERIFY2(dialog != nullptr, "the dialog did not open again");
            QCOMPARE(dialog->CurrentPage(),
                     int(command == kCommandFormatOptions ? kOutput : kGeneral));
            QCOMPARE(window.findChildren<PreferencesDialog*>().size(), 1);
            QTest::keyClick(dialog->Categories(), Qt::Key_Escape);
            QVERIFY(visible() == nullptr);
        }
    }

    // A focused chooser button opens its chooser on Space, once, and never
    // on Return, held down or not: a Return that closes the chooser must
    // not open it again.
    void chooserOncePerPress() {
        Settings.Transform.DoImageRotation = 1;
        Settings.Watermark.DoWatermark = 1;
        Fixture f;
        f.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        f.dialog->ShowPage(kTransform);
        QPushButton* button = f.Row(kTransform, "Image Rotation Back Color").Button;
        QVERIFY(button->isEnabled());
        button->setFocus();
        // Return, Enter and an auto-repeated Return (the last constructor argument marks it as
        // repeat) go to the focused button; none of them may call the chooser.
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &held);
        QCOMPARE(f.answers.ColorCalls, 0);
        // Space on a focused push button clicks it, and keyClick sends press and release, so one
        // call is expected.
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(f.answers.ColorCalls, 1);
        // In a QDialog, push buttons are autoDefault unless told otherwise, and a focused
        // autoDefault button takes Return; each chooser button must have it off.
        for (const char* key : {"Image Rotation Back Color"}) {
            QVERIFY(!f.Row(kTransform, key).Button->autoDefault());
        }
        for (const char* key : {"Font Color", "Font", "Image"}) {
            QVERIFY2(!f.Row(kWatermark, key).Button->autoDefault(), key);
        }
        f.dialog->CancelButton()->click();
    }

    // Return on a focused Defaults does not reset anything; Space asks.
    void defaultsNeedsAPress() {
        Settings.Output.BmpCompression = 1;
        Fixture f;
        f.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        QPushButton* defaults = f.dialog->DefaultsButton();
        // Neither default nor autoDefault, so Return does not press Defaults, whether focus is on
        // it or on the dialog.
        QVERIFY(!defaults->isDefault());
        QVERIFY(!defaults->autoDefault());
        defaults->setFocus();
        QStringList asked;
        QTimer watch;  // a question box would run its own loop inside the key press
        watch.setInterval(10);
        // Every 10 ms the timer answers No to any visible question box and records its text. If a
        // Return opened the box, its own loop would block keyClick; the timer, running inside that
        // loop, lets the test go on and then fail on asked.
        connect(&watch, &QTimer::timeout, [&asked] {
            if (QMessageBox* box = test::VisibleWindow<QMessageBox>()) {
                asked << box->text();
                box->button(QMessageBox::No)->click();
            }
        });
        watch.start();
        QTest::keyClick(defaults, Qt::Key_Return);
        QTest::keyClick(defaults, Qt::Key_Enter);
        // Return on the dialog itself must also leave it open: the next lines check it is visible
        // and that nothing was stored or refreshed.
        QTest::keyClick(f.dialog.get(), Qt::Key_Return);
        watch.stop();
        QCOMPARE(asked, QStringList{});
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(Settings.Output.BmpCompression, 1);
        QCOMPARE(f.refreshed, 0);

        // The answerer waits for the question that Space raises, records its text and answers No.
        test::ModalAnswerer answerer({test::AnswerMessageBox(QMessageBox::No, &asked)});
        QTest::keyClick(defaults, Qt::Key_Space);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(asked.size(), 1);
        // No leaves the stored value as it was.
        QCOMPARE(Settings.Output.BmpCompression, 1);
        f.dialog->CancelButton()->click();
    }

    // Every control of every page has a name for a screen reader (its
    // row's label, or what its chooser does), every label its buddy, and
    // Ctrl+Comma opens the dialog.
    void accessibleNames() {
        Settings.Transform.DoImageRotation = 1;
        Settings.Watermark.DoWatermark = 1;
        Fixture f;
        f.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        // Each page is shown before it is checked, so its controls are laid out and visible.
        for (int page = 0; page < kPreferencesPageCount; ++page) {
            f.dialog->ShowPage(page);
            QCOMPARE(test::UnnamedControls(f.dialog.get()), QStringList{});
            for (RowPanel* panel : f.dialog->Page(page)->Panels()) {
                for (BoundRow& row : panel->Rows()) {
                    // The label's buddy must be the row's second or third part, so a mnemonic on
                    // the label moves focus to the row's control.
                    QVERIFY2(row.Label->buddy() == row.Parts.at(1) ||
                                 row.Label->buddy() == row.Parts.at(2),
                             qPrintable(row.Label->text()));
                }
            }
        }
        QPushButton* color = f.Row(kTransform, "Image Rotation Back Color").Button;
        // The colour button's tooltip and accessible name say what the button does; the accessible
        // description says what the colour is for.
        QCOMPARE(color->toolTip(), QString("Choose a Color"));
        QCOMPARE(color->accessibleName(), QString("Choose a Color"));
        QCOMPARE(color->accessibleDescription(), QString("Background Color"));
        QCOMPARE(f.Row(kWatermark, "Font").Button->toolTip(), QString("Choose a Font"));
        QCOMPARE(f.Row(kWatermark, "Image").Button->toolTip(), QString("Select Watermark Image"));
        // A unit list takes the name of its row.
        QCOMPARE(f.Row(kTransform, "Image Width").Unit->accessibleName(), QString("Image Width"));
        f.dialog->CancelButton()->click();

        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Ctrl+Comma on the main window opens the dialog.
        QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
        auto* dialog = window.findChild<PreferencesDialog*>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        dialog->CancelButton()->click();
    }

    // The real font chooser offers family, style and size, and no effects;
    // it starts on the family's upright style, whatever that is called.
    void fontChooserWithoutEffects_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("upright style called Book") << "DejaVu Sans";
        QTest::newRow("upright style called Regular") << "Liberation Sans";
        QTest::newRow("serif with Italic beside Book") << "DejaVu Serif";
    }
    void fontChooserWithoutEffects() {
        QFETCH(QString, family);
        QWidget owner;
        QStringList effects;
        test::ModalAnswerer answerer(
            {{"the font chooser", [&effects, family] {
                  QFontDialog* chooser = test::VisibleWindow<QFontDialog>();
                  if (chooser == nullptr) {
                      return false;
                  }
                  for (QCheckBox* box : chooser->findChildren<QCheckBox*>()) {
                      if (box->isVisibleTo(chooser)) {
                          effects << box->text();
                      }
                  }
                  test::SaveScreenshot(chooser, "font_chooser_" + family);
                  // Accepts the chooser's own starting selection, so the result shows which style
                  // it started on.
                  chooser->accept();
                  return true;
              }}});
        const std::optional<FontChoice> chosen = QtChoosers().Font(&owner, family, 14);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(effects, QStringList{});
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->Family, family);
        QCOMPARE(chosen->Points, 14);
        // Style 0 is the upright style whatever the family calls it, Book or Regular, also where
        // an Italic style sits beside it.
        QCOMPARE(chosen->Style, 0);
    }

    // Cancel, Escape and the close box keep the settings as they were.
    void discard_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void discard() {
        QFETCH(int, way);
        // A full copy of the stored record; after closing without OK the whole record must equal
        // it.
        const SettingsRecord before = Settings;
        Fixture f;
        f.dialog->show();
        // Edits on two different pages, neither of which may reach Settings.
        f.Row(kOutput, "BMP Compression").Combo->setCurrentIndex(1);
        f.Row(kWatermark, "Text").Edit->setText("changed");
        if (way == 0) {
            f.dialog->CancelButton()->click();
        } else if (way == 1) {
            QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        } else {
            f.dialog->close();
        }
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(Settings == before);
        QCOMPARE(f.refreshed, 0);
    }

    void defaults_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps the edits") << false;
        QTest::newRow("yes resets") << true;
    }
    void defaults() {
        QFETCH(bool, yes);
        // Non-default stored values, plus an unsaved edit in the dialog below, so both kinds of
        // loss can be seen.
        Settings.Output.BmpCompression = 1;
        Settings.Interface.UiSize = 0;
        Fixture f;
        f.dialog->show();
        f.Row(kOutput, "BMP Color Table").Combo->setCurrentIndex(1);
        QStringList texts;
        test::ModalAnswerer answerer(
            {test::AnswerMessageBox(yes ? QMessageBox::Yes : QMessageBox::No, &texts)});
        f.dialog->DefaultsButton()->click();
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(
            texts,
            QStringList{"Are you sure you want to reset all your settings to the default values?"});
        // Yes closes the dialog, stores the defaults (both BMP options 0, UI Size 2), refreshes
        // once and writes config.ini at once.
        if (yes) {
            QVERIFY(!f.dialog->isVisible());
            QCOMPARE(Settings.Output.BmpCompression, 0);
            QCOMPARE(Settings.Output.BmpColorTable, 0);
            QCOMPARE(Settings.Interface.UiSize, 2);
            QCOMPARE(f.refreshed, 1);
            QCOMPARE(f.reloadSeen, 2);  // the dialog showed small icons, the default is large
            QVERIFY(test::ReadText(Settings.ConfigFilePath).find("UI Size = 2") !=
                    std::string::npos);
        } else {
            // No keeps the dialog open with both the stored value and the unsaved edit still
            // shown, and stores nothing.
            QVERIFY(f.dialog->isVisible());
            QCOMPARE(f.Row(kOutput, "BMP Color Table").Combo->currentIndex(), 1);
            QCOMPARE(f.Row(kOutput, "BMP Compression").Combo->currentIndex(), 1);
            QCOMPARE(Settings.Output.BmpCompression, 1);
            QCOMPARE(f.refreshed, 0);
            f.dialog->CancelButton()->click();
        }
    }

    // With the default list the names and swatches come from the table.
    void colorListNames() {
        Fixture f;
        QComboBox* list = f.Row(kWatermark, "Font Color").Combo;
        QCOMPARE(Entries(list), (QStringList{"Black", "White", "Red", "Orange", "Yellow", "Green",
                                             "Aqua", "Blue", "Violet"}));
        // The swatch is read at its centre pixel; entry 2, Red, is pure red.
        QCOMPARE(list->itemIcon(2).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
        // A custom list: "ffffff" and "8000ff" are matched to the table's White and Violet
        // regardless of case, while "12" has no table name and is shown as "Color #12".
        Settings.Watermark.FontColors = "ffffff, 12, 8000ff";
        Settings.Watermark.FontColor = "8000FF";
        Fixture other;
        QComboBox* odd = other.Row(kWatermark, "Font Color").Combo;
        QCOMPARE(Entries(odd), (QStringList{"White", "Color #12", "Violet"}));
        // The stored "8000FF" selects Violet at index 2, although the list holds it in lower case.
        QCOMPARE(odd->currentIndex(), 2);
        QCOMPARE(odd->itemIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0, 0, 0));
    }

    // A new colour joins the remembered list at once and survives Cancel.
    void colorListChooser() {
        const std::string remembered = Settings.Watermark.FontColors;
        Fixture f;
        QComboBox* list = f.Row(kWatermark, "Font Color").Combo;
        // The chooser's value is read low byte first: 0x3C2B1A becomes the colour 1A2B3C, which
        // has no table name.
        f.answers.Color = 0x3C2B1A;
        f.Row(kWatermark, "Font Color").Button->click();
        // The new colour is selected, appended as the tenth entry and added to the stored list at
        // once, with a comma and no space.
        QCOMPARE(list->currentText(), QString("Color #1A2B3C"));
        QCOMPARE(list->count(), 10);
        QCOMPARE(Settings.Watermark.FontColors, remembered + ",1A2B3C");
        QCOMPARE(f.answers.AskedColor, 0xFFFFFFu);  // from the selected White
        // 0x0000FF reads as FF0000, which is Red and already listed, so it is selected and nothing
        // is added.
        f.answers.Color = 0x0000FF;
        f.Row(kWatermark, "Font Color").Button->click();
        QCOMPARE(list->currentText(), QString("Red"));
        QCOMPARE(list->count(), 10);
        QCOMPARE(Settings.Watermark.FontColors, remembered + ",1A2B3C");
        // A cancelled chooser keeps the selection.
        f.answers.Color = -1;
        f.Row(kWatermark, "Font Color").Button->click();
        QCOMPARE(list->currentText(), QString("Red"));
        // Cancel undoes the selection, so the stored font colour stays White, but the colour
        // already added to the list stays.
        f.dialog->CancelButton()->click();
        QCOMPARE(Settings.Watermark.FontColors, remembered + ",1A2B3C");
        QCOMPARE(Settings.Watermark.FontColor, std::string("FFFFFF"));
        // The background list keeps its own list.
        QVERIFY(Settings.Watermark.BackColors.find("1A2B3C") == std::string::npos);
    }

    void colorButton() {
        // Stored in lower case; the read-only edit shows it in upper case, and only the chooser
        // can change it.
        Settings.Transform.ImageRotationBackColor = "ff8000";
        Settings.Transform.DoImageRotation = 1;
        Fixture f;
        BoundRow& row = f.Row(kTransform, "Image Rotation Back Color");
        QCOMPARE(row.Edit->text(), QString("FF8000"));
        QVERIFY(row.Edit->isReadOnly());
        f.answers.Color = -1;
        row.Button->click();
        // The chooser starts on the stored colour in its low-byte-first order: FF8000 arrives as
        // 0x0080FF.
        QCOMPARE(f.answers.AskedColor, 0x0080FFu);
        QCOMPARE(row.Edit->text(), QString("FF8000"));
        f.dialog->OkButton()->click();
        // OK stores the shown upper-case text even though nothing changed.
        QCOMPARE(Settings.Transform.ImageRotationBackColor, std::string("FF8000"));

        Fixture g;
        g.answers.Color = 0x112233;
        // 0x112233 is shown as "332211"; the colour waits in the edit until OK stores it.
        g.Row(kFrame, "Solid Top Color").Button->click();
        QCOMPARE(g.Row(kFrame, "Solid Top Color").Edit->text(), QString("332211"));
        QCOMPARE(Settings.Frame.SolidTopColor, std::string("000000"));  // nothing stored yet
        g.dialog->OkButton()->click();
        QCOMPARE(Settings.Frame.SolidTopColor, std::string("332211"));
    }

    void fontChooser_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("styleText");
        QTest::addColumn<bool>("added");
        // Style values 0, 256, 512 and 768 show as Regular, Bold, Italic and Bold Italic. "added"
        // tells whether the family joins the list; a comma in a family name is removed, leaving
        // "Noto Sans".
        QTest::newRow("known regular") << "Arial" << 0 << "Arial"
                                       << "Regular" << false;
        QTest::newRow("new bold italic") << "DejaVu Serif" << 768 << "DejaVu Serif"
                                         << "Bold Italic" << true;
        QTest::newRow("comma removed, bold") << "Noto, Sans" << 256 << "Noto Sans"
                                             << "Bold" << true;
        QTest::newRow("italic") << "Arial" << 512 << "Arial"
                                << "Italic" << false;
    }
    void fontChooser() {
        QFETCH(QString, family);
        QFETCH(int, style);
        QFETCH(QString, name);
        QFETCH(QString, styleText);
        QFETCH(bool, added);
        Settings.Watermark.Fonts = "Arial, Courier New";
        // The stored name is lower case and still selects "Arial".
        Settings.Watermark.Font = "arial";
        // A non-default effect, to check that choosing a font leaves it alone.
        Settings.Watermark.FontEffect = 2;
        Fixture f;
        QComboBox* list = f.Row(kWatermark, "Font").Combo;
        QCOMPARE(list->currentText(), QString("Arial"));
        // The stub answers with size 31, which must end up in the Font Size field.
        f.answers.Font = FontChoice{family, 31, style};
        f.Row(kWatermark, "Font").Button->click();
        // The chooser starts on the selected family and the stored size.
        QCOMPARE(f.answers.AskedFamily, QString("Arial"));
        QCOMPARE(f.answers.AskedPoints, Settings.Watermark.FontSize);
        QCOMPARE(list->currentText(), name);
        QCOMPARE(list->count(), added ? 3 : 2);
        QCOMPARE(f.Row(kWatermark, "Font Size").Edit->text(), QString("31"));
        QCOMPARE(f.Row(kWatermark, "Font Style").Combo->currentText(), styleText);
        QCOMPARE(f.Row(kWatermark, "Font Effect").Combo->currentIndex(), 2);
        // A new family is appended to the stored list at once, after a comma with no space; the
        // edit survives Cancel.
        const std::string expected = "Arial, Courier New" + (added ? "," + name.toStdString() : "");
        QCOMPARE(Settings.Watermark.Fonts, expected);
        f.dialog->CancelButton()->click();
        QCOMPARE(Settings.Watermark.Fonts, expected);
    }

    void imageChooser() {
        // Stored with surrounding spaces; the chooser gets the path without them.
        Settings.Watermark.Image = "  /tmp/logo.png ";
        Fixture f;
        BoundRow& row = f.Row(kWatermark, "Image");
        f.answers.File = "";
        // An empty answer counts as cancel and leaves the edit's text as it was, spaces included.
        row.Button->click();
        QCOMPARE(f.answers.AskedFile.value(0), QString("Select Watermark Image"));
        QCOMPARE(f.answers.AskedFile.value(1), QString("/tmp/logo.png"));
        QCOMPARE(f.answers.AskedFile.value(2),
                 QString("All Supported Files (*.png *.bmp *.rle *.dib *.jpg *.jpeg *.jpe *.jif);;"
                         "Portable Network Graphics (*.png);;"
                         "Windows or OS/2 Bitmap (*.bmp *.rle *.dib);;"
                         "JPEG File (*.jpg *.jpeg *.jpe *.jif);;All Files (*.*)"));
        QCOMPARE(row.Edit->text(), QString("  /tmp/logo.png "));
        f.answers.File = "/srv/pictures/mark.bmp";
        // A chosen path replaces the text and is stored on OK.
        row.Button->click();
        QCOMPARE(row.Edit->text(), QString("/srv/pictures/mark.bmp"));
        f.dialog->OkButton()->click();
        QCOMPARE(Settings.Watermark.Image, std::string("/srv/pictures/mark.bmp"));
    }

    // Texts lose their line breaks and tabs and the spaces around them.
    void cleanTexts_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The break between the words leaves one space, and the tab before "!" leaves none, along
        // with the outer spaces.
        QTest::newRow("watermark text") << int(kWatermark) << "Text"
                                        << "  Sample\r\n text\t! "
                                        << "Sample text!";
        QTest::newRow("filename mask") << int(kAdvanced) << "Filename Mask"
                                       << "\t%filename%.%ext%\n"
                                       << "%filename%.%ext%";
        QTest::newRow("image path") << int(kWatermark) << "Image"
                                    << " /a b/c.png "
                                    << "/a b/c.png";
        // An empty text stays empty.
        QTest::newRow("empty") << int(kWatermark) << "Text"
                               << ""
                               << "";
    }
    void cleanTexts() {
        QFETCH(int, page);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Fixture f;
        f.Row(page, key.toStdString()).Edit->setText(typed);
        f.dialog->OkButton()->click();
        // Only Watermark and Advanced rows appear in the data, so the group follows from the page.
        const SettingRow* row =
            FindSetting(page == kAdvanced ? "Advanced" : "Watermark", key.toStdString());
        QCOMPARE(QString::fromStdString(FieldText(*row, Settings)), stored);
    }

    // Number-with-unit fields take digits only.
    void digitsOnly() {
        // Frame on, so the Solid Left row is enabled and takes keys.
        Settings.Frame.DoFrame = 1;
        Fixture f;
        f.dialog->show();
        f.dialog->ShowPage(kFrame);
        QLineEdit* left = f.Row(kFrame, "Solid Left").Edit;
        left->setFocus();
        left->selectAll();
        // Letters, the minus sign, the space and the dot are all refused, leaving "1234".
        QTest::keyClicks(left, "1a-2 3.4");
        QCOMPARE(left->text(), QString("1234"));
        f.dialog->OkButton()->click();
        QCOMPARE(Settings.Frame.SolidLeft, 1234);
    }

    // Masters enable, disable, show and hide their dependants.
    void dependencies_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("master");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("dependant");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("rotation off")
            << int(kTransform) << "Do Image Rotation" << 0 << "Image Rotation Back Color" << false;
        QTest::newRow("rotation on")
            << int(kTransform) << "Do Image Rotation" << 1 << "Image Rotation Type" << true;
        QTest::newRow("resize off")
            << int(kTransform) << "Do Image Resize" << 0 << "Image Resize Algorithm" << false;
        QTest::newRow("resize on")
            << int(kTransform) << "Do Image Resize" << 1 << "Image Height" << true;
        QTest::newRow("threshold off")
            << int(kAdjustment) << "Do Image Threshold" << 0 << "Image Threshold" << false;
        QTest::newRow("threshold on")
            << int(kAdjustment) << "Do Image Threshold" << 1 << "Image Threshold" << true;
        // File Timestamp 2 enables Custom Timestamp, and 1 disables it. RAW Load As decides per
        // value which size and tone rows are enabled.
        QTest::newRow("timestamp custom")
            << int(kAdvanced) << "File Timestamp" << 2 << "Custom Timestamp" << true;
        QTest::newRow("timestamp original")
            << int(kAdvanced) << "File Timestamp" << 1 << "Custom Timestamp" << false;
        QTest::newRow("raw 8-bit sizes")
            << int(kInput) << "RAW Load As" << 1 << "RAW Image Width" << true;
        QTest::newRow("raw 8-bit tone")
            << int(kInput) << "RAW Load As" << 1 << "RAW Tone Mapping" << false;
        QTest::newRow("raw 48-bit sizes")
            << int(kInput) << "RAW Load As" << 5 << "RAW Header Size" << false;
        QTest::newRow("raw 48-bit hs tone")
            << int(kInput) << "RAW Load As" << 4 << "RAW Tone Mapping" << true;
        QTest::newRow("raw 24-bit tone")
            << int(kInput) << "RAW Load As" << 3 << "RAW Tone Mapping" << false;
        QTest::newRow("raw auto sizes")
            << int(kInput) << "RAW Load As" << 0 << "RAW Image Height" << false;
    }
    void dependencies() {
        QFETCH(int, page);
        QFETCH(QString, master);
        QFETCH(int, value);
        QFETCH(QString, dependant);
        QFETCH(bool, enabled);
        Fixture f;
        BoundRow& m = f.Row(page, master.toStdString());
        // Move away and back so that the change is an event either way.
        if (m.Check != nullptr) {
            m.Check->setChecked(value == 0);
            m.Check->setChecked(value != 0);
        } else {
            m.Combo->setCurrentIndex(value == 0 ? 1 : 0);
            m.Combo->setCurrentIndex(value);
        }
        BoundRow& d = f.Row(page, dependant.toStdString());
        // Every part of the dependant row must follow the master, not only its main control.
        for (QWidget* part : d.Parts) {
            QCOMPARE(part->isEnabled(), enabled);
        }
    }

    void panelsShown() {
        Fixture f;
        f.dialog->show();
        auto visibleOn = [&f](int page, std::string_view key) {
            // Visibility relative to the page, so hidden pages and panels count as they would when
            // shown.
            return f.Row(page, key).Label->isVisibleTo(f.dialog->Page(page));
        };
        // Only the selected format's panel shows; jpg input has none.
        f.dialog->ShowPage(kOutput);
        QVERIFY(visibleOn(kOutput, "BMP BPP"));
        QVERIFY(!visibleOn(kOutput, "JPG Quality"));
        QVERIFY(!visibleOn(kOutput, "TIFF Compression"));
        for (const std::string_view key :
             {"DDS Load As", "GIF Frame Loading", "ICO Frame Loading", "PSD Color Model",
              "RAW Load As", "TIFF Frame Loading"}) {
            QVERIFY(!visibleOn(kInput, key));
        }
        QComboBox* frame = f.Row(kFrame, "Do Frame").Combo;
        // Do Frame entry 1 shows the frame rows and entry 0 hides them.
        frame->setCurrentIndex(1);
        QVERIFY(visibleOn(kFrame, "Solid Left"));
        frame->setCurrentIndex(0);
        QVERIFY(!visibleOn(kFrame, "Solid Left"));
        QComboBox* type = f.Row(kWatermark, "Do Watermark").Combo;
        // Watermark type 0 shows neither the text rows nor the image rows, 1 shows only the text
        // rows, 2 only the image rows.
        const std::array<std::pair<bool, bool>, 3> shown = {
            {{false, false}, {true, false}, {false, true}}};
        for (int i = 0; i < 3; ++i) {
            type->setCurrentIndex(i);
            QCOMPARE(visibleOn(kWatermark, "Text"), shown[static_cast<std::size_t>(i)].first);
            QCOMPARE(visibleOn(kWatermark, "Image"), shown[static_cast<std::size_t>(i)].second);
        }
        type->setCurrentIndex(1);
        // Text Scale stays hidden in text mode.
        QVERIFY(!visibleOn(kWatermark, "Text Scale"));
        QVERIFY(visibleOn(kAdvanced, "Keep Subfolders"));
    }

    // Lists with fixed entries, whatever the settings hold.
    void fixedLists() {
        // A stored language the list does not offer still shows English, and OK stores "en".
        Settings.General.Language = "de";
        Settings.Watermark.TextSize = 0;
        Fixture f;
        QCOMPARE(Entries(f.Row(kGeneral, "Language").Combo), QStringList{"English"});
        QCOMPARE(Entries(f.Row(kWatermark, "Text Size").Combo), QStringList{"Fixed"});
        QCOMPARE(Entries(f.Row(kWatermark, "Image Size").Combo), QStringList{"Fixed"});
        // The PCX compression list edits no setting.
        QCOMPARE(Entries(f.Row(kOutput, "Compression").Combo), QStringList{"RLE"});
        QCOMPARE(f.Row(kOutput, "Compression").Combo->currentIndex(), 0);
        QCOMPARE(Entries(f.Row(kOutput, "BMP BPP").Combo),
                 (QStringList{"Auto", "1", "4", "8", "16", "24", "32"}));
        // The second DDS entry has no text.
        QCOMPARE(Entries(f.Row(kOutput, "DDS BPP").Combo), (QStringList{"Auto", ""}));
        f.dialog->OkButton()->click();
        QCOMPARE(Settings.General.Language, std::string("en"));
    }

    // Every list of every page, and every unit list a setting holds, offers
    // the values of its keyword table in the table's order under their
    // catalog texts: a stored value selects its entry, and OK stores the
    // value of the entry selected. A value the list does not offer is kept.
    void listEntries_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        // The data function runs before init, so it resets Settings itself before building a
        // dialog to walk every row.
        FreshSettings();
        Fixture f;
        for (int page = 0; page < kPreferencesPageCount; ++page) {
            for (RowPanel* panel : f.dialog->Page(page)->Panels()) {
                for (BoundRow& row : panel->Rows()) {
                    // Keeps list rows and rows with a unit list; rows without a key are named by
                    // their label.
                    if (row.Plan->Kind != RowKind::List && row.Plan->UnitKey.empty()) {
                        continue;
                    }
                    const std::string_view key =
                        row.Plan->Key.empty() ? row.Plan->Label : row.Plan->Key;
                    const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
                    // The page number in front keeps names unique when two pages hold the same
                    // key.
                    QTest::newRow(qPrintable(QString::number(page) + " " + name)) << page << name;
                }
            }
        }
    }
    void listEntries() {
        QFETCH(int, page);
        QFETCH(QString, key);
        Fixture f;
        PreferencesPage* shown = f.dialog->Page(page);
        BoundRow& row = f.Row(page, key.toStdString());
        // For a number row the list under test is its unit list, and the setting is the unit
        // setting found by group and UnitKey.
        const bool unit = row.Plan->Kind == RowKind::Number;
        QComboBox* list = unit ? row.Unit : row.Combo;
        const SettingRow* setting =
            unit ? FindSetting(row.Plan->Group, row.Plan->UnitKey) : row.Setting;
        // Rows that store nothing take their entries from the plan's own keyword table and Extra.
        const std::vector<Keyword> table =
            setting != nullptr ? ListedKeywords(setting->Keywords, setting->Format)
                               : ListedKeywords(row.Plan->Keywords, row.Plan->Extra);
        QVERIFY(!table.empty());
        QCOMPARE(list->count(), static_cast<int>(table.size()));
        for (int i = 0; i < list->count(); ++i) {
            const Keyword& entry = table[static_cast<std::size_t>(i)];
            QCOMPARE(list->itemText(i).toStdString(), CatalogText("Preferences", entry.Label));
            QCOMPARE(list->itemData(i).toInt(), entry.Value);
            // Without a setting only the entries themselves are checked.
            if (setting == nullptr) {
                continue;
            }
            // Fill a copy holding this entry's value and expect that entry selected; moving away
            // and back makes the selection an event; Store into a copy primed with -1 must bring
            // the value back.
            SettingsRecord stored = Settings;
            SetFieldNumber(setting->Field, stored, entry.Value);
            shown->Fill(stored);
            QCOMPARE(list->currentIndex(), i);
            list->setCurrentIndex(i == 0 ? list->count() - 1 : 0);
            list->setCurrentIndex(i);
            SettingsRecord chosen = Settings;
            SetFieldNumber(setting->Field, chosen, -1);
            shown->Store(chosen);
            QCOMPARE(FieldNumber(setting->Field, chosen), double(entry.Value));
        }
        if (setting != nullptr) {
            // 99 is taken to be in no table: Fill selects nothing, index -1, and Store leaves 99
            // in place.
            SettingsRecord odd = Settings;
            SetFieldNumber(setting->Field, odd, 99);
            shown->Fill(odd);
            QCOMPARE(list->currentIndex(), -1);
            shown->Store(odd);
            QCOMPARE(FieldNumber(setting->Field, odd), 99.0);
        }
    }

    void bitDepths_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        // A depth the list does not offer, such as 2, shows no entry, and OK stores 0.
        QTest::newRow("auto") << 0 << "Auto" << 0;
        QTest::newRow("listed") << 8 << "8" << 8;
        QTest::newRow("not listed") << 2 << "" << 0;
    }
    void bitDepths() {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        Settings.Output.BmpBpp = stored;
        Fixture f;
        QCOMPARE(f.Row(kOutput, "BMP BPP").Combo->currentText(), shown);
        f.dialog->OkButton()->click();
        QCOMPARE(Settings.Output.BmpBpp, saved);
    }

    void noThemes() {
        // The map is emptied only while the dialog is built, then restored before the check, so a
        // failure leaves it whole.
        const auto saved = ThemeNames;
        ThemeNames.clear();
        Fixture f;
        ThemeNames = saved;
        QCOMPARE(Entries(f.Row(kInterface, "UI Theme").Combo), QStringList{"None"});
    }

    // Every row of every page: changed in the dialog, saved by OK and read
    // back from config.ini as the next window start does.
    void everyRow_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        // Reset here too, because the data function runs before init.
        FreshSettings();
        Fixture f;
        for (int page = 0; page < kPreferencesPageCount; ++page) {
            for (RowPanel* panel : f.dialog->Page(page)->Panels()) {
                for (BoundRow& row : panel->Rows()) {
                    // Rows that store nothing, and lists of a single entry
                    // (language, sizes, this build's one format and theme).
                    if (row.Setting == nullptr ||
                        (row.Combo != nullptr && row.Plan->Kind != RowKind::ColorList &&
                         row.Plan->Kind != RowKind::FontList &&
                         (row.Combo->count() < 2 || row.Combo->itemText(1).isEmpty()))) {
                        continue;
                    }
                    // Rows are named by group and key, so the same key in two groups stays two
                    // rows.
                    const QString key = QString::fromUtf8(
                        row.Plan->Key.data(), static_cast<qsizetype>(row.Plan->Key.size()));
                    QTest::newRow(qPrintable(
                        QString::fromUtf8(row.Plan->Group.data(),
                                          static_cast<qsizetype>(row.Plan->Group.size())) +
                        " " + key))
                        << page << key;
                }
            }
        }
    }
    void everyRow() {
        QFETCH(int, page);
        QFETCH(QString, key);
        Settings.Transform.DoImageRotation = 1;  // a disabled colour button cannot be pressed
        Fixture f;
        BoundRow& row = f.Row(page, key.toStdString());
        const SettingRow* setting = row.Setting;
        // The stored text before the change, compared after OK and again after reloading.
        const std::string before = FieldText(*setting, Settings);
        const SettingRow* unit =
            row.Plan->UnitKey.empty() ? nullptr : FindSetting(row.Plan->Group, row.Plan->UnitKey);
        const std::string unitBefore = unit != nullptr ? FieldText(*unit, Settings) : "";
        // ChangeRow must find another value; the data function already left out lists that offer
        // none.
        QVERIFY(ChangeRow(f, row));
        f.dialog->OkButton()->click();
        QVERIFY2(FieldText(*setting, Settings) != before, before.c_str());
        // config.ini holds the keys of this build's formats only.
        const std::vector<std::string>& formats =
            setting->Group == "Input" ? InputFormats : OutputFormats;
        // Rows for formats this build lacks are checked only up to OK.
        if (!setting->Format.empty() &&
            std::find(formats.begin(), formats.end(), setting->Format) == formats.end()) {
            return;
        }
        // Reset and reload from config.ini, as the next window start does; the change must
        // survive, and so must the unit's change.
        ResetSettings(false);
        LoadSettings();
        QVERIFY2(FieldText(*setting, Settings) != before, before.c_str());
        if (unit != nullptr) {
            QVERIFY(FieldText(*unit, Settings) != unitBefore);
        }
    }

    // OK without changes writes back the very file it was opened on.
    void roundTrip_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("defaults") << false;
        QTest::newRow("every setting changed") << true;
    }
    void roundTrip() {
        QFETCH(bool, changed);
        // Sets every field the dialog edits to a non-default value; the second data row runs the
        // round trip on those.
        if (changed) {
            SettingsRecord& s = Settings;
            s.General.UpdateRange = 5;
            s.General.SaveWindowPosition = 0;
            s.Interface.UiSize = 0;
            s.Input.RawLoadAs = 4;
            s.Input.RawHeaderSize = 12;
            s.Input.RawImageWidth = 640;
            s.Input.RawImageHeight = 480;
            s.Input.RawToneMapping = 1;
            s.Input.DdsLoadAs = 2;
            s.Input.GifFrameLoading = 3;
            s.Input.IcoFrameLoading = 4;
            s.Input.TiffFrameLoading = 1;
            s.Input.PsdColorModel = 2;
            s.Output.BmpBpp = 24;
            s.Output.BmpCompression = 1;
            s.Output.BmpColorTable = 1;
            s.Output.JpgQuality = 42;
            s.Output.JpgChroma = 3;
            s.Output.JpgSaveAs = 3;
            s.Output.PngInterlaced = 1;
            s.Output.PngCompression = 2;
            s.Output.TiffCompression = 8;
            s.Output.TiffColorModel = 1;
            s.Output.WebpQuality = 7;
            s.Output.ExrCompression = 4;
            s.Output.TgaCompression = 1;
            s.Transform = {1, 1, 90, "12AB34", 1, 50, 1, 60, 1, 0, 1, 5, 1, 1};
            s.Adjustment = {1, -30, 25, 2.35f, 1, 1, 1, 200};
            s.Frame = {1, 1, 2, 3, 4, "FF0000", "00FF00", "0000FF", "808080", 128};
            s.Watermark.DoWatermark = 2;
            s.Watermark.Text = "Copyright %year%";
            s.Watermark.Fonts = "Arial,Courier New";
            s.Watermark.Font = "Courier New";
            s.Watermark.FontSize = 20;
            s.Watermark.FontLeading = 3;
            s.Watermark.FontColor = "FF0000";
            s.Watermark.FontStyle = 3;
            s.Watermark.FontEffect = 1;
            s.Watermark.TextAntialiasing = 0;
            s.Watermark.TextAlignment = 2;
            s.Watermark.TextPadding = 6;
            s.Watermark.TextOpacity = 100;
            s.Watermark.BackColor = "FFFFFF";
            s.Watermark.BackOpacity = 50;
            s.Watermark.TextBoundary = 1;
            s.Watermark.TextPosition = 4;
            s.Watermark.TextXOffset = 7;
            s.Watermark.TextYOffset = 8;
            s.Watermark.TextRotation = 45;
            s.Watermark.TextScale = 150;
            s.Watermark.Image = "/srv/logo.png";
            s.Watermark.ImageGreyscale = 1;
            s.Watermark.ImageOpacity = 99;
            s.Watermark.ImageBoundary = 1;
            s.Watermark.ImagePosition = 2;
            s.Watermark.ImageXOffset = 9;
            s.Watermark.ImageYOffset = 10;
            s.Watermark.ImageRotation = 270;
            s.Watermark.ImageScale = 30;
            s.Advanced.FilenameMask = "%filename%-small.%ext%";
            s.Advanced.FileTimestamp = 2;
            s.Advanced.CustomTimestamp = 1700000000;
            s.Advanced.OutFoldersHistory = 1;
            s.Advanced.OutFoldersNumber = 33;
            s.Advanced.KeepSubfolders = 1;
        }
        // Writes config.ini, keeps its text, then reloads it, so the dialog starts on exactly what
        // the file holds.
        QVERIFY(SaveSettings());
        const std::string saved = test::ReadText(Settings.ConfigFilePath);
        ResetSettings(false);
        LoadSettings();
        const SettingsRecord loaded = Settings;
        Fixture f;
        // OK without any edit must leave the record as loaded and write the same text byte for
        // byte.
        f.dialog->OkButton()->click();
        QVERIFY(Settings == loaded);
        QCOMPARE(test::ReadText(Settings.ConfigFilePath), saved);
    }

    // Every page as a person sees it.
    void screenshots() {
        Settings.Watermark.DoWatermark = 1;
        Settings.Frame.DoFrame = 1;
        Fixture f;
        f.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        // One file name per page in page order; the watermark page is taken in text mode, as
        // DoWatermark 1 sets.
        const std::array<const char*, 9> names = {"general", "interface",      "input",
                                                  "output",  "transform",      "adjustment",
                                                  "frame",   "watermark_text", "advanced"};
        for (int page = 0; page < kPreferencesPageCount; ++page) {
            // Switching through the category list also checks that the list drives the page shown.
            f.dialog->Categories()->setCurrentRow(page);
            QCOMPARE(f.dialog->CurrentPage(), page);
            QTest::qWait(kSettleMilliseconds);  // the new page lays itself out
            // Each page's save must give a non-empty result.
            QVERIFY(!test::SaveScreenshot(
                         f.dialog.get(),
                         QString("preferences_%1").arg(names[static_cast<std::size_t>(page)]))
                         .isEmpty());
        }
        f.dialog->ShowPage(kWatermark);
        // Entry 2 shows the image rows for the second watermark picture.
        f.Row(kWatermark, "Do Watermark").Combo->setCurrentIndex(2);
        QTest::qWait(kSettleMilliseconds);
        test::SaveScreenshot(f.dialog.get(), "preferences_watermark_image");
        f.dialog->CancelButton()->click();

        // A format with more rows: jpg as an output format for this picture.
        const std::vector<std::string> formats = OutputFormats;
        OutputFormats.push_back("jpg");
        Settings.Output.Format = "jpg";
        Fixture g;
        OutputFormats = formats;
        g.dialog->ShowPage(kOutput);
        g.dialog->show();
        QTest::qWait(kSettleMilliseconds);
        // With jpg selected, its rows show in place of the BMP ones.
        QVERIFY(g.Row(kOutput, "JPG Quality").Label->isVisibleTo(g.dialog.get()));
        QVERIFY(!g.Row(kOutput, "BMP BPP").Label->isVisibleTo(g.dialog.get()));
        test::SaveScreenshot(g.dialog.get(), "preferences_output_jpg");
    }

    // The main window takes over a new icon size after OK.
    void refreshMainWindow() {
        // UI Size 0 shows 16-pixel toolbar icons; after OK with 2 they become 32 pixels.
        Settings.Interface.UiSize = 0;
        MainWindow window;
        window.Finish();
        QCOMPARE(window.MainToolbar()->iconSize(), QSize(16, 16));
        window.RunCommand(kCommandPreferences);
        auto* dialog = window.findChild<PreferencesDialog*>();
        QVERIFY(dialog != nullptr);
        dialog->Page(kInterface)->Find("UI Size")->Combo->setCurrentIndex(2);
        dialog->OkButton()->click();
        QCOMPARE(window.MainToolbar()->iconSize(), QSize(32, 32));
        // The main window has taken over the reload by then, leaving InterfaceReload 0, and keeps
        // its output format list on entry 0.
        QCOMPARE(InterfaceReload, 0);
        QCOMPARE(window.Controls().OutputFormatBox->currentIndex(), 0);
        // OK also writes the new size to config.ini.
        QVERIFY(test::ReadText(Settings.ConfigFilePath).find("UI Size = 2") != std::string::npos);
    }
};

}  // namespace tarvik

TARVIK_GUI_TEST_MAIN(tarvik::PreferencesTest, "preferences")
#include "preferences_test.moc"
