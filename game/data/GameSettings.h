// The player's settings (sound, music, vibration), kept in the engine's preferences and applied to
// its audio at start and at each change. Each is on until the player switches it off.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class GameSettings {
  public:
    static constexpr std::string_view SoundKey = "settings_sound";
    static constexpr std::string_view MusicKey = "settings_music";
    static constexpr std::string_view VibrationKey = "settings_vibration";

    static bool IsOn(engine::Engine& engine, std::string_view key);
    // Keeps the setting (saved at once, so a crash does not lose it) and applies it.
    static void Set(engine::Engine& engine, std::string_view key, bool isOn);
    // Applies every setting to the engine's audio.
    static void Apply(engine::Engine& engine);
};

}  // namespace game
