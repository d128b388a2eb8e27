/*
 * Runs a command-line conversion in two stages over the shared Job, Settings and InputList.
 * CheckJob does the checks in a fixed order: inputs, output folder, formats, BMP, transform,
 * adjustment, watermark. Along the way it prints each setting as a debug line through RunPrinter.
 * It also completes Job: the source file, an absolute output folder and default extensions. The
 * first failing check prints its error and returns kRunError. Only after all of them pass does
 * Convert add the inputs, plan the run and start the worker, with a redrawn progress line on a
 * terminal or without one, and then report the counts.
 */
#include "cli/run.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli/inputs.h"
#include "core/catalog.h"
#include "core/console.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/job.h"
#include "core/keywords.h"
#include "core/path_detail.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "engine/conversion.h"

namespace tarvik {
namespace {

// Quiet silences only the status lines. Errors go through Fail, and the "not complete" lines in
// Convert are printed directly, so they appear even with -q.
struct RunPrinter {
    bool Quiet;
    bool DebugLines;

    void Status(const std::string& line) const {
        if (!Quiet) {
            ConsoleLine(line);
        }
    }
    void Debug(std::string_view label, const std::string& value) const {
        if (DebugLines) {
            ConsoleLine(CatalogText("Debug", label) + value);
        }
    }
    // The setting's debug line: its label and its value, enumerations as
    // their option keyword, the float with two decimals.
    void Setting(std::string_view group, std::string_view key) const {
        const SettingRow* row = FindSetting(group, key);
        // A row FindSetting cannot find prints nothing here.
        if (DebugLines && row != nullptr) {
            Debug(row->Debug, SettingDisplay(*row));
        }
    }
    // The debug line, then whether the value lies in the setting's range.
    bool CheckedSetting(std::string_view group, std::string_view key) const {
        Setting(group, key);
        const SettingRow* row = FindSetting(group, key);
        // A row that cannot be found counts as out of range, so the check fails.
        return row != nullptr && InRange(*row, Settings);
    }
    static std::string SettingDisplay(const SettingRow& row) {
        // A non-negative Keywords selects the keyword table; a negative one means the row has
        // none.
        if (row.Keywords >= 0) {
            return ValueKeyword(row.Keywords, static_cast<int>(FieldNumber(row.Field, Settings)));
        }
        if (IsFloatField(row.Field)) {
            return FormatFloat2(static_cast<float>(FieldNumber(row.Field, Settings)));
        }
        return FieldText(row, Settings);
    }
};

// Printing an error line ends the run.
int Fail(std::string_view key, std::string_view detail = {}) {
    PrintErrorLine(key, detail);
    return kRunError;
}

std::string CurrentFolder() {
    std::vector<char> buf(4096);
    // The buffer doubles after any failure of getcwd: 4096, 8192 and so on up to 2 MiB. When 2 MiB
    // also fails, the size is over 1 MiB and "/" is returned instead.
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20)) {
            return "/";
        }
        buf.resize(buf.size() * 2);
    }
    std::string folder(buf.data());
    return EndsWith(folder, "/") ? folder : folder + "/";
}

// Steps for the -o folder; the error line it ends with, if any.
int CompleteOutputFolder() {
    std::string& folder = Job.OutputFolder;
    const std::string given = folder;
    // Any folder starting with "..", even "..out", is refused; the detail shows the normalised
    // absolute folder it would have been.
    if (StartsWith(folder, "..")) {
        const std::string absolute = NormalPath(CurrentFolder() + folder);
        return Fail(
            "Incorrect output folder",
            PathDetailLine(given, FillPlaceholdersOnce(CatalogText("Msg", "Path begins with dots"),
                                                       absolute)));
    }
    if (!StartsWith(folder, "/")) {
        // Relative folders resolve against the current directory: the
        // program's own folder is not writable once installed.
        if (StartsWith(folder, "./")) {
            // "./out" becomes "out", then the current folder followed by "out".
            folder.erase(0, 2);
        }
        folder = CurrentFolder() + folder;
    }
    if (!EndsWith(folder, "/")) {
        folder += "/";
    }
    // The folder is checked in its completed form, but the detail line names it as the user gave
    // it.
    if (const std::string cause = FolderCause(folder); !cause.empty()) {
        return Fail("Invalid output folder", PathDetailLine(given, cause));
    }
    return kRunAllConverted;
}

int CheckTransform(const RunPrinter& p) {
    const auto& t = Settings.Transform;
    if (t.DoImageRotation != 0) {
        p.Setting("Transform", "Image Rotation Type");
        p.Setting("Transform", "Image Rotation");
        p.Setting("Transform", "Image Rotation Back Color");
    }
    if (t.DoImageResize != 0) {
        p.Debug("Width",
                std::to_string(t.ImageWidth) + " " + ValueKeyword(kKwSizeUnit, t.ImageWidthUnit));
        // The width debug line is printed before the zero check, so a debug run shows the refused
        // value.
        if (t.ImageWidth == 0) {
            return Fail("Invalid width value");
        }
        p.Debug("Height",
                std::to_string(t.ImageHeight) + " " + ValueKeyword(kKwSizeUnit, t.ImageHeightUnit));
        if (t.ImageHeight == 0) {
            return Fail("Invalid height value");
        }
        p.Setting("Transform", "Keep Aspect Ratio");
        p.Setting("Transform", "Image Resize Type");
        p.Setting("Transform", "Image Resize Algorithm");
    }
    p.Setting("Transform", "Do Image Flip Horizontal");
    p.Setting("Transform", "Do Image Flip Vertical");
    return kRunAllConverted;
}

int CheckAdjustment(const RunPrinter& p) {
    const auto& a = Settings.Adjustment;
    if (a.DoImageColorCorrection != 0) {
        // Each value is printed, then range-checked; the first out-of-range value ends the run.
        if (!p.CheckedSetting("Adjustment", "Image Brightness")) {
            return Fail("Invalid brightness value");
        }
        if (!p.CheckedSetting("Adjustment", "Image Contrast")) {
            return Fail("Invalid contrast value");
        }
        if (!p.CheckedSetting("Adjustment", "Image Gamma")) {
            return Fail("Invalid gamma value");
        }
        p.Setting("Adjustment", "Image Invert");
    }
    p.Setting("Adjustment", "Do Image Greyscale");
    if (a.DoImageThreshold != 0) {
        p.Setting("Adjustment", "Image Threshold");
    }
    return kRunAllConverted;
}

void PrintFrame(const RunPrinter& p) {
    p.Setting("Frame", "Do Frame");
    // Only a solid frame has its sides, colours and opacity printed.
    if (ValueOf<FrameType>(Settings.Frame.DoFrame) != FrameType::Solid) {
        return;
    }
    for (std::string_view key :
         {"Solid Left", "Solid Right", "Solid Top", "Solid Bottom", "Solid Left Color",
          "Solid Right Color", "Solid Top Color", "Solid Bottom Color", "Solid Opacity"}) {
        p.Setting("Frame", key);
    }
}

int CheckWatermark(const RunPrinter& p, WatermarkFont& font) {
    const auto& w = Settings.Watermark;
    p.Setting("Watermark", "Do Watermark");
    const auto type = ValueOf<WatermarkType>(w.DoWatermark);
    if (type == WatermarkType::Text) {
        for (std::string_view key :
             {"Text", "Font", "Font Size", "Font Leading", "Font Color", "Font Style",
              "Font Effect", "Text Antialiasing", "Text Alignment", "Text Padding", "Text Opacity",
              "Back Color", "Back Opacity", "Text Boundary", "Text Position"}) {
            p.Setting("Watermark", key);
        }
        p.Debug("Watermark offset (x/y)",
                std::to_string(w.TextXOffset) + "/" + std::to_string(w.TextYOffset));
        p.Setting("Watermark", "Text Rotation");
        p.Setting("Watermark", "Text Size");
    } else if (type == WatermarkType::Image) {
        for (std::string_view key :
             {"Image", "Image Greyscale", "Image Opacity", "Image Boundary", "Image Position"}) {
            p.Setting("Watermark", key);
        }
        p.Debug("Watermark offset (x/y)",
                std::to_string(w.ImageXOffset) + "/" + std::to_string(w.ImageYOffset));
        p.Setting("Watermark", "Image Rotation");
        p.Setting("Watermark", "Image Size");
    }
    // The watermark is prepared whatever its type, and the font is moved out before the result is
    // read, so the caller holds it in every case.
    WatermarkPreparation prepared = PrepareWatermark(w);
    font = std::move(prepared.Font);
    switch (prepared.Check) {
        case WatermarkCheck::Ok:
            return kRunAllConverted;
        case WatermarkCheck::DrawingMissing:
            return Fail("Drawing missing");
        case WatermarkCheck::InvalidFont:
            return Fail("Invalid watermark font");
        case WatermarkCheck::EmptyImage:
        // Both image faults fall through to the image error below; a detail line is added only
        // when an image path is set.
        case WatermarkCheck::InvalidImage:
            break;
    }
    return Fail("Invalid watermark image",
                w.Image.empty() ? std::string() : PathDetailLine(w.Image, FileCause(w.Image)));
}

void PrintAdvanced(const RunPrinter& p) {
    p.Setting("Advanced", "Filename Mask");
    p.Setting("Advanced", "File Timestamp");
    if (ValueOf<FileTimestamp>(Settings.Advanced.FileTimestamp) == FileTimestamp::Custom) {
        p.Setting("Advanced", "Custom Timestamp");
    }
    p.Setting("Advanced", "Keep Subfolders");
}

// What the checks pass on to the run.
struct CheckedJob {
    ResolvedInputs Inputs;
    WatermarkFont Font;
};

// Folders below an input folder that could not be read: the run goes on
// without their photos, and says so.
void WarnUnreadable(const std::vector<UnreadableFolder>& folders) {
    if (folders.empty()) {
        return;
    }
    ConsoleErrorLine(CatalogText("Msg", "Warning") + ": " +
                     CatalogText("Console", "Unreadable folders"));
    for (const UnreadableFolder& folder : folders) {
        ConsoleErrorLine(PathDetailLine(folder.Path, folder.Cause));
    }
}

// The checks of the run in their order; the first fault ends it.
int CheckJob(const RunPrinter& p, CheckedJob& checked) {
    p.Debug("Input", Job.InputPath);
    if (const std::string detail = ResolveInputs(checked.Inputs); !detail.empty()) {
        return Fail("Invalid input file", detail);
    }
    WarnUnreadable(checked.Inputs.Unreadable);
    // An empty detail means the first word gave at least one file, so front() exists.
    Job.SourceFile = checked.Inputs.Files.front().Path;
    // Once SourceFile holds the first file, the input word is cleared from Job.
    Job.InputPath.clear();

    // Without -o each output lands beside its own input; the job keeps no
    // output folder, and the line shows the first input's.
    p.Debug("Output", Job.OutputFolder.empty() ? FolderPart(Job.SourceFile) : Job.OutputFolder);
    if (!Job.OutputFolder.empty()) {
        if (const int s = CompleteOutputFolder(); s != kRunAllConverted) {
            return s;
        }
    }

    // A missing extension defaults to the first entry of the matching format list.
    if (Job.InputExtension.empty()) {
        Job.InputExtension = InputFormats.front();
    }
    if (Job.OutputExtension.empty()) {
        Job.OutputExtension = OutputFormats.front();
    }
    p.Debug("Conversion", Job.OutputExtension);
    if (!IsValidOutputFormat(Job.OutputExtension)) {
        return Fail("Invalid conversion type");
    }
    p.Setting("Output", "BMP BPP");
    p.Setting("Output", "BMP Compression");
    p.Setting("Output", "BMP Color Table");
    // The BMP depth is checked whatever the output format is.
    if (!IsValidOutputBpp("bmp", Settings.Output.BmpBpp)) {
        return Fail("Invalid bmp-bpp value");
    }
    if (const int s = CheckTransform(p); s != kRunAllConverted) {
        return s;
    }
    if (const int s = CheckAdjustment(p); s != kRunAllConverted) {
        return s;
    }
    PrintFrame(p);
    if (const int s = CheckWatermark(p, checked.Font); s != kRunAllConverted) {
        return s;
    }
    PrintAdvanced(p);
    return kRunAllConverted;
}

// The columns of the terminal on standard error; 0 when it is none. A
// terminal that does not tell its width is taken as the classic 80.
int TerminalColumns() {
    constexpr int kUntoldColumns = 80;
    if (isatty(STDERR_FILENO) == 0) {
        return 0;
    }
    winsize size{};
    const bool told = ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
    // A terminal that reports 0 columns is also taken as 80 wide.
    return told ? size.ws_col : kUntoldColumns;
}

// The text cut to fit columns - 1 characters, between two characters: a
// line as wide as the terminal would wrap and could not be redrawn.
std::string FitColumns(const std::string& text, int columns) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Only UTF-8 lead bytes count as characters. When the count reaches columns, the text is
        // cut before that character, so columns - 1 characters stay and no character is split.
        // With columns 5, "abcdefg" gives "abcd".
        if ((byte & 0xC0) != 0x80 && ++characters == static_cast<std::size_t>(columns)) {
            return text.substr(0, i);
        }
    }
    return text;
}

// Runs the worker and keeps a line on the terminal with how many files
// are done, of how many, and the name of the one in hand.
int RunWithProgressLine(RunPlan plan, int total, int columns) {
    // The progress is polled and redrawn ten times a second; an unchanged line is not redrawn.
    constexpr auto kRedraw = std::chrono::milliseconds(100);
    StartConversionWorker(std::move(plan));
    std::string shown;
    while (ConversionWorkerRunning()) {
        const ProgressSnapshot now = ReadConversionProgress();
        // Only the file name is shown, without its folders.
        const std::string name = now.CurrentFile.substr(now.CurrentFile.rfind('/') + 1);
        const std::string line =
            FitColumns(FillPlaceholdersOnce(CatalogText("Console", "Progress line"),
                                            std::to_string(now.Done), std::to_string(total), name),
                       columns);
        // Nothing to say before the first file is in hand.
        if (!name.empty() && line != shown) {
            ShowConsoleProgress(line);
            shown = line;
        }
        std::this_thread::sleep_for(kRedraw);
    }
    // The progress line is cleared before the worker's result is taken, so later lines start on a
    // clean row.
    ClearConsoleProgress();
    return FinishConversionWorker();
}

// A run of several files shows its progress on a terminal, unless quiet.
int RunWorker(const RunPrinter& p, RunPlan plan, int total) {
    // Columns stay 0 when quiet, for a single file, or when standard error is not a terminal. A
    // one-column terminal would leave no room for a character, so it also runs without the
    // progress line.
    const int columns = p.Quiet || total < 2 ? 0 : TerminalColumns();
    return columns > 1 ? RunWithProgressLine(std::move(plan), total, columns)
                       : RunConversionWorker(std::move(plan));
}

int Convert(const RunPrinter& p, CheckedJob checked, bool dryRun) {
    p.Status(CatalogText("General", "Importing"));
    // The total counts only the files AddInputs newly added.
    const int total = AddInputs(checked.Inputs.Files);
    p.Status(FillPlaceholders(CatalogText("Msg", "Import complete"), std::to_string(total)));
    // With no file added the run is incomplete; these lines print even when quiet.
    if (total == 0) {
        ConsoleLine(CatalogText("Msg", "Conversion is not complete"));
        ConsoleLine(CatalogText("Msg", "Empty input files"));
        return kRunIncomplete;
    }
    p.Status(CatalogText("General", "Converting"));
    // The watermark font moves into the plan, so checked no longer holds it.
    RunPlan plan = PlanRun(Settings, Job, InputList, std::move(checked.Font));
    plan.DryRun = dryRun;
    const int converted = RunWorker(p, std::move(plan), total);
    // In a dry run the counts are what would have been converted, and the return below still
    // compares them with the total.
    if (dryRun) {
        p.Status(CatalogText("Console", "Dry run complete"));
        p.Status(FillPlaceholders(CatalogText("Console", "Dry run count"),
                                  std::to_string(converted), std::to_string(total)));
    } else if (converted == 0) {
        ConsoleLine(CatalogText("Msg", "Conversion is not complete"));
        return kRunIncomplete;
    } else {
        p.Status(CatalogText("Msg", "Conversion complete"));
        p.Status(FillPlaceholders(CatalogText("Msg", "Files converted"), std::to_string(converted),
                                  std::to_string(total)));
    }
    // For example, 3 of 4 converted gives kRunIncomplete.
    return converted == total ? kRunAllConverted : kRunIncomplete;
}

}  // namespace

// Both lines go to the error stream: "Error: " with the catalog text, then the detail line when
// there is one.
void PrintErrorLine(std::string_view key, std::string_view detail) {
    ConsoleErrorLine(CatalogText("Msg", "Error") + ": " + CatalogText("Console", key));
    if (!detail.empty()) {
        ConsoleErrorLine(detail);
    }
}

int RunCommandLineConversion(bool quiet, bool dryRun) {
    // Debug lines follow the run mode that -d sets in Job.
    const RunPrinter p{quiet, Job.RunMode == "DEBUG"};
    p.Status(CatalogText("General", "Preparing"));
    CheckedJob checked;
    int status = CheckJob(p, checked);
    // Convert runs only when every check has passed; the checked inputs and font are moved into
    // it.
    if (status == kRunAllConverted) {
        status = Convert(p, std::move(checked), dryRun);
    }
    return status;
}

}  // namespace tarvik
