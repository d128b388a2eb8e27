/*
 * Keeps the main window's input list (controls.Inputs), the input box that shows it, and the
 * output-folder box in step. Every change first folds the box's typed text into the list
 * (TakeTypedInput), then copies the list into the engine's InputList (FollowWindowList), then
 * redraws the input row (ShowInputList). When the output-folder box is empty, OfferOutputFolder
 * fills it with the folder the inputs came from. The file and folder dialogs are thin wrappers
 * over AddInputFile and AddInputPaths. Those two return warnings instead of showing them, so the
 * dialogs show the warnings only after the window is redrawn. The output-folder box is refilled
 * from the folder history each time a folder is chosen or remembered.
 */
#include "gui/input_folders.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

#include <iterator>

#include "core/catalog.h"
#include "core/files.h"
#include "core/input_files.h"
#include "core/job.h"
#include "core/path_detail.h"
#include "core/settings.h"
#include "core/text.h"
#include "gui/desktop_links.h"
#include "gui/folder_history.h"
#include "gui/images.h"
#include "gui/input_list.h"
#include "gui/message_boxes.h"
#include "gui/mnemonics.h"

namespace tarvik {
namespace {

// Pending events get this long after each added file.
constexpr int kSettleMilliseconds = 2;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string BoxText(const QComboBox* box) {
    return box->currentText().toStdString();
}

// Only '/' is tested: "C:/x" gives "C:/x/", and "C:/x/" is returned unchanged.
std::string WithSeparator(const std::string& folder) {
    return EndsWith(folder, "/") ? folder : folder + "/";
}

// The engine's list follows the window's, so that a run and the checks
// before it see what the window shows.
void FollowWindowList(const MainControls& controls) {
    InputList = EngineInputs(*controls.Inputs);
}

// When the output-folder box shows nothing, folder becomes the output
// folder, so that outputs land beside their inputs.
void OfferOutputFolder(const MainControls& controls, const std::string& folder) {
    // The box text, not Job.OutputFolder, decides, so a folder already shown or typed by hand is
    // never replaced. An empty folder is ignored.
    if (folder.empty() || !BoxText(controls.OutputFolderBox).empty()) {
        return;
    }
    // The folder is remembered before Job.OutputFolder is set, so the refresh finds it in the
    // history and selects it as the job's folder.
    RememberOutputFolder(folder);
    Job.OutputFolder = folder;
    RefreshOutputFolderBox(controls);
}

// What a folder that gave no photos, or left some of its sub-folders
// unread, is told with; no text when every folder was read and photos
// were found.
InputWarning FolderWarning(const std::string& folder, const FolderFiles& found) {
    InputWarning warning;
    std::vector<std::string> lines;
    // With no files found, the folder itself is explained. FolderCause is tried first, then an
    // unreadable entry for this very folder. If neither applies, the folder is readable but holds
    // no accepted photos.
    if (found.Files.empty()) {
        std::string cause = FolderCause(folder);
        // Only the first unreadable entry is compared with the folder itself.
        if (cause.empty() && !found.Unreadable.empty() && found.Unreadable.front().Path == folder) {
            cause = found.Unreadable.front().Cause;
        }
        if (!cause.empty()) {
            warning.Text = FillPlaceholdersOnce(CatalogText("Msg", "Invalid input folder"), folder);
        } else {
            warning.Text = CatalogText("Msg", "Empty input files");
            cause = FillPlaceholdersOnce(CatalogText("Msg", "Folder without photos"),
                                         AcceptedExtensionsText());
        }
        lines.push_back(PathDetailLine(folder, cause));
    } else if (!found.Unreadable.empty()) {
        warning.Text = CatalogText("Msg", "Unreadable input folders");
    }
    // Each unreadable sub-folder adds its own line. The folder itself is skipped because its line,
    // if any, was written above. For example, a folder with photos and two unreadable sub-folders
    // gives "Unreadable input folders" with two detail lines.
    for (const UnreadableFolder& unread : found.Unreadable) {
        if (unread.Path != folder) {
            lines.push_back(PathDetailLine(unread.Path, unread.Cause));
        }
    }
    // The lines are joined by newlines, with no newline before the first or after the last.
    for (const std::string& line : lines) {
        warning.Detail += (warning.Detail.empty() ? "" : "\n") + line;
    }
    return warning;
}

QString InputFileDialogTitle() {
    return Q(CatalogText("Dialog", "Select Input Files"));
}

// ";;" is the separator QFileDialog expects between filters.
QString InputFileDialogFilter() {
    return DialogFilters(InputFileFilter()).join(QStringLiteral(";;"));
}

}  // namespace

void SetStatusText(const MainControls& controls, const std::string& text) {
    controls.StatusText->setText(Q(text));
}

int AddInputFile(const MainControls& controls, const std::string& path) {
    // A refused path returns before anything is touched, so the box and the list stay as they
    // were.
    if (!IsAcceptedInputFile(path)) {
        return 0;
    }
    // What is typed is taken first, so the list that the new file replaces or joins is the one the
    // box shows.
    TakeTypedInput(controls);
    WindowInputList& list = *controls.Inputs;
    const InputFile file{path, RelativeFolder(path, Job.InputPath)};
    // With zero or one file the new file replaces the entry, e.g. [a] plus b gives [b]. A longer
    // list grows, e.g. [a, c] plus b gives [a, c, b]. A path already held adds nothing, yet 1 is
    // still returned.
    if (list.Files.size() <= 1) {
        list.Files = {file};
    } else {
        AddToList(list, {file});
    }
    FollowWindowList(controls);
    // A command-line job stops once the lists agree: no redraw of the input row and no output
    // folder offered.
    if (Job.CommandLineJob != 0) {
        return 1;
    }
    ShowInputList(controls);
    // Job.InputPath, when set, is offered instead of the file's own folder.
    OfferOutputFolder(controls, Job.InputPath.empty() ? FolderPart(path) : Job.InputPath);
    return 1;
}

InputsAdded AddInputPaths(const MainControls& controls, const std::vector<std::string>& paths) {
    TakeTypedInput(controls);
    InputsAdded result;
    std::vector<InputFile> files;
    std::string firstFolder;
    for (const std::string& path : paths) {
        // A path ending in "/" counts as a folder even when no such folder exists;
        // AcceptedFilesBelow and FolderWarning then report on it.
        if (IsFolder(path) || EndsWith(path, "/")) {
            const std::string folder = WithSeparator(path);
            FolderFiles found = AcceptedFilesBelow(folder);
            // Only a path that yielded files sets firstFolder, so a photo-less folder listed first
            // does not become the output folder.
            if (firstFolder.empty() && !found.Files.empty()) {
                firstFolder = folder;
            }
            if (InputWarning warning = FolderWarning(folder, found); !warning.Text.empty()) {
                result.Warnings.push_back(std::move(warning));
            }
            files.insert(files.end(), std::make_move_iterator(found.Files.begin()),
                         std::make_move_iterator(found.Files.end()));
        } else if (IsAcceptedInputFile(path)) {
            // Loose files get an empty sub-folder. Duplicates, whether within paths or against the
            // list, are left for AddToList to drop.
            files.push_back({path, ""});
            if (firstFolder.empty()) {
                firstFolder = FolderPart(path);
            }
        }
    }
    // Warnings are collected, not shown, so the caller can show them after the window has been
    // redrawn.
    result.Added = AddToList(*controls.Inputs, files);
    // A box typed into and nothing added: what was typed stays.
    if (result.Added > 0) {
        FollowWindowList(controls);
        ShowInputList(controls);
        OfferOutputFolder(controls, firstFolder);
    }
    return result;
}

void ShowInputWarnings(const MainControls& controls, const std::vector<InputWarning>& warnings) {
    for (const InputWarning& warning : warnings) {
        ShowWarning(controls.Window, warning.Text, warning.Detail);
    }
}

void TakeTypedInput(const MainControls& controls) {
    WindowInputList& list = *controls.Inputs;
    // With several files the box is read-only and holds a count rather than a path, so it has
    // nothing to offer.
    if (list.Files.size() > 1) {
        return;
    }
    const std::string typed(Trim(controls.InputFileBox->text().toStdString()));
    if (!list.Files.empty() && list.Files.front().Path == typed) {
        return;  // as added, with its sub-folder
    }
    // A box whose text changed or was cleared replaces the single entry. A typed path that is not
    // accepted leaves the list empty.
    list.Files.clear();
    if (!typed.empty() && IsAcceptedInputFile(typed)) {
        list.Files.push_back(InputFile{typed, ""});
    }
}

void SetInputList(const MainControls& controls, const WindowInputList& list) {
    *controls.Inputs = list;
    FollowWindowList(controls);
    ShowInputList(controls);
}

void ShowInputList(const MainControls& controls) {
    const std::vector<InputFile>& files = controls.Inputs->Files;
    const bool several = files.size() > 1;
    QLineEdit* box = controls.InputFileBox;
    // Typing is blocked once several files are listed, because the box text is then a count and
    // not a path.
    box->setReadOnly(several);
    if (several) {
        box->setText(Q(FillPlaceholders(CatalogText("General", "Files listed"),
                                        std::to_string(files.size()))));
    } else {
        box->setText(files.empty() ? QString() : Q(files.front().Path));
    }
    // The box's button comes and goes with its action: a hidden action
    // would leave a button nobody sees that a click still reaches.
    if (QAction* button = controls.InputListButton; button != nullptr) {
        // The contains check keeps repeated redraws from adding the action twice.
        if (several && !box->actions().contains(button)) {
            box->addAction(button, QLineEdit::TrailingPosition);
        } else if (!several) {
            box->removeAction(button);
        }
    }
    if (QLabel* label = controls.InputFileLabel; label != nullptr) {
        // The label text switches between singular and plural with the count, and the box's
        // accessible name is read again from it.
        label->setText(MarkLike(label->text(),
                                Q(CatalogText("General", several ? "Input Files" : "Input File"))));
        box->setAccessibleName(PlainText(label->text()));
    }
}

int SelectInputFile(const MainControls& controls) {
    // Job.SourceFile, if set, is the dialog's starting path. It is cleared afterwards whether or
    // not a file was chosen, so it is used once.
    const QString path = QFileDialog::getOpenFileName(controls.Window, InputFileDialogTitle(),
                                                      Q(Job.SourceFile), InputFileDialogFilter());
    int added = 0;
    if (!path.isEmpty()) {
        added = AddInputFile(controls, path.toStdString());
        // Pending events run for up to kSettleMilliseconds, so the window can repaint after the
        // dialog closes.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kSettleMilliseconds);
    }
    Job.SourceFile.clear();
    return added;
}

int SelectInputFiles(const MainControls& controls) {
    const QStringList chosen = QFileDialog::getOpenFileNames(
        controls.Window, InputFileDialogTitle(), Q(Job.SourceFile), InputFileDialogFilter());
    std::vector<std::string> paths;
    for (const QString& path : chosen) {
        paths.push_back(path.toStdString());
    }
    // The warnings follow the update and the settling, so the added files are already visible
    // behind the warning boxes.
    const InputsAdded added = AddInputPaths(controls, paths);
    QCoreApplication::processEvents(QEventLoop::AllEvents, kSettleMilliseconds);
    Job.SourceFile.clear();
    ShowInputWarnings(controls, added.Warnings);
    return added.Added;
}

int SelectInputFolder(const MainControls& controls) {
    const std::string folder =
        QFileDialog::getExistingDirectory(
            controls.Window, Q(CatalogText("Dialog", "Select Input Folder")), QString())
            .toStdString();
    if (folder.empty()) {
        return 0;
    }
    // The separator makes AddInputPaths take the path as a folder even by its trailing "/" test.
    const InputsAdded added = AddInputPaths(controls, {WithSeparator(folder)});
    QCoreApplication::processEvents(QEventLoop::AllEvents, kSettleMilliseconds);
    ShowInputWarnings(controls, added.Warnings);
    return added.Added;
}

void SelectOutputFolder(const MainControls& controls) {
    const std::string shown = BoxText(controls.OutputFolderBox);
    // The dialog starts at the folder part of what the box shows, or at Job.OutputFolder when the
    // box is empty.
    const std::string start = !shown.empty() ? FolderPart(shown) : Job.OutputFolder;
    std::string folder =
        QFileDialog::getExistingDirectory(
            controls.Window, Q(CatalogText("Dialog", "Select Output Folder")), Q(start))
            .toStdString();
    if (folder.empty()) {
        return;
    }
    folder = WithSeparator(folder);  // chosen folders end with the separator
    // A chosen path that is not an existing folder is dropped without a message.
    if (IsFolder(folder)) {
        RememberOutputFolder(folder);
        Job.OutputFolder = folder;
        RefreshOutputFolderBox(controls);
    }
}

void OpenOutputFolder(const MainControls& controls) {
    // The trimmed box text is checked as it stands; no separator is added here, unlike before a
    // conversion.
    const std::string folder(Trim(BoxText(controls.OutputFolderBox)));
    if (folder.empty()) {
        ShowWarning(controls.Window, CatalogText("Msg", "Empty output folder"));
        return;
    }
    if (const std::string cause = FolderCause(folder); !cause.empty()) {
        ShowWarning(controls.Window,
                    FillPlaceholdersOnce(CatalogText("Msg", "Invalid output folder"), folder),
                    PathDetailLine(folder, cause));
        return;
    }
    OpenWithShell(controls.Window, AbsolutePath(folder));
}

void RefreshOutputFolderBox(const MainControls& controls) {
    // With an empty history, the box's items and selection are left untouched.
    if (Settings.File.RecentOutFolders.empty()) {
        return;
    }
    QComboBox* box = controls.OutputFolderBox;
    box->clear();
    int selection = 0;
    const QIcon icon = MenuIcon("FavFolder");
    // Empty history slots are skipped, and selection counts box rows rather than slots, so it
    // stays right past a gap. For example, slots "a", "", "b" with Job.OutputFolder "b" give rows
    // a and b, and row 1 is selected.
    for (int i = 0; i < Settings.Advanced.OutFoldersNumber; ++i) {
        const std::string folder = RecentOutputFolder(i);
        if (folder.empty()) {
            continue;
        }
        if (folder == Job.OutputFolder) {
            selection = box->count();
        }
        box->addItem(icon, Q(folder));
    }
    // Row 0, the first folder listed, is selected when none matched; -1 only when every slot was
    // empty.
    box->setCurrentIndex(box->count() > 0 ? selection : -1);
}

void NewInput(const MainControls& controls) {
    // The drop-down keeps the history, and the selection is cleared at the end so the box shows no
    // folder. An empty box then lets the next added input offer its own folder.
    RefreshOutputFolderBox(controls);
    ResetJob();
    controls.Inputs->Files.clear();
    ShowInputList(controls);
    controls.OutputFolderBox->setCurrentIndex(-1);
}

}  // namespace tarvik
