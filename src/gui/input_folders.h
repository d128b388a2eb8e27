// The inputs and the output folder of the main window: the commands New,
// Add Input File, Add Input Files, Add Input Folder and Select Output
// Folder, dropped files and folders, the input row that shows the list,
// and the output-folder box filled from the history.
#pragma once

#include <string>
#include <vector>

#include "gui/main_controls.h"

namespace tarvik {

// Makes path the one input while the list holds at most one file, and adds
// it to a longer list, so that a list is never lost by one file: 1 when
// accepted, 0 otherwise. When the output-folder box shows nothing, the
// file's folder becomes the output folder.
int AddInputFile(const MainControls& controls, const std::string& path);

// A warning about inputs that were asked for: its text and the lines
// naming each folder and why below it.
struct InputWarning {
    std::string Text;
    std::string Detail;
};

struct InputsAdded {
    int Added = 0;  // files new to the list
    std::vector<InputWarning> Warnings;
};

// Adds each accepted file (no sub-folder) and every photo in and below each
// folder (with its sub-folder), in the order given, each file once. When
// the output-folder box shows nothing, the first path's folder (a folder
// itself) becomes the output folder.
InputsAdded AddInputPaths(const MainControls& controls, const std::vector<std::string>& paths);

// One warning box for each.
void ShowInputWarnings(const MainControls& controls, const std::vector<InputWarning>& warnings);

// While the list holds at most one file the box is its input and may be
// typed into: this takes what the box holds as the list.
void TakeTypedInput(const MainControls& controls);

// Replaces the list (the list dialog's OK) and shows it.
void SetInputList(const MainControls& controls, const WindowInputList& list);

// The input row for the list: with at most one file the box holds its
// path and can be edited; with several it is read-only, says how many
// files are listed and offers the list dialog inside it.
void ShowInputList(const MainControls& controls);

// The open-file dialog for one file; 1 when a file was added.
int SelectInputFile(const MainControls& controls);
// The open-file dialog for several files; the number added.
int SelectInputFiles(const MainControls& controls);
// The folder dialog for the photos of a folder tree; the number added.
int SelectInputFolder(const MainControls& controls);

// The folder dialog; an existing folder becomes the output folder.
void SelectOutputFolder(const MainControls& controls);

// Hands the output-folder box's folder to the desktop's file manager; a
// warning when the box is empty or names no folder, or nothing can open it.
void OpenOutputFolder(const MainControls& controls);

// Refills the output-folder box from the history, selecting
// Job.OutputFolder or else the newest folder. An empty history changes
// nothing.
void RefreshOutputFolderBox(const MainControls& controls);

// The New command: a fresh job, an empty list and no folder shown.
void NewInput(const MainControls& controls);

}  // namespace tarvik
