/*
 * Keeps track of which content files refer to which, and which ones were looked up, as indices
 * into one list of files. Found counts a lookup as a reference while a file is being read,
 * otherwise as a use if tracking is on. TakeUsedFiles follows the references outward from the used
 * files and empties the used set.
 */
#include "engine/content/ContentUse.h"

#include <algorithm>

namespace engine {

namespace fs = std::filesystem;

size_t ContentUse::Index(const fs::path& file) {
    const auto [found, isNew] = fileIndices.emplace(file, files.size());
    // Both lists grow together, so one index serves for either.
    if (isNew) {
        files.push_back(file);
        references.emplace_back();
    }
    return found->second;
}

void ContentUse::Define(const void* definition, const fs::path& file) {
    definitionFiles[definition] = Index(file);
}

std::optional<size_t> ContentUse::BeginReading(const fs::path& file) {
    const std::optional<size_t> previous = readingFile;
    readingFile = Index(file);
    return previous;
}

void ContentUse::Found(const void* definition) {
    if (!readingFile && !isTracking) return;
    const auto found = definitionFiles.find(definition);
    if (found == definitionFiles.end()) return;
    if (readingFile) {
        if (found->second != *readingFile) references[*readingFile].insert(found->second);
    } else {
        usedFiles.insert(found->second);
    }
}

std::vector<fs::path> ContentUse::TakeUsedFiles() {
    std::set<size_t> reached;
    std::vector<size_t> open(usedFiles.begin(), usedFiles.end());
    while (!open.empty()) {
        const size_t file = open.back();
        open.pop_back();
        // Skipping files already reached ends the walk when files refer to each other.
        if (!reached.insert(file).second) continue;
        open.insert(open.end(), references[file].begin(), references[file].end());
    }
    usedFiles.clear();
    std::vector<fs::path> paths;
    for (size_t file : reached) paths.push_back(files[file]);
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace engine
