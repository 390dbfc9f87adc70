#include "engine/storage/DataFile.h"

#include "engine/storage/Storage.h"

namespace engine {

const std::filesystem::path& DataFile::Path() {
    const std::filesystem::path& folder = Storage::DataFolder();
    if (builtPath.empty() || builtFolder.native() != folder.native()) {
        builtFolder = folder;
        builtPath = folder / fileName;
    }
    return builtPath;
}

}  // namespace engine
