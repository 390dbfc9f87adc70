// One sound effect as the designers tune it (content/config/sounds.json; its id is the name the
// game plays it by): a waveform swept from a start to an end pitch, its length, attack and decay,
// its volume, and how many of it may sound at once.
#pragma once

#include "engine/audio/ToneShape.h"

namespace game {

struct SoundConfig {
    engine::Waveform waveform = engine::Waveform::Sine;
    float startHz = 440;
    float endHz = 440;
    float duration = 0.1f;  // seconds
    float attack = 0.005f;  // seconds
    float decay = 0.05f;    // seconds
    float volume = 0.5f;    // 0 to 1
    int voiceLimit = 2;     // copies of it that may play at the same time
};

}  // namespace game
