// The small dialogs driven like a user would: About with its links and
// keys, the file-converter finder with its cleaning rules and warning, the
// uninstall window, and the screenshot mode's pictures. Every dialog is
// saved as a screenshot for viewing.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "core/job.h"
#include "core/product.h"
#include "core/settings.h"
#include "gui/about_window.h"
#include "gui/commands.h"
#include "gui/desktop_links.h"
#include "gui/finder_window.h"
#include "gui/main_window.h"
#include "gui/screenshot_mode.h"
#include "gui/themes.h"
#include "gui/uninstall_window.h"
#include "gui_test_support.h"

namespace tarvik {
namespace {

// Where a click lands on the text of a link label.
QPoint OnLinkText(const QLabel* link) {
    // Three average character widths in from the left and halfway down, so the click lands on the
    // opening characters of the link text when that text starts at the label's left edge, not on
    // empty space to its right.
    return {link->fontMetrics().averageCharWidth() * 3, link->height() / 2};
}

// The box of pixels that differ between two pictures of one size.
QRect ChangedPixels(const QImage& before, const QImage& after) {
    // A null QRect united with each 1x1 differing pixel grows into their bounding box, so pixels
    // differing at (3,5) and (10,2) give x 3..10, y 2..5; when no pixel differs the result stays
    // null and isEmpty() is true.
    QRect changed;
    // Only before's size is walked, so after must be at least as large or pixel() reads out of
    // range.
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

// string_view has no direct QString conversion, so the text goes through a temporary std::string
// for fromStdString.
QUrl Url(std::string_view text) {
    return QUrl(QString::fromStdString(std::string(text)));
}

}  // namespace

// QtTest runs each private slot as a test function, with initTestCase once before all, init before
// each function and each data row, and cleanupTestCase once after all.
class DialogsTest : public QObject {
    Q_OBJECT

  public slots:
    // Public slot invoked by name by QDesktopServices for the schemes registered below; it records
    // each URL instead of handing it to the desktop.
    void openUrl(const QUrl& url) { opened_ << url; }

  private slots:
    // Routing http, https and mailto to openUrl means no real browser or mail program starts, and
    // each test can compare opened_ against what it expects.
    void initTestCase() {
        test::PrepareWindowTest();
        for (const char* scheme : {"http", "https", "mailto"}) {
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
        }
    }

    // Unsetting keeps QDesktopServices from holding a handler on this test object after it is
    // gone.
    void cleanupTestCase() {
        for (const char* scheme : {"http", "https", "mailto"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    // Each row starts from default settings, a fixed window position, a fresh Job and no recorded
    // URLs, so nothing from an earlier row leaks into the next comparison.
    void init() {
        ResetSettings(false);
        Settings.Window.X = 100;
        Settings.Window.Y = 100;
        ResetJob();
        opened_.clear();
    }

    void aboutShowsBannerTitleNoticeAndLinks() {
        MainWindow window;
        window.Finish();
        // The About command runs from an active main window, the owner its window-modal dialog
        // attaches to.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Triggering the action takes the same path as choosing the menu entry.
        window.CommandAction(kCommandAbout)->trigger();
        AboutWindow* about = test::VisibleWindow<AboutWindow>();
        QVERIFY(about != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->windowTitle(), QString("About..."));
        QCOMPARE(about->size(), QSize(kAboutWidth, kAboutHeight));
        QCOMPARE(about->windowModality(), Qt::WindowModal);
        QCOMPARE(QApplication::activeModalWidget(), about);

        const auto* banner = about->findChild<QLabel*>("AboutBanner");
        QVERIFY(banner != nullptr);
        // The banner picture is 360 by 40 and sits at the dialog's top-left corner.
        QCOMPARE(banner->pixmap().size(), QSize(360, 40));
        QCOMPARE(banner->pos(), QPoint(0, 0));
        QStringList texts;
        // Texts of every label at any depth are gathered; contains() below needs an exact
        // whole-text match.
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const char* text : {"Quorvane JPG to BMP 2.8", "Web:", "E-mail:"}) {
            QVERIFY2(texts.contains(text), text);
        }
        QVERIFY(texts.contains(QString::fromStdString(std::string(CopyrightNotice))));
        // The links show their whole address.
        for (const QLabel* link : {about->WebLink(), about->MailLink()}) {
            // A label at least as wide as its size hint is not squeezed below the width its text
            // needs.
            QVERIFY2(link->width() >= link->sizeHint().width(), qPrintable(link->text()));
        }
        // Everything inside the dialog, nothing cut off at its edges.
        for (const QWidget* child : about->findChildren<QWidget*>()) {
            // mapTo gives the child's top-left in the dialog's coordinates, so nested widgets are
            // checked against the dialog's own rectangle as well.
            const QRect inDialog(child->mapTo(about, QPoint(0, 0)), child->size());
            QVERIFY2(about->rect().contains(inDialog), qPrintable(child->objectName()));
        }
        test::SaveScreenshot(about, "dialog_about");

        QTest::mouseClick(about->WebLink(), Qt::LeftButton, {}, OnLinkText(about->WebLink()));
        QTest::mouseClick(about->MailLink(), Qt::LeftButton, {}, OnLinkText(about->MailLink()));
        // The web link is clicked first, so the list must hold the home page before the mail
        // address.
        QCOMPARE(opened_, (QList<QUrl>{Url(HomePageUrl), Url("mailto:support@quorvane.example")}));
        // Clicking a link leaves the About dialog open.
        QVERIFY(about->isVisible());
        about->close();
    }

    void aboutCloses_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"Return", "Escape", "OK", "close box"}) {
            // Each row is named after the way it closes the dialog.
            QTest::newRow(how) << QString(how);
        }
    }

    void aboutCloses() {
        QFETCH(QString, how);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.RunCommand(kCommandAbout);
        // A QPointer turns null once the dialog is deleted, which the check after closing relies
        // on.
        QPointer<AboutWindow> about = test::VisibleWindow<AboutWindow>();
        QVERIFY(about != nullptr);
        // Activation arrives asynchronously; QTRY_COMPARE retries until the dialog itself is
        // active so the key clicks reach it.
        QTRY_COMPARE(QApplication::activeWindow(), about.data());
        if (how == "Return") {
            QTest::keyClick(about, Qt::Key_Return);
        } else if (how == "Escape") {
            QTest::keyClick(about, Qt::Key_Escape);
        } else if (how == "OK") {
            QTest::mouseClick(about->OkButton(), Qt::LeftButton);
        } else {
            // The close box row stands for the title-bar button by calling close() directly.
            about->close();
        }
        QTRY_VERIFY(about.isNull());  // gone, not just hidden
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // None of the four ways of closing opens an address.
        QVERIFY(opened_.isEmpty());
    }

    void keepLettersAndDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "Jpg2000"
                               << "Jpg2000";
        QTest::newRow("dots and blanks") << " .j p-g! "
                                         << "jpg";
        // Each character outside the kept set sits just beside an ASCII range: '/' before '0', ':'
        // after '9', '@' before 'A', '[' after 'Z', '`' before 'a', '{' after 'z'.
        QTest::newRow("edges of the ranges") << "/09:@AZ[`az{"
                                             << "09AZaz";
        QTest::newRow("nothing kept") << "..."
                                      << "";
        // toStdString gives UTF-8, where é takes two bytes above 127; neither is an ASCII letter,
        // so only "tf" remains.
        QTest::newRow("accented letters are not ASCII") << "téf"
                                                        << "tf";
    }

    void keepLettersAndDigits() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        // The QString goes in as UTF-8 bytes and the kept bytes come back as a QString for
        // comparison.
        QCOMPARE(QString::fromStdString(KeepLettersAndDigits(text.toStdString())), kept);
    }

    void cleanFinderInput_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("cleanFrom");
        QTest::addColumn<QString>("cleanTo");
        QTest::newRow("lower-cased and cleaned") << " .JPG"
                                                 << "Tiff!" << true << "jpg"
                                                 << "tiff";
        // Cut to 12 characters first, "j.p.e.g.t.i.f.f" becomes "j.p.e.g.t.i.", whose letters are
        // "jpegti"; the trailing "f.f" is lost.
        QTest::newRow("12 characters, then cleaned") << "j.p.e.g.t.i.f.f"
                                                     << "png" << true << "jpegti"
                                                     << "png";
        QTest::newRow("12 letters kept whole") << "abcdefghijklmn"
                                               << "x" << true << "abcdefghijkl"
                                               << "x";
        // Nothing survives cleaning, so the result is false, yet To is still stored cleaned.
        QTest::newRow("three dots") << "..."
                                    << "bmp" << false << ""
                                    << "bmp";
        QTest::newRow("empty To") << "png"
                                  << "" << false << "png"
                                  << "";
        // Twelve dots fill the 12-character cut, so "png" is dropped before cleaning and From ends
        // up empty.
        QTest::newRow("letters only after 12 characters") << "............png"
                                                          << "bmp" << false << ""
                                                          << "bmp";
    }

    void cleanFinderInput() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, filled);
        QFETCH(QString, cleanFrom);
        QFETCH(QString, cleanTo);
        // The returned flag is true only when both cleaned fields are non-empty; the cleaned
        // values are written to Job whatever it returns.
        QCOMPARE(CleanFinderInput(from, to), filled);
        QCOMPARE(QString::fromStdString(Job.FinderFrom), cleanFrom);
        QCOMPARE(QString::fromStdString(Job.FinderTo), cleanTo);
    }

    void finderSearch_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("opens");  // empty: the warning instead
        QTest::newRow("PNG to jpeg") << "PNG"
                                     << "jpeg"
                                     << "https://www.quorvane.example/find/png-jpeg/";
        // The search address is built from the cleaned fields, so " .JPG" and "Tiff!" become
        // "jpg-tiff".
        QTest::newRow("blank and dot before JPG") << " .JPG"
                                                  << "Tiff!"
                                                  << "https://www.quorvane.example/find/jpg-tiff/";
        QTest::newRow("three dots warn") << "..."
                                         << "bmp"
                                         << "";
        QTest::newRow("empty fields warn") << ""
                                           << ""
                                           << "";
    }

    // Return in the From field searches: the finder closes and the page
    // opens, or the warning shows and the finder keeps its texts.
    void finderSearch() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, opens);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.CommandAction(kCommandFindConverter)->trigger();
        QPointer<FinderWindow> finder = test::VisibleWindow<FinderWindow>();
        QVERIFY(finder != nullptr);
        // A dialog counts as active while its owner is; wait for the finder itself.
        QTRY_COMPARE(QApplication::activeWindow(), finder.data());
        QCOMPARE(finder->windowTitle(), QString("Find a File Converter"));
        QCOMPARE(finder->windowModality(), Qt::WindowModal);
        // Focus starts in the From box, so the key clicks go there without a click.
        QCOMPARE(QApplication::focusWidget(), finder->FromBox());
        QTest::keyClicks(finder->FromBox(), from);
        // Tab moves focus to the To box; typing into the focus widget and then checking the To
        // box's text proves that order.
        QTest::keyClick(finder->FromBox(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), to);
        QCOMPARE(finder->ToBox()->text(), to);
        // Only rows that end in the warning save the picture, taken before Return is pressed.
        if (opens.isEmpty()) {
            test::SaveScreenshot(finder, "dialog_finder");
        }

        QStringList warnings;
        // The answerer is set up before Return because the warning box appears during that key
        // press; it answers Ok and records the box's text in warnings.
        test::ModalAnswerer answerer({test::AnswerMessageBox(QMessageBox::Ok, &warnings)});
        QTest::keyClick(finder->FromBox(), Qt::Key_Return);
        if (opens.isEmpty()) {
            TARVIK_VERIFY_ANSWERED(answerer);
            QCOMPARE(warnings, QStringList{"Please, fill all required fields and try again!"});
            QVERIFY(finder->isVisible());
            QCOMPARE(finder->FromBox()->text(), from);
            QCOMPARE(finder->ToBox()->text(), to);
            QVERIFY(opened_.isEmpty());
            // Escape closes the finder, so both branches reach the check that the finder has been
            // deleted.
            QTest::keyClick(finder->FromBox(), Qt::Key_Escape);
        } else {
            // A successful search opens exactly one address, and the finder closes on its own.
            QCOMPARE(opened_, QList<QUrl>{QUrl(opens)});
            QVERIFY(warnings.isEmpty());
        }
        QTRY_VERIFY(finder.isNull());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // With no program to open things (no xdg-open), every command that
    // hands a file or address to the desktop says so in a box that names
    // the target and the package to install.
    void noOpener_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        // The second column is the target the warning must name, taken from the same functions and
        // constants the commands use.
        QTest::newRow("F1") << "F1" << QString::fromStdString(ManualPath());
        QTest::newRow("Send Feedback") << "feedback" << QString::fromStdString(FeedbackLink());
        QTest::newRow("Visit Homepage")
            << "homepage" << QString::fromStdString(std::string(HomePageUrl));
        QTest::newRow("About's web link")
            << "web link" << QString::fromStdString(std::string(HomePageUrl));
        QTest::newRow("About's mail link") << "mail link"
                                           << "mailto:support@quorvane.example";
        QTest::newRow("finder search") << "finder"
                                       << "https://www.quorvane.example/find/png-bmp/";
    }
    void noOpener() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        // The offscreen platform opens nothing without the test's handlers.
        struct NoHandlers {
            QObject* receiver;
            NoHandlers(QObject* r) : receiver(r) {
                for (const char* scheme : {"file", "mailto", "http", "https"}) {
                    QDesktopServices::unsetUrlHandler(scheme);
                }
            }
            ~NoHandlers() {
                for (const char* scheme : {"file", "mailto", "http", "https"}) {
                    QDesktopServices::setUrlHandler(scheme, receiver, "openUrl");
                }
            }
        } noHandlers(this);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList warnings;
        // The step returns false while no message box is visible; once one is, it records the
        // title and then the text, and presses Ok.
        test::ModalAnswerer answerer(
            {{"the box saying nothing opens " + target, [&warnings, source] {
                  QMessageBox* box = test::VisibleWindow<QMessageBox>();
                  if (box == nullptr) {
                      return false;
                  }
                  warnings << box->windowTitle() << box->text();
                  // Of all the rows, only F1 saves the warning's picture.
                  if (source == "F1") {
                      test::SaveScreenshot(box, "dialog_no_opener");
                  }
                  box->button(QMessageBox::Ok)->click();
                  return true;
              }}});
        if (source == "F1") {
            // F1 is sent as a key to the main window, not run as a command, so the shortcut itself
            // is covered.
            QTest::keyClick(&window, Qt::Key_F1);
        } else if (source == "feedback") {
            window.RunCommand(kCommandFeedback);
        } else if (source == "homepage") {
            window.RunCommand(kCommandHomepage);
        } else if (source == "finder") {
            window.CommandAction(kCommandFindConverter)->trigger();
            FinderWindow* finder = test::VisibleWindow<FinderWindow>();
            QVERIFY(finder != nullptr);
            // The fields are filled directly rather than typed, since only the search's failure to
            // open matters here.
            finder->FromBox()->setText("png");
            finder->ToBox()->setText("bmp");
            QTest::keyClick(finder->FromBox(), Qt::Key_Return);
        } else {
            window.CommandAction(kCommandAbout)->trigger();
            AboutWindow* about = test::VisibleWindow<AboutWindow>();
            QVERIFY(about != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(about));
            QLabel* link = source == "web link" ? about->WebLink() : about->MailLink();
            QTest::mouseClick(link, Qt::LeftButton, {}, OnLinkText(link));
            // The warning must be answered while About is still up, showing that a failed link
            // open leaves the dialog in place.
            TARVIK_VERIFY_ANSWERED(answerer);
            QVERIFY(about->isVisible());
            about->close();
        }
        TARVIK_VERIFY_ANSWERED(answerer);
        // value() yields an empty string for a missing entry, so a box that was never answered
        // fails the comparison instead of reading past the list.
        QCOMPARE(warnings.value(0), QString("Warning"));
        QCOMPARE(warnings.value(1), "The desktop could not open:\n" + target +
                                        "\n\nNo program is set up to open it. Install the package "
                                        "xdg-utils (it provides xdg-open) and try again.");
        QVERIFY(opened_.isEmpty());
    }

    void uninstall_data() {
        QTest::addColumn<bool>("checked");
        // Closing by the close box opens nothing even when the box is checked.
        QTest::addColumn<bool>("next");  // false: the close box
        QTest::addColumn<bool>("opensPage");
        QTest::newRow("checked, Next") << true << true << true;
        QTest::newRow("unchecked, Next") << false << true << false;
        QTest::newRow("checked, close box") << true << false << false;
    }

    void uninstall() {
        QFETCH(bool, checked);
        QFETCH(bool, next);
        QFETCH(bool, opensPage);
        bool wasChecked = false;
        QSize size;
        // RunUninstallWindow shows its window and waits for it; the answerer's step does the
        // clicking while it waits.
        test::ModalAnswerer answerer(
            {{"the uninstall window", [&] {
                  UninstallWindow* window = test::VisibleWindow<UninstallWindow>();
                  if (window == nullptr) {
                      return false;
                  }
                  // The state is read before any click, so the later check proves the checkbox
                  // starts checked.
                  wasChecked = window->VisitCheck()->isChecked();
                  size = window->size();
                  if (!checked) {
                      // One click unchecks the box in the unchecked row.
                      QTest::mouseClick(window->VisitCheck(), Qt::LeftButton);
                  }
                  if (checked && next) {
                      test::SaveScreenshot(window, "dialog_uninstall");
                  }
                  // The single shot is queued on the event loop, so the step returns true before
                  // Next or close runs; with window as the context object the call is dropped if
                  // the window is gone.
                  QTimer::singleShot(0, window, [window, next] {
                      if (next) {
                          window->NextButton()->click();
                      } else {
                          window->close();
                      }
                  });
                  return true;
              }}});
        // RunUninstallWindow returns 0 in every row, whichever way the window is left.
        QCOMPARE(RunUninstallWindow(), 0);
        TARVIK_VERIFY_ANSWERED(answerer);
        QVERIFY(wasChecked);
        QCOMPARE(size, QSize(300, 100));
        QCOMPARE(opened_,
                 opensPage ? QList<QUrl>{QUrl("https://www.quorvane.example/tarvik/uninstall.html")}
                           : QList<QUrl>{});
        // Uninstalling leaves no config file behind.
        QVERIFY(!test::Exists(Settings.ConfigFilePath));
    }

    void screenshotFolder_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("folder");
        const QString shots = QString::fromStdString(test::MakeFolder("shots"));
        // MakeFolder's path ends in a slash, so chopping one character tests that a bare existing
        // folder gets the slash added.
        QTest::newRow("existing, slash added") << shots.chopped(1) << shots;
        QTest::newRow("existing with its slash") << shots << shots;
        QTest::newRow("empty: the program's folder")
            << "" << QString::fromStdString(ExecutableFolder());
        // A missing folder, or a path naming a file, gives an empty result.
        QTest::newRow("missing") << shots + "missing"
                                 << "";
        QTest::newRow("a file, not a folder")
            << QString::fromStdString(ExecutableFolder()) + QCoreApplication::applicationName()
            << "";
    }

    void screenshotFolder() {
        QFETCH(QString, argument);
        QFETCH(QString, folder);
        QCOMPARE(QString::fromStdString(ScreenshotFolder(argument.toStdString())), folder);
    }

    void thumbnailSize_data() {
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("thumbnail");
        // Width becomes 180 and height is rounded from h*180/w: 260*180/510 = 91.76 gives 92.
        QTest::newRow("the window") << QSize(510, 260) << QSize(180, 92);       // 91.76
        QTest::newRow("rounds down") << QSize(500, 254) << QSize(180, 91);      // 91.44
        // 241*180/360 = 120.5, and a half rounds up to 121.
        QTest::newRow("half rounds up") << QSize(360, 241) << QSize(180, 121);  // 120.5
        QTest::newRow("exact") << QSize(360, 240) << QSize(180, 120);
    }

    void thumbnailSize() {
        QFETCH(QSize, full);
        QFETCH(QSize, thumbnail);
        QCOMPARE(ThumbnailSize(full), thumbnail);
    }

    // The address sits at the bottom right: its right edge 35 pixels from
    // the picture's, its top 26 from the bottom.
    void homePageAddressPlacement() {
        // White at 510 by 260 matches the full window size in the first thumbnail row.
        QImage blank(510, 260, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // The copy detaches on first write, so blank stays untouched as the reference.
        QImage drawn = blank;
        DrawHomePageAddress(drawn);
        const QRect changed = ChangedPixels(blank, drawn);
        QVERIFY(!changed.isEmpty());
        // The right edge may sit up to 6 pixels left of 475 (510 - 35) but never to its right.
        QVERIFY2(changed.right() <= 510 - 35 && changed.right() >= 510 - 35 - 6,
                 qPrintable(QString::number(changed.right())));
        // The drawn text must start at or below row 234 (260 - 26) and end inside the next 16
        // rows.
        QVERIFY2(changed.top() >= 260 - 26 && changed.bottom() < 260 - 26 + 16,
                 qPrintable(QString::number(changed.top())));
        // A change wider than 100 pixels means a whole line of text, not a stray mark.
        QVERIFY(changed.width() > 100);
    }

    // In the process, on the offscreen platform: both pictures, the
    // thumbnail 180 pixels wide, the sample values shown, no config.ini.
    void screenshotMode() {
        const std::string folder = test::MakeFolder("screenshot-mode");
        // Screenshot mode returns 0 and writes the full picture and its thumbnail, with the "x"
        // suffix, into the given folder.
        QCOMPARE(RunScreenshotMode(folder), 0);
        QImage full(QString::fromStdString(folder + "tarvik1.jpg"));
        QImage thumbnail(QString::fromStdString(folder + "tarvik1x.jpg"));
        QVERIFY(!full.isNull());
        QVERIFY(full.width() >= 510 && full.height() >= 260);
        // The thumbnail's size matches the ThumbnailSize rule tested above, and at 180 pixels
        // wide.
        QCOMPARE(thumbnail.size(), ThumbnailSize(full.size()));
        QCOMPARE(thumbnail.width(), 180);
        QVERIFY(!test::Exists(Settings.ConfigFilePath));
        QCOMPARE(QString::fromStdString(Job.RunMode), QString("T"));
        // The full picture is copied as PNG into the test output folder along with the dialog
        // screenshots.
        full.save(QString::fromStdString(std::string(TARVIK_TEST_OUTPUT_DIR) +
                                         "/dialog_screenshot_mode.png"));
        // Job is shared by every test, so the run mode set by screenshot mode is cleared here.
        Job.RunMode.clear();
    }

    void screenshotSamples() {
        const std::vector<std::string> paths = ScreenshotSamplePaths();
        // Exactly seven sample paths; the fourth and first are checked by value.
        QCOMPARE(paths.size(), std::size_t{7});
        QCOMPARE(QString::fromStdString(paths[3]), QString("/images/quorvane.jpg"));
        QCOMPARE(QString::fromStdString(paths[0]), QString("/images/pic0102.jpg"));
    }

  private:
    // URLs received through openUrl, in arrival order, cleared before each test and each row.
    QList<QUrl> opened_;
};

}  // namespace tarvik

TARVIK_GUI_TEST_MAIN(tarvik::DialogsTest, "dialogs")
#include "dialogs_test.moc"
