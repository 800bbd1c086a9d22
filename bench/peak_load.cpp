// peak_load.cpp — CPU cost of one frame at the game's peak load: 1400 enemies, 300
// projectiles, 2048 pickups, 4 crates and 2 barrels on the Playing screen. A frame is one world
// step of 1/60 s, the drawing of the world and the HUD into the headless recording renderer,
// and the submission of every recorded quad, sprite and glyph to the real batcher, as the SDL
// renderer does it, with a sink that finds the hidden quads of each batch and draws nothing. The world is put back between iterations,
// outside the timing, so every iteration sees the same load.
#include "common/Atlas.hpp"
#include "common/Batcher.hpp"
#include "common/Font.hpp"
#include "common/Image.hpp"
#include "common/Occlusion.hpp"
#include "support/Scenes.hpp"

#include "kelvo/headless/Headless.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using Game = QuillfernGame;
using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;

constexpr std::size_t batchQuads = 16384;
constexpr int atlasLimit = 16384;
constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;

// Finds the quads that later opaque ones hide, as the SDL renderer does before it draws a
// batch, and draws nothing.
class OccludingSink final : public kelvo::detail::BatchSink {
public:
    void drawBatch(std::span<const kelvo::detail::Vertex> vertices,
                   std::span<const kelvo::detail::QuadTraits> quads) override {
        occlusion_.findHidden(vertices, quads, windowWidth, windowHeight, view_, hidden_);
        benchmark::DoNotOptimize(hidden_);
    }

private:
    kelvo::detail::Occlusion occlusion_;
    kelvo::detail::ViewRect view_ = kelvo::detail::letterbox(windowWidth, windowHeight);
    std::vector<bool> hidden_;
};

// What the SDL renderer does with each call: look up the atlas rectangle, pack the colour and
// append one quad, or one quad per glyph of a text; and with each batch, find the hidden quads.
class Submitter {
public:
    Submitter()
        : atlas_(kelvo::detail::Atlas::build(kelvo::detail::ImageTable::instance(), atlasLimit)),
          batcher_(sink_, batchQuads),
          transform_(kelvo::detail::viewTransform(kelvo::detail::letterbox(windowWidth, windowHeight), windowWidth,
                                                  windowHeight)) {}

    void submit(const std::vector<DrawCall>& calls) {
        batcher_.begin(transform_);
        for (const DrawCall& call : calls) {
            const kelvo::detail::PackedColor color = kelvo::detail::packColor(call.color);
            switch (call.kind) {
            case DrawKind::Quad:
                batcher_.flat(call.x, call.y, call.width, call.height, atlas_.white(), color);
                break;
            case DrawKind::Sprite:
                if (const kelvo::detail::AtlasRect* rect = atlas_.image(call.texture->handle())) {
                    batcher_.sprite(call.x, call.y, call.width, call.height, *rect, color,
                                    atlas_.opaque(call.texture->handle()));
                }
                break;
            case DrawKind::Text:
                kelvo::detail::layoutText(call.text, call.x, call.y, call.size, call.centered,
                                          [&](std::size_t glyph, float left, float bottom, float width, float height) {
                                              batcher_.glyph(left, bottom, left + width, bottom + height,
                                                             atlas_.glyph(glyph), color);
                                          });
                break;
            }
        }
        batcher_.flush();
    }

    std::uint32_t batches() const { return batcher_.batches(); }

private:
    OccludingSink sink_;
    kelvo::detail::Atlas atlas_;
    kelvo::detail::Batcher batcher_;
    kelvo::detail::ViewTransform transform_;
};

void countLoad(benchmark::State& state, QuillfernGameTestAccess& a, const kelvo::headless::RecordingRenderer& rec) {
    state.counters["enemies"] = static_cast<double>(a.enemies().size());
    state.counters["projectiles"] = static_cast<double>(a.projectiles().size());
    state.counters["pickups"] = static_cast<double>(a.pickups().size());
    state.counters["draws"] = static_cast<double>(rec.calls().size());
}

// The whole frame: world step, drawing and batching.
void peakLoadFrame(benchmark::State& state) {
    Game game;
    scenes::PeakScene scene(game);
    kelvo::headless::RecordingRenderer recorder;
    Submitter submitter;
    for (auto _ : state) {
        scene.game.updateWorld(scenes::frameTime);
        recorder.clear();
        scene.game.render(recorder.renderer());
        submitter.submit(recorder.calls());
        benchmark::DoNotOptimize(submitter.batches());

        state.PauseTiming();
        scene.restore();
        state.ResumeTiming();
    }
    countLoad(state, scene.a, recorder);
    state.counters["batches"] = submitter.batches();
}
BENCHMARK(peakLoadFrame)->Unit(benchmark::kMicrosecond);

// The world step alone.
void peakLoadWorldStep(benchmark::State& state) {
    Game game;
    scenes::PeakScene scene(game);
    for (auto _ : state) {
        scene.game.updateWorld(scenes::frameTime);
        benchmark::ClobberMemory();

        state.PauseTiming();
        scene.restore();
        state.ResumeTiming();
    }
}
BENCHMARK(peakLoadWorldStep)->Unit(benchmark::kMicrosecond);

// The drawing alone, into the recording renderer; drawing never changes the world.
void peakLoadRender(benchmark::State& state) {
    Game game;
    scenes::PeakScene scene(game);
    kelvo::headless::RecordingRenderer recorder;
    for (auto _ : state) {
        recorder.clear();
        scene.game.render(recorder.renderer());
        benchmark::DoNotOptimize(recorder.calls().data());
    }
    countLoad(state, scene.a, recorder);
}
BENCHMARK(peakLoadRender)->Unit(benchmark::kMicrosecond);

// The batching alone, of one recorded peak frame.
void peakLoadSubmit(benchmark::State& state) {
    Game game;
    scenes::PeakScene scene(game);
    kelvo::headless::RecordingRenderer recorder;
    scene.game.render(recorder.renderer());
    Submitter submitter;
    for (auto _ : state) {
        submitter.submit(recorder.calls());
        benchmark::DoNotOptimize(submitter.batches());
    }
    state.counters["batches"] = submitter.batches();
}
BENCHMARK(peakLoadSubmit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
