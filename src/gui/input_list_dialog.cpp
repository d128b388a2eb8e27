/*
 * Shows a copy of the window's input list in an Input Files dialog, one path per row, and hands
 * the copy back only when OK is pressed. Delete, Select All and Clear List each change the copy
 * and then rebuild the rows with Fill. Because Fill always rebuilds, row i always names
 * list_.Files[i], which is what lets the selected row numbers index the list directly.
 * FollowSelection enables each button by whether there are rows and a selection.
 * OpenInputListDialog runs the dialog modally and, on OK, makes the copy the window's list.
 */
#include "gui/input_list_dialog.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/catalog.h"
#include "gui/images.h"
#include "gui/input_folders.h"
#include "gui/mnemonics.h"
#include "gui/window_sizes.h"

namespace tarvik {
namespace {

// The dialog's first size and its smallest, in pixels: room for a path of
// some 60 characters and a dozen rows.
constexpr QSize kDialogSize{560, 320};
constexpr QSize kSmallestSize{400, 220};
constexpr int kGap = 6;

QString Text(std::string_view group, std::string_view key) {
    return QString::fromStdString(CatalogText(group, key));
}

// Side buttons are not auto-default, so Enter reaches the default OK button wherever the focus is.
QPushButton* Button(const QString& text, const QIcon& icon, QWidget* parent) {
    auto* button = new QPushButton(icon, text, parent);
    button->setMinimumSize(kDialogButtonSize);
    button->setAutoDefault(false);
    button->setAccessibleName(PlainText(text));
    return button;
}

}  // namespace

InputListDialog::InputListDialog(QWidget* owner, WindowInputList list)
    : QDialog(owner), list_(std::move(list)) {
    setObjectName(QStringLiteral("InputListDialog"));
    setWindowTitle(Text("Dialog", "Input Files"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(kSmallestSize);
    resize(kDialogSize);

    MnemonicSet letters;
    auto* label = new QLabel(letters.Mark(Text("General", "Input Files")), this);
    paths_ = new QListWidget(this);
    paths_->setObjectName(QStringLiteral("InputPaths"));
    // Extended selection lets Shift and Ctrl gather several rows for one Delete.
    paths_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    paths_->setAccessibleName(PlainText(label->text()));
    label->setBuddy(paths_);

    delete_ = Button(letters.Mark(Text("Menu", "Delete")), MenuIcon("Delete"), this);
    selectAll_ = Button(letters.Mark(Text("Menu", "Select All")), MenuIcon("SelectAll"), this);
    clear_ = Button(letters.Mark(Text("Dialog", "Clear List")), QIcon(), this);
    ok_ = new QPushButton(Text("Dialog", "OK"), this);
    ok_->setMinimumSize(kDialogButtonSize);
    ok_->setDefault(true);
    cancel_ = new QPushButton(Text("Dialog", "Cancel"), this);
    cancel_->setMinimumSize(kDialogButtonSize);
    cancel_->setAutoDefault(false);

    // The keys work wherever the focus is in the dialog.
    auto* deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence::Delete);
    addAction(deleteKey);
    auto* selectAllKey = new QAction(this);
    selectAllKey->setShortcut(QKeySequence::SelectAll);
    addAction(selectAllKey);

    connect(delete_, &QPushButton::clicked, this, &InputListDialog::DeleteSelected);
    connect(deleteKey, &QAction::triggered, this, &InputListDialog::DeleteSelected);
    // Select All goes straight to the list widget, and the resulting selection change reaches
    // FollowSelection.
    connect(selectAll_, &QPushButton::clicked, paths_, &QListWidget::selectAll);
    connect(selectAllKey, &QAction::triggered, paths_, &QListWidget::selectAll);
    connect(clear_, &QPushButton::clicked, this, &InputListDialog::Clear);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(paths_, &QListWidget::itemSelectionChanged, this, &InputListDialog::FollowSelection);

    auto* side = new QVBoxLayout();
    side->setSpacing(kGap);
    side->addWidget(delete_);
    side->addWidget(selectAll_);
    side->addWidget(clear_);
    side->addStretch(1);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    grid->setSpacing(kGap);
    grid->addWidget(label, 0, 0);
    grid->addWidget(paths_, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addLayout(bottom, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    // Fill runs last because FollowSelection needs the buttons created above.
    Fill();
}

void InputListDialog::Fill() {
    paths_->clear();
    for (const InputFile& file : list_.Files) {
        paths_->addItem(QString::fromStdString(file.Path));
    }
    if (paths_->count() > 0) {
        // NoUpdate sets the current row for the keyboard without selecting it, so Delete stays
        // disabled until a row is selected.
        paths_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    FollowSelection();
}

void InputListDialog::DeleteSelected() {
    std::vector<int> rows;
    for (const QModelIndex& index : paths_->selectionModel()->selectedIndexes()) {
        rows.push_back(index.row());
    }
    if (rows.empty()) {
        return;
    }
    // The smallest deleted row becomes the next current row. Deleting rows 2 and 4 of 6 leaves 4
    // rows, and row 2, formerly row 3, becomes current.
    const int next = *std::min_element(rows.begin(), rows.end());
    RemoveRows(list_, rows);
    Fill();
    // The row after the deleted ones is next, so Delete can go on.
    if (paths_->count() > 0) {
        // The row is clamped for deletions at the end: deleting rows 4 and 5 of 6 leaves row 3
        // current. This setCurrentRow also selects the row, so Delete stays enabled.
        paths_->setCurrentRow(std::min(next, paths_->count() - 1));
    }
}

// Only the copy is emptied; Cancel still leaves the window's list as it was.
void InputListDialog::Clear() {
    list_.Files.clear();
    Fill();
}

void InputListDialog::FollowSelection() {
    delete_->setEnabled(!paths_->selectedItems().isEmpty());
    selectAll_->setEnabled(paths_->count() > 0);
    clear_->setEnabled(paths_->count() > 0);
}

void OpenInputListDialog(const MainControls& controls) {
    // Typed box text is folded in first, so the dialog opens on what the box shows. exec blocks
    // until the dialog closes, and Cancel changes nothing in the window.
    TakeTypedInput(controls);
    InputListDialog dialog(controls.Window, *controls.Inputs);
    if (dialog.exec() == QDialog::Accepted) {
        SetInputList(controls, dialog.List());
    }
}

}  // namespace tarvik
