// One run, fixed before it starts: a copy of the settings groups its steps
// read, where and how the outputs are written, the input files and the
// run's switches. The worker owns the plan and its threads only read it,
// so a front end may change its records while a run goes on.
#pragma once

#include <string>
#include <vector>

#include "core/job.h"
#include "core/settings.h"
#include "engine/drawing.h"

namespace tarvik {

// Where and how every output of the run is written.
struct OutputTarget {
    std::string Extension;  // output format key, "bmp"
    int FormatId = 0;       // FreeImage format id
    int Bpp = 0;            // the format's depth setting; 0 is automatic
    bool AutoBpp = false;   // each file gets the automatic depth for its source
    int SaveFlags = 0;      // FreeImage save flags
    std::string Folder;     // ends in "/"; "" puts each output beside its input
};

struct PlannedInput {
    std::string SourceFile;
    std::string RelativeFolder;  // "" or ending in "/"
};

// The running values a run begins with and leaves behind: the mask's %n%
// and %rnd%, and what the previous file left for the watermark's tokens.
struct TurnState {
    int SequenceNumber = 1;
    int RandomNumber = 1;
    int OutputBpp = 0;
    int ImageWidth = 0;
    int ImageHeight = 0;
    std::string OutputFile;
};

struct RunPlan {
    TransformSettings Transform;
    AdjustmentSettings Adjustment;
    FrameSettings Frame;
    WatermarkSettings Watermark;
    OutputSettings Output;
    AdvancedSettings Advanced;

    OutputTarget Target;
    std::vector<PlannedInput> Inputs;
    TurnState Start;

    // The command line's per-file lines: "Processing:", "Saving As:" and
    // "OK" with -d; a reason line on stderr for each file not converted.
    bool DebugLines = false;
    bool ReportFailures = false;
    // Everything but writing: each file is read and worked on and its
    // output named and checked, nothing is saved, no folder made, no time
    // set; each output it would write is named on standard output.
    bool DryRun = false;

    // The text watermark's font, open for the whole run.
    WatermarkFont Font;
};

// The plan of a run over inputs, from the settings and the job as the front
// end has filled them (Job.OutputExtension, Job.OutputFolder, the running
// numbers, the run mode), holding the font the watermark check opened.
RunPlan PlanRun(const SettingsRecord& settings, const JobRecord& job, const InputListType& inputs,
                WatermarkFont font = {});

}  // namespace tarvik
