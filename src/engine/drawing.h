// The frame and watermark steps and the watermark font, as the pipeline
// and the front ends use them. The drawing itself is done by the drawing
// module, loaded on first use: a conversion without frame or watermark
// never loads the drawing libraries.
#pragma once

#include <memory>
#include <string_view>

#include "core/settings.h"
#include "engine/bitmap.h"
#include "engine/draw/module.h"

namespace tarvik {

struct WatermarkFontCloser {
    void operator()(DrawingFont* font) const noexcept;
};
// A text watermark's font, open for as long as a run holds it.
using WatermarkFont = std::unique_ptr<DrawingFont, WatermarkFontCloser>;

// The font of the [Watermark] settings; empty when it does not load or the
// module is missing.
WatermarkFont OpenWatermarkFont(const WatermarkSettings& watermark);

// [Frame] Do Frame none returns the bitmap untouched; otherwise the module
// draws the frame. Without the module the step yields no bitmap, so the
// file fails instead of being written without its frame.
Bitmap FrameStep(Bitmap bitmap, int width, int height, const FrameSettings& frame);
// The same for [Watermark] Do Watermark; text is the watermark text with
// its tokens expanded for the file, frame the [Frame] group whose bands a
// frame boundary keeps it inside, font the run's font.
Bitmap WatermarkStep(Bitmap bitmap, int width, int height, const WatermarkSettings& watermark,
                     const FrameSettings& frame, std::string_view text, const DrawingFont* font);

// Whether the drawing module could be found and loaded.
bool DrawingAvailable();

}  // namespace tarvik
