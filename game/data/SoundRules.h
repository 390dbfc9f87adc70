// The ranges a sound or music record must keep to be played: faults named by field, shared by
// the content check and by the sound bank, which skips a faulty record rather than play it.
#pragma once

#include <string>
#include <vector>

namespace game {

struct SoundConfig;
struct MusicConfig;

class SoundRules {
  public:
    static constexpr float MaxDuration = 10;       // seconds of one sound effect
    static constexpr float MaxMusicSeconds = 300;  // seconds of a music track
    static constexpr float MinHz = 20;
    static constexpr float MaxHz = 20000;

    // Appends "Type.field: expected ... (got ...)" for each value out of range.
    static void Check(const SoundConfig& sound, std::vector<std::string>& faults);
    static void Check(const MusicConfig& music, std::vector<std::string>& faults);
};

}  // namespace game
