#include "engine/storage/DataFile.h"

#include "engine/storage/Storage.h"

namespace engine {

const std::filesystem::path& DataFile::Path() {
    const uint64_t setting = Storage::DataFolderSettings();
    if (!isBuilt || builtSetting != setting) {
        // Made in place, so that the storage of the path made for the last folder is reused.
        builtPath = Storage::DataFolder();
        builtPath /= fileName;
        builtSetting = setting;
        isBuilt = true;
    }
    return builtPath;
}

}  // namespace engine
