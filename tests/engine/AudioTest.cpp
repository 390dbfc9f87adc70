// The mixer's voices, limits, switches and pause, and the whole service through SDL's disk audio
// driver: a sound played at a frame is found in the written mix at that frame's time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<float> Constant(size_t count, float value) {
    return std::vector<float>(count, value);
}

TEST(MixerTest, VoicesAddUpToTheirLimitAndEndWithTheirSamples) {
    Mixer mixer;
    mixer.AddSound("hit", Constant(4, 0.1f), 2);
    mixer.AddSound("long", Constant(8, 0.3f), 1);
    EXPECT_TRUE(mixer.Play("hit"));
    EXPECT_TRUE(mixer.Play("hit"));
    EXPECT_FALSE(mixer.Play("hit"));  // the third copy in one frame does not pile up
    EXPECT_TRUE(mixer.Play("long"));
    EXPECT_FALSE(mixer.Play("nothing"));
    std::vector<float> out(6);
    mixer.Mix(out.data(), out.size());
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[4], 0.3f);  // the hits have ended
    EXPECT_EQ(mixer.PlayingCount("hit"), 0u);
    EXPECT_TRUE(mixer.Play("hit"));  // room again once they ended
}

TEST(MixerTest, SwitchesAndPauseSilenceTheMixAndPauseKeepsThePlace) {
    Mixer mixer;
    std::vector<float> ramp{0.1f, 0.2f, 0.3f};
    mixer.AddSound("ramp", ramp, 1);
    mixer.AddSound("song", {0.05f, -0.05f}, 1);
    mixer.PlayMusic("song");
    mixer.Play("ramp");
    std::vector<float> out(1);
    mixer.SetPaused(true);
    mixer.Mix(out.data(), 1);
    EXPECT_EQ(out[0], 0.0f);
    mixer.SetPaused(false);
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.15f);  // both from where they stood
    mixer.SetMusicOn(false);
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    mixer.SetSoundOn(false);
    EXPECT_FALSE(mixer.Play("ramp"));
    mixer.SetMusicOn(true);
    std::vector<float> loop(3);
    mixer.Mix(loop.data(), 3);         // the ramp stopped; the music loops on
    EXPECT_FLOAT_EQ(loop[0], -0.05f);  // the music kept its place while off
    EXPECT_FLOAT_EQ(loop[1], 0.05f);
    EXPECT_FLOAT_EQ(loop[2], -0.05f);
}

TEST(SynthTest, ShapesGiveTheirLengthEnvelopeAndRepeatableNoise) {
    ToneShape shape;
    shape.waveform = Waveform::Noise;
    shape.duration = 0.1f;
    shape.attack = 0.01f;
    shape.decay = 0.05f;
    shape.volume = 0.5f;
    const std::vector<float> a = Synth::Tone(shape, 1000);
    ASSERT_EQ(a.size(), 100u);
    EXPECT_EQ(a[0], 0.0f);  // the attack starts from silence
    EXPECT_LE(*std::max_element(a.begin(), a.end()), 0.5f);
    EXPECT_EQ(a, Synth::Tone(shape, 1000));
    MelodyShape melody;
    melody.tempo = 60;
    melody.noteBeats = 0.5f;
    melody.notes = {69, 0, 72};
    EXPECT_EQ(Synth::Melody(melody, 1000).size(), 1500u);
    EXPECT_NEAR(Synth::NoteHz(69), 440.0f, 1e-3f);
}

TEST(AudioTest, TheApplicationPauseAndTheGamePauseEachHoldTheSound) {
    Engine engine;
    Audio& audio = engine.audio();
    EXPECT_FALSE(audio.isOpen());  // nothing opens a device until the program asks
    EXPECT_FALSE(audio.Play(Audio::ButtonSound));
    engine.NotifyPause(true);
    EXPECT_TRUE(audio.isPaused());
    audio.SetPaused(true);
    engine.NotifyPause(false);  // back from the background, the game's own pause still holds
    EXPECT_TRUE(audio.isPaused());
    audio.SetPaused(false);
    EXPECT_FALSE(audio.isPaused());
}

// The service against SDL's disk driver: what the device pulled lands in a raw file.
class DiskAudioTest : public ::testing::Test {
  protected:
    static constexpr float FrameSeconds = 1.0f / 30;

    void SetUp() override {
        file = fs::temp_directory_path() /
               ("pickfall-mix-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ToneShape shape;
        shape.waveform = Waveform::Noise;
        shape.duration = 0.15f;
        shape.volume = 0.4f;
        breakSound = Synth::Tone(shape, Audio::SampleRate);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove(file);
    }

    // Runs `frames` frames kept in step with the device, calling `atFrame` before each.
    template <class F>
    void RunFrames(Audio& audio, int frames, F atFrame) {
        const uint64_t start = audio.StreamPosition();
        for (int frame = 0; frame < frames; ++frame) {
            atFrame(frame);
            audio.WaitForStream(
                start + static_cast<uint64_t>((frame + 1) * FrameSeconds * Audio::SampleRate));
        }
    }

    std::vector<int16_t> ReadMix() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    // The first sample from which the mix matches the break sound for its whole length, or -1.
    long FindBreak(const std::vector<int16_t>& mix, float gain = 1) const {
        const size_t n = breakSound.size();
        for (size_t at = 0; at + n <= mix.size(); ++at) {
            if (std::abs(mix[at + n / 2] / 32767.0f - gain * breakSound[n / 2]) > 1e-3f) continue;
            bool isMatch = true;
            for (size_t i = 0; i < n && isMatch; i += 7) {
                isMatch = std::abs(mix[at + i] / 32767.0f - gain * breakSound[i]) < 1e-3f;
            }
            if (isMatch) return static_cast<long>(at);
        }
        return -1;
    }

    fs::path file;
    std::vector<float> breakSound;
};

TEST_F(DiskAudioTest, ASoundPlayedAtAFrameIsInTheMixAtThatFrame) {
    constexpr int BreakFrame = 12;
    {
        Audio audio;
        if (!audio.Open()) GTEST_SKIP() << "SDL has no disk audio driver";
        audio.AddSound("block_break", breakSound, 2);
        RunFrames(audio, 24, [&](int frame) {
            if (frame == BreakFrame) audio.Play("block_break");
        });
    }
    const std::vector<int16_t> mix = ReadMix();
    const long at = FindBreak(mix);
    ASSERT_GE(at, 0) << "the break sound is not in the mix";
    // The device may have pulled up to a buffer ahead of the frame it waited for.
    const double frameOfSound = at / (FrameSeconds * Audio::SampleRate);
    EXPECT_NEAR(frameOfSound, BreakFrame, 1.0);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.begin() + at, [](int16_t s) { return s == 0; }));
}

TEST_F(DiskAudioTest, SoundOffAndPauseLeaveSilenceAndTheLimitHoldsTwoCopies) {
    constexpr int Quiet = 12;  // frames of sound off, then of pause
    const size_t frameSamples = static_cast<size_t>(FrameSeconds * Audio::SampleRate);
    {
        Audio audio;
        if (!audio.Open()) GTEST_SKIP() << "SDL has no disk audio driver";
        audio.AddSound("block_break", breakSound, 2);
        audio.SetSoundOn(false);
        RunFrames(audio, Quiet / 2, [&](int) { EXPECT_FALSE(audio.Play("block_break")); });
        audio.SetSoundOn(true);
        audio.SetPaused(true);
        EXPECT_TRUE(audio.Play("block_break"));
        RunFrames(audio, Quiet / 2, [](int) {});
        audio.SetPaused(false);
        RunFrames(audio, 16, [&](int frame) {
            // Five breaks in one frame, once the held one has ended.
            for (int i = 0; frame == 8 && i < 5; ++i) audio.Play("block_break");
        });
    }
    const std::vector<int16_t> mix = ReadMix();
    ASSERT_GT(mix.size(), Quiet * frameSamples);
    // Nothing sounded while the sound was off or the mix paused.
    const long held = FindBreak(mix);
    ASSERT_GE(held, 0) << "the sound started in the pause did not play after it";
    EXPECT_GE(static_cast<size_t>(held), (Quiet - 1) * frameSamples);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.begin() + held, [](int16_t s) { return s == 0; }));
    // The five came out as two copies: twice the sound, not five times.
    std::vector<int16_t> after(mix.begin() + held + static_cast<long>(breakSound.size()),
                               mix.end());
    EXPECT_GE(FindBreak(after, 2), 0);
}

}  // namespace
}  // namespace engine
