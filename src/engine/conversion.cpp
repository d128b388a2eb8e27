/*
 * Runs the conversion worker on one background thread held in g_worker, with g_finished recording
 * whether it has returned. Progress and failures are read from ConversionProgress under
 * ProgressLock. Pause, resume and stop go through the pause gate. A run must be started with
 * StartConversionWorker and joined with FinishConversionWorker before another can start, because a
 * joinable thread blocks the next start.
 */
#include "engine/conversion.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "core/files.h"
#include "core/setting_values.h"
#include "engine/drawing.h"
#include "engine/pause_gate.h"
#include "engine/worker.h"

namespace tarvik {
namespace {

std::thread g_worker;
// Starts true, so nothing reports running before the first start.
std::atomic<bool> g_finished{true};

}  // namespace

WatermarkPreparation PrepareWatermark(const WatermarkSettings& w) {
    switch (ValueOf<WatermarkType>(w.DoWatermark)) {
        case WatermarkType::Text: {
            if (!DrawingAvailable()) {
                return {WatermarkCheck::DrawingMissing, {}};
            }
            WatermarkFont font = OpenWatermarkFont(w);
            const WatermarkCheck check = font ? WatermarkCheck::Ok : WatermarkCheck::InvalidFont;
            return {check, std::move(font)};
        }
        case WatermarkType::Image:
            if (w.Image.empty()) {
                return {WatermarkCheck::EmptyImage, {}};
            }
            // The picture path is only checked for being a non-empty file, not loaded.
            return {IsNonEmptyFile(w.Image) ? WatermarkCheck::Ok : WatermarkCheck::InvalidImage,
                    {}};
        // Any other type, such as no watermark, gets Ok with no font.
        default:
            return {};
    }
}

bool StartConversionWorker(RunPlan plan) {
    // A thread stays joinable after it has finished, until FinishConversionWorker joins it, so a
    // second start is refused until then.
    if (g_worker.joinable()) {
        return false;
    }
    PrepareProgress();
    // Set before the thread exists, so ConversionWorkerRunning is true as soon as this returns.
    g_finished = false;
    g_worker = std::thread([owned = std::move(plan)]() mutable {
        ConversionWorker(std::move(owned), Job);
        g_finished = true;
    });
    return true;
}

bool ConversionWorkerRunning() {
    return !g_finished.load();
}

ProgressSnapshot ReadConversionProgress() {
    const std::lock_guard<std::mutex> guard(ProgressLock);
    return {ConversionProgress.Index, ConversionProgress.CurrentFile, ConversionProgress.Count,
            ConversionProgress.Done};
}

std::vector<FileFailure> ConversionFailures() {
    const std::lock_guard<std::mutex> guard(ProgressLock);
    return ConversionProgress.Failures;
}

void PauseConversionWorker() {
    ClosePauseGate();
}

void ResumeConversionWorker() {
    OpenPauseGate();
}

bool ConversionWorkerHeld() {
    return PauseGateHolds();
}

void StopConversionWorker() {
    // Running is cleared before the gate opens, so a held worker cannot
    // slip into another file in between.
    {
        const std::lock_guard<std::mutex> guard(ProgressLock);
        ConversionProgress.Running = 0;
    }
    OpenPauseGate();
}

std::int32_t FinishConversionWorker() {
    if (g_worker.joinable()) {
        g_worker.join();
    }
    // A gate left closed would hold the next run before its first file.
    OpenPauseGate();
    return ReadConversionProgress().Count;
}

std::int32_t RunConversionWorker(RunPlan plan) {
    // The start's result is not checked: if an earlier thread is still held, Finish joins that one
    // and returns its count.
    StartConversionWorker(std::move(plan));
    return FinishConversionWorker();
}

void SetConversionThreads(int threads) {
    SetWorkerThreads(threads);
}

}  // namespace tarvik
