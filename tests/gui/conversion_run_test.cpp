// The Convert command: its checks and warnings in order, a run under the
// progress window to the end, and runs stopped or continued from the
// question that closing the progress window asks.
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include "core/job.h"
#include "core/settings.h"
#include "engine/conversion.h"
#include "gui/commands.h"
#include "gui/input_folders.h"
#include "gui/input_list.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui_test_support.h"

namespace tarvik {
namespace {

// The stop question is matched on this exact text, so AnswerBreak never answers some other box.
constexpr char kAskBreak[] = "Do you want to break the conversion?";

// What the progress window showed at the end of a run.
struct RunEnd {
    QString Title;
    QString Text;
    // Stays at -1 until AtEnd records the bar, so an unrecorded end cannot pass for a real value.
    int Bar = -1;
    int BarMaximum = -1;
    bool OkEnabled = false;
    // Starts as true so that a later check for false proves WhileConverting really ran and saw OK
    // disabled.
    bool OkEnabledWhileRunning = true;
    // Set only by AnswerBreak, and only once the worker is held at its gate.
    bool HeldWhileAsking = false;
    QString CountLine;  // "" unless shown
    QString Failures;   // the list of files not converted; "" unless shown
    QSize Size;
    bool FailuresSelectable = false;
    bool OpenFolderShown = false;
};

// Takes the first QLabel child as the progress text; this relies on the progress window having
// that label first.
QString ProgressText(ProgressWindow* window) {
    return window->findChild<QLabel*>()->text();
}

// A step: once the worker is on its file, notes the OK button and lets
// act do its part (queued).
test::ModalAnswerer::Step WhileConverting(RunEnd* end, std::function<void(ProgressWindow*)> act,
                                          const QString& screenshot) {
    // Returns false, and so is retried, until a progress window is visible, not yet ended and
    // titled with a '(', which is taken to mean the worker is on a file.
    return {"the progress window on its file", [end, act, screenshot] {
                ProgressWindow* window = test::VisibleWindow<ProgressWindow>();
                if (window == nullptr || window->Ended() || !window->windowTitle().contains('(')) {
                    return false;
                }
                end->OkEnabledWhileRunning = window->findChild<QPushButton*>()->isEnabled();
                if (!screenshot.isEmpty()) {
                    test::SaveScreenshot(window, screenshot);
                }
                // The action is queued with a zero timer so the step returns first; a close that
                // opens the modal stop question then runs outside the step.
                QTimer::singleShot(0, window, [window, act] { act(window); });
                return true;
            }};
}

// A step: answers the stop question once the worker is held at its gate.
test::ModalAnswerer::Step AnswerBreak(QMessageBox::StandardButton button, RunEnd* end) {
    return {QString("the stop question with the worker held"), [button, end] {
                QMessageBox* box = test::VisibleWindow<QMessageBox>();
                // Waiting for ConversionWorkerHeld as well as the box ensures the answer is given
                // only while the worker waits at its gate.
                if (box == nullptr || box->text() != kAskBreak || !ConversionWorkerHeld()) {
                    return false;
                }
                end->HeldWhileAsking = true;
                QAbstractButton* press = box->button(button);
                // The click is queued so the modal box is answered after the step has returned.
                QTimer::singleShot(0, press, [press] { press->click(); });
                return true;
            }};
}

// A step: saves the visible message box as a picture (none when name is
// empty) and leaves it open for the next step.
test::ModalAnswerer::Step WithScreenshot(const QString& name) {
    // Returns true without closing the box, so the next step can answer that same box.
    return {QString("a message box to photograph"), [name] {
                QMessageBox* box = test::VisibleWindow<QMessageBox>();
                if (box == nullptr) {
                    return false;
                }
                if (!name.isEmpty()) {
                    test::SaveScreenshot(box, name);
                }
                return true;
            }};
}

// A step: records the end state and presses OK (or the close box).
test::ModalAnswerer::Step AtEnd(RunEnd* end, bool closeBox, const QString& screenshot) {
    // Waits for Ended and records everything before pressing anything. Hidden count lines and
    // failure lists are recorded as empty strings, so an empty value means "not shown".
    return {QString("the progress window at the end of the run"), [end, closeBox, screenshot] {
                ProgressWindow* window = test::VisibleWindow<ProgressWindow>();
                if (window == nullptr || !window->Ended()) {
                    return false;
                }
                auto* bar = window->findChild<QProgressBar*>();
                auto* ok = window->findChild<QPushButton*>();
                end->Title = window->windowTitle();
                end->Text = ProgressText(window);
                end->Bar = bar->value();
                end->BarMaximum = bar->maximum();
                end->OkEnabled = ok->isEnabled();
                end->CountLine =
                    window->CountLine()->isVisible() ? window->CountLine()->text() : QString();
                QPlainTextEdit* failures = window->FailureList();
                end->Failures = failures->isVisible() ? failures->toPlainText() : QString();
                // Selectable here means read-only plus selection by both mouse and keyboard.
                end->FailuresSelectable =
                    failures->isReadOnly() &&
                    failures->textInteractionFlags().testFlags(Qt::TextSelectableByMouse |
                                                               Qt::TextSelectableByKeyboard);
                end->Size = window->size();
                end->OpenFolderShown = window->OpenFolderButton()->isVisible();
                if (!screenshot.isEmpty()) {
                    test::SaveScreenshot(window, screenshot);
                }
                // The close-box path checks that closing the window at the end works like OK.
                if (closeBox) {
                    QTimer::singleShot(0, window, [window] { window->close(); });
                } else {
                    QTimer::singleShot(0, ok, [ok] { ok->click(); });
                }
                return true;
            }};
}

}  // namespace

// Drives the main window's Convert and Open Output Folder commands end to end, with modal windows
// answered by ModalAnswerer steps.
class ConversionRunTest : public QObject {
    Q_OBJECT

  public slots:
    // The desktop's open action, caught for the test.
    void openUrl(const QUrl& url) { opened_ << url; }

  private slots:
    // Runs once for the class: a 320 x 240 photo, a 3000 x 2000 one for slow runs, a zero-byte
    // JPEG, a one-byte PNG and an empty sub-folder.
    void initTestCase() {
        test::PrepareWindowTest();
        photos_ = test::MakeFolder("photos");
        photo_ = photos_ + "photo.jpg";
        QVERIFY(test::WritePhoto(photo_, 320, 240));
        large_ = photos_ + "large.jpg";
        QVERIFY(test::WritePhoto(large_, 3000, 2000));
        QVERIFY(test::WriteText(photos_ + "empty.jpg", ""));
        QVERIFY(test::WriteText(photos_ + "mark.png", "x"));
        QVERIFY(!test::MakeFolder("photos/album").empty());
    }

    // Before each test, settings and the job are reset and a fresh output folder is made.
    void init() {
        ResetSettings(false);
        ResetJob();
        out_ = test::MakeFolder("out");
    }

    // Each refused job shows one warning; one about a file or a folder has
    // the line naming it and the cause below the described text.
    void warnings_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("resize");     // -1 off, else width and height as 10 * w + h
        QTest::addColumn<int>("watermark");  // 0 none, 1 unknown font, 2 no picture, 3 missing,
                                             // 4 an empty file
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("status");
        const QString stopped = "Conversion stopped";
        const QString noInput = "No input file(s) found. Please, add valid file(s) and try again!";
        const QString photos = QString::fromStdString(photos_);
        const QString jpeg = "JPEG files end in .jpg, .jpeg, .jpe, .jif";
        const QString missing = ": No such file or directory";
        const QString badFolder = "The following output folder is invalid or doesn't exist:\n";
        const QString correct = "\n\nPlease, correct the output path and try again!";
        // Input names are joined to photos_, and folder names are resolved beside the photos
        // folder.
        QTest::newRow("empty input box") << ""
                                         << "out" << -1 << 0 << noInput << "" << stopped;
        QTest::newRow("not an accepted extension")
            << "mark.png"
            << "out" << -1 << 0 << noInput
            << "  " + photos + "mark.png: is not a JPEG file; " + jpeg << stopped;
        QTest::newRow("a missing file of another kind")
            << "gone.png"
            << "out" << -1 << 0 << noInput
            << "  " + photos + "gone.png: is not a JPEG file; " + jpeg << stopped;
        QTest::newRow("an empty file") << "empty.jpg"
                                       << "out" << -1 << 0 << noInput
                                       << "  " + photos + "empty.jpg: is an empty file" << stopped;
        QTest::newRow("a folder") << "album"
                                  << "out" << -1 << 0 << noInput
                                  << "  " + photos + "album: is a folder" << stopped;
        // Both fields are empty and the input warning wins, so the input is checked first.
        QTest::newRow("the input comes before the folder")
            << ""
            << "" << -1 << 0 << noInput << "" << stopped;
        QTest::newRow("no output folder")
            << "photo.jpg"
            << "" << -1 << 0
            << "The output folder's field is empty. Please, select existed output folder and try "
               "again!"
            << "" << stopped;
        QTest::newRow("missing output folder")
            << "photo.jpg"
            << "missing" << -1 << 0 << badFolder + Folder("missing/") + correct
            << "  " + Folder("missing/") + missing << stopped;
        QTest::newRow("a file as output folder")
            << "photo.jpg"
            << "photos/photo.jpg" << -1 << 0 << badFolder + Folder("photos/photo.jpg/") + correct
            << "  " + Folder("photos/photo.jpg/") + ": is not a folder" << stopped;
        QTest::newRow("width and height 0 report the width alone")
            << "photo.jpg"
            << "out" << 0 << 0 << "Invalid resize width value!"
            << "" << stopped;
        QTest::newRow("height 0") << "photo.jpg"
                                  << "out" << 50 << 0 << "Invalid resize height value!"
                                  << "" << stopped;
        // Width 0 plus an unknown font shows only the resize warning, so resize is checked before
        // the watermark.
        QTest::newRow("resize comes before the watermark")
            << "photo.jpg"
            << "out" << 1 << 1 << "Invalid resize width value!"
            << "" << stopped;
        QTest::newRow("unknown font")
            << "photo.jpg"
            << "out" << -1 << 1
            << "Unable to load selected font for a watermark: No Such Font Family Xq"
            << ""
            << "Preparing...";
        QTest::newRow("no watermark picture")
            << "photo.jpg"
            << "out" << -1 << 2 << "Selected watermark image is invalid/empty!"
            << ""
            << "Preparing...";
        QTest::newRow("missing watermark picture")
            << "photo.jpg"
            << "out" << -1 << 3
            << "Unable to load selected file as a watermark image: " + Folder("gone.png")
            << "  " + Folder("gone.png") + missing << "Preparing...";
        QTest::newRow("empty watermark picture")
            << "photo.jpg"
            << "out" << -1 << 4
            << "Unable to load selected file as a watermark image: " + photos + "empty.jpg"
            << "  " + photos + "empty.jpg: is an empty file"
            << "Preparing...";
    }

    void warnings() {
        QFETCH(QString, input);
        QFETCH(QString, folder);
        QFETCH(int, resize);
        QFETCH(int, watermark);
        QFETCH(QString, warning);
        QFETCH(QString, detail);
        QFETCH(QString, status);
        // Unpacks the 10 * w + h encoding into width and height.
        if (resize >= 0) {
            Settings.Transform.DoImageResize = 1;
            Settings.Transform.ImageWidth = resize / 10;
            Settings.Transform.ImageHeight = resize % 10;
        }
        // Code 0 turns the watermark off, code 1 selects the font case, and codes 2 to 4 select
        // the picture case, which differ only in the picture path.
        Settings.Watermark.DoWatermark = static_cast<Byte>(watermark == 0   ? 0
                                                           : watermark == 1 ? 1
                                                                            : 2);
        // The unknown font is set on every row, but only the rows with code 1 expect its warning.
        Settings.Watermark.Font = "No Such Font Family Xq";
        Settings.Watermark.Image = watermark == 3   ? Folder("gone.png").toStdString()
                                   : watermark == 4 ? photos_ + "empty.jpg"
                                                    : "";
        MainWindow window;
        window.Finish();
        Show(window, input.isEmpty() ? "" : photos_ + input.toStdString(),
             folder.isEmpty() ? "" : Folder(folder).toStdString());

        QStringList seen;
        // Only rows with a detail line get a screenshot, named after the data tag with spaces
        // turned into underscores.
        const QString shot = detail.isEmpty()
                                 ? QString()
                                 : "warning_" + QString(QTest::currentDataTag()).replace(' ', '_');
        // The first step photographs the warning and leaves it open; the second presses OK and
        // records its text in seen.
        test::ModalAnswerer answerer(
            {WithScreenshot(shot), test::AnswerMessageBox(QMessageBox::Ok, &seen)});
        QTest::mouseClick(window.ConvertButton(), Qt::LeftButton);
        TARVIK_VERIFY_ANSWERED(answerer);
        // Exactly one warning must appear; where a detail exists, it follows the warning after a
        // newline.
        QCOMPARE(seen, QStringList{detail.isEmpty() ? warning : warning + "\n" + detail});
        QCOMPARE(window.Controls().StatusText->text(), status);
        // No BMP may have been written for a refused job.
        QVERIFY(test::ReadText(out_ + "photo.bmp").empty());
    }

    // With no folder chosen, a photo added to the window makes its own
    // folder the output folder: the BMP lands beside it, and a second
    // photo of another folder, once the box is cleared by New, beside its.
    void outputBesideItsInputWithoutAChosenFolder() {
        const std::string other = test::MakeFolder("other");
        const std::string second = other + "second.jpg";
        QVERIFY(test::WritePhoto(second, 48, 64));
        MainWindow window;
        window.Finish();
        // The recent-folder list is emptied so that only the added photo can supply the output
        // folder.
        Settings.File.RecentOutFolders.clear();
        for (const std::string& photo : {photo_, second}) {
            NewInput(window.Controls());
            QVERIFY(window.Controls().OutputFolderBox->currentText().isEmpty());
            QCOMPARE(AddInputFile(window.Controls(), photo), 1);
            // The expected folder is the photo's path up to and including its last '/'.
            const std::string folder = photo.substr(0, photo.rfind('/') + 1);
            QCOMPARE(window.Controls().OutputFolderBox->currentText(),
                     QString::fromStdString(folder));
            RunEnd end;
            test::ModalAnswerer answerer({AtEnd(&end, false, "")});
            window.RunCommand(14);
            TARVIK_VERIFY_ANSWERED(answerer);
            QCOMPARE(end.Text, QString("Files converted: 1 of 1"));
            const std::string bmp = photo.substr(0, photo.size() - 4) + ".bmp";
            QVERIFY2(test::ReadText(bmp).starts_with("BM"), bmp.c_str());
        }
        // Each holds its own picture: the second is upright, 48 x 64.
        const std::string bytes = test::ReadText(other + "second.bmp");
        // Bytes 18 and 22 are the low bytes of the BMP info header's width and height, and 48 and
        // 64 each fit in one byte.
        QCOMPARE(static_cast<int>(static_cast<unsigned char>(bytes[18])), 48);
        QCOMPARE(static_cast<int>(static_cast<unsigned char>(bytes[22])), 64);
        // No second.bmp appears beside the first photo, so the output folder followed the second
        // input.
        QVERIFY(!test::Exists(photos_ + "second.bmp"));
    }

    void completeRun() {
        MainWindow window;
        window.Finish();
        Show(window, photo_, out_);
        // The recent list is overwritten after Show, so the run must put out_ in front of
        // "/else/".
        Settings.File.RecentOutFolders = "/else/";
        RunEnd end;
        test::ModalAnswerer answerer({AtEnd(&end, false, "progress_window_complete")});
        window.RunCommand(14);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(end.Title, QString("Conversion complete (1/1)"));
        QCOMPARE(end.Text, QString("Files converted: 1 of 1"));
        // The bar's maximum is one more than the file count: 2 for one file here, 5 for four files
        // in convertList.
        QCOMPARE(end.Bar, 2);
        QCOMPARE(end.BarMaximum, 2);
        QVERIFY(end.OkEnabled);
        QCOMPARE(window.Controls().StatusText->text(), QString("Conversion complete"));
        QVERIFY(test::ReadText(out_ + "photo.bmp").starts_with("BM"));
        // Entries are tab-separated, with the folder just used placed first.
        QCOMPARE(QString::fromStdString(Settings.File.RecentOutFolders),
                 QString::fromStdString(out_) + "\t/else/");
        // The box, the job and the input stay, so Convert runs again.
        QCOMPARE(window.Controls().InputFileBox->text(), QString::fromStdString(photo_));
    }

    // A file that does not exist passes the checks and is not converted; a
    // folder without its separator is used with one; the close box ends the
    // window like OK.
    void missingFileAndBareFolder() {
        MainWindow window;
        window.Finish();
        // out_ ends in '/', so dropping the last character gives the same folder without its
        // separator.
        const std::string bare = out_.substr(0, out_.size() - 1);
        Settings.File.RecentOutFolders = bare;
        Job.OutputFolder = bare;
        RefreshOutputFolderBox(window.Controls());
        window.Controls().InputFileBox->setText(QString::fromStdString(photos_ + "gone.jpg"));
        RunEnd end;
        test::ModalAnswerer answerer({AtEnd(&end, true, "")});
        window.RunCommand(14);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(end.Text, QString("Files converted: 0 of 1"));
        QVERIFY(!test::VisibleWindow<ProgressWindow>());
        // The separator is added for the new front entry, while the bare entry stays behind it.
        QCOMPARE(QString::fromStdString(Settings.File.RecentOutFolders),
                 QString::fromStdString(out_ + "\t" + bare));
    }

    // Closing the window during a run holds the worker while it asks; No
    // goes on to the end, Yes lets the current file finish and stops.
    void breakQuestion_data() {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::newRow("No continues") << false << "Conversion complete (1/1)"
                                      << "Files converted: 1 of 1"
                                      << "Conversion complete";
        QTest::newRow("Yes stops") << true << "Conversion stopped (1/1)"
                                   << "Conversion stopped"
                                   << "Conversion stopped";
    }

    void breakQuestion() {
        QFETCH(bool, stop);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, status);
        // An arbitrary angle makes the large photo take a while.
        Settings.Transform.DoImageRotation = 1;
        Settings.Transform.ImageRotation = 33;
        MainWindow window;
        window.Finish();
        Show(window, large_, out_);
        RunEnd end;
        // Picks the screenshot name for the end picture of each row.
        const QString name = stop ? "stopped" : "continued";
        // The steps run in order: close the window mid-file, answer the stop question while the
        // worker is held, then record the end.
        test::ModalAnswerer answerer({
            WhileConverting(
                &end, [](ProgressWindow* w) { w->close(); }, "progress_window_running"),
            AnswerBreak(stop ? QMessageBox::Yes : QMessageBox::No, &end),
            AtEnd(&end, false, "progress_window_" + name),
        });
        window.RunCommand(14);
        TARVIK_VERIFY_ANSWERED(answerer);
        QVERIFY(!end.OkEnabledWhileRunning);
        QVERIFY(end.HeldWhileAsking);
        QCOMPARE(end.Title, title);
        QCOMPARE(end.Text, text);
        QCOMPARE(window.Controls().StatusText->text(), status);
        // After the end, no worker may still be running.
        QVERIFY(!ConversionWorkerRunning());
        QVERIFY(test::ReadText(out_ + "large.bmp").starts_with("BM"));  // the file finished
    }

    // A list converts as a whole: the progress window counts over it, and
    // with Keep Subfolders each output lands in its input's sub-folder
    // under the output folder, else all in the output folder itself.
    void convertList_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("outputs");
        QTest::newRow("Keep Subfolders")
            << true << QStringList{"a.bmp", "sub/b.bmp", "sub/deeper/c.bmp", "two/d.bmp"};
        QTest::newRow("all in the output folder")
            << false << QStringList{"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    }

    void convertList() {
        QFETCH(bool, keep);
        QFETCH(QStringList, outputs);
        Settings.Advanced.KeepSubfolders = keep ? 1 : 0;
        // The upper-case .JPG and the .jpeg extension are included among the four photos that must
        // be added.
        const std::string tree =
            MakeTree("tree", {"a.jpg", "sub/b.JPG", "sub/deeper/c.jpeg", "two/d.jpg"});
        MainWindow window;
        window.Finish();
        Show(window, "", out_);
        QCOMPARE(AddInputPaths(window.Controls(), {tree}).Added, 4);
        RunEnd end;
        test::ModalAnswerer answerer({AtEnd(&end, false, "")});
        window.RunCommand(kCommandConvert);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(end.Title, QString("Conversion complete (4/4)"));
        QCOMPARE(end.Text, QString("Files converted: 4 of 4"));
        QCOMPARE(end.BarMaximum, 5);
        QVERIFY(end.Failures.isEmpty());
        QVERIFY(end.OpenFolderShown);
        // The window keeps this size when no failure list is shown; failureList expects it to
        // grow.
        QCOMPARE(end.Size, QSize(300, 110));
        QCOMPARE(BmpsBelow(out_), outputs);
        // The list stays for another run.
        QCOMPARE(window.Controls().InputFileBox->text(), QString("4 files listed"));
    }

    // Files that are not converted are listed at the end, each with the
    // reason the command line gives for it, in the list's order; the
    // window grows for the list, which is read-only and selectable.
    void failureList() {
        // File names sort as a, b_cut, c_text, d, so the failures are expected in the list's
        // order: b_cut, then c_text.
        const std::string tree = MakeTree("broken", {"a.jpg", "d.jpg"});
        QVERIFY(test::WriteText(tree + "b_cut.jpg", TruncatedPhoto(tree + "whole.tmp")));
        QVERIFY(test::WriteText(tree + "c_text.jpg", "not a picture"));
        MainWindow window;
        window.Finish();
        Show(window, "", out_);
        QCOMPARE(AddInputPaths(window.Controls(), {tree}).Added, 4);
        RunEnd end;
        test::ModalAnswerer answerer({AtEnd(&end, false, "progress_window_not_converted")});
        window.RunCommand(kCommandConvert);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(end.Title, QString("Conversion complete (4/4)"));
        QCOMPARE(end.Text, QString("Files converted: 2 of 4"));
        // Each expected line is produced by running the command-line program on the same file, so
        // both must give the same reason.
        const QStringList expected{CommandLineLine(tree + "b_cut.jpg"),
                                   CommandLineLine(tree + "c_text.jpg")};
        QCOMPARE(end.Failures.split('\n'), expected);
        QVERIFY(end.FailuresSelectable);
        QVERIFY(end.Size.width() > 300 && end.Size.height() > 110);
        QVERIFY(end.OpenFolderShown);
        QCOMPARE(BmpsBelow(out_), (QStringList{"a.bmp", "d.bmp"}));
    }

    // The same end as the manual shows it: a list of paths below the
    // current folder, which the engine and the command line name alike.
    void failureListPicture() {
        const QString before = QDir::currentPath();
        // The current folder becomes the folder above photos_, so the relative "images/..." paths
        // resolve during the run.
        QVERIFY(QDir::setCurrent(QString::fromStdString(RootOf(photos_))));
        const std::string images =
            MakeTree("images", {"pic0102.jpg", "quorvane.jpg", "trips/summer.jpg"});
        QVERIFY(test::WriteText(images + "trips/winter.jpg", TruncatedPhoto(images + "cut.tmp")));
        QVERIFY(test::WriteText(images + "picture_a.jpg", "not a picture"));
        WindowInputList list;
        for (const char* name :
             {"images/pic0102.jpg", "images/picture_a.jpg", "images/quorvane.jpg",
              "images/trips/summer.jpg", "images/trips/winter.jpg"}) {
            // Paths are listed relative, exactly as the window must show them in its failure list.
            list.Files.push_back({name, ""});
        }
        MainWindow window;
        window.Finish();
        Show(window, "", out_);
        SetInputList(window.Controls(), list);
        RunEnd end;
        test::ModalAnswerer answerer({AtEnd(&end, false, "progress_window_not_converted_sample")});
        window.RunCommand(kCommandConvert);
        TARVIK_VERIFY_ANSWERED(answerer);
        const QStringList expected{CommandLineLine("images/picture_a.jpg"),
                                   CommandLineLine("images/trips/winter.jpg")};
        // The current folder is restored before the comparisons.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(end.Text, QString("Files converted: 3 of 5"));
        QCOMPARE(end.Failures.split('\n'), expected);
        QVERIFY(expected.front().startsWith("images/picture_a.jpg: "));
    }

    // A stopped run says how many files were converted before the stop,
    // which are the files on disk.
    void stoppedListCount() {
        Settings.Transform.DoImageRotation = 1;
        Settings.Transform.ImageRotation = 33;
        // One thread converts one file at a time, and together with rotation and 2000 x 1500
        // photos this leaves room to stop mid-list; the count is set back to 0 after the run.
        SetConversionThreads(1);
        const std::string tree = test::MakeFolder("stop");
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
            QVERIFY(test::WritePhoto(tree + name, 2000, 1500));
        }
        MainWindow window;
        window.Finish();
        Show(window, "", out_);
        QCOMPARE(AddInputPaths(window.Controls(), {tree}).Added, 4);
        RunEnd end;
        test::ModalAnswerer answerer({
            WhileConverting(
                &end, [](ProgressWindow* w) { w->close(); }, ""),
            AnswerBreak(QMessageBox::Yes, &end),
            AtEnd(&end, false, "progress_window_stopped_list"),
        });
        window.RunCommand(kCommandConvert);
        TARVIK_VERIFY_ANSWERED(answerer);
        SetConversionThreads(0);
        QCOMPARE(end.Text, QString("Conversion stopped"));
        const QStringList written = BmpsBelow(out_);
        // At least the file in progress finishes, and fewer than all four do.
        QVERIFY2(!written.isEmpty() && written.size() < 4, qPrintable(written.join(',')));
        // The reported count must equal the BMPs actually on disk.
        QCOMPARE(end.CountLine, QString("Files converted: %1 of 4").arg(written.size()));
        QVERIFY(end.Failures.isEmpty());  // the files never started are not failures
    }

    // Open Output Folder, from the progress window's end and from the menu,
    // hands the output folder to the desktop; without an opener a box
    // names the folder and the package to install, and without a folder
    // the menu command says the field is empty. A folder typed relative to
    // the current folder opens as the folder it names.
    void openOutputFolder_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("opener");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("relative");
        QTest::newRow("progress window, opener") << "progress" << true << true << false;
        QTest::newRow("progress window, no opener") << "progress" << false << true << false;
        QTest::newRow("progress window, relative folder") << "progress" << true << true << true;
        QTest::newRow("menu, opener") << "menu" << true << true << false;
        QTest::newRow("menu, no opener") << "menu" << false << true << false;
        QTest::newRow("menu, no folder") << "menu" << true << false << false;
        QTest::newRow("menu, relative folder") << "menu" << true << true << true;
    }

    void openOutputFolder() {
        QFETCH(QString, source);
        QFETCH(bool, opener);
        QFETCH(bool, folder);
        QFETCH(bool, relative);
        const QString startFolder = QDir::currentPath();
        // The scope guard restores the current folder even when a check returns early.
        const auto restoreFolder = qScopeGuard([&startFolder] { QDir::setCurrent(startFolder); });
        std::string typed = folder ? out_ : "";
        if (relative) {
            // out_ is ".../out/": typed as "out/" from the folder above it.
            QVERIFY(QDir::setCurrent(QString::fromStdString(out_ + "..")));
            typed = "out/";
        }
        // Registers this object as the "file" handler only when an opener is wanted. The
        // destructor always unregisters it, so no later test inherits the handler.
        struct Handler {
            Handler(QObject* receiver, bool on) {
                if (on) {
                    QDesktopServices::setUrlHandler("file", receiver, "openUrl");
                }
            }
            ~Handler() { QDesktopServices::unsetUrlHandler("file"); }
        } handler(this, opener);
        opened_.clear();
        MainWindow window;
        window.Finish();
        Show(window, photo_, typed);
        QStringList seen;
        std::deque<test::ModalAnswerer::Step> steps;
        RunEnd end;
        if (source == "progress") {
            // Once the run has ended, presses Open Output Folder on the progress window, queued
            // like the other clicks.
            steps.push_back({"the progress window's end to open the folder", [] {
                                 ProgressWindow* w = test::VisibleWindow<ProgressWindow>();
                                 if (w == nullptr || !w->Ended()) {
                                     return false;
                                 }
                                 QPushButton* open = w->OpenFolderButton();
                                 QTimer::singleShot(0, open, [open] { open->click(); });
                                 return true;
                             }});
        }
        // A message box is expected only when there is no opener or no folder.
        if (!opener || !folder) {
            steps.push_back(test::AnswerMessageBox(QMessageBox::Ok, &seen));
        }
        // AtEnd comes last so it closes the progress window after the folder step.
        if (source == "progress") {
            steps.push_back(AtEnd(&end, false, ""));
        }
        test::ModalAnswerer answerer(std::move(steps));
        window.RunCommand(source == "progress" ? kCommandConvert : kCommandOpenOutputFolder);
        TARVIK_VERIFY_ANSWERED(answerer);
        // A relative folder opens as the current folder plus "/out/", not as the text that was
        // typed.
        const QString shown =
            relative ? QDir::currentPath() + "/out/" : QString::fromStdString(out_);
        if (!folder) {
            QCOMPARE(seen, QStringList{"The output folder's field is empty. Please, select "
                                       "existed output folder and try again!"});
        } else if (opener) {
            QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(shown)});
            QVERIFY(seen.isEmpty());
        } else {
            QCOMPARE(seen, QStringList{"The desktop could not open:\n" + shown +
                                       "\n\nNo program is set up to open it. Install the "
                                       "package xdg-utils (it provides xdg-open) and try again."});
        }
        if (!opener || !folder) {
            QVERIFY(opened_.isEmpty());
        }
    }

    void shortenPath_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("expected");
        // A text over the limit keeps its start and end around "...": 11 characters with limit 10
        // give 3 + 3 + 3 = 9, and 53 with limit 40 give 18 + 3 + 18 = 39. A text at the limit is
        // unchanged. The ä row counts characters, each of which is two bytes in UTF-8.
        QTest::newRow("short") << "/a/b.jpg" << 40 << "/a/b.jpg";
        QTest::newRow("exactly the limit") << "0123456789" << 10 << "0123456789";
        QTest::newRow("one over") << "0123456789A" << 10 << "012...89A";
        QTest::newRow("forty") << QString(50, 'x') + "END" << 40
                               << QString(18, 'x') + "..." + QString(15, 'x') + "END";
        QTest::newRow("empty") << "" << 5 << "";
        QTest::newRow("characters, not bytes") << "ääääääääääää" << 10 << "äää...äää";
    }

    void shortenPath() {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QString, expected);
        // The text passes through std::string as UTF-8 in both directions.
        QCOMPARE(QString::fromStdString(ShortenPath(text.toStdString(), maxChars)), expected);
    }

  private:
    // A path beside the photos folder.
    QString Folder(const QString& name) const {
        return QString::fromStdString(RootOf(photos_)) + name;
    }

    // Needs a trailing '/': it drops that separator, then cuts after the previous one, so
    // "/t/photos/" becomes "/t/".
    static std::string RootOf(const std::string& folder) {
        const std::string trimmed = folder.substr(0, folder.size() - 1);
        return trimmed.substr(0, trimmed.rfind('/') + 1);
    }

    // The input box and the output folder as a user leaves them.
    static void Show(MainWindow& window, const std::string& input, const std::string& folder) {
        // An empty folder leaves the output box as it was; otherwise the recent list, the job and
        // the box are all set to the folder.
        const MainControls& c = window.Controls();
        c.InputFileBox->setText(QString::fromStdString(input));
        if (!folder.empty()) {
            Settings.File.RecentOutFolders = folder;
            Job.OutputFolder = folder;
            RefreshOutputFolderBox(c);
        }
    }

    // A folder below the test root with photos at the given paths.
    static std::string MakeTree(const std::string& name, const QStringList& photos) {
        const std::string root = test::MakeFolder(name);
        for (const QString& photo : photos) {
            const QString path = QString::fromStdString(root) + photo;
            // section('/', 0, -2) drops the last part of the path, giving the folder to create
            // before the photo is written.
            QDir().mkpath(path.section('/', 0, -2));
            test::WritePhoto(path.toStdString());
        }
        return root;
    }

    // The BMPs below the folder, by their paths below it, sorted.
    static QStringList BmpsBelow(const std::string& folder) {
        QStringList found;
        const QDir root(QString::fromStdString(folder));
        for (const QString& path : QDir(root).entryList({"*.bmp"}, QDir::Files)) {
            found << path;
        }
        for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& inner : BmpsBelow(folder + sub.toStdString() + "/")) {
                found << sub + "/" + inner;
            }
        }
        found.sort();
        return found;
    }

    // The first half of a photo.
    static std::string TruncatedPhoto(const std::string& scratch) {
        // The whole photo is written and read back, then deleted, so only the returned half
        // survives.
        test::WritePhoto(scratch, 200, 150);
        const std::string bytes = test::ReadText(scratch);
        QFile::remove(QString::fromStdString(scratch));
        return bytes.substr(0, bytes.size() / 2);
    }

    // The line the progress window should show for a file the command line
    // does not convert: the path as listed and the command line's reason.
    QString CommandLineLine(const std::string& file) const {
        QProcess run;
        // Runs the built program quietly on the one file, writing into a scratch folder.
        run.start(TARVIK_BINARY, {"-q", "-i", QString::fromStdString(file), "-o",
                                  QString::fromStdString(test::MakeFolder("cli"))});
        // Waits up to 15 seconds; a timeout returns a line that can never match the expected one.
        if (!run.waitForFinished(15000)) {
            return "the command line did not end";
        }
        const QString err = QString::fromUtf8(run.readAllStandardError());
        // Captures the reason in parentheses at the end of a "Not converted:" line on stderr.
        const QRegularExpression line("^Not converted: .* \\((.*)\\)$",
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(err);
        // Pairs the file name as given with the reason; with no match, the whole stderr is
        // returned so that a failing comparison shows it.
        return match.hasMatch() ? QString::fromStdString(file) + ": " + match.captured(1) : err;
    }

    // photos_ and out_ both end in '/'; photos_ is set once in initTestCase, and out_ is set
    // before each test in init.
    std::string photos_;
    std::string photo_;
    std::string large_;
    std::string out_;
    // URLs handed to openUrl while the test handler is registered.
    QList<QUrl> opened_;
};

}  // namespace tarvik

TARVIK_GUI_TEST_MAIN(tarvik::ConversionRunTest, "conversion-run")
#include "conversion_run_test.moc"
