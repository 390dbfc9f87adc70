// The data folder belongs to one copy of the game at a time: a lock on its file "pickfall.lock",
// held for the run and let go by the system when the process ends in any way, a kill too.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    static constexpr const char* FileName = "pickfall.lock";

    // Locks `folder` (creating it) for the life of the returned object. Empty when another
    // process holds it or it cannot be locked, with `error` saying which (and the holder's
    // process id when known). Once locked, what interrupted writes left there is removed.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                   std::string* error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd(fd) {}
    int fd;
};

}  // namespace engine
