/*
 * Turns the settings and the job record into a RunPlan: it copies each settings group the steps
 * read, derives the output target from the job's output extension, keeps each input with its
 * relative folder, and seeds the turn state from the job's running values.
 */
#include "engine/run_plan.h"

#include "core/formats.h"

namespace tarvik {
namespace {

// FormatId stays 0 when no format record exists for the extension; a depth setting of 0 sets
// AutoBpp, so each file's depth follows its source.
OutputTarget TargetOf(const SettingsRecord& settings, const JobRecord& job) {
    OutputTarget target;
    target.Extension = job.OutputExtension;
    const FormatRecord* format = OutputFormatRecord(job.OutputExtension);
    target.FormatId = format != nullptr ? format->FormatId : 0;
    target.Bpp = OutputBppSetting(job.OutputExtension, settings);
    target.AutoBpp = target.Bpp == 0;
    target.SaveFlags = OutputSaveFlags(job.OutputExtension, settings.Output);
    target.Folder = job.OutputFolder;
    return target;
}

}  // namespace

RunPlan PlanRun(const SettingsRecord& settings, const JobRecord& job, const InputListType& inputs,
                WatermarkFont font) {
    RunPlan plan;
    plan.Transform = settings.Transform;
    plan.Adjustment = settings.Adjustment;
    plan.Frame = settings.Frame;
    plan.Watermark = settings.Watermark;
    plan.Output = settings.Output;
    plan.Advanced = settings.Advanced;
    plan.Target = TargetOf(settings, job);
    plan.Inputs.reserve(inputs.size());
    for (const auto& [path, entry] : inputs) {
        plan.Inputs.push_back({path, entry.RelativeFolder});
    }
    // %n% and %rnd% run on from the run before; with automatic depth the
    // watermark's %bpp% reads 0 until the first file has its depth.
    plan.Start = {job.SequenceNumber, job.RandomNumber, plan.Target.Bpp,
                  job.ImageWidth,     job.ImageHeight,  job.OutputFile};
    // Debug lines need both a command-line job and the exact run mode "DEBUG"; any command-line
    // job reports failures.
    plan.DebugLines = job.CommandLineJob != 0 && job.RunMode == "DEBUG";
    plan.ReportFailures = job.CommandLineJob != 0;
    plan.Font = std::move(font);
    return plan;
}

}  // namespace tarvik
