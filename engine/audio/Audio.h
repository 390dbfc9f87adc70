// The engine's sound service: the game's sounds and music mixed by a Mixer and pulled by SDL's
// audio device from its callback, and short vibration pulses. Until Open is called (headless runs
// never call it) nothing plays and no device is needed; a window without an audio device plays
// silently after one warning. With SDL_AUDIODRIVER=disk the mix is written to SDL_DISKAUDIOFILE,
// which makes it testable. The game reaches it as engine.audio(), never SDL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/audio/Mixer.h"

namespace engine {

class Audio {
  public:
    static constexpr int SampleRate = 44100;
    // The sound an interface button makes when pressed.
    static constexpr std::string_view ButtonSound = "button_press";

    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the output device (mono, 16-bit, SampleRate) and the vibration unit. False, with a
    // warning logged, when there is no audio device: the game then plays silently.
    bool Open();
    void Close();
    bool isOpen() const { return device != 0; }

    void AddSound(std::string name, std::vector<float> samples, int voiceLimit);
    bool HasSound(std::string_view name) const;
    bool HasSounds() const { return mixer.HasSounds(); }
    // Starts a sound; false when it does not start (no device, unknown, sound off, voice limit).
    bool Play(std::string_view name);
    void PlayMusic(std::string_view name);
    void StopMusic();
    void SetSoundOn(bool isOn);
    void SetMusicOn(bool isOn);
    void SetVibrationOn(bool isOn) { isVibrationOnNow = isOn; }
    bool isSoundOn() const { return mixer.isSoundOn(); }
    bool isMusicOn() const { return mixer.isMusicOn(); }
    bool isVibrationOn() const { return isVibrationOnNow; }
    // The game's pause (the pause panel) and the application's (sent to the background): either
    // holds every voice where it is; the sound goes on when neither holds.
    void SetPaused(bool isPaused);
    void SetApplicationPaused(bool isPaused);
    bool isPaused() const { return isGamePaused || isAppPaused; }
    // A short pulse where the device vibrates and vibration is on.
    void Vibrate(int milliseconds);

    // The samples the device has pulled since it opened: the audio clock.
    uint64_t StreamPosition() const;
    // Sleeps until the device has pulled `position` samples; at once when it is closed. Desktop
    // only: the browser's device is fed between frames.
    void WaitForStream(uint64_t position) const;

  private:
    // Holds the device's callback off while the mix is changed.
    class DeviceLock;

    static void Fill(void* self, uint8_t* stream, int length);
    void ApplyPause();

    Mixer mixer;
    Haptics haptics;
    uint32_t device = 0;
    uint64_t pulled = 0;
    std::vector<float> scratch;
    bool isGamePaused = false;
    bool isAppPaused = false;
    bool isVibrationOnNow = true;
};

}  // namespace engine
