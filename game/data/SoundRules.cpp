/*
 * Checks sound and music records against fixed ranges and adds one readable message for each rule
 * a record breaks. Both checks pass their plain ranges to InRange, which words the message with
 * Number's help; counts and notes are tested in place. Checking goes on after a fault and the list
 * is not cleared, so a record kept the rules when the list has not grown.
 */
#include "game/data/SoundRules.h"

#include <cmath>

#include "game/data/MusicConfig.h"
#include "game/data/SoundConfig.h"

namespace game {

namespace {

// std::to_string writes six decimals. Trailing zeros go first, then a point left bare: "0.500000"
// becomes 0.5 and "300.000000" becomes 300, whose own zeros survive because the point ends the
// stripping.
std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

void InRange(const char* field, float value, float low, float high, bool isLowIncluded,
             std::vector<std::string>& faults) {
    const bool isAboveLow = isLowIncluded ? value >= low : value > low;
    // An infinite value must fail even where the upper bound is infinite too, as when attack and
    // duration both are.
    if (std::isfinite(value) && isAboveLow && value <= high) return;
    faults.push_back(std::string(field) + ": expected " + (isLowIncluded ? "" : "above ") +
                     Number(low) + (isLowIncluded ? " to " : " and at most ") + Number(high) +
                     " (got " + Number(value) + ")");
}

}  // namespace

void SoundRules::Check(const SoundConfig& sound, std::vector<std::string>& faults) {
    InRange("SoundConfig.duration", sound.duration, 0, MaxDuration, false, faults);
    InRange("SoundConfig.startHz", sound.startHz, MinHz, MaxHz, true, faults);
    InRange("SoundConfig.endHz", sound.endHz, MinHz, MaxHz, true, faults);
    // The duration is itself the upper bound here, so a duration of -1 also faults an attack of 0.
    InRange("SoundConfig.attack", sound.attack, 0, sound.duration, true, faults);
    InRange("SoundConfig.decay", sound.decay, 0, sound.duration, true, faults);
    InRange("SoundConfig.volume", sound.volume, 0, 1, true, faults);
    if (sound.voiceLimit < 1) {
        faults.push_back("SoundConfig.voiceLimit: expected 1 or more (got " +
                         std::to_string(sound.voiceLimit) + ")");
    }
}

void SoundRules::Check(const MusicConfig& music, std::vector<std::string>& faults) {
    InRange("MusicConfig.tempo", music.tempo, 0, 600, false, faults);
    InRange("MusicConfig.noteBeats", music.noteBeats, 0, 16, false, faults);
    InRange("MusicConfig.attack", music.attack, 0, 10, true, faults);
    InRange("MusicConfig.decay", music.decay, 0, 10, true, faults);
    InRange("MusicConfig.volume", music.volume, 0, 1, true, faults);
    if (music.notes.empty()) faults.push_back("MusicConfig.notes: expected at least one note");
    for (size_t i = 0; i < music.notes.size(); ++i) {
        if (music.notes[i] >= 0 && music.notes[i] <= 127) continue;
        faults.push_back("MusicConfig.notes[" + std::to_string(i) +
                         "]: expected a MIDI note from 1 to 127, or 0 for a rest (got " +
                         std::to_string(music.notes[i]) + ")");
    }
    if (music.tempo > 0 && std::isfinite(music.noteBeats)) {
        // Notes times beats gives the length in beats, each lasting 60 / tempo seconds: 120 notes
        // of 1 beat at tempo 120 last 60 seconds.
        const float seconds =
            static_cast<float>(music.notes.size()) * music.noteBeats * 60 / music.tempo;
        if (seconds > MaxMusicSeconds) {
            faults.push_back("MusicConfig.notes: expected at most " + Number(MaxMusicSeconds) +
                             " seconds of music (got " + Number(seconds) + ")");
        }
    }
}

}  // namespace game
