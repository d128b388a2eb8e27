// The folder rules of the source tree, checked on every source file's
// include lines: core and engine never reach a front end or the window
// toolkit, and core reaches no image or drawing library. And the engine's
// steps take their inputs as arguments: outside the conversion interface no
// engine source names the process-wide Settings or Job record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// One rule per source folder: the project folders its quoted includes may name, and the header
// patterns it may not include at all.
struct FolderRule {
    std::string folder;
    std::set<std::string> projectFolders;   // folders it may include from
    std::vector<std::regex> systemHeaders;  // headers it must not include
};

// Matches any header that starts with Q and a letter, such as QString or QWidget. QtCore/QString
// matches too, because "Qt" is Q followed by a letter.
const std::regex kQt("^Q[A-Za-z]");
// Anchored at the start, so a prefix is enough: cairo.h matches "cairo" and pango/pango.h matches
// "pango".
const std::regex kImage("^(FreeImage\\.h|cairo|pango|fontconfig|ft2build)");

const std::vector<FolderRule>& Rules() {
    // Only gui may include from net, besides net itself. Only app's own files may include from
    // app, and gui has no forbidden header patterns.
    static const std::vector<FolderRule> rules = {
        {"core", {"core"}, {kQt, kImage}},
        {"engine", {"core", "engine"}, {kQt}},
        {"net", {"core", "net"}, {kQt, kImage}},
        {"cli", {"core", "engine", "cli"}, {kQt}},
        {"app", {"core", "engine", "cli", "app"}, {kQt}},
        {"gui", {"core", "engine", "net", "gui"}, {}},
    };
    return rules;
}

struct Include {
    std::string header;
    bool project = false;  // written with quotes: one of the project's own
};

std::vector<Include> IncludesOf(const fs::path& file) {
    // Anchored at the line's start, so an include inside a // comment does not match. Group 1 is
    // the delimiter and group 2 is the name.
    static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::ifstream in(file);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) {
            includes.push_back({m[2].str(), m[1].str() == "\""});
        }
    }
    return includes;
}

// "Error" lines for every include of the file that its folder's rule
// forbids.
std::vector<std::string> Violations(const FolderRule& rule, const fs::path& file) {
    std::vector<std::string> found;
    for (const Include& inc : IncludesOf(file)) {
        // Takes the text before the first slash, or the whole name when there is none, because
        // find then returns npos.
        const std::string top = inc.header.substr(0, inc.header.find('/'));
        bool bad = false;
        // Quoted includes without a slash, such as a .moc file, are local and skip the folder
        // check. Only names like "engine/bitmap.h" are checked against projectFolders.
        if (inc.project && inc.header.find('/') != std::string::npos) {
            bad = rule.projectFolders.count(top) == 0;
        }
        // The header patterns apply whatever the delimiter, so a quoted "QString" is caught as
        // well.
        for (const std::regex& forbidden : rule.systemHeaders) {
            bad = bad || std::regex_search(inc.header, forbidden);
        }
        if (bad) {
            found.push_back(file.string() + " includes " + inc.header);
        }
    }
    return found;
}

std::vector<std::string> TreeViolations(const fs::path& src) {
    std::vector<std::string> found;
    for (const FolderRule& rule : Rules()) {
        const fs::path folder = src / rule.folder;
        // A folder missing from the tree is skipped, not treated as a failure.
        if (!fs::exists(folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
                for (std::string& v : Violations(rule, entry.path())) {
                    found.push_back(std::move(v));
                }
            }
        }
    }
    return found;
}

// The engine sources that may name the process-wide records: the interface
// the front ends call, where a run's records are handed over.
const std::set<std::string> kRecordReaders = {"conversion.h", "conversion.cpp"};

// "FILE:LINE names Settings." for every line of code (comments left out)
// that reads or writes the process-wide records.
std::vector<std::string> RecordUses(const fs::path& file) {
    // The \b keeps mySettings from matching, and the dot must follow at once, so SettingsRecord
    // and lowercase job do not match. tarvik::Job. still matches.
    static const std::regex record(R"(\b(Settings|Job)\.)");
    std::vector<std::string> found;
    std::ifstream in(file);
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        // Everything from the first "//" on is dropped, so a trailing comment naming a record is
        // ignored.
        const std::string code = text.substr(0, text.find("//"));
        std::smatch m;
        if (std::regex_search(code, m, record)) {
            // Only the first match on a line is reported.
            found.push_back(file.string() + ":" + std::to_string(number) + " names " + m[0].str());
        }
    }
    return found;
}

std::vector<std::string> EngineRecordUses(const fs::path& src) {
    std::vector<std::string> found;
    // The test asserts that engine/pipeline.cpp exists before this runs, so the engine folder is
    // present when it is walked.
    for (const auto& entry : fs::recursive_directory_iterator(src / "engine")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") ||
            kRecordReaders.count(entry.path().filename().string()) != 0) {
            continue;
        }
        for (std::string& use : RecordUses(entry.path())) {
            found.push_back(std::move(use));
        }
    }
    return found;
}

TEST(Layering, EverySourceFileKeepsItsFoldersRules) {
    const fs::path src = fs::path(TARVIK_SOURCE_DIR) / "src";
    // This guard keeps a wrong source path from passing as a tree with no files and no violations.
    ASSERT_TRUE(fs::exists(src / "core" / "settings.h")) << src;
    const std::vector<std::string> found = TreeViolations(src);
    for (const std::string& v : found) {
        // Each violation is reported as its own failure, so a run lists all of them rather than
        // stopping at the first.
        ADD_FAILURE() << v;
    }
}

TEST(Layering, EngineStepsReadNoProcessWideRecord) {
    const fs::path src = fs::path(TARVIK_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::exists(src / "engine" / "pipeline.cpp")) << src;
    for (const std::string& use : EngineRecordUses(src)) {
        ADD_FAILURE() << use;
    }
}

TEST(Layering, RecordUsesAreFoundInCodeNotInComments) {
    const fs::path dir = fs::temp_directory_path() / "tarvik-layering-records";
    fs::create_directories(dir);
    const struct {
        const char* line;
        bool found;
    } cases[] = {
        {"const int w = Settings.Transform.ImageWidth;", true},
        {"    Job.OutputFile = path;", true},
        {"f(tarvik::Job.SourceFile);", true},
        {"// Job.OutputFile is written after the turn", false},
        {"run(plan);  // reads Settings.Frame", false},
        {"job.OutputFile = turn.OutputFile;", false},
        {"const SettingsRecord& settings = DefaultSettings(false);", false},
        {"ResetSettings(false); JobRecord fresh;", false},
        {"mySettings.Frame = plan.Frame;", false},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "probe.cpp";
        // The temporary stream is flushed and closed at the end of this statement, before
        // RecordUses reads the file. Each case overwrites the same probe.
        std::ofstream(file) << c.line << "\n";
        EXPECT_EQ(!RecordUses(file).empty(), c.found) << c.line;
    }
    fs::remove_all(dir);
}

// The checker itself, on files made for the purpose.
TEST(Layering, ForbiddenIncludesAreFound) {
    const fs::path dir = fs::temp_directory_path() / "tarvik-layering";
    fs::create_directories(dir);
    const struct {
        const char* folder;
        const char* line;
        bool allowed;
    } cases[] = {
        {"core", "#include \"core/text.h\"", true},
        {"core", "#include <string>", true},
        {"core", "#include \"engine/bitmap.h\"", false},
        {"core", "#include <FreeImage.h>", false},
        {"core", "#include <cairo.h>", false},
        {"core", "#include <pango/pango.h>", false},
        {"core", "#include <QString>", false},
        {"engine", "#include <FreeImage.h>", true},
        {"engine", "#include \"core/settings.h\"", true},
        {"engine", "#include <QtCore/QString>", false},
        {"engine", "#include \"cli/run.h\"", false},
        {"engine", "#include \"app/entry.h\"", false},
        {"engine", "#include \"gui/main_window.h\"", false},
        {"engine", "#include \"net/http_client.h\"", false},
        {"gui", "#include <QWidget>", true},
        {"gui", "#include \"app/entry.h\"", false},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "probe.cpp";
        std::ofstream(file) << c.line << "\n";
        const FolderRule* rule = nullptr;
        for (const FolderRule& r : Rules()) {
            // Keeps the last rule whose folder matches, and each folder is named once in Rules().
            rule = r.folder == c.folder ? &r : rule;
        }
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(Violations(*rule, file).empty(), c.allowed) << c.folder << ": " << c.line;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
