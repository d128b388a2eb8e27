// Files that appear whole or not at all. A TempFile is created in the
// target's own folder (so the final rename stays on one file system) and is
// written through its descriptor only, never reopened by name.
//
// Where the file system allows it the file has no name at all (O_TMPFILE)
// until it is complete, so a killed process leaves nothing behind. Elsewhere
// it gets a short hidden name; from before it exists until it is renamed or
// removed that name is registered, so that a signal handler can remove it
// before the process ends. Names are used relative to the folder, so a
// target whose full path is near PATH_MAX, or whose name is as long as the
// file system allows, still saves.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

class TempFile {
  public:
    // Any tries an unnamed file first; Named goes straight to the named
    // one, as on a file system that refuses unnamed files.
    enum class Kind { Any, Named };

    explicit TempFile(const std::string& finalPath, Kind kind = Kind::Any);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    bool Unnamed() const { return Ok() && name_.empty(); }
    // The hidden name in the target's folder; empty for an unnamed file.
    const std::string& Name() const { return name_; }

    // Makes finalPath the name Commit gives the file: another name, in
    // another folder of the same file system, so that a file can be written
    // before it is known where it goes. False when that folder cannot be
    // opened.
    bool Retarget(const std::string& finalPath);

    // Gives the file the final name, replacing what was there. With
    // ToDisk the data reach the disk first, so a power cut cannot leave an
    // empty file behind the name; image outputs skip that cost, a killed
    // process is covered by the rename alone. Fails, keeping the old file,
    // when the flush or the close reports an error.
    enum class Flush { ToDisk, None };
    bool Commit(Flush flush = Flush::ToDisk);

  private:
    bool OpenUnnamed();
    bool OpenNamed();
    bool LinkUnnamed();
    void Discard();

    void SetTarget(int folderFd, std::string name);

    std::string finalName_;  // relative to targetFd_
    std::string name_;       // the hidden name while one exists, relative to nameFd_
    int folderFd_ = -1;      // where the file was made
    int targetFd_ = -1;      // the final name's folder: folderFd_, or one of its own
    int nameFd_ = -1;        // the hidden name's folder: folderFd_ or targetFd_
    int fd_ = -1;
    int slot_ = -1;  // its place in the registry the signal handler reads
};

// Writes bytes to path through a TempFile.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         TempFile::Flush flush = TempFile::Flush::ToDisk);

// Writes all bytes to an open descriptor, retrying short writes.
bool WriteAll(int fd, const void* data, std::size_t size);

// Removes the temporary files still registered; async-signal-safe.
void RemovePendingTempFiles() noexcept;

}  // namespace tarvik
