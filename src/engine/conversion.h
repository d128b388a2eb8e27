// The engine's interface for both front ends: the watermark checks and a
// run of the conversion worker over a plan, on its own thread, that the
// front end can watch, pause, resume and stop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_plan.h"
#include "engine/worker.h"

namespace tarvik {

enum class WatermarkCheck {
    Ok,
    DrawingMissing,  // the drawing module is not installed
    InvalidFont,     // a text watermark whose font does not load
    EmptyImage,      // a picture watermark without a picture path
    InvalidImage,    // a picture path that is not a non-empty file
};

struct WatermarkPreparation {
    WatermarkCheck Check = WatermarkCheck::Ok;
    // A text watermark's font, for the run to hold (PlanRun).
    WatermarkFont Font;
};

// The checks of [Watermark] Do Watermark before a run; a text watermark
// opens its font.
WatermarkPreparation PrepareWatermark(const WatermarkSettings& watermark);

struct ProgressSnapshot {
    std::int32_t Index = 0;
    std::string CurrentFile;
    std::int32_t Count = 0;
    std::int32_t Done = 0;  // files whose turn has ended, converted or not
};

// Resets ConversionProgress and starts ConversionWorker on its own thread
// with the plan (PlanRun, engine/run_plan.h); false when a run is already
// going.
bool StartConversionWorker(RunPlan plan);
// True from the start until the worker has finished its last file.
bool ConversionWorkerRunning();
// Index, CurrentFile, Count and Done, read under ProgressLock.
ProgressSnapshot ReadConversionProgress();
// Every thread of the worker stops at its next gate (before a file,
// between the steps of one, or before its file's turn to be saved) and
// waits there, holding no lock, until resumed or stopped.
void PauseConversionWorker();
void ResumeConversionWorker();
// Whether every thread of a paused worker has reached a gate and waits
// there.
bool ConversionWorkerHeld();
// Lets the files already started (those up to ConversionProgress.Index)
// finish and starts no other; releases a paused worker so that it can end.
void StopConversionWorker();
// Waits for the worker to end and returns the number of files converted.
std::int32_t FinishConversionWorker();
// The files of the last run that were not converted, with their reasons, in
// the list's order; read once the run has ended.
std::vector<FileFailure> ConversionFailures();
// Start and finish in one call: the command-line run.
std::int32_t RunConversionWorker(RunPlan plan);

// How many threads the runs use: a whole number, or 0 for one per
// hardware thread (never more than a run has files).
void SetConversionThreads(int threads);

}  // namespace tarvik
