// What every fuzz target sets up once per process: a headless engine with the engine's and the
// game's types, a quiet log (a fault message per input would cost more than the input), and a
// private data folder of its own in which each input is laid out as a file.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"

namespace fuzz {

class FuzzSession {
  public:
    static FuzzSession& Get() {
        static FuzzSession session;
        return session;
    }

    engine::Engine& engine() { return runningEngine; }
    const std::filesystem::path& folder() const { return dataFolder; }

    // Writes the input as `relative` under the data folder (replacing it) and returns its path.
    std::filesystem::path Lay(const std::string& relative, const uint8_t* data, size_t size) {
        const std::filesystem::path file = dataFolder / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }
    // Empties the data folder, so one input's leftovers (kept-aside copies) do not pile up.
    void Clear() {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
        std::filesystem::create_directories(dataFolder);
    }

  private:
    FuzzSession() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::RegisterEngineTypes(runningEngine.types());
        game::RegisterTypes(runningEngine.types());
        // Saves are flushed to disk; in memory that costs little, so runs are many times faster.
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
        dataFolder = base / ("pickfall-fuzz-" + std::to_string(::getpid()));
        Clear();
        engine::Storage::SetDataFolder(dataFolder);
    }
    ~FuzzSession() {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }

    engine::Engine runningEngine;
    std::filesystem::path dataFolder;
};

// Stops the run as a finding: libFuzzer keeps the input that got here.
[[noreturn]] inline void Finding(const std::string& what) {
    engine::Log::SetSink({});
    engine::Log::Error("fuzz finding: " + what);
    __builtin_trap();
}

}  // namespace fuzz
