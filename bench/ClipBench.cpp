// ClipBench.cpp — the CPU cost of synthesising the game's six sound clips, which the game does
// while it starts, before its window opens.
#include "kelvo/Audio.hpp"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Times the synthesis of six clips together and of the twelve-note sequence alone, so the share of
// that one clip can be read from the two results.
constexpr std::array<float, 3> rewardNotes{440.0f, 554.37f, 659.25f};
constexpr std::array<float, 3> bossNotes{110.0f, 92.5f, 73.42f};
constexpr std::array<float, 12> musicNotes{146.83f, 174.61f, 220.0f,  174.61f, 130.81f, 164.81f,
                                           196.0f,  164.81f, 146.83f, 196.0f,  246.94f, 220.0f};

void gameClips(benchmark::State& state) {
    for (auto _ : state) {
        // The array dies at the end of each iteration, so freeing the clips is timed along with
        // making them.
        const std::array clips{
            kelvo::AudioClip::tone(620.0f, 0.035f, 0.12f),    kelvo::AudioClip::tone(110.0f, 0.06f, 0.18f),
            kelvo::AudioClip::sequence(rewardNotes, 0.09f, 0.22f), kelvo::AudioClip::tone(880.0f, 0.035f, 0.12f),
            kelvo::AudioClip::sequence(bossNotes, 0.16f, 0.3f),    kelvo::AudioClip::sequence(musicNotes, 0.22f, 0.07f),
        };
        benchmark::DoNotOptimize(clips);
    }
}
BENCHMARK(gameClips)->Unit(benchmark::kMillisecond);

void music(benchmark::State& state) {
    for (auto _ : state) {
        // Same notes and arguments as the last clip in gameClips; change both together or the
        // results no longer compare.
        benchmark::DoNotOptimize(kelvo::AudioClip::sequence(musicNotes, 0.22f, 0.07f));
    }
}
BENCHMARK(music)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
