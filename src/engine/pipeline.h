// The per-file pipeline, in two stages so that several files can be
// converted at once: the steps that need nothing of the files before (load,
// transforms, colours, frame, and mostly the watermark and the depth) run
// on any worker thread; naming, saving and whatever reads the job's running
// state (%n%, %rnd%, the previous file's size) run in the input list's
// order, on the run's turn state.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/atomic_file.h"
#include "core/job.h"
#include "engine/bitmap.h"
#include "engine/output_names.h"
#include "engine/run_plan.h"

namespace tarvik {

// One file on its way through the pipeline: what the steps record for it
// before it is its turn to be named and saved.
struct FileRun {
    std::string SourceFile;
    std::string RelativeFolder;
    Bitmap Image;
    int SourceBpp = 0;
    // The image size after rotation and resizing; frame and watermark keep it.
    int ImageWidth = 0;
    int ImageHeight = 0;
    bool Loaded = false;
    // Whether the watermark step has run (it waits for the file's turn when
    // its text may read the running state).
    bool WatermarkDone = false;
    // The depth chosen, once the depth step has run on a bitmap.
    std::optional<int> OutputBpp;
    ConvertFailure Failure = ConvertFailure::None;
    // The file a refused output name belongs to: the input it would
    // replace, or the file of the run whose output took it.
    RunNames::Owner NameHolder;
    // The output, written before its turn into a file without a name once
    // nothing of it waits for the turn; its turn only names it. Null when
    // the bitmap is saved in its turn.
    std::unique_ptr<TempFile> Written;
};

// The first stage: reads the plan and the file's record only.
void RunIndependentSteps(const RunPlan& plan, FileRun& file);
// The second stage, in order: runs the remaining steps with the running
// state of the turn, names the file and saves it unless the name is one the
// run may not take (names), which records what it writes; true when the
// output was written. The turn takes the file's depth, size and output.
bool FinishFileInOrder(const RunPlan& plan, FileRun& file, TurnState& turn, RunNames& names);

}  // namespace tarvik
