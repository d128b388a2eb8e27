/*
 * Turns the command-line input words into a checked list of photo files and adds them to
 * InputList. ResolveInputs takes Job.InputPath first and then each of ExtraInputWords, passing
 * each to ResolveWord. That function tries, in order, an existing file with an extension, a folder
 * searched to every depth, and a glob pattern whose accepted extension matches in any letter case.
 * The first word that yields nothing stops the whole resolution with its detail line. AddInputs
 * then copies the found files into InputList, skipping paths already there under another spelling.
 */
#include "cli/inputs.h"

#include <glob.h>

#include <set>

#include "core/catalog.h"
#include "core/files.h"
#include "core/job.h"
#include "core/path_detail.h"
#include "core/text.h"

namespace tarvik {

// Filled by the option loop and cleared by CommandLinePass before each pass.
std::vector<std::string> ExtraInputWords;

namespace {

bool HasWildcard(const std::string& word) {
    return word.find_first_of("*?[") != std::string::npos;
}

// What a pattern matches, and which of the matches are existing non-empty
// files (in name order).
struct PatternMatches {
    // All counts every glob match, including folders and other files, so ResolveWord can tell
    // "matches nothing" from "matches no photo".
    std::size_t All = 0;
    std::vector<std::string> Files;
};

// A pattern whose name ends in an accepted extension matches that
// extension in any letter case: "*.jpg" becomes "*.[jJ][pP][gG]".
std::string AnyCaseExtension(const std::string& pattern) {
    const std::size_t dot = pattern.rfind('.');
    const std::size_t slash = pattern.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return pattern;
    }
    const std::string extension = pattern.substr(dot + 1);
    // An extension holding a wildcard, such as "*.jp?", or one not accepted, keeps its own case.
    if (HasWildcard(extension) || !IsAcceptedExtension(LowerAscii(extension))) {
        return pattern;
    }
    std::string anyCase = pattern.substr(0, dot + 1);
    // The part before the dot keeps its case. In the extension, letters become two-case classes
    // and other characters are copied, so "*.JPG" becomes "*.[jJ][pP][gG]".
    for (const char c : LowerAscii(extension)) {
        const bool letter = c >= 'a' && c <= 'z';
        anyCase +=
            letter ? std::string{'[', c, static_cast<char>(c - 'a' + 'A'), ']'} : std::string(1, c);
    }
    return anyCase;
}

PatternMatches Matches(const std::string& pattern) {
    PatternMatches out;
    glob_t g{};
    // Flags 0 let glob sort the matches by name. A failed glob, no match included, leaves All at
    // 0; globfree runs on both paths.
    if (glob(AnyCaseExtension(pattern).c_str(), 0, nullptr, &g) == 0) {
        out.All = g.gl_pathc;
        for (std::size_t i = 0; i < g.gl_pathc; ++i) {
            const std::string path = g.gl_pathv[i];
            // A match counts only as a non-empty file whose name, without its folders, has an
            // accepted extension.
            if (IsNonEmptyFile(path) && HasAcceptedExtension(path.substr(path.rfind('/') + 1))) {
                out.Files.push_back(path);
            }
        }
    }
    globfree(&g);
    return out;
}

std::string NoExtensionCause() {
    return FillPlaceholdersOnce(CatalogText("Msg", "Path without extension"),
                                AcceptedExtensionsText());
}

// Why a word that names no file of its own gives no input.
std::string WordCause(const std::string& path) {
    // An empty FileCause means the path itself is readable, so the fault left is a missing or
    // unaccepted extension.
    const std::string cause = FileCause(path);
    return cause.empty() ? NoExtensionCause() : cause;
}

// Every photo below a folder; the detail line when there is none.
std::string ResolveFolder(const std::string& word, const std::string& path, ResolvedInputs& found) {
    FolderFiles below = AcceptedFilesBelow(path);
    // Files are added even when there are none. The unreadable sub-folders are passed on only when
    // the folder gave photos; otherwise they shape the detail line below.
    found.Files.insert(found.Files.end(), below.Files.begin(), below.Files.end());
    if (!below.Files.empty()) {
        found.Unreadable.insert(found.Unreadable.end(), below.Unreadable.begin(),
                                below.Unreadable.end());
        return {};
    }
    // The folder itself unreadable: its own cause; otherwise it holds none.
    if (!below.Unreadable.empty() && below.Unreadable.front().Path == path + "/") {
        return PathDetailLine(word, below.Unreadable.front().Cause);
    }
    return PathDetailLine(word, FillPlaceholdersOnce(CatalogText("Msg", "Folder without photos"),
                                                     AcceptedExtensionsText()));
}

// Adds the files the word names; the detail line when it names none.
std::string ResolveWord(const std::string& word, ResolvedInputs& found) {
    const std::string path = AbsolutePath(word);
    // A name that exists as written is a file, even when it holds "[" or "?".
    if (!PathExtension(word).empty() && IsNonEmptyFile(path)) {
        found.Files.push_back({path, ""});
        return {};
    }
    if (IsFolder(path)) {
        return ResolveFolder(word, EndsWith(path, "/") ? path.substr(0, path.size() - 1) : path,
                             found);
    }
    // When FileIdOf gives a value for the path, or the word has no wildcard, the word is not taken
    // as a pattern and gets a cause instead.
    if (FileIdOf(path) || !HasWildcard(word)) {
        return PathDetailLine(word, WordCause(path));
    }
    // The pattern is matched on the absolute path, so the files found are absolute too.
    const PatternMatches matches = Matches(path);
    for (const std::string& file : matches.Files) {
        found.Files.push_back({file, ""});
    }
    if (!matches.Files.empty()) {
        return {};
    }
    const std::string cause =
        matches.All == 0 ? CatalogText("Msg", "Pattern matches nothing")
                         : FillPlaceholdersOnce(CatalogText("Msg", "Pattern matches no photo"),
                                                AcceptedExtensionsText());
    return PathDetailLine(QuotedPattern(word), cause);
}

}  // namespace

// "a/b.jpg" gives "a/"; "b.jpg" gives "".
std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "a.jpg" gives "jpg"; ".hidden" and "dir/.x" give "" because the dot begins a name; "a.b c" gives
// "" because of the blank; "a.jpg\"" gives "jpg", cut at the quote.
std::string PathExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0 || path[dot - 1] == '/' || path[dot - 1] == '\\') {
        return {};
    }
    std::string ext = path.substr(dot + 1);
    if (ext.find_first_of(" /\\") != std::string::npos) {
        return {};
    }
    return ext.substr(0, ext.find('"'));
}

std::string ResolveInputs(ResolvedInputs& found) {
    // The output is cleared first, so files from an earlier call never remain.
    found = {};
    if (std::string detail = ResolveWord(Job.InputPath, found); !detail.empty()) {
        return detail;
    }
    for (const std::string& word : ExtraInputWords) {
        if (std::string detail = ResolveWord(word, found); !detail.empty()) {
            return detail;
        }
    }
    return {};
}

int AddInputs(const std::vector<InputFile>& files) {
    int added = 0;
    std::set<std::string> listed;
    // Seeding with the paths already listed also skips files added by an earlier call, not only
    // duplicates within files.
    for (const auto& [path, entry] : InputList) {
        listed.insert(NormalPath(path));
    }
    for (const InputFile& file : files) {
        if (!HasAcceptedExtension(file.Path.substr(file.Path.rfind('/') + 1)) ||
            !listed.insert(NormalPath(file.Path)).second) {
            continue;
        }
        // The key is the path as found, not its normal form; the normal form serves only to find
        // duplicates.
        InputList[file.Path] = InputEntry{1, file.RelativeFolder};
        ++added;
    }
    return added;
}

}  // namespace tarvik
