/*
 * Finds the accepted photo files below a folder by a depth-first walk. Walk lists each folder's
 * visible names through ListNames, enters sub-folders reached without a link, and keeps non-empty
 * regular files that HasAcceptedExtension passes, each with its folder path relative to the start.
 * A folder that cannot be opened, the starting one included, is recorded as unreadable and
 * skipped. AcceptedFilesBelow adds the trailing slash every path is built on and sorts the result
 * by path.
 */
#include "core/input_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/job.h"
#include "core/path_detail.h"
#include "core/text.h"

namespace tarvik {
namespace {

// Deleter for the folder handle, so closedir runs on every return path.
struct FolderCloser {
    void operator()(DIR* folder) const noexcept { closedir(folder); }
};
using FolderHandle = std::unique_ptr<DIR, FolderCloser>;

// The visible names of a folder, sorted; false when it cannot be read.
bool ListNames(const std::string& folder, std::vector<std::string>& names, int& error) {
    const FolderHandle handle(opendir(folder.c_str()));
    if (!handle) {
        // errno is read at once, before a later call can change it.
        error = errno;
        return false;
    }
    while (const dirent* entry = readdir(handle.get())) {
        // Dropping names that begin with "." also drops the "." and ".." entries, which would
        // otherwise make the walk loop on itself.
        if (entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    std::sort(names.begin(), names.end());
    return true;
}

void Walk(const std::string& folder, const std::string& relative, FolderFiles& found) {
    std::vector<std::string> names;
    int error = 0;
    if (!ListNames(folder, names, error)) {
        found.Unreadable.push_back({folder, ErrorCause(error)});
        return;
    }
    for (const std::string& name : names) {
        const std::string path = folder + name;
        struct stat own {};
        struct stat target {};
        // lstat describes the entry itself and stat what it points to, so a link to a file counts
        // as that file while a link to a folder is never entered.
        if (lstat(path.c_str(), &own) != 0 || stat(path.c_str(), &target) != 0) {
            continue;  // gone meanwhile, or a dangling link
        }
        if (S_ISDIR(target.st_mode)) {
            if (!S_ISLNK(own.st_mode)) {
                Walk(path + "/", relative + name + "/", found);
            }
        } else if (S_ISREG(target.st_mode) && target.st_size > 0 && HasAcceptedExtension(name)) {
            found.Files.push_back({path, relative});
        }
    }
}

}  // namespace

bool HasAcceptedExtension(const std::string& name) {
    // dot > 0 rejects a name that is only an extension, such as ".jpg"; the extension is
    // lower-cased first, so "IMG.JPG" is tested as "jpg".
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 &&
           IsAcceptedExtension(LowerAscii(std::string_view(name).substr(dot + 1)));
}

FolderFiles AcceptedFilesBelow(const std::string& folder) {
    FolderFiles found;
    // The walk yields each folder's names in name order, which is not path order: folder "a" sorts
    // before "a.jpg", so a/x.jpg comes first, while by path "a.jpg" precedes "a/x.jpg" because '.'
    // is below '/'. The sort that follows puts them in path order.
    Walk(EndsWith(folder, "/") ? folder : folder + "/", "", found);
    // The order the input list walks its paths in.
    std::sort(found.Files.begin(), found.Files.end(),
              [](const InputFile& a, const InputFile& b) { return a.Path < b.Path; });
    return found;
}

}  // namespace tarvik
