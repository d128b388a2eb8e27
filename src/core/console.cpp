#include "core/console.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace tarvik {
namespace {

// Back to the line's start, then erase to its end.
constexpr std::string_view kEraseLine = "\r\x1b[K";

// The worker prints from its own threads; lines must not interleave.
std::mutex g_consoleLock;
// The progress line now on the terminal; empty when there is none.
std::string g_progress;
// Whether one is shown, for a signal handler, which may not read the text.
std::atomic<bool> g_progressShown{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");

void Put(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

void WriteLine(std::FILE* stream, std::string_view line) {
    const std::lock_guard<std::mutex> guard(g_consoleLock);
    if (!g_progress.empty()) {
        Put(stderr, kEraseLine);
    }
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    if (!g_progress.empty()) {
        Put(stderr, g_progress);
    }
}

}  // namespace

void ConsoleLine(std::string_view line) {
    WriteLine(stdout, line);
}

void ConsoleErrorLine(std::string_view line) {
    WriteLine(stderr, line);
}

void ShowConsoleProgress(std::string_view line) {
    const std::lock_guard<std::mutex> guard(g_consoleLock);
    g_progress = line;
    g_progressShown = !g_progress.empty();
    Put(stderr, kEraseLine);
    Put(stderr, g_progress);
}

void ClearConsoleProgress() {
    const std::lock_guard<std::mutex> guard(g_consoleLock);
    if (!g_progress.empty()) {
        Put(stderr, kEraseLine);
        g_progress.clear();
    }
    g_progressShown = false;
}

void EraseConsoleProgressOnSignal() noexcept {
    if (g_progressShown.exchange(false)) {
        (void)!write(STDERR_FILENO, kEraseLine.data(), kEraseLine.size());
    }
}

}  // namespace tarvik
