// The main window's controls that the input, folder and conversion
// commands read and fill, gathered in one plain record with the window's
// input list.
#pragma once

#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tarvik {

struct WindowInputList;

struct MainControls {
    QWidget* Window = nullptr;
    QLabel* InputFileLabel = nullptr;  // "Input File:", "Input Files:" for several
    QLineEdit* InputFileBox = nullptr;
    QAction* InputListButton = nullptr;  // inside the box while it holds several files
    QComboBox* OutputFolderBox = nullptr;
    QComboBox* OutputFormatBox = nullptr;
    QLabel* StatusText = nullptr;  // the status bar's one field
    WindowInputList* Inputs = nullptr;
};

void SetStatusText(const MainControls& controls, const std::string& text);

}  // namespace tarvik
