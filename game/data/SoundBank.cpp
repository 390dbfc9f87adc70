/*
 * Plays sounds by name through the current engine's audio, filling that audio on demand. The play
 * and music calls pass through LoadedEngine, which runs Load when the engine is not the one
 * remembered or its open audio holds no sounds. Load applies the settings, checks each record and
 * synthesises the good ones under their content ids. Check runs the same tests without an engine
 * and gives the faults to its caller instead of logging them.
 */
#include "game/data/SoundBank.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameSettings.h"
#include "game/data/MusicConfig.h"
#include "game/data/SoundConfig.h"
#include "game/data/SoundRules.h"

namespace game {

namespace {

// The engine whose audio holds the bank; a new engine loads it again.
const engine::Engine* loadedEngine = nullptr;

engine::Engine* LoadedEngine() {
    engine::Engine* engine = engine::Engine::TryGet();
    // The pointer alone cannot show that the device opened after a load that only checked the
    // records; open audio without sounds does. A closed device causes no reload, so silent play
    // stays cheap.
    if (engine &&
        (engine != loadedEngine || (engine->audio().isOpen() && !engine->audio().HasSounds()))) {
        SoundBank::Load(*engine);
    }
    return engine;
}

// The record is looked up by its address, so callers must pass the content's own object and not a
// copy. A "?" takes the place of an unknown file or id.
std::string Where(const engine::ContentDatabase& content, const void* record) {
    const std::string* file = content.RecordFile(record);
    const std::string* id = content.RecordId(record);
    return (file ? *file : std::string("?")) + ": " + (id ? *id : std::string("?")) + ": ";
}

// The record's faults, each with its file and id; true when there are none.
template <class Config>
bool CheckRecord(const engine::ContentDatabase& content, const Config& config,
                 std::vector<std::string>& faults) {
    // `faults` may already hold those of earlier records, so only a separate list can tell whether
    // this one passed.
    std::vector<std::string> own;
    SoundRules::Check(config, own);
    for (const std::string& fault : own) faults.push_back(Where(content, &config) + fault);
    return own.empty();
}

engine::ToneShape ToneOf(const SoundConfig& sound) {
    // Values go in by position, so their order must follow that of ToneShape.
    return {sound.waveform, sound.startHz, sound.endHz, sound.duration,
            sound.attack,   sound.decay,   sound.volume};
}

engine::MelodyShape MelodyOf(const MusicConfig& music) {
    return {music.waveform, music.tempo, music.noteBeats, music.notes,
            music.attack,   music.decay, music.volume};
}

}  // namespace

void SoundBank::Play(std::string_view name) {
    if (engine::Engine* engine = LoadedEngine()) engine->audio().Play(name);
}

void SoundBank::PlayWithPulse(std::string_view name) {
    if (engine::Engine* engine = LoadedEngine()) {
        engine->audio().Play(name);
        engine->audio().Vibrate(PulseMilliseconds);
    }
}

void SoundBank::StartMusic() {
    if (engine::Engine* engine = LoadedEngine()) engine->audio().PlayMusic(LevelMusic);
}

void SoundBank::StopMusic() {
    if (engine::Engine* engine = LoadedEngine()) engine->audio().StopMusic();
}

void SoundBank::Load(engine::Engine& engine) {
    // Remembered even when the device is closed; otherwise each play would check the records and
    // log their faults again.
    loadedEngine = &engine;
    const engine::ContentDatabase& content = engine.content();
    std::vector<std::string> faults;
    GameSettings::Apply(engine);
    // Without a device nothing is heard: the records are only checked.
    const bool isHeard = engine.audio().isOpen();
    for (const SoundConfig* sound : content.Records<SoundConfig>()) {
        // CheckRecord stands first so that faults are gathered even with no device.
        if (!CheckRecord(content, *sound, faults) || !isHeard) continue;
        const std::string* id = content.RecordId(sound);
        if (!id) continue;
        engine.audio().AddSound(*id, engine::Synth::Tone(ToneOf(*sound), engine::Audio::SampleRate),
                                sound->voiceLimit);
    }
    for (const MusicConfig* music : content.Records<MusicConfig>()) {
        if (!CheckRecord(content, *music, faults) || !isHeard) continue;
        const std::string* id = content.RecordId(music);
        if (!id) continue;
        // The last argument is the voice limit: one copy of a track at a time.
        engine.audio().AddSound(
            *id, engine::Synth::Melody(MelodyOf(*music), engine::Audio::SampleRate), 1);
    }
    for (const std::string& fault : faults) engine::Log::Error(fault + "; the sound is left out");
}

void SoundBank::Check(const engine::ContentDatabase& content, std::vector<std::string>& faults) {
    for (const SoundConfig* sound : content.Records<SoundConfig>()) {
        // The result is not needed, since the faults are already in the list and a bad record does
        // not stop the rest.
        CheckRecord(content, *sound, faults);
    }
    for (const MusicConfig* music : content.Records<MusicConfig>()) {
        CheckRecord(content, *music, faults);
    }
}

}  // namespace game
