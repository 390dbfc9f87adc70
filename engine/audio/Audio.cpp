/*
 * Puts a lock and an output device around the mixer. SDL calls Fill on its own thread, which mixes
 * floats into scratch and converts them to 16-bit samples, while the game's calls change the same
 * mixer under a DeviceLock. Calls that change the mixer also work with no device open, except
 * Play, which refuses.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

class Audio::DeviceLock {
  public:
    // Device 0 means closed: no callback runs then, so there is nothing to lock.
    explicit DeviceLock(uint32_t device) : device(device) {
        if (device) SDL_LockAudioDevice(device);
    }
    ~DeviceLock() {
        if (device) SDL_UnlockAudioDevice(device);
    }
    // A copy would unlock the device a second time.
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    uint32_t device;
};

namespace {
// Samples a callback asks for at a time: about 12 ms, short enough for a tap to be heard at once.
constexpr Uint16 BufferSamples = 512;
}  // namespace

Audio::~Audio() {
    Close();
}

bool Audio::Open() {
    if (device) return true;
    // Comes before the audio setup, so vibration can work even when no audio device is found.
    haptics.Open();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError() + "; the game plays silently");
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = BufferSamples;
    wanted.callback = &Audio::Fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // With 0 allowed changes SDL converts to the wanted format itself, so Fill can count on mono
    // 16-bit samples.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (!device) {
        Log::Warning(std::string("no audio device: ") + SDL_GetError() +
                     "; the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device opens paused, so the count is reset before the first callback can run.
    pulled = 0;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Audio::Close() {
    haptics.Close();
    if (!device) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::Fill(void* self, uint8_t* stream, int length) {
    auto& audio = *static_cast<Audio*>(self);
    const auto count = static_cast<size_t>(length) / sizeof(int16_t);
    audio.scratch.resize(count);
    audio.mixer.Mix(audio.scratch.data(), count);
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (size_t i = 0; i < count; ++i) {
        // The mix is within -1..1, so the result stays within -32767..32767 and cannot overflow.
        out[i] = static_cast<int16_t>(std::lround(audio.scratch[i] * 32767.0f));
    }
    audio.pulled += count;
}

void Audio::AddSound(std::string name, std::vector<float> samples, int voiceLimit) {
    DeviceLock lock(device);
    mixer.AddSound(std::move(name), std::move(samples), voiceLimit);
}

bool Audio::HasSound(std::string_view name) const {
    // Needs no lock, as the callback's Mix never touches the table of sounds.
    return mixer.HasSound(name);
}

bool Audio::Play(std::string_view name) {
    if (!device) return false;
    DeviceLock lock(device);
    return mixer.Play(name);
}

void Audio::PlayMusic(std::string_view name) {
    DeviceLock lock(device);
    mixer.PlayMusic(name);
}

void Audio::StopMusic() {
    DeviceLock lock(device);
    mixer.StopMusic();
}

void Audio::SetSoundOn(bool isOn) {
    DeviceLock lock(device);
    mixer.SetSoundOn(isOn);
}

void Audio::SetMusicOn(bool isOn) {
    DeviceLock lock(device);
    mixer.SetMusicOn(isOn);
}

void Audio::SetPaused(bool isPaused) {
    isGamePaused = isPaused;
    ApplyPause();
}

void Audio::SetApplicationPaused(bool isPaused) {
    isAppPaused = isPaused;
    ApplyPause();
}

// Resuming the application while the pause panel is open keeps the mix paused, since both flags
// are combined here.
void Audio::ApplyPause() {
    DeviceLock lock(device);
    mixer.SetPaused(isPaused());
}

void Audio::Vibrate(int milliseconds) {
    if (isVibrationOnNow) haptics.Pulse(milliseconds);
}

uint64_t Audio::StreamPosition() const {
    DeviceLock lock(device);
    return pulled;
}

// The lock is held only inside StreamPosition, so the callback can run between checks. A paused
// mix still counts as pulled silence, so the wait ends then too.
void Audio::WaitForStream(uint64_t position) const {
    while (device && StreamPosition() < position) SDL_Delay(1);
}

}  // namespace engine
