// The window's input list: the files a conversion takes, in the order they
// were added, each file once, with the sub-folder each was found in below
// an added folder. No widgets here.
#pragma once

#include <string>
#include <vector>

#include "core/input_files.h"
#include "core/job.h"

namespace tarvik {

struct WindowInputList {
    std::vector<InputFile> Files;
};

// Adds the files at the end, in their order, each one the list does not
// hold yet in any spelling of its path (NormalPath); the number added.
int AddToList(WindowInputList& list, const std::vector<InputFile>& files);

// Removes the entries at the given rows; rows out of range are ignored.
void RemoveRows(WindowInputList& list, std::vector<int> rows);

// The engine's input list for the window's files.
InputListType EngineInputs(const WindowInputList& list);

}  // namespace tarvik
