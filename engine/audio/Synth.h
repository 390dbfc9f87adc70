// Renders tone and melody shapes into mono PCM (floats from -1 to 1) at a sample rate. The noise
// waveform draws from a generator seeded per call, so the same shape always gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/ToneShape.h"

namespace engine {

class Synth {
  public:
    static std::vector<float> Tone(const ToneShape& shape, int sampleRate, uint32_t seed = 1);
    // The notes one after another, each a tone of the note's pitch; rests are silence.
    static std::vector<float> Melody(const MelodyShape& shape, int sampleRate);
    // The frequency of a MIDI note number.
    static float NoteHz(int note);
};

}  // namespace engine
