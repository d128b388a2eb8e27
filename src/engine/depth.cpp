/*
 * Picks the output colour depth for a target and converts bitmaps to it, using per-format
 * conversions at 16 and 8 bits. It also writes 8-bit BMPs whose colour table lists only the
 * palette entries the pixels use. FreeImage saves the bitmap to memory with the target's flags,
 * BuildExactBmp rebuilds the headers and palette around FreeImage's pixel bytes, and the result
 * goes into a temporary file that is committed as a whole.
 */
#include "engine/depth.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "core/atomic_file.h"
#include "core/formats.h"
#include "engine/bmp_layout.h"
#include "engine/limits.h"
#include "engine/save.h"

namespace tarvik {
namespace {

constexpr int kPaletteEntries = 256;
constexpr std::size_t kQuadBytes = 4;
// What FreeImage writes before the pixels of an 8-bit BMP: both headers
// and a full 256-entry colour table.
constexpr std::size_t kFreeImageHeaderBytes = kBmpHeaderBytes + kPaletteEntries * kQuadBytes;

// The reserved bytes 6 to 9 are left as the zeros the buffer was filled with.
void PutFileHeader(std::uint8_t* p, std::uint32_t fileSize, std::uint32_t pixelOffset) {
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + kBmpFileSizeField, fileSize);
    PutLe32(p + kBmpPixelOffsetField, pixelOffset);
}

// The bitmap's own information header, with the four fields that describe
// the exact table and the pixel data as written.
void PutInfoHeader(std::uint8_t* p, const BITMAPINFOHEADER& info, std::uint32_t compression,
                   std::uint32_t pixelBytes, std::uint32_t colors) {
    // Fields are written at header offsets 0 to 36. Both the used and the important colour counts
    // get colors, the number of entries actually written.
    PutLe32(p, static_cast<std::uint32_t>(kBmpInfoHeaderBytes));
    PutLe32(p + 4, static_cast<std::uint32_t>(info.biWidth));
    PutLe32(p + 8, static_cast<std::uint32_t>(info.biHeight));
    PutLe16(p + 12, info.biPlanes);
    PutLe16(p + 14, info.biBitCount);
    PutLe32(p + 16, compression);
    PutLe32(p + 20, pixelBytes);
    PutLe32(p + 24, static_cast<std::uint32_t>(info.biXPelsPerMeter));
    PutLe32(p + 28, static_cast<std::uint32_t>(info.biYPelsPerMeter));
    PutLe32(p + 32, colors);
    PutLe32(p + 36, colors);
}

void PutPalette(std::uint8_t* p, const RGBQUAD* palette, int colors) {
    for (int i = 0; i < colors; ++i, p += kQuadBytes) {
        p[0] = palette[i].rgbBlue;
        p[1] = palette[i].rgbGreen;
        p[2] = palette[i].rgbRed;
        // The reserved byte of each RGBQUAD is written as 0.
        p[3] = 0;
    }
}

// The file image: headers, the used palette entries, then FreeImage's pixel
// bytes. Sizes come from the memory image's real length, since FreeImage's
// own RLE header gets them wrong. Empty on any failure.
std::vector<std::uint8_t> BuildExactBmp(FIBITMAP* bitmap, std::span<const std::uint8_t> memory) {
    // The memory image must have FreeImage's 8-bit layout, starting with 'BM' and with its pixels
    // at 1078. Any other layout gives an empty result.
    if (memory.size() < kFreeImageHeaderBytes || memory[0] != 'B' || memory[1] != 'M' ||
        GetLe32(memory.data() + kBmpPixelOffsetField) != kFreeImageHeaderBytes) {
        return {};
    }
    const int colors = UsedPaletteSize(bitmap);
    // Taken from the memory image's real length: 1078 + 4000 bytes in memory gives 4000 pixel
    // bytes.
    const std::size_t pixelBytes = memory.size() - kFreeImageHeaderBytes;
    // With highest index 15 there are 16 colours, so the pixels start at 54 + 64 = 118 and the
    // file is 118 + 4000 = 4118 bytes.
    const std::size_t pixelOffset = kBmpHeaderBytes + static_cast<std::size_t>(colors) * kQuadBytes;
    // Summed in 64 bits so the size cannot wrap before it is checked against kMaxBmpBytes.
    const std::uint64_t fileSize = std::uint64_t{pixelOffset} + pixelBytes;
    if (fileSize > kMaxBmpBytes) {
        return {};
    }
    std::vector<std::uint8_t> file;
    try {
        // assign zero-fills the buffer; a failed allocation gives an empty result instead of
        // throwing.
        file.assign(fileSize, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    PutFileHeader(file.data(), static_cast<std::uint32_t>(fileSize),
                  static_cast<std::uint32_t>(pixelOffset));
    // The pixels are written as FreeImage compressed them.
    const std::uint32_t compression = GetLe32(memory.data() + kBmpCompressionField);
    PutInfoHeader(file.data() + kBmpFileHeaderBytes, *FreeImage_GetInfoHeader(bitmap), compression,
                  static_cast<std::uint32_t>(pixelBytes), static_cast<std::uint32_t>(colors));
    PutPalette(file.data() + kBmpHeaderBytes, FreeImage_GetPalette(bitmap), colors);
    std::memcpy(file.data() + pixelOffset, memory.data() + kFreeImageHeaderBytes, pixelBytes);
    // Only RLE8 pixel data is passed to ClearRle8Padding; uncompressed rows are copied as they
    // are.
    if (compression == kBiRle8) {
        ClearRle8Padding(std::span(file).subspan(pixelOffset));
    }
    return file;
}

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

Bitmap To24Unless24(Bitmap b) {
    if (BitmapBpp(b) == 24) {
        return b;
    }
    // Quantising starts from 24 bits; a 24-bit bitmap is used as it is.
    return ConvertBitmap(std::move(b), FreeImage_ConvertTo24Bits);
}

Bitmap To16(Bitmap b, std::string_view extension) {
    // Depths above 32 are brought to 24 bits before the 16-bit conversion.
    if (BitmapBpp(b) > 32) {
        b = ConvertBitmap(std::move(b), FreeImage_ConvertTo24Bits);
    }
    // Icons and Targa store 5-5-5; everything else (a 16-bit BMP) 5-6-5.
    if (IsOneOf(extension, {"ico", "tga"})) {
        return ConvertBitmap(std::move(b), FreeImage_ConvertTo16Bits555);
    }
    return ConvertBitmap(std::move(b), FreeImage_ConvertTo16Bits565);
}

Bitmap To8(Bitmap b, std::string_view extension) {
    // These extensions use FreeImage's plain 8-bit conversion. Others are quantised to a 256-entry
    // palette from a 24-bit copy with Wu's method, with no reserved colours.
    if (IsOneOf(extension, {"j2k", "jp2", "jpg", "jxr"})) {
        return ConvertBitmap(std::move(b), FreeImage_ConvertTo8Bits);
    }
    b = To24Unless24(std::move(b));
    return ConvertBitmap(std::move(b), [](FIBITMAP* dib) {
        return FreeImage_ColorQuantizeEx(dib, FIQ_WUQUANT, 256, 0, nullptr);
    });
}

}  // namespace

int OutputBppFor(const OutputTarget& target, int sourceBpp) {
    // With AutoBpp set, AutoOutputBpp chooses from the extension and the source depth; otherwise
    // the target's fixed Bpp is used.
    return target.AutoBpp ? AutoOutputBpp(target.Extension, sourceBpp) : target.Bpp;
}

Bitmap ApplyOutputDepth(Bitmap bitmap, const OutputTarget& target, int sourceBpp) {
    return ConvertToOutputDepth(std::move(bitmap), OutputBppFor(target, sourceBpp),
                                target.Extension);
}

Bitmap ConvertToOutputDepth(Bitmap bitmap, int bpp, std::string_view extension) {
    // A bitmap already at the requested depth is returned as it is, so at 16 bits a 5-5-5 image
    // bound for a BMP keeps its 5-5-5 layout.
    if (BitmapBpp(bitmap) == static_cast<unsigned>(bpp)) {
        return bitmap;
    }
    switch (bpp) {
        case 96:
            return ConvertBitmap(std::move(bitmap), FreeImage_ConvertToRGBF);
        case 48:
            return ConvertBitmap(std::move(bitmap), FreeImage_ConvertToRGB16);
        case 32:
            return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo32Bits);
        case 24:
            return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo24Bits);
        case 16:
            return To16(std::move(bitmap), extension);
        case 8:
            return To8(std::move(bitmap), extension);
        case 4:
            return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo4Bits);
        case 1:
            // One bit per pixel uses Floyd–Steinberg dithering.
            return ConvertBitmap(std::move(bitmap),
                                 [](FIBITMAP* dib) { return FreeImage_Dither(dib, FID_FS); });
        // Any other value, such as 64 or a negative number, gives an empty bitmap.
        default:
            return Bitmap();
    }
}

int UsedPaletteSize(FIBITMAP* bitmap) {
    // A null or non-8-bit bitmap counts as using the full 256 entries.
    if (bitmap == nullptr || FreeImage_GetBPP(bitmap) != 8) {
        return kPaletteEntries;
    }
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    const unsigned pitch = FreeImage_GetPitch(bitmap);
    const BYTE* row = FreeImage_GetBits(bitmap);
    // Starting at 0 means an image with no pixels reports 1 entry, never 0.
    int highest = 0;
    // Rows are padded to four bytes; the padding holds no pixels.
    for (unsigned y = 0; y < height; ++y, row += pitch) {
        for (unsigned x = 0; x < width; ++x) {
            highest = std::max(highest, static_cast<int>(row[x]));
        }
    }
    // For example, pixels using indices up to 200 give 201 entries.
    return highest + 1;
}

bool WriteBmpExactColorTable(TempFile& file, FIBITMAP* bitmap, const OutputTarget& target) {
    // Only an 8-bit bitmap with a palette is written, and only into a temporary file that opened.
    if (!file.Ok() || bitmap == nullptr || FreeImage_GetBPP(bitmap) != 8 ||
        FreeImage_GetPalette(bitmap) == nullptr) {
        return false;
    }
    MemoryStream memory(FreeImage_OpenMemory());
    // The target's format id and save flags decide whether FreeImage writes RLE8 or uncompressed
    // pixels.
    if (!memory || !FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(target.FormatId), bitmap,
                                           memory.get(), target.SaveFlags)) {
        return false;
    }
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired bytes belong to the memory stream. BuildExactBmp copies them into its own
    // vector before the stream is released at the end of this function.
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || data == nullptr) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = BuildExactBmp(bitmap, {data, size});
    // Nothing is committed here; the caller decides whether to commit the temporary file.
    return !bytes.empty() && WriteAll(file.Descriptor(), bytes.data(), bytes.size());
}

bool SaveBmpExactColorTable(FIBITMAP* bitmap, const std::string& path, const OutputTarget& target) {
    // An image output, like the others: whole or absent, without a flush.
    TempFile file(path);
    // Commit is reached only when the whole image was written.
    return WriteBmpExactColorTable(file, bitmap, target) && file.Commit(TempFile::Flush::None);
}

}  // namespace tarvik
