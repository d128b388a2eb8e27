// Geometric transforms: rotation, resizing and flips.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/job.h"
#include "core/settings.h"
#include "engine/bitmap.h"

namespace tarvik {

// Each step reads the [Transform] group it is given. A result over the
// decode limit is refused and, given a record, noted there as too large.
Bitmap RotateImage(Bitmap bitmap, const TransformSettings& transform,
                   ConvertFailure* failure = nullptr);

// unit 0 pixels: value; unit 1 percent: value% of size, halves to even.
int ResizeDimension(int value, int unit, int size);
FREE_IMAGE_FILTER ResizeFilter(const TransformSettings& transform);
// The target size is taken of the bitmap's own size.
Bitmap ResizeImage(Bitmap bitmap, const TransformSettings& transform,
                   ConvertFailure* failure = nullptr);

// In place.
void FlipImage(FIBITMAP* bitmap, const TransformSettings& transform);

}  // namespace tarvik
