// The mix of the game's sounds: named PCM buffers, several voices playing at once (each sound at
// most its voice limit at a time, so many blocks breaking in one frame do not pile up into one
// loud burst), one looping music voice, master switches for sound and music, and a pause that
// holds every voice where it stands. Pure arithmetic on samples; the device that pulls the mix
// lives in Audio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Mixer {
  public:
    // How many sounds may play at once in all, whatever their own limits.
    static constexpr size_t MaxVoices = 16;

    // Adds or replaces a sound; a voice limit below 1 counts as 1.
    void AddSound(std::string name, std::vector<float> samples, int voiceLimit);
    bool HasSound(std::string_view name) const;
    bool HasSounds() const { return !sounds.empty(); }
    // Starts the sound from its beginning; false (nothing starts) when it is unknown, the sound
    // switch is off, or it already plays on its voice limit (or every voice is taken).
    bool Play(std::string_view name);
    // Loops the sound as music from its beginning; an unknown name stops the music.
    void PlayMusic(std::string_view name);
    void StopMusic();
    // Off: the playing sounds stop at once and no new ones start.
    void SetSoundOn(bool isOn);
    // Off: the music is silent (it keeps its place and comes back where it is when on again).
    void SetMusicOn(bool isOn);
    void SetPaused(bool isPaused) { isPausedNow = isPaused; }
    bool isSoundOn() const { return isSoundOnNow; }
    bool isMusicOn() const { return isMusicOnNow; }
    bool isPaused() const { return isPausedNow; }
    size_t PlayingCount(std::string_view name) const;

    // Writes `count` samples of the mix, clipped to -1..1; silence while paused.
    void Mix(float* out, size_t count);

  private:
    struct Sound {
        std::shared_ptr<const std::vector<float>> samples;
        int voiceLimit = 1;
    };
    struct Voice {
        std::string name;
        std::shared_ptr<const std::vector<float>> samples;
        size_t position = 0;
    };

    std::unordered_map<std::string, Sound> sounds;
    std::vector<Voice> voices;
    Voice music;
    bool isSoundOnNow = true;
    bool isMusicOnNow = true;
    bool isPausedNow = false;
};

}  // namespace engine
