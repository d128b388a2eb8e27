#include "gui/input_list.h"

#include <algorithm>
#include <functional>

#include "core/files.h"

namespace tarvik {

bool ListHolds(const WindowInputList& list, const std::string& path) {
    const std::string normal = NormalPath(path);
    return std::any_of(list.Files.begin(), list.Files.end(),
                       [&normal](const InputFile& f) { return NormalPath(f.Path) == normal; });
}

bool AddToList(WindowInputList& list, const InputFile& file) {
    if (file.Path.empty() || ListHolds(list, file.Path)) {
        return false;
    }
    list.Files.push_back(file);
    return true;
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
