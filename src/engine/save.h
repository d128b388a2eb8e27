// The save step: writes the final bitmap to its output name safely.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/atomic_file.h"
#include "engine/bitmap.h"
#include "engine/run_plan.h"

namespace tarvik {

enum class SaveResult { Saved, SameAsInput, Failed };

// Writes the bitmap as the target's format to path: refuses a path naming
// its input (source) itself, creates missing folders, writes through a
// temporary file renamed over the final name, and makes the BMP header's
// size fields tell the truth. An 8-bit BMP gets an exact colour table when
// [Output] BMP Color Table asks for one.
SaveResult SaveOutputImage(FIBITMAP* bitmap, const std::string& path, const std::string& source,
                           const OutputTarget& target, const OutputSettings& output);

// A file of the run written before its turn: the bitmap as the target's
// format in an unnamed temporary file of folder (the output folder, or the
// input's own); null when it cannot be written there, and the bitmap is
// then saved in its turn as ever. Nothing shows until CommitOutput.
std::unique_ptr<TempFile> WriteOutputAhead(FIBITMAP* bitmap, const std::string& folder,
                                           const OutputTarget& target,
                                           const OutputSettings& output);
// Gives a file written ahead its name, with the checks and results of
// SaveOutputImage; a folder on another file system gets a copy.
SaveResult CommitOutput(TempFile& written, const std::string& path, const std::string& source);

// Writes the bitmap in the format into the temporary file, through its
// descriptor; false when FreeImage or any write fails. A BMP's size fields
// are made to match what was written.
bool WriteImage(TempFile& file, FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags);

// Creates every missing folder of the path's folder part.
bool CreateParentFolders(const std::string& path);

// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// Patches bfSize (and biSizeImage of a compressed bitmap) of the BMP open
// on fd to match the file's real length, and clears the padding bytes of
// its RLE8 stream.
bool FixBmpHeader(int fd);

// Sets the byte that pads each odd-length literal run of an RLE8 pixel
// stream to 0; true when one was not. Readers skip these bytes, but the
// encoder leaves whatever its buffer held there: stray memory in the file
// and outputs that differ from run to run.
bool ClearRle8Padding(std::span<std::uint8_t> stream);

}  // namespace tarvik
