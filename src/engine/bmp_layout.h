// The BMP file layout both BMP writers patch: the headers' sizes, the
// offsets of the fields they read and write, the compression codes, and
// little-endian access to them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

inline constexpr std::size_t kBmpFileHeaderBytes = 14;
inline constexpr std::size_t kBmpInfoHeaderBytes = 40;
inline constexpr std::size_t kBmpHeaderBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;

// Offsets from the start of the file.
inline constexpr std::size_t kBmpFileSizeField = 2;
inline constexpr std::size_t kBmpPixelOffsetField = 10;
inline constexpr std::size_t kBmpWidthField = kBmpFileHeaderBytes + 4;
inline constexpr std::size_t kBmpHeightField = kBmpFileHeaderBytes + 8;
inline constexpr std::size_t kBmpBitCountField = kBmpFileHeaderBytes + 14;
inline constexpr std::size_t kBmpCompressionField = kBmpFileHeaderBytes + 16;
inline constexpr std::size_t kBmpImageSizeField = kBmpFileHeaderBytes + 20;

// The compression codes of the information header.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiBitfields = 3;

inline std::uint32_t GetLe16(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}

inline std::uint32_t GetLe32(const std::uint8_t* p) {
    return GetLe16(p) | GetLe16(p + 2) << 16;
}

inline void PutLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

}  // namespace tarvik
