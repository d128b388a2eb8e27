/*
 * Adapts the drawing code to the C table the host finds through the one exported symbol. Each
 * entry wraps the raw bitmap handle in an owning Bitmap, calls the drawing function and releases
 * the result back to the host as a raw handle.
 */
#include "engine/draw/module.h"

#include "engine/draw/frame.h"
#include "engine/draw/watermark.h"

namespace tarvik {
namespace {

FIBITMAP* ModuleDrawFrame(FIBITMAP* bitmap, int width, int height, const FrameSettings& frame) {
    return DrawFrame(Bitmap(bitmap), width, height, frame).release();
}

FIBITMAP* ModuleDrawWatermark(FIBITMAP* bitmap, int width, int height,
                              const WatermarkSettings& watermark, std::string_view text,
                              const FrameWidths& frame, const DrawingFont* font) {
    return DrawWatermark(Bitmap(bitmap), width, height, watermark, text, frame, font).release();
}

// The entries follow the order of DrawingModule's fields, and the table is a namespace-scope
// constant, so the pointer the symbol returns stays valid for the whole program.
const DrawingModule kModule = {
    kDrawingModuleVersion, ModuleDrawFrame, ModuleDrawWatermark, OpenDrawingFont, CloseDrawingFont,
};

}  // namespace
}  // namespace tarvik

extern "C" const tarvik::DrawingModule* tarvik_drawing_module() {
    return &tarvik::kModule;
}
