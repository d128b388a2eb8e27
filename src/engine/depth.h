// Output colour depth and the BMP writer with an exact colour table.
#pragma once

#include <string>
#include <string_view>

#include "core/atomic_file.h"
#include "engine/bitmap.h"
#include "engine/run_plan.h"

namespace tarvik {

// The depth of the target for an image loaded at sourceBpp: the format's
// setting, or the automatic choice for the source.
int OutputBppFor(const OutputTarget& target, int sourceBpp);
// Converts to bpp bits as the target's format stores them. An unknown
// depth yields no bitmap.
Bitmap ConvertToOutputDepth(Bitmap bitmap, int bpp, std::string_view extension);
// Both: the bitmap at the target's depth for an image loaded at sourceBpp.
Bitmap ApplyOutputDepth(Bitmap bitmap, const OutputTarget& target, int sourceBpp);

// The largest palette index used by the pixels, plus one (1..256).
int UsedPaletteSize(FIBITMAP* bitmap);

// Writes an 8-bit BMP whose colour table holds only the entries used, with
// the target's format id and save flags (RLE8 or none), into the open
// temporary file, or to path.
bool WriteBmpExactColorTable(TempFile& file, FIBITMAP* bitmap, const OutputTarget& target);
bool SaveBmpExactColorTable(FIBITMAP* bitmap, const std::string& path, const OutputTarget& target);

}  // namespace tarvik
