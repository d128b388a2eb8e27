/*
 * Turns the process parameters into either a window session or a command-line conversion.
 * RunProgram stores the parameters and, when there are none, opens the window; otherwise
 * CommandLinePass resets the format lists, Job, ExtraInputWords, Settings and the catalog, then
 * handles version, help and the special modes, which count only as the first parameter. For any
 * other first word OptionLoop walks the parameters once. Each word goes to the plain-word,
 * core-option or conversion-option path, and the walk stops at the first error. Everything but the
 * OptionPass it returns is written into the shared Job, Settings and ExtraInputWords, so the
 * resets must run before it. A -i makes the run a conversion job; without one the window opens.
 */
#include "app/entry.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/parameters.h"
#include "app/terminal.h"
#include "app/window_mode.h"
#include "cli/inputs.h"
#include "cli/options.h"
#include "cli/profile.h"
#include "cli/run.h"
#include "core/catalog.h"
#include "core/console.h"
#include "core/formats.h"
#include "core/job.h"
#include "core/path_detail.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/text.h"
#include "engine/conversion.h"

namespace tarvik {
namespace {

// Error is a catalog key in the "Console" group, printed through PrintErrorLine; the run mode word
// is the one RunCommandLineConversion compares Job.RunMode against to turn on debug lines.
constexpr std::string_view kErrorParameters = "Incorrect number of parameters";
constexpr std::string_view kErrorProfile = "Invalid profile file";
constexpr std::string_view kDebugRunMode = "DEBUG";

// Input, Output, Conversion and Profile take a value; Debug, Quiet, Pause and DryRun are switches,
// handled before any value is read so they never use up the next parameter.
enum class CoreKind { Input, Output, Conversion, Profile, Debug, Quiet, Pause, DryRun };

// The core option words, upper-cased as OptionName gives them. --profile
// has no short form.
struct CoreOptionWord {
    std::string_view ShortWord;
    std::string_view LongWord;
    CoreKind Kind;
};
// An empty ShortWord means there is no short form, and FindCoreOption never matches it.
constexpr CoreOptionWord kCoreOptions[] = {
    {"-I", "--INPUT", CoreKind::Input},           {"-O", "--OUTPUT", CoreKind::Output},
    {"-C", "--CONVERSION", CoreKind::Conversion}, {"", "--PROFILE", CoreKind::Profile},
    {"-D", "--DEBUG", CoreKind::Debug},           {"-Q", "--QUIET", CoreKind::Quiet},
    {"-P", "--PAUSE", CoreKind::Pause},           {"", "--DRY-RUN", CoreKind::DryRun},
};

// Words recognised only as the first parameter.
constexpr std::string_view kVersionWords[] = {"-V", "--VERSION"};
constexpr std::string_view kHelpWords[] = {"-H", "-?", "--HELP"};
constexpr std::string_view kUninstallWord = "-U";
constexpr std::string_view kScreenshotWord = "-T";

// The comparison is exact and case-sensitive, so the word must come upper-cased like the tables.
template <std::size_t N>
bool IsOneOf(const std::string& word, const std::string_view (&words)[N]) {
    for (std::string_view w : words) {
        if (word == w) {
            return true;
        }
    }
    return false;
}

// Lets the option loop tell a misplaced first-only word from a truly unknown one, so "file -v"
// warns about nothing.
bool IsFirstOnlyWord(const std::string& name) {
    return IsOneOf(name, kVersionWords) || IsOneOf(name, kHelpWords) || name == kUninstallWord ||
           name == kScreenshotWord;
}

// Linear search of the static table; the pointer returned stays valid for the life of the program.
const CoreOptionWord* FindCoreOption(const std::string& name) {
    for (const CoreOptionWord& option : kCoreOptions) {
        if (name == option.LongWord || (!option.ShortWord.empty() && name == option.ShortWord)) {
            return &option;
        }
    }
    return nullptr;
}

// Strips the folders and the last extension: "/opt/bin/tarvik.exe" gives "tarvik". When there is
// no "/", rfind gives npos and npos + 1 wraps to 0, so the whole name is kept. A name whose only
// dot is its first character, such as ".tarvik", is kept whole.
std::string ProgramName(const char* argv0) {
    std::string name = argv0 != nullptr ? argv0 : std::string(ProgramShortName);
    name = name.substr(name.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// An input format for an example line, picked afresh for each line.
std::string ExampleExtension() {
    if (InputFormats.empty()) {
        return {};
    }
    // The modulo keeps the index inside the list. Each call draws a new number, so the example
    // lines of one help text may show different extensions.
    return InputFormats[static_cast<std::size_t>(NewRandomNumber()) % InputFormats.size()];
}

// Prints the help text line by line, filling each line's placeholders. Because the loop runs while
// start <= size, a text ending in "\n" prints one more empty line. For "a\n": "a" is printed,
// start becomes 2, find gives npos, and the empty tail is printed.
void PrintHelp(const std::string& programName) {
    const std::string help = CatalogText("Console", "Help");
    std::size_t start = 0;
    while (start <= help.size()) {
        std::size_t end = help.find('\n', start);
        if (end == std::string::npos) {
            end = help.size();
        }
        ConsoleLine(
            FillPlaceholders(help.substr(start, end - start), programName, ExampleExtension()));
        start = end + 1;
    }
}

void PrintBanner() {
    ConsoleLine(FullTitle());
    ConsoleLine(CopyrightNotice);
    ConsoleLine(HomePageUrl);
    ConsoleLine(" ");
}

// The value of a value-taking core option; the short form takes the next
// parameter. Short options refuse any value beginning with "-".
bool CoreValue(const std::string& name, const CoreOptionWord& option, std::size_t& i,
               std::string& value) {
    // The short form moves i on to the next parameter; since i is a reference, the loop's own ++i
    // then skips that value. The long form reads its value from the same parameter.
    const bool isShort = name == option.ShortWord;
    if (isShort) {
        ++i;
    }
    value = OptionValue(i);
    // The refused prefix depends on the kind, not on the form. --profile refuses only "--", so a
    // profile path may begin with one "-". Every other value-taking option, short or long, refuses
    // "-". An empty value is refused for all of them.
    const std::string_view refused = option.Kind == CoreKind::Profile ? "--" : "-";
    return !value.empty() && !StartsWith(value, refused);
}

// Why a profile did not load: what keeps it from being read, or else a
// failed read.
std::string ProfileCause(const std::string& path) {
    // An empty cause from ReadableFileCause means nothing keeps the file from being read, so the
    // failure is put down to the read itself, shown with the EIO text.
    const std::string cause = ReadableFileCause(path);
    return cause.empty() ? ErrorCause(EIO) : cause;
}

// A thread count from the environment, for runs that must not depend on
// the machine (a test of both paths, a shared server).
void ApplyThreadsVariable() {
    const char* value = std::getenv(kThreadsVariable);
    // "4" gives 4 threads; unset, "0" or "-2" all give 0, which SetConversionThreads receives just
    // as when the variable is unset.
    const std::int32_t threads = value != nullptr ? ReadConfigInteger(value) : 0;
    SetConversionThreads(threads > 0 ? threads : 0);
}

// A single pass over Parameters. pass_ collects the results, and inputSeen_ records whether a -i
// has come yet, which decides how later plain words and later -i values are treated.
class OptionLoop {
  public:
    OptionPass Run() {
        // The loop checks pass_.Error before each word, so the first error ends the pass and later
        // words are never applied.
        for (std::size_t i = 0; i < Parameters.size() && pass_.Error.empty(); ++i) {
            // An empty name marks a word that is not an option.
            const std::string name = OptionName(i);
            if (name.empty()) {
                PlainWord(i);
            } else if (const CoreOptionWord* core = FindCoreOption(name); core != nullptr) {
                Core(name, *core, i);
            } else {
                Conversion(name, i);
            }
        }
        return pass_;
    }

  private:
    // A conversion option reads its value from the same parameter and never moves i on.
    void Conversion(const std::string& name, std::size_t i) {
        switch (ApplyConversionOption(name, OptionValue(i))) {
            // A missing value, or one starting with "--", gives BadValue, which ends the pass with
            // the parameters error.
            case OptionStatus::BadValue:
                pass_.Error = kErrorParameters;
                break;
            case OptionStatus::Unknown:
                // Words that mean something as the first parameter only are
                // known, if out of place.
                if (!IsFirstOnlyWord(name)) {
                    // The word is stored trimmed but in the case it was typed, not upper-cased as
                    // name, so the warning shows what the user wrote.
                    pass_.Unknown.emplace_back(Trim(Parameters[i]));
                }
                break;
            case OptionStatus::Applied:
                break;
        }
    }

    // Words after an input are further inputs (a shell's expansion of a pattern).
    void PlainWord(std::size_t i) {
        const std::string_view word = Trim(Parameters[i]);
        // Plain words before the first -i are dropped without a warning: in "a.jpg -i b.jpg" only
        // b.jpg is an input.
        if (inputSeen_ && !word.empty()) {
            ExtraInputWords.emplace_back(word);
        }
    }

    void Core(const std::string& name, const CoreOptionWord& option, std::size_t& i) {
        std::string value;
        switch (option.Kind) {
            case CoreKind::Debug:
                // The debug run mode is what later turns on the debug lines of the checks.
                Job.RunMode = kDebugRunMode;
                return;
            case CoreKind::Quiet:
                pass_.Quiet = true;
                return;
            case CoreKind::Pause:
                pass_.Pause = true;
                return;
            case CoreKind::DryRun:
                pass_.DryRun = true;
                return;
            default:
                break;
        }
        // For a short form i has already moved on, so its missing or refused value is not read
        // again as a word.
        if (!CoreValue(name, option, i, value)) {
            pass_.Error = kErrorParameters;
            return;
        }
        switch (option.Kind) {
            case CoreKind::Input:
                Input(value);
                break;
            case CoreKind::Output:
                Job.OutputFolder = value;
                break;
            case CoreKind::Conversion:
                Job.OutputExtension = value;
                break;
            case CoreKind::Profile:
                // The profile is read where it stands in the parameters, so its effect is ordered
                // with the options around it.
                if (!LoadProfile(value)) {
                    pass_.Error = kErrorProfile;
                    pass_.ErrorDetail = PathDetailLine(value, ProfileCause(value));
                }
                break;
            default:
                break;
        }
    }

    // A second -i adds an input instead of replacing the first.
    void Input(const std::string& value) {
        // CommandLineJob is what CommandLinePass tests to choose a conversion over the window;
        // options given without any -i still open the window.
        Job.CommandLineJob = 1;
        if (inputSeen_) {
            // For "-i a.jpg -i b.jpg", a.jpg stays Job.InputPath and b.jpg joins the plain words,
            // in order.
            ExtraInputWords.push_back(value);
        } else {
            Job.InputPath = value;
        }
        inputSeen_ = true;
    }

    OptionPass pass_;
    bool inputSeen_ = false;
};

// A mistyped option is ignored, as every unknown word is, but said, also
// when quiet: a run at full size after "--widht=50" should not pass in
// silence.
void WarnUnknownOptions(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        // Written to the error stream before the banner, so it shows even with -q or with standard
        // output redirected.
        ConsoleErrorLine(CatalogText("Msg", "Warning") + ": " +
                         FillPlaceholdersOnce(CatalogText("Console", "Unknown option"), word));
    }
}

// Order matters here. The warnings come first and are not silenced by -q. The thread count is read
// just before the run, and the key prompt follows the run whatever status it returned.
int ConversionJob(const OptionPass& pass) {
    WarnUnknownOptions(pass.Unknown);
    if (!pass.Quiet) {
        PrintBanner();
    }
    ApplyThreadsVariable();
    const int status = RunCommandLineConversion(pass.Quiet, pass.DryRun);
    if (pass.Pause) {
        ConsoleLine(CatalogText("Console", "Press any key"));
        WaitForKey();
    }
    return status;
}

// Every shared state the option loop writes is reset first. The catalog is built before the
// first-only words because help is printed from catalog text.
int CommandLinePass(char** argv) {
    CreateFormatLists();
    ResetJob();
    ExtraInputWords.clear();
    ResetSettings(true);
    BuildCatalog();

    // Only index 0 is checked for these words; elsewhere the loop skips them as known words.
    const std::string first = OptionName(0);
    if (IsOneOf(first, kVersionWords)) {
        ConsoleLine(VersionDisplay());
        return kRunAllConverted;
    }
    if (IsOneOf(first, kHelpWords)) {
        PrintHelp(ProgramName(argv[0]));
        return kRunAllConverted;
    }
    if (first == kUninstallWord || first == kScreenshotWord) {
        // The special mode gets the second parameter as its value.
        return EnterSpecialMode(first, OptionValue(1));
    }

    // On an error the unknown words are not warned about; only ConversionJob prints them.
    const OptionPass pass = ReadOptions();
    if (!pass.Error.empty()) {
        PrintErrorLine(pass.Error, pass.ErrorDetail);
        if (pass.Pause) {
            // Pause still applies after an error, but only the wait, without the prompt line.
            WaitForKey();  // no prompt after an error
        }
        return kRunError;
    }
    return Job.CommandLineJob != 0 ? ConversionJob(pass) : EnterWindowMode();
}

}  // namespace

// A new loop on each call, so no inputSeen_ or pass state carries over from an earlier pass.
OptionPass ReadOptions() {
    return OptionLoop().Run();
}

int RunProgram(int argc, char** argv) {
    // The handlers go in before anything else runs, so an interruption at any later point restores
    // the terminal mode and removes pending temporary files.
    InstallSignalHandlers();
    SetParameters(argc, argv);
    if (Parameters.empty()) {
        return EnterWindowMode();
    }
    return CommandLinePass(argv);
}

}  // namespace tarvik
