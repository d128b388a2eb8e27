#include "engine/output_names.h"

#include <optional>

namespace tarvik {
namespace {

template <typename Key>
const RunNames::Owner* Find(const std::map<Key, RunNames::Owner>& owners, const Key& key) {
    const auto found = owners.find(key);
    return found == owners.end() ? nullptr : &found->second;
}

// The owner of the path or of the file it reaches.
const RunNames::Owner* Holder(const std::map<std::string, RunNames::Owner>& byPath,
                              const std::map<FileId, RunNames::Owner>& byId,
                              const std::string& normal, const std::optional<FileId>& id) {
    if (const RunNames::Owner* owner = Find(byPath, normal); owner != nullptr) {
        return owner;
    }
    return id ? Find(byId, *id) : nullptr;
}

// NormalPath of an output, its folder resolved once while it exists: the
// same answer without asking the file system for every file of the run.
std::string OutputNormalPath(RunNames& names, const std::string& output) {
    const std::size_t slash = output.rfind('/');
    const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
    if (slash == std::string::npos || name.empty() || name == "." || name == "..") {
        return NormalPath(output);
    }
    const std::string folder = output.substr(0, slash + 1);
    auto found = names.Folders.find(folder);
    if (found == names.Folders.end()) {
        // A folder still to be made is resolved when it is there.
        if (!IsFolder(folder)) {
            return NormalPath(output);
        }
        found = names.Folders.emplace(folder, NormalPath(folder + ".")).first;
    }
    const std::string& resolved = found->second;
    return resolved + (resolved.ends_with('/') ? "" : "/") + name;
}

// The input's keys as noted at the start; an input not noted (a check of
// one file alone) is asked now.
RunNames::InputKey SourceKey(const RunNames& names, const std::string& source) {
    const auto found = names.InputKeys.find(source);
    return found != names.InputKeys.end()
               ? found->second
               : RunNames::InputKey{NormalPath(source), FileIdOf(source)};
}

}  // namespace

void NoteRunInput(RunNames& names, const std::string& source, const std::string& relativeFolder) {
    const RunNames::Owner owner{source, relativeFolder};
    const RunNames::InputKey key{NormalPath(source), FileIdOf(source)};
    names.Inputs.emplace(key.Normal, owner);
    if (key.Id) {
        names.InputIds.emplace(*key.Id, owner);
    }
    names.InputKeys.emplace(source, key);
}

NameClash CheckOutputName(RunNames& names, const std::string& output, const std::string& source) {
    const std::string normal = OutputNormalPath(names, output);
    const std::optional<FileId> id = FileIdOf(output);
    const RunNames::InputKey own = SourceKey(names, source);
    if (normal == own.Normal || (id && id == own.Id)) {
        return {ConvertFailure::SameAsInput, {source, {}}};
    }
    if (const RunNames::Owner* input = Holder(names.Inputs, names.InputIds, normal, id)) {
        return {ConvertFailure::NamesAnInput, *input};
    }
    if (const RunNames::Owner* writer = Holder(names.Outputs, names.OutputIds, normal, id)) {
        return {ConvertFailure::NameTaken, *writer};
    }
    return {};
}

void NoteWrittenOutput(RunNames& names, const std::string& output, const std::string& source,
                       const std::string& relativeFolder) {
    const RunNames::Owner owner{source, relativeFolder};
    names.Outputs.emplace(OutputNormalPath(names, output), owner);
    if (const std::optional<FileId> id = FileIdOf(output)) {
        names.OutputIds.emplace(*id, owner);
    }
}

}  // namespace tarvik
