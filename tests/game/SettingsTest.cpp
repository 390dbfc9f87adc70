// The player's settings kept in the preferences and applied to the engine's audio, and the sound
// records: their faults named by file, id and field, and left out of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "fixtures/GameTest.h"
#include "game/core/ContentCheck.h"
#include "game/data/GameSettings.h"
#include "game/data/SoundBank.h"

namespace {

using game::GameSettings;
using game::SoundBank;

class SettingsTest : public fixtures::GameTest {};

TEST_F(SettingsTest, SettingsStartOnAreKeptAcrossARestartAndApplyAtStart) {
    for (auto key : {GameSettings::SoundKey, GameSettings::MusicKey, GameSettings::VibrationKey}) {
        EXPECT_TRUE(GameSettings::IsOn(engine, key)) << key;
    }
    GameSettings::Set(engine, GameSettings::SoundKey, false);
    GameSettings::Set(engine, GameSettings::VibrationKey, false);
    EXPECT_FALSE(engine.audio().isSoundOn());  // applied at the change
    // A restart: the store read again from its file, and the sounds loaded anew.
    engine.prefs() = engine::Prefs();
    engine.audio().SetSoundOn(true);
    engine.audio().SetVibrationOn(true);
    engine.prefs().Load();
    LoadContent();
    SoundBank::Load(engine);
    EXPECT_FALSE(engine.audio().isSoundOn());
    EXPECT_TRUE(engine.audio().isMusicOn());
    EXPECT_FALSE(engine.audio().isVibrationOn());
}

TEST_F(SettingsTest, SoundRecordsOutOfRangeAreNamedByFileIdAndField) {
    content.Write("config/sounds.json", R"([
      {"type": "SoundConfig", "id": "good", "waveform": "square", "duration": 0.1},
      {"type": "SoundConfig", "id": "bad", "duration": -1, "volume": 2, "voiceLimit": 0},
      {"type": "MusicConfig", "id": "song", "tempo": 0, "notes": [60, 200]}
    ])");
    LoadContent();
    std::vector<std::string> faults;
    SoundBank::Check(engine.content(), faults);
    const std::vector<std::string> expected{
        "content/config/sounds.json: bad: SoundConfig.duration: expected above 0 and at most 10 "
        "(got -1)",
        "content/config/sounds.json: bad: SoundConfig.volume: expected 0 to 1 (got 2)",
        "content/config/sounds.json: bad: SoundConfig.voiceLimit: expected 1 or more (got 0)",
        "content/config/sounds.json: song: MusicConfig.tempo: expected above 0 and at most 600 "
        "(got 0)",
        "content/config/sounds.json: song: MusicConfig.notes[1]: expected a MIDI note from 1 to "
        "127, or 0 for a rest (got 200)",
    };
    for (const std::string& fault : expected) {
        EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end())
            << fault << "\nin:\n"
            << testing::PrintToString(faults);
    }
    // The content check reports the same.
    std::vector<std::string> checked;
    game::ContentCheck::Run(engine.content(), checked);
    EXPECT_NE(std::find(checked.begin(), checked.end(), expected[0]), checked.end());
    // In play the faulty records are logged and left out; the good one is kept.
    engine::LogCapture log;
    SoundBank::Load(engine);
    EXPECT_TRUE(log.Contains("bad: SoundConfig.duration"));
    EXPECT_TRUE(log.Contains("the sound is left out"));
}

TEST_F(SettingsTest, AWrongWaveformIsAContentErrorNamingTheFile) {
    content.Write("config/sounds.json",
                  R"([{"type": "SoundConfig", "id": "x", "waveform": "sawtooth"}])");
    EXPECT_FALSE(engine.content().Load(content.root(), engine.types()));
    std::string all;
    for (const std::string& error : engine.content().Errors()) all += error + "\n";
    EXPECT_NE(all.find("content/config/sounds.json"), std::string::npos) << all;
    EXPECT_NE(all.find("waveform"), std::string::npos) << all;
}

}  // namespace
