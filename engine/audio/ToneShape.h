// The parameters a sound is synthesised from: one waveform swept from a start to an end pitch over
// its duration, shaped by a linear attack and a linear decay, at a volume. Music is a sequence of
// such notes at a tempo.
#pragma once

#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Noise };

struct ToneShape {
    Waveform waveform = Waveform::Sine;
    float startHz = 440;
    float endHz = 440;
    float duration = 0.1f;  // seconds
    float attack = 0.005f;  // seconds from silence to full volume
    float decay = 0.05f;    // seconds from full volume to silence, at the end
    float volume = 0.5f;    // 0 to 1
};

struct MelodyShape {
    Waveform waveform = Waveform::Triangle;
    float tempo = 120;       // beats a minute
    float noteBeats = 0.5f;  // the length of each note in beats
    // MIDI note numbers (69 is A4, 440 Hz), 0 for a rest.
    std::vector<int> notes;
    float attack = 0.01f;
    float decay = 0.1f;
    float volume = 0.3f;
};

}  // namespace engine
