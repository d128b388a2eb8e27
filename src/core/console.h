// The console line printer. Status and debug lines go to standard output,
// error lines to standard error; every line ends with LF and is flushed.
// While a run goes on, a progress line may stand at the bottom of the
// terminal: it is cleared before every other line and drawn again after it.
#pragma once

#include <string_view>

namespace tarvik {

void ConsoleLine(std::string_view line);
void ConsoleErrorLine(std::string_view line);

// Draws (or redraws) the progress line on standard error, without an end of
// line; the caller keeps it shorter than the terminal is wide.
void ShowConsoleProgress(std::string_view line);
// Removes the progress line; harmless when there is none.
void ClearConsoleProgress();
// The same from a signal handler that ends the process: only what such a
// handler may do, so the shell's prompt does not land behind the line.
void EraseConsoleProgressOnSignal() noexcept;

}  // namespace tarvik
