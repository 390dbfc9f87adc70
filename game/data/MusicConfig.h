// A looping music track as the designers write it (content/config/sounds.json; its id is the name
// the game plays it by): MIDI note numbers (0 a rest) at a tempo, each note the same length, all
// played by one instrument of a waveform, attack, decay and volume.
#pragma once

#include <vector>

#include "engine/audio/ToneShape.h"

namespace game {

struct MusicConfig {
    engine::Waveform waveform = engine::Waveform::Triangle;
    float tempo = 120;       // beats a minute
    float noteBeats = 0.5f;  // beats per note
    std::vector<int> notes;
    float attack = 0.01f;
    float decay = 0.1f;
    float volume = 0.3f;
};

}  // namespace game
