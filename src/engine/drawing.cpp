#include "engine/drawing.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

#include "core/job.h"
#include "core/program_files.h"
#include "core/setting_values.h"
#include "engine/draw/module.h"

// Present when the drawing code is linked into the process itself (the
// test programs); the program proper finds it in the module.
extern "C" const tarvik::DrawingModule* tarvik_drawing_module() __attribute__((weak));

namespace tarvik {
namespace {

const DrawingModule* FromModule() {
    // The module stays loaded for the life of the process: the font
    // libraries it pulls in do not support being unloaded.
    const std::string path = DrawingModulePathOf(ExecutableFolder());
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return nullptr;
    }
    using Getter = const DrawingModule* (*)();
    const auto get = reinterpret_cast<Getter>(dlsym(handle, kDrawingModuleSymbol));
    const DrawingModule* module = get != nullptr ? get() : nullptr;
    return module != nullptr && module->Version == kDrawingModuleVersion ? module : nullptr;
}

std::once_flag g_loadOnce;
std::atomic<const DrawingModule*> g_drawing{nullptr};

const DrawingModule* Drawing() {
    std::call_once(g_loadOnce, [] {
        g_drawing = tarvik_drawing_module != nullptr ? tarvik_drawing_module() : FromModule();
    });
    return g_drawing;
}

// The bands a frame boundary keeps a watermark inside.
FrameWidths FrameBands(const FrameSettings& f) {
    if (ValueOf<FrameType>(f.DoFrame) == FrameType::None) {
        return {};
    }
    return {f.SolidLeft, f.SolidRight, f.SolidTop, f.SolidBottom};
}

}  // namespace

void WatermarkFontCloser::operator()(DrawingFont* font) const noexcept {
    // A font exists only once the module has opened it.
    if (font != nullptr) {
        g_drawing.load()->CloseFont(font);
    }
}

WatermarkFont OpenWatermarkFont(const WatermarkSettings& watermark) {
    const DrawingModule* drawing = Drawing();
    return WatermarkFont(drawing != nullptr ? drawing->OpenFont(watermark) : nullptr);
}

Bitmap FrameStep(Bitmap bitmap, int width, int height, const FrameSettings& frame) {
    if (!bitmap || ValueOf<FrameType>(frame.DoFrame) == FrameType::None) {
        return bitmap;
    }
    const DrawingModule* drawing = Drawing();
    if (drawing == nullptr) {
        return {};
    }
    return Bitmap(drawing->DrawFrame(bitmap.release(), width, height, frame));
}

Bitmap WatermarkStep(Bitmap bitmap, int width, int height, const WatermarkSettings& watermark,
                     const FrameSettings& frame, std::string_view text, const DrawingFont* font) {
    if (!bitmap || ValueOf<WatermarkType>(watermark.DoWatermark) == WatermarkType::None) {
        return bitmap;
    }
    const DrawingModule* drawing = Drawing();
    if (drawing == nullptr) {
        return {};
    }
    return Bitmap(drawing->DrawWatermark(bitmap.release(), width, height, watermark, text,
                                         FrameBands(frame), font));
}

bool DrawingAvailable() {
    return Drawing() != nullptr;
}

}  // namespace tarvik
