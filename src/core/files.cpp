/*
 * Answers questions about paths with stat and std::filesystem. It reports whether a path is a
 * non-empty regular file or a folder, and which device and inode it reaches. It also gives two
 * absolute forms: one purely textual, one with the folder resolved.
 */
#include "core/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tarvik {
namespace {

// Frees the buffer getcwd allocates when passed a null buffer.
struct FreeText {
    void operator()(char* text) const { std::free(text); }
};

}  // namespace

bool IsNonEmptyFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<FileId> FileIdOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileId{st.st_dev, st.st_ino};
}

std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return path;
    }
    const std::unique_ptr<char, FreeText> cwd(getcwd(nullptr, 0));
    if (cwd == nullptr) {
        return path;
    }
    std::string folder(cwd.get());
    if (!folder.ends_with('/')) {
        folder.push_back('/');
    }
    // Example: in "/w", "./a.jpg" gives "/w/a.jpg"; only one leading "./" goes, so "././a" gives
    // "/w/./a".
    return folder + (path.starts_with("./") ? path.substr(2) : path);
}

std::string NormalPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    // Without the current folder, only a lexical cleanup of the path as given is returned.
    if (error) {
        return fs::path(path).lexically_normal().string();
    }
    // "a/.." and "a/." name folders: resolved whole. A name keeps its own
    // spelling, so a link to a file stays another name.
    const fs::path name = absolute.filename();
    const bool plainName = !name.empty() && name != "." && name != "..";
    const fs::path folder = plainName ? absolute.parent_path() : absolute;
    // Resolves the part that exists and normalises the rest; on error the folder is only cleaned
    // lexically.
    fs::path resolved = fs::weakly_canonical(folder, error);
    if (error) {
        resolved = folder.lexically_normal();
    }
    return (plainName ? resolved / name : resolved).string();
}

}  // namespace tarvik
