/*
 * Generates sample buffers from shapes. Tone multiplies a waveform by an envelope and a volume,
 * sample by sample, and Melody joins one Tone per note, with silence for rests. The same shape,
 * rate and seed give the same samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// One sample of the waveform at a phase in cycles (0 to 1).
float WaveAt(Waveform waveform, double phase, uint32_t& noiseState) {
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
            return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Waveform::Noise:
            // xorshift32: cheap, and the same seed gives the same noise.
            noiseState ^= noiseState << 13;
            noiseState ^= noiseState >> 17;
            noiseState ^= noiseState << 5;
            return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
    }
    return 0;
}

// The volume envelope at time t of a sound lasting `duration`.
float Envelope(const ToneShape& shape, float t) {
    float gain = 1;
    if (shape.attack > 0 && t < shape.attack) gain = t / shape.attack;
    const float untilEnd = shape.duration - t;
    // Taking the smaller gain lets attack and decay overlap in a short sound. With a duration of 1
    // and a decay of 0.2, the gain at 0.9 is about 0.5.
    if (shape.decay > 0 && untilEnd < shape.decay) gain = std::min(gain, untilEnd / shape.decay);
    return std::clamp(gain, 0.0f, 1.0f);
}

}  // namespace

std::vector<float> Synth::Tone(const ToneShape& shape, int sampleRate, uint32_t seed) {
    const auto count = static_cast<size_t>(std::max(0.0f, shape.duration) * sampleRate);
    std::vector<float> samples(count);
    // Xorshift would stay at 0 forever, so a zero seed becomes 1.
    uint32_t noiseState = seed == 0 ? 1 : seed;
    double phase = 0;
    const float volume = std::clamp(shape.volume, 0.0f, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float progress = static_cast<float>(i) / static_cast<float>(count);
        const float hz = shape.startHz + (shape.endHz - shape.startHz) * progress;
        samples[i] = WaveAt(shape.waveform, phase, noiseState) * Envelope(shape, t) * volume;
        // Adding up the phase step by step keeps the wave continuous while the pitch glides;
        // keeping only the fraction holds it in 0 to 1 for WaveAt.
        phase += hz / sampleRate;
        phase -= std::floor(phase);
    }
    return samples;
}

std::vector<float> Synth::Melody(const MelodyShape& shape, int sampleRate) {
    std::vector<float> samples;
    if (shape.tempo <= 0) return samples;
    ToneShape note;
    note.waveform = shape.waveform;
    // Half a beat at tempo 120 lasts 0.25 seconds, or 11025 samples at a rate of 44100.
    note.duration = shape.noteBeats * 60.0f / shape.tempo;
    note.attack = shape.attack;
    note.decay = shape.decay;
    note.volume = shape.volume;
    // The same rounding as in Tone, so a rest is exactly as long as a note.
    const auto noteSamples = static_cast<size_t>(std::max(0.0f, note.duration) * sampleRate);
    for (int number : shape.notes) {
        if (number <= 0) {
            samples.insert(samples.end(), noteSamples, 0.0f);
            continue;
        }
        note.startHz = note.endHz = NoteHz(number);
        const std::vector<float> tone = Tone(note, sampleRate, static_cast<uint32_t>(number));
        samples.insert(samples.end(), tone.begin(), tone.end());
    }
    return samples;
}

float Synth::NoteHz(int note) {
    // Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

}  // namespace engine
