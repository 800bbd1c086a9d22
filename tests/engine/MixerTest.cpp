// MixerTest.cpp — one-shots and music mix at their volumes, overlap, loop, clamp and finish.
#include "common/Mixer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kelvo::detail::Mixer;

// Tests that feed short clips to a Mixer and compare the frames it produces with sums worked out
// by hand. Clips are shared, immutable sample vectors; each call to mixed advances the voices and
// the music, so successive calls in a test continue from where the last one stopped.
Mixer::Samples clip(std::vector<float> samples) {
    return std::make_shared<const std::vector<float>>(std::move(samples));
}

std::vector<float> mixed(Mixer& mixer, std::size_t frames) {
    // The filler is far outside the clamped range, so a frame that mix left unwritten or merely
    // added to would show.
    std::vector<float> out(frames, 123.0f);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(MixerTest, SilenceWithNothingPlaying) {
    Mixer mixer;
    EXPECT_EQ(mixed(mixer, 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(MixerTest, OverlappingOneShotsAddAtTheirVolumesAndAreDroppedWhenDone) {
    Mixer mixer;
    mixer.play(clip({0.5f, 0.5f, 0.5f}), 0.5f);
    mixer.play(clip({0.2f}), 1.0f);
    EXPECT_EQ(mixer.activeVoices(), 2u);
    // The first frame is 0.5 * 0.5 + 0.2 * 1.0 = 0.45; the second has only the longer clip, 0.25.
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.45f, 0.25f}));
    EXPECT_EQ(mixer.activeVoices(), 1u);
    EXPECT_EQ(mixed(mixer, 3), (std::vector<float>{0.25f, 0.0f, 0.0f}));
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST(MixerTest, AVoiceOutlivesTheClipItCameFrom) {
    Mixer mixer;
    Mixer::Samples samples = clip({0.25f, 0.5f});
    mixer.play(samples, 1.0f);
    // Drops the test's own reference, so the voice must hold one itself.
    samples.reset();
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.25f, 0.5f}));
}

TEST(MixerTest, EmptyClipsAreIgnored) {
    Mixer mixer;
    mixer.play(clip({}), 1.0f);
    mixer.play(nullptr, 1.0f);
    mixer.playMusic(clip({}), 1.0f);
    EXPECT_EQ(mixer.activeVoices(), 0u);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
}

TEST(MixerTest, MusicLoopsAcrossCallsAtTheMusicVolume) {
    Mixer mixer;
    mixer.playMusic(clip({0.1f, 0.2f, 0.3f}), 0.5f);
    // Four frames from three samples wrap once, ending on 0.1 * 0.5 = 0.05; the next call resumes
    // at the second sample.
    EXPECT_EQ(mixed(mixer, 4), (std::vector<float>{0.05f, 0.1f, 0.15f, 0.05f}));
    EXPECT_EQ(mixed(mixer, 3), (std::vector<float>{0.1f, 0.15f, 0.05f}));
    EXPECT_EQ(mixer.activeVoices(), 0u); // the music is not a one-shot voice
}

TEST(MixerTest, MusicVolumeChangesFromTheNextSample) {
    Mixer mixer;
    mixer.playMusic(clip({0.5f, 0.5f, 0.5f}), 1.0f);
    EXPECT_EQ(mixed(mixer, 1), (std::vector<float>{0.5f}));
    mixer.setMusicVolume(0.0f);
    EXPECT_EQ(mixed(mixer, 1), (std::vector<float>{0.0f}));
    mixer.setMusicVolume(0.5f);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{0.25f, 0.25f}));
}

TEST(MixerTest, MusicAndOneShotsSumAndTheSumIsClamped) {
    Mixer mixer;
    mixer.playMusic(clip({0.5f, -0.5f}), 1.0f);
    mixer.play(clip({0.75f, -0.75f, 0.25f}), 1.0f);
    mixer.play(clip({0.5f, -0.5f}), 0.5f);
    // The sums are 1.5 and -1.5, clamped to 1 and -1. In the third frame the music has looped to
    // 0.5 and the shorter one-shot has ended, leaving 0.5 + 0.25 = 0.75.
    EXPECT_EQ(mixed(mixer, 3), (std::vector<float>{1.0f, -1.0f, 0.75f}));
}

} // namespace
