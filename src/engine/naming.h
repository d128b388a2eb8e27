// Output file naming by the filename mask, the watermark text tokens, and
// the output file's timestamp.
#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"
#include "engine/pipeline.h"
#include "engine/run_plan.h"

namespace tarvik {

// What the tokens of a mask or a watermark text stand for.
struct TokenValues {
    std::string SourceFile;  // the input: %filename% is its name
    std::string Extension;   // %ext%
    int Bpp = 0;
    int Width = 0;
    int Height = 0;
    int RandomNumber = 0;
    int SequenceNumber = 0;
};

// The values in the file's turn: the running numbers and the depth and size
// the turn holds.
TokenValues TurnTokens(const RunPlan& plan, const FileRun& file, const TurnState& turn);

// The output folder (or, without one, the input's own folder), the input's
// sub-folder when sub-folders are kept, and the expanded mask.
std::string BuildOutputPath(const RunPlan& plan, const FileRun& file, const TurnState& turn);
std::string ExpandFilenameMask(std::string_view mask, const TokenValues& values);
std::string ExpandToken(std::string_view text, std::string_view token, const TokenValues& values);
std::string ExpandWatermarkText(std::string_view text, const TokenValues& values);

// After a successful save: gives the output the time that
// [Advanced] File Timestamp asks for.
void ApplyFileTimestamp(const AdvancedSettings& advanced, const std::string& source,
                        const std::string& output);

}  // namespace tarvik
