#include "gui/input_list.h"

#include <algorithm>
#include <functional>
#include <set>

#include "core/files.h"

namespace tarvik {

int AddToList(WindowInputList& list, const std::vector<InputFile>& files) {
    // Each path is resolved once: a folder of thousands of photos must not
    // cost a look at the disk for every pair of them.
    std::set<std::string> held;
    for (const InputFile& file : list.Files) {
        held.insert(NormalPath(file.Path));
    }
    int added = 0;
    for (const InputFile& file : files) {
        if (!file.Path.empty() && held.insert(NormalPath(file.Path)).second) {
            list.Files.push_back(file);
            ++added;
        }
    }
    return added;
}

void RemoveRows(WindowInputList& list, std::vector<int> rows) {
    // From the last row up, so each index still names its entry.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row >= 0 && row < static_cast<int>(list.Files.size())) {
            list.Files.erase(list.Files.begin() + row);
        }
    }
}

InputListType EngineInputs(const WindowInputList& list) {
    InputListType inputs;
    for (const InputFile& file : list.Files) {
        inputs[file.Path] = InputEntry{1, file.RelativeFolder};
    }
    return inputs;
}

}  // namespace tarvik
