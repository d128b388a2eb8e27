/*
 * Colour steps that each take the bitmap by value and return it, so they chain. Each step returns
 * its input untouched when the bitmap is empty or when its switch in the adjustment settings is 0.
 * Otherwise it first converts depths the FreeImage call cannot take, and a failed conversion
 * yields an empty bitmap.
 */
#include "engine/color.h"

namespace tarvik {
namespace {

Bitmap To24IfWiderThan32(Bitmap bitmap) {
    // For example a 48-bit or 96-bit image becomes 24-bit before greyscale or threshold.
    if (BitmapBpp(bitmap) > 32) {
        return ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo24Bits);
    }
    return bitmap;
}

}  // namespace

Bitmap AdjustColors(Bitmap bitmap, const AdjustmentSettings& a) {
    if (!bitmap || a.DoImageColorCorrection == 0) {
        return bitmap;
    }
    const unsigned bpp = BitmapBpp(bitmap);
    // Depths below 8 or above 32 go to 24 bits first. If that fails the bitmap is empty, and the
    // check below returns it without adjusting.
    if (bpp < 8 || bpp > 32) {
        bitmap = ConvertBitmap(std::move(bitmap), FreeImage_ConvertTo24Bits);
    }
    if (bitmap) {
        // Works in place; a depth it cannot adjust is left as it is.
        FreeImage_AdjustColors(bitmap.get(), static_cast<double>(a.ImageBrightness),
                               static_cast<double>(a.ImageContrast),
                               static_cast<double>(a.ImageGamma), a.ImageInvert != 0);
    }
    return bitmap;
}

Bitmap GreyscaleImage(Bitmap bitmap, const AdjustmentSettings& a) {
    if (!bitmap || a.DoImageGreyscale == 0) {
        return bitmap;
    }
    bitmap = To24IfWiderThan32(std::move(bitmap));
    return ConvertBitmap(std::move(bitmap), FreeImage_ConvertToGreyscale);
}

Bitmap ThresholdImage(Bitmap bitmap, const AdjustmentSettings& a) {
    if (!bitmap || a.DoImageThreshold == 0) {
        return bitmap;
    }
    // Only the low byte of the level counts: 256 acts as 0.
    const auto level = static_cast<BYTE>(a.ImageThreshold & 0xFF);
    bitmap = To24IfWiderThan32(std::move(bitmap));
    return ConvertBitmap(std::move(bitmap),
                         [level](FIBITMAP* dib) { return FreeImage_Threshold(dib, level); });
}

}  // namespace tarvik
