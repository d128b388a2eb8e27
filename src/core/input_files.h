// The photos a folder holds: what "add a folder" means in both front ends.
#pragma once

#include <string>
#include <vector>

namespace tarvik {

// One file of a run's inputs and the sub-folder it lies in below the folder
// it was found through ("" or ending in "/"), which Keep Subfolders keeps
// under the output folder.
struct InputFile {
    std::string Path;
    std::string RelativeFolder;

    bool operator==(const InputFile&) const = default;
};

// A folder below the one walked that could not be read, and why.
struct UnreadableFolder {
    std::string Path;
    std::string Cause;
};

struct FolderFiles {
    std::vector<InputFile> Files;
    std::vector<UnreadableFolder> Unreadable;
};

// Whether the name ends in an accepted input extension, in any letter case
// (IMG_0001.JPG is a photo as much as a.jpg).
bool HasAcceptedExtension(const std::string& name);

// Every non-empty regular file with an accepted extension in the folder and
// all its sub-folders, sorted by path. Hidden files and folders (names
// beginning with ".") are left out, and so are links to folders: a link can
// neither make the walk go round in a circle nor lead it out of the tree.
// Paths begin with the folder as given, which ends in "/" or gets one.
FolderFiles AcceptedFilesBelow(const std::string& folder);

}  // namespace tarvik
