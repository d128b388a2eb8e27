// The window's input list: Add Input Files and Add Input Folder through
// their dialogs, the input row that shows the list, the Input Files dialog
// that edits it, and the names a screen reader finds for the new controls.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/job.h"
#include "core/settings.h"
#include "gui/commands.h"
#include "gui/input_folders.h"
#include "gui/input_list.h"
#include "gui/input_list_dialog.h"
#include "gui/main_window.h"
#include "gui/window_sizes.h"
#include "gui_test_support.h"

namespace tarvik {
namespace {

// The list as "path below root|sub-folder" lines.
QStringList Listed(const MainControls& controls, const QString& root) {
    // Cuts each stored Path by the root's length and adds its RelativeFolder. ROOT +
    // "tree/sub/b.jpg" with "sub/" gives "tree/sub/b.jpg|sub/". This only makes sense for paths
    // that start with root.
    QStringList lines;
    for (const InputFile& file : controls.Inputs->Files) {
        lines << QString::fromStdString(file.Path).mid(root.size()) + "|" +
                     QString::fromStdString(file.RelativeFolder);
    }
    return lines;
}

// The button the box shows for its list action.
QToolButton* BoxButton(const MainControls& controls) {
    // Looks for the child tool button whose default action is InputListButton. A null result means
    // the box does not show the action, which is what a list of one or none expects.
    for (QToolButton* button : controls.InputFileBox->findChildren<QToolButton*>()) {
        if (button->defaultAction() == controls.InputListButton) {
            return button;
        }
    }
    return nullptr;
}

// Runs a command from its menu item, as a user clicks it.
void FromMenu(MainWindow& window, int command) {
    // Searches only the top-level menus. It opens the matching menu at the window's top-left
    // corner and clicks the centre of the item, so the real popup and click path is used rather
    // than QAction::trigger.
    QAction* action = window.CommandAction(command);
    for (QAction* title : window.menuBar()->actions()) {
        if (QMenu* menu = title->menu(); menu != nullptr && menu->actions().contains(action)) {
            menu->popup(window.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL("the command is in no menu");
}

void FromShortcut(MainWindow& window, int command) {
    // The key comes from the command table. The check confirms that the command has a key and that
    // its action carries the same sequence before the key is sent to the window.
    const QKeyCombination key = FindCommand(command)->Shortcut;
    QVERIFY(key != QKeyCombination());
    QCOMPARE(window.CommandAction(command)->shortcut(), QKeySequence(key));
    QTest::keyClick(&window, key.key(), key.keyboardModifiers());
}

}  // namespace

class InputListTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { test::PrepareWindowTest(); }

    // Each test function and row starts from default settings, a fixed window position, an empty
    // job and a freshly built photo tree.
    void init() {
        ResetSettings(false);
        Settings.Window.X = 100;
        Settings.Window.Y = 100;
        ResetJob();
        // root_ is the photos folder. Cases append names straight to it and expect it, unchanged,
        // as the output folder.
        root_ = QString::fromStdString(MakePhotos());
    }

    // A list of one is the window as it always was: the path in an
    // editable box, no list button, the label for one file.
    void oneFileAsBefore() {
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainControls& c = window.Controls();
        QCOMPARE(AddInputFile(c, (root_ + "a.jpg").toStdString()), 1);
        // A single file keeps the window at its minimum width and fixed height.
        QCOMPARE(window.size(), QSize(kMainWindowMinWidth, kMainWindowHeight));
        QCOMPARE(c.InputFileBox->text(), root_ + "a.jpg");
        QVERIFY(!c.InputFileBox->isReadOnly());
        test::SaveScreenshot(&window, "input_list_one_file");
        QCOMPARE(BoxButton(c), nullptr);
        QCOMPARE(c.InputFileLabel->text(), QString("&Input File:"));
    }

    // Add Input Files: the dialog of the one-file command with several
    // files chosen; each accepted file joins the list once, after what the
    // list held, and the first file's folder is the output folder when none
    // is shown.
    void addFiles_data() {
        // Columns: how the command is run (menu or shortcut), a file listed beforehand, the names
        // chosen in the dialog, the expected Listed lines and the expected box text.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("box");
        QTest::newRow("three photos from the menu")
            << "menu"
            << "" << QStringList{"a.jpg", "b.jpg", "c.jpg"}
            << QStringList{"a.jpg|", "b.jpg|", "c.jpg|"} << "3 files listed";
        QTest::newRow("three photos with the shortcut")
            << "shortcut"
            << "" << QStringList{"a.jpg", "b.jpg", "c.jpg"}
            << QStringList{"a.jpg|", "b.jpg|", "c.jpg|"} << "3 files listed";
        QTest::newRow("two more after one listed")
            << "menu"
            << "c.jpg" << QStringList{"a.jpg", "b.jpg"} << QStringList{"c.jpg|", "a.jpg|", "b.jpg|"}
            << "3 files listed";
        QTest::newRow("one photo joins the one listed")
            << "menu"
            << "c.jpg" << QStringList{"a.jpg"} << QStringList{"c.jpg|", "a.jpg|"}
            << "2 files listed";
        // a.jpg is already listed and is not added twice, and d.png is refused, so only b.jpg
        // joins.
        QTest::newRow("a listed photo and a png are left out")
            << "menu"
            << "a.jpg" << QStringList{"a.jpg", "d.png", "b.jpg"} << QStringList{"a.jpg|", "b.jpg|"}
            << "2 files listed";
    }

    void addFiles() {
        QFETCH(QString, source);
        QFETCH(QString, before);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, listed);
        QFETCH(QString, box);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const MainControls& c = window.Controls();
        if (!before.isEmpty()) {
            QCOMPARE(AddInputFile(c, (root_ + before).toStdString()), 1);
        }
        // Each name is quoted and the names are joined by spaces, the form the dialog's name field
        // takes for several files.
        QStringList quoted;
        for (const QString& name : chosen) {
            quoted << "\"" + root_ + name + "\"";
        }
        QStringList seen;
        // The answerer is set up before the command runs, because the file dialog is modal and
        // blocks until a step closes it. seen receives the dialog's title first, then its selected
        // filter.
        test::ModalAnswerer answerer({test::ChooseInFileDialog(quoted.join(' '), &seen)});
        if (source == "menu") {
            FromMenu(window, kCommandAddInputFiles);
        } else {
            FromShortcut(window, kCommandAddInputFiles);
        }
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(seen.value(0), QString("Select Input Files"));
        QCOMPARE(seen.value(1), QString("All Supported Files (*.jpg *.jpeg *.jpe *.jif)"));
        QCOMPARE(Listed(c, root_), listed);
        QCOMPARE(InputList.size(), static_cast<std::size_t>(listed.size()));
        QCOMPARE(c.InputFileBox->text(), box);
        QVERIFY(c.InputFileBox->isReadOnly());
        QCOMPARE(c.InputFileLabel->text(), QString("&Input Files:"));
        QCOMPARE(c.InputFileBox->accessibleName(), QString("Input Files"));
        QVERIFY(BoxButton(c) != nullptr && BoxButton(c)->isVisible());
        QVERIFY(!BoxButton(c)->icon().isNull());
        // Either the first chosen file or the file listed before lives in root_, so the output
        // folder is root_ in every row.
        QCOMPARE(c.OutputFolderBox->currentText(), root_);
        // The window keeps its size rules.
        QCOMPARE(window.height(), kMainWindowHeight);
        QCOMPARE(window.minimumWidth(), kMainWindowMinWidth);
        // Only one row saves a picture, so the picture is not overwritten by later rows.
        if (QTest::currentDataTag() == QString("three photos from the menu")) {
            test::SaveScreenshot(&window, "input_list_several_files");
        }
    }

    // Add Input Folder: every photo in and below the folder in any letter
    // case with its sub-folder; hidden, empty and other files left out;
    // the folder itself becomes the output folder when none is shown. A
    // folder without photos says so and changes nothing.
    void addFolder_data() {
        // Columns: a file listed beforehand, the folder below root_ to choose, the expected Listed
        // lines, the expected output folder below root_, and the expected warning with ROOT/ in
        // place of root_.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("outputFolder");
        QTest::addColumn<QString>("warning");
        // Relative folders are measured from the chosen folder. The hidden photo and folder, the
        // empty photo and notes.txt do not appear.
        const QStringList tree{"tree/Top.JPG|", "tree/sub/b.jpg|sub/", "tree/sub/c.JPEG|sub/",
                               "tree/sub/deeper/d.jpe|sub/deeper/", "tree/two/e.jpg|two/"};
        QTest::newRow("a folder tree") << ""
                                       << "tree" << tree << "tree/"
                                       << "";
        // An output folder is already shown from a.jpg, so outputFolder "" means root_ itself and
        // the tree folder is not chosen.
        QTest::newRow("after a listed photo") << "a.jpg"
                                              << "tree" << QStringList{"a.jpg|"} + tree << ""
                                              << "";
        // Choosing tree/sub makes it the base, so b.jpg and c.JPEG have no relative folder and
        // d.jpe has "deeper/".
        QTest::newRow("a sub-folder alone keeps its own sub-folders")
            << ""
            << "tree/sub"
            << QStringList{"tree/sub/b.jpg|", "tree/sub/c.JPEG|", "tree/sub/deeper/d.jpe|deeper/"}
            << "tree/sub/"
            << "";
        // Only the warning appears; the list keeps a.jpg and the output folder stays root_.
        QTest::newRow("a folder without photos")
            << "a.jpg"
            << "none" << QStringList{"a.jpg|"} << ""
            << "No input file(s) found. Please, add valid file(s) and try again!\n  ROOT/none/: is "
               "a folder without photos; JPEG files end in .jpg, "
               ".jpeg, .jpe, .jif";
    }

    void addFolder() {
        QFETCH(QString, before);
        QFETCH(QString, folder);
        QFETCH(QStringList, listed);
        QFETCH(QString, outputFolder);
        QFETCH(QString, warning);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const MainControls& c = window.Controls();
        if (!before.isEmpty()) {
            QCOMPARE(AddInputFile(c, (root_ + before).toStdString()), 1);
        }
        QStringList seen;
        QStringList warnings;
        // The warning box gets a step only when a warning is expected. Any other dialog would be
        // left unanswered, and the answerer would fail.
        std::deque<test::ModalAnswerer::Step> steps{
            test::ChooseInFileDialog(root_ + folder + "/", &seen)};
        if (!warning.isEmpty()) {
            steps.push_back(test::AnswerMessageBox(QMessageBox::Ok, &warnings));
        }
        test::ModalAnswerer answerer(std::move(steps));
        FromMenu(window, kCommandAddInputFolder);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(seen.value(0), QString("Select Input Folder"));
        QCOMPARE(Listed(c, root_), listed);
        QCOMPARE(c.OutputFolderBox->currentText(), root_ + outputFolder);
        // QString::replace changes warning in place and returns it, so the compared text already
        // holds root_.
        QCOMPARE(warnings,
                 warning.isEmpty() ? QStringList{} : QStringList{warning.replace("ROOT/", root_)});
        // The box is read-only only while more than one file is listed.
        QCOMPARE(c.InputFileBox->isReadOnly(), listed.size() > 1);
    }

    // The warnings of folders asked for by path (a drop, a folder gone
    // since): each names the folder and why.
    void folderWarnings_data() {
        // Columns: a folder below root_ given by path, and the warning's expected Text and Detail,
        // with ROOT/ standing for root_.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::newRow("a missing folder")
            << "gone/"
            << "The following input folder is invalid or doesn't exist:\r\nROOT/gone/\r\n\r\n"
               "Please, correct the input path and try again!"
            << "  ROOT/gone/: No such file or directory";
        QTest::newRow("only hidden and empty photos")
            << "hidden"
            << "No input file(s) found. Please, add valid file(s) and try again!"
            << "  ROOT/hidden/: is a folder without photos; JPEG files end in .jpg, .jpeg, .jpe, "
               ".jif";
    }

    void folderWarnings() {
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        MainWindow window;
        // AddInputPaths opens no dialog, so no answerer is needed and the window need not be
        // shown. It returns the number added and the warnings collected.
        const InputsAdded added =
            AddInputPaths(window.Controls(), {(root_ + folder).toStdString()});
        QCOMPARE(added.Added, 0);
        QCOMPARE(added.Warnings.size(), std::size_t{1});
        // The missing-folder text separates its lines with "\r\n", and its detail ends with the
        // system's error text.
        QCOMPARE(QString::fromStdString(added.Warnings.front().Text), text.replace("ROOT/", root_));
        QCOMPARE(QString::fromStdString(added.Warnings.front().Detail),
                 detail.replace("ROOT/", root_));
        QVERIFY(window.Controls().Inputs->Files.empty());
    }

    // The Input Files dialog, however opened, edits a copy: Delete (key or
    // button) removes the selected rows, Select All selects every row,
    // Clear List empties it; OK hands the list back, Cancel leaves the
    // window's as it was. A list of one or none gives the box back.
    void listDialog_data() {
        // Columns: how the dialog is opened (menu, shortcut or box button), the edit words run by
        // Edit, whether OK or Cancel closes it, and the expected Listed lines.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("listed");
        const QStringList all{"a.jpg|", "b.jpg|", "c.jpg|"};
        // Row 1 is b.jpg; deleting it leaves a.jpg and c.jpg.
        QTest::newRow("Delete key on one row")
            << "menu"
            << "delete key 1" << true << QStringList{"a.jpg|", "c.jpg|"};
        // Rows 0 and 2 are selected and deleted, leaving b.jpg.
        QTest::newRow("Delete button on two rows")
            << "shortcut"
            << "delete button 0 2" << true << QStringList{"b.jpg|"};
        QTest::newRow("Select All and Delete") << "box button"
                                               << "select all, delete key" << true << QStringList{};
        QTest::newRow("Ctrl+A and the Delete button")
            << "menu"
            << "ctrl+a, delete button" << true << QStringList{};
        QTest::newRow("Clear List") << "menu"
                                    << "clear" << true << QStringList{};
        QTest::newRow("Cancel keeps the list") << "box button"
                                               << "delete key 0" << false << all;
        // With no row number, nothing is selected, so the Delete key removes nothing.
        QTest::newRow("nothing selected deletes nothing") << "menu"
                                                          << "delete key" << true << all;
    }

    void listDialog() {
        QFETCH(QString, source);
        QFETCH(QString, edit);
        QFETCH(bool, ok);
        QFETCH(QStringList, listed);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const MainControls& c = window.Controls();
        QCOMPARE(AddInputPaths(c, {(root_ + "a.jpg").toStdString(), (root_ + "b.jpg").toStdString(),
                                   (root_ + "c.jpg").toStdString()})
                     .Added,
                 3);
        QStringList shown;
        // Only one row saves the dialog picture, taken after the rows are selected.
        const bool shoot = QTest::currentDataTag() == QString("Delete key on one row");
        test::ModalAnswerer answerer(
            {{"the Input Files dialog to edit", [&shown, edit, ok, shoot] {
                  // The step returns false until the dialog is visible and active, so that keys
                  // sent later reach it.
                  InputListDialog* dialog = test::VisibleWindow<InputListDialog>();
                  if (dialog == nullptr || QApplication::activeWindow() != dialog) {
                      return false;
                  }
                  // The rows are recorded before any edit, to check that the dialog shows the full
                  // paths in list order.
                  for (int i = 0; i < dialog->PathList()->count(); ++i) {
                      shown << dialog->PathList()->item(i)->text();
                  }
                  // The edits and the closing click are queued on the dialog's event loop, so the
                  // step returns true before the dialog closes. Because the dialog is the context
                  // object, the call is dropped if the dialog is gone.
                  QTimer::singleShot(0, dialog, [dialog, edit, ok, shoot] {
                      Edit(dialog, edit, shoot);
                      (ok ? dialog->OkButton() : dialog->CancelButton())->click();
                  });
                  return true;
              }}});
        if (source == "menu") {
            FromMenu(window, kCommandInputFileList);
        } else if (source == "shortcut") {
            FromShortcut(window, kCommandInputFileList);
        } else {
            // This route also checks that a list of three shows its button on the box.
            QToolButton* button = BoxButton(c);
            QVERIFY(button != nullptr && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(shown, (QStringList{root_ + "a.jpg", root_ + "b.jpg", root_ + "c.jpg"}));
        QCOMPARE(Listed(c, root_), listed);
        QCOMPARE(InputList.size(), static_cast<std::size_t>(listed.size()));
        QCOMPARE(c.InputFileBox->isReadOnly(), listed.size() > 1);
        QCOMPARE(BoxButton(c) != nullptr, listed.size() > 1);
        // Expected box text: more than one file gives "N files listed", one file gives its full
        // path, and none gives empty. For "Delete button on two rows" this is root_ + "b.jpg".
        const QString box = listed.size() > 1    ? QString("%1 files listed").arg(listed.size())
                            : listed.size() == 1 ? root_ + listed.front().section('|', 0, 0)
                                                 : QString();
        QCOMPARE(c.InputFileBox->text(), box);
        QCOMPARE(c.InputFileLabel->text(),
                 QString(listed.size() > 1 ? "&Input Files:" : "&Input File:"));
    }

    // A file handed over by a later start is taken as one dropped photo:
    // it replaces a list of one and joins a longer list; New empties it.
    void handOver_data() {
        // Columns: the files listed before the hand-over, and the expected Listed lines after
        // c.jpg is handed over.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("replaces the one listed") << QStringList{"a.jpg"} << QStringList{"c.jpg|"};
        QTest::newRow("joins a list of two")
            << QStringList{"a.jpg", "b.jpg"} << QStringList{"a.jpg|", "b.jpg|", "c.jpg|"};
    }

    void handOver() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, listed);
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainControls& c = window.Controls();
        std::vector<std::string> paths;
        for (const QString& name : before) {
            paths.push_back((root_ + name).toStdString());
        }
        QCOMPARE(AddInputPaths(c, paths).Added, static_cast<int>(before.size()));
        // With one file listed, c.jpg replaces it; with two, c.jpg is appended as the third.
        window.TakeHandOver((root_ + "c.jpg").toStdString());
        QCOMPARE(Listed(c, root_), listed);
        // New also restores the one-file look of the box and its label.
        window.RunCommand(kCommandNew);
        QVERIFY(c.Inputs->Files.empty());
        QVERIFY(InputList.empty());
        QVERIFY(c.InputFileBox->text().isEmpty());
        QVERIFY(!c.InputFileBox->isReadOnly());
        QCOMPARE(c.InputFileLabel->text(), QString("&Input File:"));
    }

    // Every control of the dialog and of the window with a list has a name
    // and a key; the new commands have their keys and mnemonics.
    void namesAndKeys() {
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainControls& c = window.Controls();
        // Two files make the window show its list button, which is then named and checked.
        AddInputPaths(c, {(root_ + "a.jpg").toStdString(), (root_ + "b.jpg").toStdString()});
        QCOMPARE(test::UnnamedControls(&window), QStringList{});
        QCOMPARE(BoxButton(c)->toolTip(), QString("Input File List..."));
        QCOMPARE(window.CommandAction(kCommandInputFileList)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(window.CommandAction(kCommandAddInputFiles)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        QCOMPARE(window.CommandAction(kCommandAddInputFolder)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
        QStringList items;
        // These are the items of the first menu in the bar, separators skipped, in their menu
        // order.
        for (QAction* item : window.menuBar()->actions().front()->menu()->actions()) {
            if (!item->isSeparator()) {
                items << item->text();
            }
        }
        QCOMPARE(items, (QStringList{"&New", "&Add Input File...", "Add &Input Files...",
                                     "Add Input &Folder...", "Input File &List...",
                                     "&Select Output Folder...", "&Open Output Folder", "&Exit"}));
        InputListDialog dialog(&window, *c.Inputs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(test::UnnamedControls(&dialog), QStringList{});
        QCOMPARE(dialog.windowTitle(), QString("Input Files"));
        QCOMPARE(dialog.PathList()->accessibleName(), QString("Input Files"));
        QCOMPARE(dialog.PathList()->selectionMode(), QAbstractItemView::ExtendedSelection);
        for (QPushButton* button :
             {dialog.DeleteButton(), dialog.SelectAllButton(), dialog.ClearButton()}) {
            // Each button's text holds a mnemonic marker.
            QVERIFY2(button->text().contains('&'), qPrintable(button->text()));
        }
        QVERIFY(!dialog.DeleteButton()->isEnabled());  // nothing selected yet
        // Any selection enables Delete.
        dialog.PathList()->selectAll();
        QVERIFY(dialog.DeleteButton()->isEnabled());
    }

    // The window and the dialog as the manual shows them, on sample paths
    // that need not exist: the list shows what it holds, in its order.
    void manualPictures() {
        const QStringList samples{"/images/pic0102.jpg",
                                  "/images/picture_a.jpg",
                                  "/images/picture_b.jpg",
                                  "/images/quorvane.jpg",
                                  "/images/trips/summer.JPG",
                                  "/images/trips/winter.JPG",
                                  "/images/trips/snow/layout-haus.jpeg"};
        WindowInputList list;
        for (const QString& path : samples) {
            // "/images/" is 8 characters long, and section drops the file name.
            // "/images/trips/snow/layout-haus.jpeg" becomes "trips/snow", which is stored as
            // "trips/snow/".
            const QString sub = path.mid(8).section('/', 0, -2);
            list.Files.push_back(
                {path.toStdString(), sub.isEmpty() ? "" : sub.toStdString() + "/"});
        }
        MainWindow window;
        window.Finish();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainControls& c = window.Controls();
        // SetInputList hands the whole list to the window without the file checks that
        // AddInputPaths makes.
        SetInputList(c, list);
        // Adding and selecting "/converted/" gives the picture an output folder.
        c.OutputFolderBox->addItem("/converted/");
        c.OutputFolderBox->setCurrentIndex(c.OutputFolderBox->count() - 1);
        QCOMPARE(c.InputFileBox->text(), QString("7 files listed"));
        QCOMPARE(InputList.size(), std::size_t{7});
        QCOMPARE(
            QString::fromStdString(InputList["/images/trips/snow/layout-haus.jpeg"].RelativeFolder),
            QString("trips/snow/"));
        test::SaveScreenshot(&window, "input_list_window_sample");
        InputListDialog dialog(&window, list);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList shown;
        for (int i = 0; i < dialog.PathList()->count(); ++i) {
            shown << dialog.PathList()->item(i)->text();
        }
        QCOMPARE(shown, samples);
        dialog.PathList()->setFocus();
        // Rows 4 and 5 are the two photos in trips/.
        dialog.PathList()->item(4)->setSelected(true);
        dialog.PathList()->item(5)->setSelected(true);
        test::SaveScreenshot(&dialog, "input_list_dialog_sample");
    }

  private:
    // What the dialog's edit words do, in order.
    static void Edit(InputListDialog* dialog, const QString& edit, bool shoot) {
        // The words that parse as numbers are the rows to select: "delete button 0 2" selects rows
        // 0 and 2, and "select all, delete key" selects none. All selection happens before any
        // step runs.
        QListWidget* list = dialog->PathList();
        const QStringList words = edit.split(' ');
        std::vector<int> rows;
        for (const QString& word : words) {
            bool number = false;
            const int row = word.toInt(&number);
            if (number) {
                rows.push_back(row);
            }
        }
        // Focus on the list makes it the target of the Delete and Ctrl+A keys.
        list->setFocus();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            list->item(rows[i])->setSelected(true);
        }
        if (shoot) {
            test::SaveScreenshot(dialog, "input_list_dialog");
        }
        // The steps are separated by ", " and run in order; a step matching none of these forms
        // does nothing.
        for (const QString& step : edit.split(", ")) {
            if (step.startsWith("select all")) {
                QTest::mouseClick(dialog->SelectAllButton(), Qt::LeftButton);
            } else if (step.startsWith("ctrl+a")) {
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            } else if (step.startsWith("delete key")) {
                QTest::keyClick(list, Qt::Key_Delete);
            } else if (step.startsWith("delete button")) {
                QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
            } else if (step == "clear") {
                QTest::mouseClick(dialog->ClearButton(), Qt::LeftButton);
            }
        }
    }

    // photos/: a.jpg, b.jpg, c.jpg, d.png; tree/ with Top.JPG, sub/b.jpg,
    // sub/c.JPEG, sub/deeper/d.jpe, two/e.jpg and what is left out (a
    // hidden photo and folder, an empty photo, a text file); none/ with a
    // text file; hidden/ with a hidden and an empty photo.
    static std::string MakePhotos() {
        // The whole tree is rebuilt for each test function and row. Dot names make the hidden
        // photo and folder, and WriteText with "" makes the zero-byte photos.
        const std::string root = test::MakeFolder("photos");
        for (const char* folder : {"photos/tree/sub/deeper", "photos/tree/two",
                                   "photos/tree/.cache", "photos/none", "photos/hidden"}) {
            test::MakeFolder(folder);
        }
        for (const char* name :
             {"a.jpg", "b.jpg", "c.jpg", "d.png", "tree/Top.JPG", "tree/sub/b.jpg",
              "tree/sub/c.JPEG", "tree/sub/deeper/d.jpe", "tree/two/e.jpg", "tree/.hidden.jpg",
              "tree/.cache/f.jpg", "hidden/.g.jpg"}) {
            test::WritePhoto(root + name);
        }
        for (const char* name : {"tree/empty.jpg", "hidden/empty.jpg"}) {
            test::WriteText(root + name, "");
        }
        test::WriteText(root + "tree/notes.txt", "notes");
        test::WriteText(root + "none/notes.txt", "notes");
        return root;
    }

    // The photos folder, with names appended straight to it; Listed strips it from each path.
    QString root_;
};

}  // namespace tarvik

TARVIK_GUI_TEST_MAIN(tarvik::InputListTest, "input-list")
#include "input_list_test.moc"
