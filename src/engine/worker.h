// The conversion worker and the progress record it shares with its front
// end.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/run_plan.h"

namespace tarvik {

// A file of the run that was not converted, and why, as the command line
// names it on standard error.
struct FileFailure {
    std::string SourceFile;
    std::string Reason;

    bool operator==(const FileFailure&) const = default;
};

struct ConversionProgressRecord {
    std::int32_t Index = 0;                // guarded by ProgressLock
    std::string CurrentFile;               // guarded by ProgressLock
    std::int32_t Count = 0;                // guarded by ProgressLock
    std::int32_t Done = 0;                 // files whose turn has ended; guarded by ProgressLock
    std::vector<FileFailure> Failures;     // in the list's order; guarded by ProgressLock
    std::atomic<std::uint8_t> Running{0};  // cleared by the front end to stop
};

extern ConversionProgressRecord ConversionProgress;
extern std::mutex ProgressLock;

// Resets the progress record for a new run (Running = 1).
void PrepareProgress();

// Converts every input of the plan; the number converted ends up in
// ConversionProgress.Count. After each file's turn the job record's
// per-file fields (source, output, depth, size, running numbers, failure)
// are written to job, so that it holds afterwards what the last file left.
// Front ends run it through engine/conversion.h.
//
// Several files are converted at once, one per thread and at most one
// bitmap per thread; each file is named, saved and reported in the list's
// order, after the file before it has ended, so that everything a user
// sees is what a one-at-a-time run gives.
void ConversionWorker(RunPlan plan, JobRecord& job);

// How many threads a run of this many files uses: one per hardware thread
// (or the count set below), never more than there are files.
int WorkerThreadsFor(std::size_t files);
// Sets the number of threads per run; 0 goes back to one per hardware
// thread.
void SetWorkerThreads(int threads);

}  // namespace tarvik
