// The inputs of a command-line job: the -i value, further plain words and
// wildcard patterns, checked and added to the input list.
#pragma once

#include <string>
#include <vector>

#include "core/input_files.h"

namespace tarvik {

// Plain words after -i (what a shell makes of "-i *.jpg"); the -i value
// itself is Job.InputPath.
extern std::vector<std::string> ExtraInputWords;

// The folder part of a path, up to and including its last "/"; "" without one.
std::string FolderPart(const std::string& path);

// The characters after the last "." of the path, unless a blank or a
// separator follows that dot or the dot begins a name; "" when there is none.
std::string PathExtension(const std::string& path);

struct ResolvedInputs {
    std::vector<InputFile> Files;
    // Folders below a folder word that could not be read.
    std::vector<UnreadableFolder> Unreadable;
};

// Expands Job.InputPath and ExtraInputWords into existing, non-empty files,
// absolute against the current folder: a file as it is named; a folder as
// every photo in it and its sub-folders, each with its sub-folder; a
// pattern (glob(7), not entering folders) as the photos it matches, its
// extension matched in any letter case (*.jpg finds IMG_1.JPG). At the
// first word that gives no file it stops and returns the detail line
// naming that word and why ("  a.jpg: No such file or directory"); "" when
// every word gave files.
std::string ResolveInputs(ResolvedInputs& found);

// Adds the files with an accepted extension to InputList with their
// sub-folders, skipping a file already listed under any spelling of its
// path ("a.jpg", "./a.jpg", through a linked folder); returns how many were
// added.
int AddInputs(const std::vector<InputFile>& files);

}  // namespace tarvik
