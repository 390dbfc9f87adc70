/*
 * Stores each switch as an integer preference and passes all three to the audio whenever one is
 * set.
 */
#include "game/data/GameSettings.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"

namespace game {

bool GameSettings::IsOn(engine::Engine& engine, std::string_view key) {
    // A key not stored yet reads as 1, hence on.
    return engine.prefs().GetInt(key, 1) != 0;
}

void GameSettings::Set(engine::Engine& engine, std::string_view key, bool isOn) {
    engine.prefs().SetInt(key, isOn ? 1 : 0);
    engine.prefs().Save();
    // Apply reads the preferences back, so the new value has to be stored first.
    Apply(engine);
}

void GameSettings::Apply(engine::Engine& engine) {
    engine::Audio& audio = engine.audio();
    audio.SetSoundOn(IsOn(engine, SoundKey));
    audio.SetMusicOn(IsOn(engine, MusicKey));
    audio.SetVibrationOn(IsOn(engine, VibrationKey));
}

}  // namespace game
