#include "engine/pipeline.h"

#include "engine/color.h"
#include "engine/depth.h"
#include "engine/drawing.h"
#include "engine/jpeg_load.h"
#include "engine/limits.h"
#include "engine/naming.h"
#include "engine/pause_gate.h"
#include "engine/save.h"
#include "engine/transform.h"

namespace tarvik {
namespace {

int Width(const Bitmap& bitmap) {
    return static_cast<int>(BitmapWidth(bitmap));
}

int Height(const Bitmap& bitmap) {
    return static_cast<int>(BitmapHeight(bitmap));
}

// A step that yields no bitmap fails the file; the following steps pass
// the missing bitmap along, and the first reason is the one reported.
void NoteFailure(const Bitmap& bitmap, ConvertFailure reason, ConvertFailure& failure) {
    if (!bitmap && failure == ConvertFailure::None) {
        failure = reason;
    }
}

// Asked only once a drawing step has failed: the question loads the module,
// which a conversion without frame or watermark must never do.
void NoteDrawingFailure(const Bitmap& bitmap, ConvertFailure& failure) {
    if (!bitmap && failure == ConvertFailure::None) {
        failure = DrawingAvailable() ? ConvertFailure::Drawing : ConvertFailure::DrawingMissing;
    }
}

// The watermark text's tokens read the running state (the previous file's
// size and depth, %n%, %rnd%), so a text that may hold one is drawn in the
// file's turn.
bool WatermarkWaitsForItsTurn(const WatermarkSettings& watermark) {
    return watermark.DoWatermark != 0 && watermark.Text.find('%') != std::string::npos;
}

// Every step is preceded by the pause gate, so a paused run holds between
// steps rather than only between files.
void TransformSteps(const RunPlan& plan, FileRun& f) {
    PassPauseGate();
    f.Image = RotateImage(std::move(f.Image), plan.Transform, &f.Failure);
    PassPauseGate();
    f.Image = ResizeImage(std::move(f.Image), plan.Transform, &f.Failure);
    // The image size from here on: frame and watermark keep it.
    f.ImageWidth = Width(f.Image);
    f.ImageHeight = Height(f.Image);
    if (f.Image) {
        FlipImage(f.Image.get(), plan.Transform);
    }
    PassPauseGate();
    f.Image = AdjustColors(std::move(f.Image), plan.Adjustment);
    f.Image = GreyscaleImage(std::move(f.Image), plan.Adjustment);
    f.Image = ThresholdImage(std::move(f.Image), plan.Adjustment);
    NoteFailure(f.Image, ConvertFailure::Operation, f.Failure);
}

// Without the turn (the first stage) the text holds no token and is drawn
// as stored.
void WatermarkAndDepth(const RunPlan& plan, FileRun& f, const TurnState* turn) {
    if (!f.WatermarkDone) {
        PassPauseGate();
        const std::string text =
            turn != nullptr && plan.Watermark.DoWatermark != 0
                ? ExpandWatermarkText(plan.Watermark.Text, TurnTokens(plan, f, *turn))
                : plan.Watermark.Text;
        f.Image = WatermarkStep(std::move(f.Image), f.ImageWidth, f.ImageHeight, plan.Watermark,
                                plan.Frame, text, plan.Font.get());
        NoteDrawingFailure(f.Image, f.Failure);
        f.WatermarkDone = true;
    }
    if (!f.OutputBpp && f.Image) {
        PassPauseGate();
        f.OutputBpp = OutputBppFor(plan.Target, f.SourceBpp);
        f.Image = ConvertToOutputDepth(std::move(f.Image), *f.OutputBpp, plan.Target.Extension);
        NoteFailure(f.Image, ConvertFailure::Operation, f.Failure);
    }
}

// No output replaces an input of the run or an output the run has
// written: the file is not converted, and its record names the holder.
bool MayTakeName(FileRun& f, RunNames& names, const std::string& output) {
    const NameClash clash = CheckOutputName(names, output, f.SourceFile);
    if (clash.Failure == ConvertFailure::None) {
        return true;
    }
    f.Failure = clash.Failure;
    f.NameHolder = clash.Other;
    return false;
}

// A dry run's save: the output is refused where a save would refuse it
// before writing, and otherwise counts as written, so that later names
// meet it.
bool NameWithoutSaving(FileRun& f, RunNames& names, const std::string& output) {
    const bool fits = f.Image && FitsBmpSizeLimit(f.Image.get());
    f.Image.reset();
    if (!fits || SameFile(output, f.SourceFile)) {
        if (f.Failure == ConvertFailure::None) {
            f.Failure = fits ? ConvertFailure::SameAsInput : ConvertFailure::Save;
        }
        return false;
    }
    NoteWrittenOutput(names, output, f.SourceFile, f.RelativeFolder);
    return true;
}

// The picture is final: it is written now, on this thread, and its turn
// only gives it its name. A dry run writes nothing.
void WriteAhead(const RunPlan& plan, FileRun& f) {
    if (!f.Image || plan.DryRun) {
        return;
    }
    const std::string& source = f.SourceFile;
    const std::string folder =
        plan.Target.Folder.empty() ? source.substr(0, source.rfind('/') + 1) : plan.Target.Folder;
    PassPauseGate();
    f.Written = WriteOutputAhead(f.Image.get(), folder, plan.Target, plan.Output);
    if (f.Written) {
        f.Image.reset();
    }
}

}  // namespace

void RunIndependentSteps(const RunPlan& plan, FileRun& f) {
    ConvertFailure loadFailure = ConvertFailure::Load;
    f.Image = LoadJpeg(f.SourceFile, &loadFailure);
    f.SourceBpp = static_cast<int>(BitmapBpp(f.Image));
    f.Loaded = Width(f.Image) != 0 && Height(f.Image) != 0;
    if (!f.Loaded) {
        f.Image.reset();
        f.Failure = loadFailure;
        return;
    }
    TransformSteps(plan, f);
    PassPauseGate();
    f.Image = FrameStep(std::move(f.Image), f.ImageWidth, f.ImageHeight, plan.Frame);
    NoteDrawingFailure(f.Image, f.Failure);
    if (!WatermarkWaitsForItsTurn(plan.Watermark)) {
        WatermarkAndDepth(plan, f, nullptr);
        WriteAhead(plan, f);
    }
}

bool FinishFileInOrder(const RunPlan& plan, FileRun& f, TurnState& turn, RunNames& names) {
    if (!f.Loaded) {
        return false;
    }
    WatermarkAndDepth(plan, f, &turn);
    // A file whose steps failed before the depth step leaves the depth of
    // the file before it.
    if (f.OutputBpp && plan.Target.AutoBpp) {
        turn.OutputBpp = *f.OutputBpp;
    }
    turn.ImageWidth = f.ImageWidth;
    turn.ImageHeight = f.ImageHeight;
    turn.OutputFile = BuildOutputPath(plan, f, turn);
    PassPauseGate();
    if ((f.Image || f.Written) && !MayTakeName(f, names, turn.OutputFile)) {
        f.Image.reset();
        f.Written.reset();
        return false;
    }
    if (plan.DryRun) {
        return NameWithoutSaving(f, names, turn.OutputFile);
    }
    const SaveResult saved = f.Written ? CommitOutput(*f.Written, turn.OutputFile, f.SourceFile)
                                       : SaveOutputImage(f.Image.get(), turn.OutputFile,
                                                         f.SourceFile, plan.Target, plan.Output);
    f.Image.reset();
    f.Written.reset();
    if (saved == SaveResult::Saved) {
        NoteWrittenOutput(names, turn.OutputFile, f.SourceFile, f.RelativeFolder);
        return true;
    }
    if (f.Failure == ConvertFailure::None) {
        f.Failure =
            saved == SaveResult::SameAsInput ? ConvertFailure::SameAsInput : ConvertFailure::Save;
    }
    return false;
}

}  // namespace tarvik
