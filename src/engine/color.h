// Colour adjustments: brightness/contrast/gamma/invert, greyscale, threshold.
#pragma once

#include "core/settings.h"
#include "engine/bitmap.h"

namespace tarvik {

// Each step reads the [Adjustment] group it is given.
Bitmap AdjustColors(Bitmap bitmap, const AdjustmentSettings& adjustment);
Bitmap GreyscaleImage(Bitmap bitmap, const AdjustmentSettings& adjustment);
Bitmap ThresholdImage(Bitmap bitmap, const AdjustmentSettings& adjustment);

}  // namespace tarvik
