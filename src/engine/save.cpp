#include "engine/save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "core/setting_values.h"
#include "engine/bmp_layout.h"
#include "engine/depth.h"
#include "engine/limits.h"

namespace tarvik {
namespace {

// The stand-in name of a file written before its name is known; it is
// never given.
constexpr std::string_view kUnplacedName = "unplaced";

// The escape codes of an RLE8 stream (a 0 count, then the code).
constexpr std::uint8_t kRleEndOfLine = 0;
constexpr std::uint8_t kRleEndOfBitmap = 1;
constexpr std::uint8_t kRleDelta = 2;
constexpr std::size_t kRleDeltaBytes = 2;

// The length an uncompressed BMP with this header must have; 0 when the
// rows are compressed and their length is not known in advance.
std::uint64_t UncompressedSize(const std::uint8_t* header) {
    const std::uint32_t compression = GetLe32(header + kBmpCompressionField);
    if (compression != kBiRgb && compression != kBiBitfields) {
        return 0;
    }
    const std::uint64_t width = GetLe32(header + kBmpWidthField);
    const auto height = static_cast<std::int32_t>(GetLe32(header + kBmpHeightField));
    const std::uint64_t bpp = GetLe16(header + kBmpBitCountField);
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    return GetLe32(header + kBmpPixelOffsetField) + (width * bpp + 31) / 32 * 4 * rows;
}

bool UsesExactColorTable(FIBITMAP* bitmap, const OutputTarget& target,
                         const OutputSettings& output) {
    return target.Extension == "bmp" && FreeImage_GetBPP(bitmap) == 8 &&
           ValueOf<ColorTable>(output.BmpColorTable) == ColorTable::Exact;
}

// The RLE8 stream after the headers, read back, cleared and rewritten when
// a padding byte held anything.
bool ClearFileRle8Padding(int fd, std::uint32_t pixelOffset, std::uint64_t fileSize) {
    if (pixelOffset >= fileSize) {
        return true;
    }
    std::vector<std::uint8_t> stream(fileSize - pixelOffset);
    const auto length = static_cast<ssize_t>(stream.size());
    if (pread(fd, stream.data(), stream.size(), pixelOffset) != length) {
        return false;
    }
    return !ClearRle8Padding(stream) ||
           pwrite(fd, stream.data(), stream.size(), pixelOffset) == length;
}

}  // namespace

bool ClearRle8Padding(std::span<std::uint8_t> stream) {
    bool changed = false;
    std::size_t at = 0;
    while (at + 1 < stream.size()) {
        const std::uint8_t count = stream[at];
        const std::uint8_t code = stream[at + 1];
        at += 2;
        if (count > 0 || code == kRleEndOfLine) {
            continue;
        }
        if (code == kRleEndOfBitmap) {
            break;
        }
        if (code == kRleDelta) {
            at += kRleDeltaBytes;
            continue;
        }
        // A literal run of `code` indexes, padded to an even length.
        at += code;
        if ((code & 1) != 0 && at < stream.size()) {
            changed = changed || stream[at] != 0;
            stream[at++] = 0;
        }
    }
    return changed;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool CreateParentFolders(const std::string& path) {
    const std::size_t last = path.rfind('/');
    if (last == std::string::npos || last == 0) {
        return true;
    }
    // Mostly the folder is there: one look instead of a try per component.
    struct stat parent {};
    if (stat(path.substr(0, last).c_str(), &parent) == 0 && S_ISDIR(parent.st_mode)) {
        return true;
    }
    for (std::size_t at = path.find('/', 1); at != std::string::npos && at <= last;
         at = path.find('/', at + 1)) {
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat st {};
    return stat(path.substr(0, last).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FixBmpHeader(int fd) {
    struct stat st {};
    std::uint8_t header[kBmpHeaderBytes];
    if (fstat(fd, &st) != 0 || pread(fd, header, sizeof header, 0) != sizeof header ||
        header[0] != 'B' || header[1] != 'M') {
        return false;
    }
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    if (fileSize > 0xFFFFFFFFu) {
        return false;
    }
    PutLe32(header + kBmpFileSizeField, static_cast<std::uint32_t>(fileSize));
    const std::uint32_t compression = GetLe32(header + kBmpCompressionField);
    const std::uint32_t pixelOffset = GetLe32(header + kBmpPixelOffsetField);
    if (fileSize < UncompressedSize(header)) {
        return false;  // a short write the writer did not report
    }
    if (compression != kBiRgb && pixelOffset <= fileSize) {
        PutLe32(header + kBmpImageSizeField, static_cast<std::uint32_t>(fileSize - pixelOffset));
    }
    if (compression == kBiRle8 && !ClearFileRle8Padding(fd, pixelOffset, fileSize)) {
        return false;
    }
    return pwrite(fd, header, sizeof header, 0) == sizeof header;
}

namespace {

// FreeImage's writer over the temporary file's descriptor, with a buffer
// of its own: FreeImage writes a BMP in many small pieces and may seek back
// to patch its header. Every write is checked; the first failure sticks,
// so a short write anywhere fails the whole save.
class DescriptorWriter {
  public:
    explicit DescriptorWriter(int fd) : fd_(fd) { buffer_.reserve(kBufferBytes); }

    FreeImageIO Io() const { return {&Read, &Write, &Seek, &Tell}; }
    bool Finish() { return Flush() && !failed_; }

  private:
    static constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

    static DescriptorWriter& Of(fi_handle h) { return *static_cast<DescriptorWriter*>(h); }

    static unsigned DLL_CALLCONV Read(void*, unsigned, unsigned, fi_handle) { return 0; }

    static unsigned DLL_CALLCONV Write(void* data, unsigned size, unsigned count, fi_handle h) {
        DescriptorWriter& w = Of(h);
        const std::uint64_t bytes = std::uint64_t{size} * count;
        return w.Append(static_cast<const std::uint8_t*>(data), bytes) ? count : 0;
    }

    static int DLL_CALLCONV Seek(fi_handle h, long offset, int origin) {
        DescriptorWriter& w = Of(h);
        const std::int64_t base = origin == SEEK_SET   ? 0
                                  : origin == SEEK_CUR ? static_cast<std::int64_t>(w.position_)
                                                       : static_cast<std::int64_t>(w.end_);
        const std::int64_t to = base + offset;
        if (to < 0) {
            return -1;
        }
        w.position_ = static_cast<std::uint64_t>(to);
        return 0;
    }

    static long DLL_CALLCONV Tell(fi_handle h) { return static_cast<long>(Of(h).position_); }

    bool Append(const std::uint8_t* data, std::uint64_t bytes) {
        if (failed_) {
            return false;
        }
        // A write elsewhere than after the buffered bytes starts a new run.
        const bool follows = position_ == start_ + buffer_.size();
        if ((!follows || buffer_.size() + bytes > kBufferBytes) && !Flush()) {
            return false;
        }
        if (bytes >= kBufferBytes) {
            failed_ = !WriteAt(data, bytes, position_);
        } else {
            if (buffer_.empty()) {
                start_ = position_;
            }
            buffer_.insert(buffer_.end(), data, data + bytes);
        }
        position_ += bytes;
        end_ = std::max(end_, position_);
        return !failed_;
    }

    bool Flush() {
        if (!buffer_.empty() && !failed_) {
            failed_ = !WriteAt(buffer_.data(), buffer_.size(), start_);
        }
        buffer_.clear();
        return !failed_;
    }

    bool WriteAt(const std::uint8_t* data, std::uint64_t bytes, std::uint64_t at) const {
        while (bytes > 0) {
            const ssize_t n = pwrite(fd_, data, bytes, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            data += n;
            bytes -= static_cast<std::uint64_t>(n);
            at += static_cast<std::uint64_t>(n);
        }
        return true;
    }

    int fd_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t start_ = 0;     // file offset of the buffer's first byte
    std::uint64_t position_ = 0;  // where the next write goes
    std::uint64_t end_ = 0;
    bool failed_ = false;
};

// The bitmap as the target's format into the open temporary file.
bool WriteBitmap(TempFile& file, FIBITMAP* bitmap, const OutputTarget& target,
                 const OutputSettings& output) {
    if (UsesExactColorTable(bitmap, target, output)) {
        return WriteBmpExactColorTable(file, bitmap, target);
    }
    return WriteImage(file, bitmap, static_cast<FREE_IMAGE_FORMAT>(target.FormatId),
                      target.SaveFlags);
}

bool WriteOutput(FIBITMAP* bitmap, const std::string& path, const OutputTarget& target,
                 const OutputSettings& output) {
    if (!FitsBmpSizeLimit(bitmap) || !CreateParentFolders(path)) {
        return false;
    }
    // An image output: whole or absent, without a flush.
    TempFile file(path);
    return WriteBitmap(file, bitmap, target, output) && file.Commit(TempFile::Flush::None);
}

// The written file's bytes into a new temporary file at path: the way to a
// folder on another file system, where the written file cannot be linked.
bool CopyInto(TempFile& written, const std::string& path) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    TempFile copy(path);
    std::vector<std::uint8_t> buffer(kChunk);
    off_t at = 0;
    for (;;) {
        const ssize_t n = pread(written.Descriptor(), buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 || !copy.Ok()) {
            return false;
        }
        if (n == 0) {
            return copy.Commit(TempFile::Flush::None);
        }
        if (!WriteAll(copy.Descriptor(), buffer.data(), static_cast<std::size_t>(n))) {
            return false;
        }
        at += n;
    }
}

bool OnOneFileSystem(int fd, const std::string& folder) {
    struct stat file {};
    struct stat place {};
    return fstat(fd, &file) == 0 && stat(folder.c_str(), &place) == 0 &&
           file.st_dev == place.st_dev;
}

}  // namespace

bool WriteImage(TempFile& file, FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags) {
    if (!file.Ok()) {
        return false;
    }
    DescriptorWriter writer(file.Descriptor());
    FreeImageIO io = writer.Io();
    if (!FreeImage_SaveToHandle(format, bitmap, &io, &writer, flags) || !writer.Finish()) {
        return false;
    }
    return format != FIF_BMP || FixBmpHeader(file.Descriptor());
}

std::unique_ptr<TempFile> WriteOutputAhead(FIBITMAP* bitmap, const std::string& folder,
                                           const OutputTarget& target,
                                           const OutputSettings& output) {
    if (bitmap == nullptr || !FitsBmpSizeLimit(bitmap)) {
        return nullptr;
    }
    // Named when its place is known (Retarget).
    auto file = std::make_unique<TempFile>(folder + std::string(kUnplacedName));
    if (!file->Ok() || !WriteBitmap(*file, bitmap, target, output)) {
        return nullptr;
    }
    return file;
}

SaveResult CommitOutput(TempFile& written, const std::string& path, const std::string& source) {
    if (path.empty()) {
        return SaveResult::Failed;
    }
    if (SameFile(path, source)) {
        return SaveResult::SameAsInput;
    }
    if (!CreateParentFolders(path)) {
        return SaveResult::Failed;
    }
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (!OnOneFileSystem(written.Descriptor(), folder.empty() ? "." : folder)) {
        return CopyInto(written, path) ? SaveResult::Saved : SaveResult::Failed;
    }
    return written.Retarget(path) && written.Commit(TempFile::Flush::None) ? SaveResult::Saved
                                                                           : SaveResult::Failed;
}

SaveResult SaveOutputImage(FIBITMAP* bitmap, const std::string& path, const std::string& source,
                           const OutputTarget& target, const OutputSettings& output) {
    if (bitmap == nullptr || path.empty()) {
        return SaveResult::Failed;
    }
    if (SameFile(path, source)) {
        return SaveResult::SameAsInput;
    }
    return WriteOutput(bitmap, path, target, output) ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace tarvik
