// BatcherBench.cpp — CPU cost of submitting sprites, quads and glyphs to the batcher, with a
// sink that draws nothing: what the renderer spends per draw before the GPU sees anything.
#include "common/Atlas.hpp"
#include "common/Batcher.hpp"
#include "common/Font.hpp"
#include "common/Image.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using kelvo::detail::Atlas;
using kelvo::detail::Batcher;

// Times the CPU work of turning sprites, text and a mixed frame into batches of quads. Each
// benchmark builds its Scene and Batcher outside the timed loop, and an iteration is one frame:
// begin, append quads, flush. The batcher passes its batches to DiscardingSink, which stands where
// a graphics backend would be, so no drawing time is counted. Rectangles come from the Scene's
// atlas, those of images by the handles its table gave out.
constexpr std::size_t batchQuads = 16384;
constexpr int spriteImages = 41;
constexpr int spriteImageSize = 16;
// Tints vary from sprite to sprite, as the game's enemies do, so packing stays in the loop.
constexpr std::array<kelvo::Color, 4> tints{{{1.0f, 1.0f, 1.0f, 1.0f},
                                             {1.0f, 0.48f, 0.16f, 1.0f},
                                             {0.82f, 0.48f, 1.0f, 1.0f},
                                             {1.0f, 1.0f, 1.0f, 0.6f}}};

// Gives the vertex pointer to DoNotOptimize and does nothing else, so the compiler must treat the
// batch as used while the sink adds almost no time of its own.
class DiscardingSink final : public kelvo::detail::BatchSink {
public:
    void drawBatch(std::span<const kelvo::detail::Vertex> vertices, std::span<const kelvo::detail::QuadTraits>) override {
        benchmark::DoNotOptimize(vertices.data());
    }
};

// A table like the game's: forty-one 16 by 16 images.
struct Scene {
    Scene() {
        for (int i = 0; i < spriteImages; ++i) {
            // 16 by 16 pixels of 4 bytes make 1024 bytes. Each is 200, alpha included, so none of
            // the images is fully opaque.
            const auto size = static_cast<std::size_t>(spriteImageSize * spriteImageSize * 4);
            handles.push_back(table.add({spriteImageSize, spriteImageSize, std::vector<std::uint8_t>(size, 200)}));
        }
        atlas = Atlas::build(table, 4096);
    }
    kelvo::detail::ImageTable table;
    std::vector<std::uint32_t> handles;
    Atlas atlas;
};

// What drawSprite does: find the image's rectangle, pack the tint, append the quad.
void submitSprites(benchmark::State& state) {
    const Scene scene;
    DiscardingSink sink;
    Batcher batcher(sink, batchQuads);
    const auto sprites = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        batcher.begin({});
        float x = -1.7f;
        for (std::size_t i = 0; i < sprites; ++i) {
            // Images repeat every 41 sprites and tints every 4, so a pairing comes back only after
            // 164: sprite 41 has image 0 again, but with tint 1.
            const std::uint32_t handle = scene.handles[i % scene.handles.size()];
            const kelvo::detail::AtlasRect* rect = scene.atlas.image(handle);
            batcher.sprite(x, 0.25f, 0.089f, 0.089f, *rect, kelvo::detail::packColor(tints[i % tints.size()]),
                           scene.atlas.opaque(handle));
            x += 1e-4f;
        }
        // Part of the timed work: hands over the quads still waiting, which would otherwise not
        // reach the sink.
        batcher.flush();
        benchmark::DoNotOptimize(batcher.batches());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // kIsRate divides the sprite total by the elapsed time and kInvert turns that into seconds per
    // sprite. A million sprites in 10 ms give 1e-8, printed as 10n.
    state.counters["ns_per_sprite"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(sprites),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The largest count exceeds batchQuads, so its frame cannot fit in a single batch; the other two
// stay below it.
BENCHMARK(submitSprites)->Arg(1000)->Arg(6000)->Arg(50000);

// What drawText does for a line: lay it out and append one quad per glyph.
void submitText(benchmark::State& state) {
    const Scene scene;
    DiscardingSink sink;
    Batcher batcher(sink, batchQuads);
    constexpr std::string_view line = "WAVE 12  GOLD 340  KILLS 1873  LEVEL 27";
    // Counted in the callback and summed over all iterations, so the totals below need no
    // multiplying by iterations and do not depend on whether a space produces a glyph.
    std::size_t glyphs = 0;
    for (auto _ : state) {
        batcher.begin({});
        const kelvo::detail::PackedColor color = kelvo::detail::packColor({0.82f, 0.88f, 0.96f, 1.0f});
        kelvo::detail::layoutText(line, -1.7f, 0.9f, 0.02f, false,
                                  [&](std::size_t glyph, float left, float bottom, float width, float height) {
                                      batcher.glyph(left, bottom, left + width, bottom + height, scene.atlas.glyph(glyph),
                                                    color);
                                      ++glyphs;
                                  });
        batcher.flush();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(glyphs));
    state.counters["ns_per_glyph"] =
        benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(submitText);

// A busy frame of the game: 5 000 sprites and quads and 1 000 glyphs, with its batches.
void submitMixedFrame(benchmark::State& state) {
    const Scene scene;
    DiscardingSink sink;
    Batcher batcher(sink, batchQuads);
    // 4000 sprites, 1000 quads and 25 lines of 40 glyphs make 6000 quads a frame, well under
    // batchQuads.
    constexpr int sprites = 4000;
    constexpr int quads = 1000;
    constexpr std::string_view line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"; // 40 glyphs
    constexpr int lines = 25;
    for (auto _ : state) {
        batcher.begin({});
        for (int i = 0; i < sprites; ++i) {
            const std::uint32_t handle = scene.handles[static_cast<std::size_t>(i % spriteImages)];
            const kelvo::detail::AtlasRect* rect = scene.atlas.image(handle);
            batcher.sprite(0.0f, 0.0f, 0.089f, 0.089f, *rect,
                           kelvo::detail::packColor(tints[static_cast<std::size_t>(i) % tints.size()]),
                           scene.atlas.opaque(handle));
        }
        for (int i = 0; i < quads; ++i) {
            batcher.flat(0.0f, 0.0f, 0.2f, 0.02f, scene.atlas.white(), kelvo::detail::packColor({1.0f, 0.25f, 0.32f, 0.8f}));
        }
        const kelvo::detail::PackedColor color = kelvo::detail::packColor({0.82f, 0.88f, 0.96f, 1.0f});
        for (int i = 0; i < lines; ++i) {
            kelvo::detail::layoutText(line, -1.7f, 0.9f, 0.02f, false,
                                      [&](std::size_t glyph, float left, float bottom, float width, float height) {
                                          batcher.glyph(left, bottom, left + width, bottom + height,
                                                        scene.atlas.glyph(glyph), color);
                                      });
        }
        batcher.flush();
        // Overwritten each time round, so the report shows the value after the last frame.
        state.counters["batches"] = batcher.batches();
    }
    // Counts one glyph per character, so a change to line must keep to characters that layoutText
    // turns into one glyph each.
    state.SetItemsProcessed(state.iterations() * (sprites + quads + lines * static_cast<int>(line.size())));
}
BENCHMARK(submitMixedFrame);

} // namespace

BENCHMARK_MAIN();
