// AudioClipTest.cpp — synthesised clips have the right length, stay within their amplitude,
// start and end every note in silence and sound at the requested pitch; the game's six clips
// stay the same sample for sample.
#include "kelvo/Audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace {

using kelvo::AudioClip;

constexpr float sampleRate = static_cast<float>(AudioClip::sampleRate);

// The largest step from one sample to the next, as a share of the amplitude, that a note's
// edge may show: well below anything audible as a click.
constexpr float edgeTolerance = 0.01f;

float peak(std::span<const float> samples) {
    float largest = 0.0f;
    for (const float s : samples) {
        largest = std::max(largest, std::abs(s));
    }
    return largest;
}

// Frequency estimated from the upward zero crossings of the middle of a note.
float measuredFrequency(std::span<const float> note) {
    const std::span<const float> middle = note.subspan(note.size() / 8, note.size() * 3 / 4);
    int first = -1;
    int last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < middle.size(); ++i) {
        if (middle[i - 1] < 0.0f && middle[i] >= 0.0f) {
            if (first < 0) {
                first = static_cast<int>(i);
            } else {
                ++crossings;
            }
            last = static_cast<int>(i);
        }
    }
    return crossings > 0 ? static_cast<float>(crossings) * sampleRate / static_cast<float>(last - first) : 0.0f;
}

void expectSilentEdges(std::span<const float> note, float amplitude) {
    ASSERT_GE(note.size(), 2u);
    EXPECT_LE(std::abs(note.front()), edgeTolerance * amplitude);
    EXPECT_LE(std::abs(note[1]), edgeTolerance * amplitude);
    EXPECT_LE(std::abs(note.back()), edgeTolerance * amplitude);
    EXPECT_LE(std::abs(note[note.size() - 2]), edgeTolerance * amplitude);
}

struct ToneCase {
    float frequency;
    float seconds;
    float amplitude;
    std::size_t samples;
};

TEST(AudioClipTest, TonesHaveTheirLengthPeakEdgesAndPitch) {
    // The game's shot, hurt and pickup sounds, plus a long low and a high note.
    const ToneCase cases[] = {
        {620.0f, 0.035f, 0.12f, 1544},
        {110.0f, 0.06f, 0.18f, 2646},
        {880.0f, 0.035f, 0.12f, 1544},
        {220.0f, 1.0f, 0.5f, 44100},
        {3000.0f, 0.25f, 1.0f, 11025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        const AudioClip clip = AudioClip::tone(c.frequency, c.seconds, c.amplitude);
        const std::vector<float>& samples = clip.samples();
        ASSERT_EQ(samples.size(), c.samples);
        EXPECT_LE(peak(samples), c.amplitude);
        EXPECT_GE(peak(samples), 0.5f * c.amplitude); // audible, not smothered by the envelope
        expectSilentEdges(samples, c.amplitude);
        EXPECT_NEAR(measuredFrequency(samples), c.frequency, 0.05f * c.frequency);
    }
}

TEST(AudioClipTest, EmptyOrInvalidDurationsGiveEmptyClips) {
    for (const float seconds : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        EXPECT_TRUE(AudioClip::tone(440.0f, seconds, 0.5f).samples().empty());
    }
    EXPECT_TRUE(AudioClip::sequence({}, 0.1f, 0.5f).samples().empty());
}

TEST(AudioClipTest, SequenceEnvelopesEveryNoteAndCopiesTheNotes) {
    std::vector<float> notes{440.0f, 554.37f, 659.25f};
    const AudioClip clip = AudioClip::sequence(notes, 0.09f, 0.22f);
    notes.assign(notes.size(), 1.0f); // the clip no longer depends on the caller's list
    const std::size_t perNote = 3969;
    const std::vector<float>& samples = clip.samples();
    ASSERT_EQ(samples.size(), 3 * perNote);
    EXPECT_LE(peak(samples), 0.22f);
    const std::array<float, 3> pitches{440.0f, 554.37f, 659.25f};
    for (std::size_t n = 0; n < pitches.size(); ++n) {
        SCOPED_TRACE(n);
        const std::span<const float> note = std::span(samples).subspan(n * perNote, perNote);
        expectSilentEdges(note, 0.22f);
        EXPECT_NEAR(measuredFrequency(note), pitches[n], 0.05f * pitches[n]);
    }
    const AudioClip single = AudioClip::tone(554.37f, 0.09f, 0.22f);
    EXPECT_TRUE(std::equal(single.samples().begin(), single.samples().end(), samples.begin() + perNote));
}

TEST(AudioClipTest, TheMusicLoopJoinsItsEndToItsStartWithoutAJump) {
    constexpr std::array<float, 12> musicNotes{146.83f, 174.61f, 220.0f, 174.61f, 130.81f, 164.81f,
                                               196.0f,  164.81f, 146.83f, 196.0f,  246.94f, 220.0f};
    const float amplitude = 0.07f;
    const AudioClip music = AudioClip::sequence(musicNotes, 0.22f, amplitude);
    const std::vector<float>& samples = music.samples();
    ASSERT_EQ(samples.size(), 12u * 9702u);
    EXPECT_LE(peak(samples), amplitude);
    // Across every join, the last note's end to the first note's start included, neighbouring
    // samples differ by no more than a smooth wave's step.
    float largestStep = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(samples[(i + 1) % samples.size()] - samples[i]));
    }
    const float smoothStep = amplitude * 2.0f * 3.1415927f * 3.0f * 246.94f / sampleRate;
    EXPECT_LE(largestStep, smoothStep);
}

// FNV-1a over the bit patterns of the samples, in order.
std::uint64_t sampleHash(std::span<const float> samples) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const float sample : samples) {
        const auto bits = std::bit_cast<std::uint32_t>(sample);
        for (int byte = 0; byte < 4; ++byte) {
            hash = (hash ^ ((bits >> (8 * byte)) & 0xFFu)) * 1099511628211ull;
        }
    }
    return hash;
}

struct PinnedClip {
    std::string_view name;
    AudioClip clip;
    std::size_t samples;
    std::uint64_t hash;
};

// The game's clips, hashed when their synthesis was first written: a change of the waves'
// arithmetic that moves a single sample by one bit shows here.
TEST(AudioClipTest, TheGamesClipsStayTheSameSampleForSample) {
    constexpr std::array<float, 3> rewardNotes{440.0f, 554.37f, 659.25f};
    constexpr std::array<float, 3> bossNotes{110.0f, 92.5f, 73.42f};
    constexpr std::array<float, 12> musicNotes{146.83f, 174.61f, 220.0f, 174.61f, 130.81f, 164.81f,
                                               196.0f,  164.81f, 146.83f, 196.0f,  246.94f, 220.0f};
    const PinnedClip clips[] = {
        {"shot", AudioClip::tone(620.0f, 0.035f, 0.12f), 1544, 0x0d22b819d89e3c76ull},
        {"hurt", AudioClip::tone(110.0f, 0.06f, 0.18f), 2646, 0x9bcf742cbc451d11ull},
        {"reward", AudioClip::sequence(rewardNotes, 0.09f, 0.22f), 3 * 3969, 0x756e9fdc9806f78bull},
        {"pickup", AudioClip::tone(880.0f, 0.035f, 0.12f), 1544, 0xe36c86f450429e12ull},
        {"boss", AudioClip::sequence(bossNotes, 0.16f, 0.3f), 3 * 7056, 0xaa6f89672d5c9aacull},
        {"music", AudioClip::sequence(musicNotes, 0.22f, 0.07f), 12 * 9702, 0xa0e5adf668d99bc7ull},
    };
    for (const PinnedClip& pinned : clips) {
        SCOPED_TRACE(pinned.name);
        ASSERT_EQ(pinned.clip.samples().size(), pinned.samples);
        EXPECT_EQ(sampleHash(pinned.clip.samples()), pinned.hash);
    }
}

} // namespace
