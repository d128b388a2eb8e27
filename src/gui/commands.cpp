/*
 * Holds the main window's command table and the layouts of its three menus and its toolbar as
 * static arrays, and hands them out as spans or, for one command, as a pointer found by its
 * number. Menu and toolbar entries are command numbers resolved through FindCommand, with
 * kSeparator marking the dividers.
 */
#include "gui/commands.h"

#include <array>

namespace tarvik {
namespace {

// A default QKeyCombination is empty, which the table reads as no shortcut.
constexpr QKeyCombination kNone{};

// clang-format off
constexpr std::array<CommandRecord, 17> kCommands = {{
    {kCommandNew, "New", "New", QKeyCombination(Qt::CTRL, Qt::Key_N)},
    {kCommandExit, "Exit", "Exit", QKeyCombination(Qt::ALT, Qt::Key_X)},
    {kCommandAddInputFile, "Select Input File", "Add", QKeyCombination(Qt::CTRL, Qt::Key_O)},
    {kCommandAddInputFiles, "Select Input Files", "InFiles", QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_O)},
    {kCommandAddInputFolder, "Select Input Folder", "InFolder", QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_D)},
    {kCommandInputFileList, "Input File List", "SelectAll", QKeyCombination(Qt::CTRL, Qt::Key_L)},
    {kCommandSelectOutputFolder, "Select Output Folder", "OutFolder", kNone},
    {kCommandOpenOutputFolder, "Open Output Folder", "FavFolder", kNone},
    {kCommandFormatOptions, "Output Format Options", "OutFormat", kNone},
    {kCommandConvert, "Convert", "Convert", QKeyCombination(Qt::Key_F5)},
    {kCommandFindConverter, "Custom Converter", "CustomConverter", kNone},
    {kCommandPreferences, "Preferences", "Preferences", QKeyCombination(Qt::CTRL, Qt::Key_Comma)},
    {kCommandManual, "Manual", "Help", QKeyCombination(Qt::Key_F1)},
    {kCommandFeedback, "Send Feedback", "Email", kNone},
    {kCommandHomepage, "Visit Homepage", "Web", kNone},
    {kCommandCheckUpdates, "Check For New Version", "Updates", kNone},
    {kCommandAbout, "About", "About", kNone},
}};

constexpr std::array<int, 11> kFileItems = {kCommandNew, kSeparator, kCommandAddInputFile,
                                    kCommandAddInputFiles, kCommandAddInputFolder,
                                    kCommandInputFileList, kSeparator, kCommandSelectOutputFolder,
                                    kCommandOpenOutputFolder, kSeparator, kCommandExit};
constexpr std::array<int, 5> kConverterItems = {kCommandConvert, kSeparator, kCommandFindConverter,
                                        kSeparator, kCommandPreferences};
constexpr std::array<int, 7> kHelpItems = {kCommandManual, kSeparator, kCommandFeedback,
                                   kCommandHomepage, kCommandCheckUpdates, kSeparator,
                                   kCommandAbout};
// Each menu's span views one of the static item arrays above, so the spans stay valid for the
// whole program.
const std::array<MenuRecord, 3> kMenus = {{
    {"File", kFileItems},
    {"Converter", kConverterItems},
    {"Help", kHelpItems},
}};

// Twelve entries, three of them separators; commands absent here, such as kCommandExit, are
// reached from the menus instead.
constexpr std::array<int, 12> kToolbarItems = {
    kCommandNew, kCommandAddInputFile, kCommandSelectOutputFolder, kSeparator,
    kCommandPreferences, kSeparator, kCommandConvert, kSeparator,
    kCommandManual, kCommandFeedback, kCommandHomepage, kCommandCheckUpdates};
// clang-format on

}  // namespace

// The span follows the table's order, not the order of the command numbers.
std::span<const CommandRecord> CommandTable() {
    return kCommands;
}

// A linear scan over the seventeen entries; a number with no entry, such as 1, which the enum
// skips, gives null. The pointer addresses the static table and stays valid for the whole program.
const CommandRecord* FindCommand(int number) {
    for (const CommandRecord& command : kCommands) {
        if (command.Number == number) {
            return &command;
        }
    }
    return nullptr;
}

std::span<const MenuRecord> MenuLayout() {
    return kMenus;
}

std::span<const int> ToolbarLayout() {
    return kToolbarItems;
}

}  // namespace tarvik
