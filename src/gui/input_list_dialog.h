// The Input Files dialog: the window's input list, one path a row. Delete
// (the button or the Delete key) removes the selected rows, Select All
// (Ctrl+A) selects every row and Clear List empties the list. It edits a
// copy, which OK hands back to the window.
#pragma once

#include <QDialog>

#include "gui/input_list.h"
#include "gui/main_controls.h"

class QListWidget;
class QPushButton;

namespace tarvik {

class InputListDialog : public QDialog {
    Q_OBJECT

  public:
    InputListDialog(QWidget* owner, WindowInputList list);

    // The list as edited so far.
    const WindowInputList& List() const { return list_; }
    QListWidget* PathList() const { return paths_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* SelectAllButton() const { return selectAll_; }
    QPushButton* ClearButton() const { return clear_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void Fill();
    void DeleteSelected();
    void Clear();
    void FollowSelection();

    WindowInputList list_;
    QListWidget* paths_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Opens the dialog over the window on the window's list; OK makes the
// edited list the window's.
void OpenInputListDialog(const MainControls& controls);

}  // namespace tarvik
