#include "engine/worker.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "core/catalog.h"
#include "core/console.h"
#include "core/job.h"
#include "engine/limits.h"
#include "engine/naming.h"
#include "engine/pause_gate.h"
#include "engine/pipeline.h"

namespace tarvik {

namespace {

std::atomic<int> g_threadSetting{0};

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

// How to keep both files whose outputs would share a name: a mask with
// %n% always does; so does keeping the sub-folders they came from, or,
// for files of different folders sent to one output folder, leaving each
// output beside its input.
std::string_view NameTakenKey(const RunPlan& plan, const FileRun& file) {
    const RunNames::Owner& other = file.NameHolder;
    // Beside its input an output keeps no sub-folder: only a mask helps.
    if (!plan.Target.Folder.empty() && plan.Advanced.KeepSubfolders == 0 &&
        other.RelativeFolder != file.RelativeFolder) {
        return "Failed name taken, sub-folders";
    }
    if (!plan.Target.Folder.empty() && FolderOf(other.SourceFile) != FolderOf(file.SourceFile)) {
        return "Failed name taken, beside inputs";
    }
    return "Failed name taken";
}

// The catalog key (group "Console") of each reason a file was not converted.
std::string_view FailureKey(const RunPlan& plan, const FileRun& file) {
    switch (file.Failure) {
        case ConvertFailure::Load:
            return "Failed load";
        case ConvertFailure::NotJpeg:
            return "Failed not JPEG";
        case ConvertFailure::Truncated:
            return "Failed truncated";
        case ConvertFailure::TooLarge:
            return "Failed too large";
        case ConvertFailure::TooComplex:
            return "Failed too complex";
        case ConvertFailure::Operation:
            return "Failed operation";
        case ConvertFailure::DrawingMissing:
            return "Drawing missing";
        case ConvertFailure::Drawing:
            return "Failed drawing";
        case ConvertFailure::SameAsInput:
            return "Failed same as input";
        case ConvertFailure::NamesAnInput:
            return "Failed names an input";
        case ConvertFailure::NameTaken:
            return NameTakenKey(plan, file);
        case ConvertFailure::Save:
        case ConvertFailure::None:
            break;
    }
    return "Failed save";
}

// Why the file was not converted. A reason that names another file names
// the file and, for a name taken earlier in the run, the output as well.
std::string FailureReason(const RunPlan& plan, const FileRun& file, const std::string& output) {
    const std::string& holder = file.NameHolder.SourceFile;
    const bool taken = file.Failure == ConvertFailure::NameTaken;
    return FillPlaceholdersOnce(CatalogText("Console", FailureKey(plan, file)),
                                taken ? output : holder, holder);
}

// Every file not converted is kept with its reason for the front end, and a
// command-line job names it on standard error, also when quiet: the count
// alone would hide which.
void NoteFailedFile(const RunPlan& plan, const FileRun& file, const std::string& output) {
    FileFailure failure{file.SourceFile, FailureReason(plan, file, output)};
    if (plan.ReportFailures) {
        ConsoleErrorLine(FillPlaceholdersOnce(CatalogText("Console", "File not converted"),
                                              failure.SourceFile, failure.Reason));
    }
    const std::lock_guard<std::mutex> guard(ProgressLock);
    ConversionProgress.Failures.push_back(std::move(failure));
}

// A dry run names each output it would have written, in the list's order.
void NoteDryRunOutput(const FileRun& file, const std::string& output) {
    ConsoleLine(
        FillPlaceholdersOnce(CatalogText("Console", "Dry run output"), file.SourceFile, output));
}

// What the threads of one run share. Files are taken in the list's order
// under ProgressLock; the turn to finish one passes from file to file at
// the pause gate, so a thread waiting for it holds when the run is paused.
struct Run {
    Run(const RunPlan& p, JobRecord& j) : Plan(p), Published(j) {}
    const RunPlan& Plan;
    JobRecord& Published;        // written in turn
    std::size_t Next = 0;        // guarded by ProgressLock
    std::size_t TurnOf = 0;      // the file whose turn it is; changed at the pause gate
    std::int32_t Converted = 0;  // written in turn
    RunNames Names;              // read and written in turn
    TurnState Turn;              // read and written in turn
};

// The next file's number, or none once the list is done or the run was
// stopped. A stop and a start are never both half-way: Running is cleared
// under the same lock.
bool TakeNextFile(Run& run, std::size_t& index) {
    const std::lock_guard<std::mutex> guard(ProgressLock);
    if (ConversionProgress.Running == 0 || run.Next >= run.Plan.Inputs.size()) {
        return false;
    }
    index = run.Next++;
    ConversionProgress.Index = static_cast<std::int32_t>(run.Next);
    ConversionProgress.CurrentFile = run.Plan.Inputs[index].SourceFile;
    return true;
}

// What the job record holds after the file's turn.
void PublishTurn(const Run& run, const FileRun& file) {
    JobRecord& job = run.Published;
    const TurnState& turn = run.Turn;
    job.SourceFile = file.SourceFile;
    job.RelativeFolder = file.RelativeFolder;
    job.SourceBpp = file.SourceBpp;
    job.Failure = file.Failure;
    job.OutputFile = turn.OutputFile;
    job.OutputBpp = turn.OutputBpp;
    job.ImageWidth = turn.ImageWidth;
    job.ImageHeight = turn.ImageHeight;
    job.RandomNumber = turn.RandomNumber;
    job.SequenceNumber = turn.SequenceNumber;
    job.OutputFormatId = run.Plan.Target.FormatId;
    job.AutoBpp = run.Plan.Target.AutoBpp ? 1 : 0;
    job.SaveFlags = run.Plan.Target.SaveFlags;
}

// The file's turn: the job's per-file fields, the output and its lines,
// exactly as one file after the other.
void FinishInTurn(Run& run, FileRun& file) {
    const bool lines = run.Plan.DebugLines;
    if (lines) {
        ConsoleLine(CatalogText("Debug", "Processing") + file.SourceFile);
    }
    TurnState& turn = run.Turn;
    const bool ok = FinishFileInOrder(run.Plan, file, turn, run.Names);
    if (lines) {
        ConsoleLine(CatalogText("Debug", "Saving As") + turn.OutputFile);
        ConsoleLine(CatalogText("Debug", ok ? "OK" : "Not OK"));
    }
    if (!ok) {
        NoteFailedFile(run.Plan, file, turn.OutputFile);
    } else {
        ++run.Converted;
        turn.RandomNumber = NewRandomNumber();
        ++turn.SequenceNumber;
        if (run.Plan.DryRun) {
            NoteDryRunOutput(file, turn.OutputFile);
        } else {
            ApplyFileTimestamp(run.Plan.Advanced, file.SourceFile, turn.OutputFile);
        }
    }
    PublishTurn(run, file);
    const std::lock_guard<std::mutex> guard(ProgressLock);
    ++ConversionProgress.Done;
}

void ConvertFiles(Run& run) {
    std::size_t index = 0;
    // A stop may come while the thread waits at the gate.
    for (PassPauseGate(); TakeNextFile(run, index); PassPauseGate()) {
        FileRun file;
        file.SourceFile = run.Plan.Inputs[index].SourceFile;
        file.RelativeFolder = run.Plan.Inputs[index].RelativeFolder;
        RunIndependentSteps(run.Plan, file);
        PassPauseGateWhen([&run, index] { return run.TurnOf == index; });
        FinishInTurn(run, file);
        ChangeAtPauseGate([&run] { ++run.TurnOf; });
    }
    LeavePauseGate();
}

}  // namespace

ConversionProgressRecord ConversionProgress;
std::mutex ProgressLock;

void PrepareProgress() {
    const std::lock_guard<std::mutex> guard(ProgressLock);
    ConversionProgress.Index = 0;
    ConversionProgress.CurrentFile.clear();
    ConversionProgress.Count = 0;
    ConversionProgress.Done = 0;
    ConversionProgress.Failures.clear();
    ConversionProgress.Running = 1;
}

int WorkerThreadsFor(std::size_t files) {
    int threads = std::min(g_threadSetting.load(), kMaxWorkerThreads);
    if (threads <= 0) {
        threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }
    return static_cast<int>(std::clamp<std::size_t>(files, 1, static_cast<std::size_t>(threads)));
}

void SetWorkerThreads(int threads) {
    g_threadSetting = threads;
}

void ConversionWorker(RunPlan plan, JobRecord& job) {
    Run run(plan, job);
    run.Turn = plan.Start;
    for (const PlannedInput& input : plan.Inputs) {
        NoteRunInput(run.Names, input.SourceFile, input.RelativeFolder);
    }
    const int threads = WorkerThreadsFor(plan.Inputs.size());
    JoinPauseGate(threads);
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(ConvertFiles, std::ref(run));
        } catch (const std::system_error&) {
            // Fewer threads convert the same files.
            LeavePauseGate();
        }
    }
    ConvertFiles(run);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    const std::lock_guard<std::mutex> guard(ProgressLock);
    ConversionProgress.Count = run.Converted;
}

}  // namespace tarvik
