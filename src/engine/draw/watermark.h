// The text or picture watermark laid over the image. Part of the drawing
// module: it reads nothing but its arguments.
#pragma once

#include <string_view>

#include "core/settings.h"
#include "engine/bitmap.h"
#include "engine/draw/module.h"

namespace tarvik {

// The watermark font of the [Watermark] font settings, or null when it
// does not load; the host holds it for a run (engine/drawing.h).
DrawingFont* OpenDrawingFont(const WatermarkSettings& watermark);
void CloseDrawingFont(DrawingFont* font);

// text is the watermark text with its tokens expanded; frame gives the
// bands a frame boundary keeps the watermark inside (all 0 without a
// frame); a text watermark is drawn in font and not at all without one.
Bitmap DrawWatermark(Bitmap bitmap, int width, int height, const WatermarkSettings& watermark,
                     std::string_view text, const FrameWidths& frame, const DrawingFont* font);

}  // namespace tarvik
