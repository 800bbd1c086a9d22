// BatcherTest.cpp — the batcher keeps painter's order, flushes full batches, counts them,
// tells each quad's shading and whether it is opaque, and places quads in device coordinates
// through the letterbox of the drawable.
#include "common/Batcher.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace {

using kelvo::detail::AtlasRect;
using kelvo::detail::Batcher;
using kelvo::detail::PackedColor;
using kelvo::detail::QuadTraits;
using kelvo::detail::Shading;
using kelvo::detail::Vertex;

class RecordingSink final : public kelvo::detail::BatchSink {
public:
    void drawBatch(std::span<const Vertex> vertices, std::span<const QuadTraits> quads) override {
        batches.emplace_back(vertices.begin(), vertices.end());
        traits.insert(traits.end(), quads.begin(), quads.end());
    }
    std::vector<std::vector<Vertex>> batches;
    std::vector<QuadTraits> traits;
};

constexpr AtlasRect someRect{10, 20, 26, 36};

PackedColor shade(std::uint8_t red) {
    return {red, 0, 0, 255};
}

TEST(Batcher, KeepsPainterOrderWithinAndAcrossBatches) {
    RecordingSink sink;
    Batcher batcher(sink, 2);
    batcher.begin({});
    for (std::uint8_t i = 0; i < 5; ++i) {
        batcher.sprite(0.0f, 0.0f, 1.0f, 1.0f, someRect, shade(i), false);
    }
    batcher.flush();
    std::vector<std::uint8_t> order;
    for (const auto& batch : sink.batches) {
        for (std::size_t v = 0; v < batch.size(); v += 4) {
            order.push_back(batch[v].color[0]);
        }
    }
    EXPECT_EQ(order, (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));
}

TEST(Batcher, FlushesWhenTheBufferFillsAndCountsBatches) {
    RecordingSink sink;
    Batcher batcher(sink, 3);
    batcher.begin({});
    for (int i = 0; i < 7; ++i) {
        batcher.sprite(0.0f, 0.0f, 1.0f, 1.0f, someRect, shade(1), false);
    }
    // The seventh quad found the buffer full and sent the first six as two batches.
    EXPECT_EQ(sink.batches.size(), 2u);
    EXPECT_EQ(batcher.pendingQuads(), 1u);
    EXPECT_EQ(batcher.batches(), 2u);
    batcher.flush();
    batcher.flush(); // nothing pending: no batch
    ASSERT_EQ(sink.batches.size(), 3u);
    EXPECT_EQ(sink.batches[0].size(), 12u);
    EXPECT_EQ(sink.batches[2].size(), 4u);
    EXPECT_EQ(sink.traits.size(), 7u);
    EXPECT_EQ(batcher.batches(), 3u);
    batcher.begin({});
    EXPECT_EQ(batcher.batches(), 0u);
}

struct Corner {
    float x, y;
    std::uint16_t u, v;
};

// The one quad sent: its corners top-left, top-right, bottom-right, bottom-left.
void expectOneQuad(const RecordingSink& sink, const std::array<Corner, 4>& expected, PackedColor color) {
    ASSERT_EQ(sink.batches.size(), 1u);
    const std::vector<Vertex>& v = sink.batches[0];
    ASSERT_EQ(v.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i].y) << i;
        EXPECT_EQ(v[i].u, expected[i].u) << i;
        EXPECT_EQ(v[i].v, expected[i].v) << i;
        EXPECT_EQ(v[i].color, color) << i;
    }
}

TEST(Batcher, QuadCornersCarryTheAtlasRectangleTopRowUp) {
    RecordingSink sink;
    Batcher batcher(sink, 4);
    batcher.begin({1.0f, 1.0f, 0.0f, 0.0f});
    batcher.sprite(0.5f, -0.25f, 0.5f, 0.25f, someRect, shade(7), true);
    batcher.flush();
    expectOneQuad(sink,
                  {{{0.25f, -0.125f, 10, 20}, {0.75f, -0.125f, 26, 20}, {0.75f, -0.375f, 26, 36},
                    {0.25f, -0.375f, 10, 36}}},
                  shade(7));
}

// A glyph is shaded by its coverage of each pixel: its quad grows by one texel all round, so
// pixels that its edge only partly covers are drawn, and it is never opaque.
TEST(Batcher, GlyphCellsGrowByOneTexelAndGoOutAsGlyphs) {
    RecordingSink sink;
    Batcher batcher(sink, 4);
    batcher.begin({1.0f, 1.0f, 0.0f, 0.0f});
    const AtlasRect cell{10, 20, 15, 27}; // five by seven texels
    batcher.glyph(0.0f, 0.0f, 0.5f, 0.7f, cell, shade(3));
    batcher.flush();
    expectOneQuad(sink, {{{-0.1f, 0.8f, 9, 19}, {0.6f, 0.8f, 16, 19}, {0.6f, -0.1f, 16, 28}, {-0.1f, -0.1f, 9, 28}}},
                  shade(3));
    ASSERT_EQ(sink.traits.size(), 1u);
    EXPECT_EQ(sink.traits[0].shading, Shading::Glyph);
    EXPECT_FALSE(sink.traits[0].opaque);
}

// Quads of every kind share one batch in painter's order, each with its shading; a quad is
// opaque when its packed alpha is 255, which blending turns into a plain replacement, and a
// sprite only when its image is opaque too.
struct TraitsCase {
    const char* what;
    float alpha;
    bool opaqueImage;
    Shading shading;
    bool opaque;
};

constexpr std::array<TraitsCase, 9> traitsCases{{
    {"flat, alpha 1", 1.0f, false, Shading::Flat, true},
    {"flat, alpha packed to 255", 0.9981f, false, Shading::Flat, true},
    {"flat, alpha packed to 254", 0.998f, false, Shading::Flat, false},
    {"sprite of an opaque image, alpha 1", 1.0f, true, Shading::Sprite, true},
    {"sprite of an opaque image, alpha packed to 255", 0.9981f, true, Shading::Sprite, true},
    {"sprite of an opaque image, alpha packed to 254", 0.998f, true, Shading::Sprite, false},
    {"sprite of an image with transparent texels, alpha 1", 1.0f, false, Shading::Sprite, false},
    {"glyph, alpha 1", 1.0f, false, Shading::Glyph, false},
    {"flat, alpha 0", 0.0f, false, Shading::Flat, false},
}};

TEST(Batcher, QuadsOfEveryKindShareABatchInOrderWithTheirShadingAndOpacity) {
    RecordingSink sink;
    Batcher batcher(sink, 16);
    batcher.begin({});
    const AtlasRect cell{10, 20, 15, 27};
    for (std::size_t i = 0; i < traitsCases.size(); ++i) {
        const TraitsCase& c = traitsCases[i];
        PackedColor color = kelvo::detail::packColor({0.0f, 0.0f, 0.0f, c.alpha});
        color[0] = static_cast<std::uint8_t>(i);
        switch (c.shading) {
        case Shading::Flat:
            batcher.flat(0.0f, 0.0f, 1.0f, 1.0f, someRect, color);
            break;
        case Shading::Sprite:
            batcher.sprite(0.0f, 0.0f, 1.0f, 1.0f, someRect, color, c.opaqueImage);
            break;
        case Shading::Glyph:
            batcher.glyph(0.0f, 0.0f, 0.5f, 0.7f, cell, color);
            break;
        }
    }
    batcher.flush();
    ASSERT_EQ(sink.batches.size(), 1u);
    ASSERT_EQ(sink.traits.size(), traitsCases.size());
    for (std::size_t i = 0; i < traitsCases.size(); ++i) {
        EXPECT_EQ(sink.batches[0][i * 4].color[0], i) << traitsCases[i].what;
        EXPECT_EQ(sink.traits[i].shading, traitsCases[i].shading) << traitsCases[i].what;
        EXPECT_EQ(sink.traits[i].opaque, traitsCases[i].opaque) << traitsCases[i].what;
    }
}

struct LetterboxCase {
    int drawableWidth;
    int drawableHeight;
    kelvo::detail::ViewRect view;
};

void PrintTo(const LetterboxCase& c, std::ostream* out) {
    *out << c.drawableWidth << "x" << c.drawableHeight;
}

class BatcherLetterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(BatcherLetterbox, TheViewMapsOntoItsRectangleOfTheDrawable) {
    const LetterboxCase c = GetParam();
    const kelvo::detail::ViewRect view = kelvo::detail::letterbox(c.drawableWidth, c.drawableHeight);
    EXPECT_EQ(view.x, c.view.x);
    EXPECT_EQ(view.y, c.view.y);
    EXPECT_EQ(view.width, c.view.width);
    EXPECT_EQ(view.height, c.view.height);

    // The visible view's corners land on the view rectangle's edges in device coordinates.
    RecordingSink sink;
    Batcher batcher(sink, 1);
    batcher.begin(kelvo::detail::viewTransform(view, c.drawableWidth, c.drawableHeight));
    batcher.sprite(0.0f, 0.0f, 2.0f * 16.0f / 9.0f, 2.0f, someRect, shade(1), false);
    batcher.flush();
    const Vertex topLeft = sink.batches.at(0)[0];
    const Vertex bottomRight = sink.batches.at(0)[2];
    const auto ndcX = [&](int pixel) { return 2.0f * static_cast<float>(pixel) / static_cast<float>(c.drawableWidth) - 1.0f; };
    const auto ndcY = [&](int pixel) { return 2.0f * static_cast<float>(pixel) / static_cast<float>(c.drawableHeight) - 1.0f; };
    EXPECT_NEAR(topLeft.x, ndcX(view.x), 1e-6f);
    EXPECT_NEAR(topLeft.y, ndcY(view.y + view.height), 1e-6f);
    EXPECT_NEAR(bottomRight.x, ndcX(view.x + view.width), 1e-6f);
    EXPECT_NEAR(bottomRight.y, ndcY(view.y), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Drawables, BatcherLetterbox,
                         testing::Values(LetterboxCase{1280, 720, {0, 0, 1280, 720}},
                                         LetterboxCase{2560, 1440, {0, 0, 2560, 1440}}, // high-DPI drawable
                                         LetterboxCase{1920, 720, {320, 0, 1280, 720}}, // pillarbox
                                         LetterboxCase{1280, 1024, {0, 152, 1280, 720}}, // letterbox
                                         LetterboxCase{1366, 768, {0, 0, 1365, 768}},
                                         // a window dragged down to almost nothing keeps a view
                                         LetterboxCase{1, 1, {0, 0, 1, 1}},
                                         LetterboxCase{900, 1, {449, 0, 2, 1}}));

TEST(Batcher, PackedColoursAreClampedAndRounded) {
    EXPECT_EQ(kelvo::detail::packColor({0.0f, 1.0f, 0.5f, 2.0f}), (PackedColor{0, 255, 128, 255}));
    EXPECT_EQ(kelvo::detail::packColor({-1.0f, 0.25f, 0.82f, 0.92f}), (PackedColor{0, 64, 209, 235}));
}

} // namespace
