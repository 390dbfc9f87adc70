/*
 * Keeps named sample buffers and adds up the voices playing them. Play and PlayMusic create voices
 * that share a sound's buffer, and Mix moves each voice forward and drops the finished ones. There
 * is no locking here, so the caller must keep Mix from overlapping with changes.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine {

void Mixer::AddSound(std::string name, std::vector<float> samples, int voiceLimit) {
    Sound& sound = sounds[std::move(name)];
    // A new buffer replaces the old one, which voices already playing keep alive through their own
    // pointer.
    sound.samples = std::make_shared<const std::vector<float>>(std::move(samples));
    sound.voiceLimit = std::max(1, voiceLimit);
}

bool Mixer::HasSound(std::string_view name) const {
    return sounds.find(std::string(name)) != sounds.end();
}

bool Mixer::Play(std::string_view name) {
    if (!isSoundOnNow || voices.size() >= MaxVoices) return false;
    const auto found = sounds.find(std::string(name));
    // Empty sounds are refused here and in PlayMusic; Mix relies on that when it reads the music's
    // first sample.
    if (found == sounds.end() || found->second.samples->empty()) return false;
    if (PlayingCount(name) >= static_cast<size_t>(found->second.voiceLimit)) return false;
    voices.push_back({found->first, found->second.samples, 0});
    return true;
}

void Mixer::PlayMusic(std::string_view name) {
    const auto found = sounds.find(std::string(name));
    if (found == sounds.end() || found->second.samples->empty()) {
        StopMusic();
        return;
    }
    music = {found->first, found->second.samples, 0};
}

void Mixer::StopMusic() {
    music = {};
}

void Mixer::SetSoundOn(bool isOn) {
    isSoundOnNow = isOn;
    if (!isOn) voices.clear();
}

void Mixer::SetMusicOn(bool isOn) {
    isMusicOnNow = isOn;
}

size_t Mixer::PlayingCount(std::string_view name) const {
    return static_cast<size_t>(std::count_if(voices.begin(), voices.end(),
                                             [&](const Voice& v) { return v.name == name; }));
}

void Mixer::Mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    // Returning before any position moves is what lets the voices resume where they stopped.
    if (isPausedNow) return;
    for (Voice& voice : voices) {
        const std::vector<float>& samples = *voice.samples;
        // The last block of a sound may be short: with 100 samples left and 512 asked for, only
        // 100 are added.
        const size_t n = std::min(count, samples.size() - voice.position);
        for (size_t i = 0; i < n; ++i) out[i] += samples[voice.position + i];
        voice.position += n;
    }
    std::erase_if(voices, [](const Voice& v) { return v.position >= v.samples->size(); });
    if (music.samples && isMusicOnNow) {
        const std::vector<float>& samples = *music.samples;
        for (size_t i = 0; i < count; ++i) {
            out[i] += samples[music.position];
            if (++music.position == samples.size()) music.position = 0;
        }
    }
    // Clipped only after everything is summed: two voices at 0.7 give 1.4, which becomes 1.
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
