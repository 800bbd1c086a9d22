// BatcherTest.cpp — the batcher keeps painter's order, flushes full batches, counts draw
// calls and places quads in device coordinates through the letterbox of the drawable.
#include "common/Batcher.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace {

using kelvo::detail::AtlasRect;
using kelvo::detail::BatchKind;
using kelvo::detail::Batcher;
using kelvo::detail::PackedColor;
using kelvo::detail::Vertex;

class RecordingSink final : public kelvo::detail::BatchSink {
public:
    void drawBatch(std::span<const Vertex> vertices, BatchKind kind) override {
        batches.emplace_back(vertices.begin(), vertices.end());
        kinds.push_back(kind);
    }
    std::vector<std::vector<Vertex>> batches;
    std::vector<BatchKind> kinds;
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
        batcher.quad(0.0f, 0.0f, 1.0f, 1.0f, someRect, shade(i));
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

TEST(Batcher, FlushesWhenTheBufferFillsAndCountsDrawCalls) {
    RecordingSink sink;
    Batcher batcher(sink, 3);
    batcher.begin({});
    for (int i = 0; i < 7; ++i) {
        batcher.quad(0.0f, 0.0f, 1.0f, 1.0f, someRect, shade(1));
    }
    // The seventh quad found the buffer full and sent the first six as two batches.
    EXPECT_EQ(sink.batches.size(), 2u);
    EXPECT_EQ(batcher.pendingQuads(), 1u);
    EXPECT_EQ(batcher.drawCalls(), 2u);
    batcher.flush();
    batcher.flush(); // nothing pending: no draw call
    ASSERT_EQ(sink.batches.size(), 3u);
    EXPECT_EQ(sink.batches[0].size(), 12u);
    EXPECT_EQ(sink.batches[2].size(), 4u);
    EXPECT_EQ(batcher.drawCalls(), 3u);
    batcher.begin({});
    EXPECT_EQ(batcher.drawCalls(), 0u);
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
    batcher.quad(0.5f, -0.25f, 0.5f, 0.25f, someRect, shade(7));
    batcher.flush();
    expectOneQuad(sink,
                  {{{0.25f, -0.125f, 10, 20}, {0.75f, -0.125f, 26, 20}, {0.75f, -0.375f, 26, 36},
                    {0.25f, -0.375f, 10, 36}}},
                  shade(7));
}

// A glyph is shaded by its coverage of each pixel: its quad grows by one texel all round, so
// pixels that its edge only partly covers are drawn, and it goes out in a batch of glyphs.
TEST(Batcher, GlyphCellsGrowByOneTexelAndGoOutAsGlyphs) {
    RecordingSink sink;
    Batcher batcher(sink, 4);
    batcher.begin({1.0f, 1.0f, 0.0f, 0.0f});
    const AtlasRect cell{10, 20, 15, 27}; // five by seven texels
    batcher.glyph(0.0f, 0.0f, 0.5f, 0.7f, cell, shade(3));
    batcher.flush();
    expectOneQuad(sink, {{{-0.1f, 0.8f, 9, 19}, {0.6f, 0.8f, 16, 19}, {0.6f, -0.1f, 16, 28}, {-0.1f, -0.1f, 9, 28}}},
                  shade(3));
    EXPECT_EQ(sink.kinds, (std::vector<BatchKind>{BatchKind::Glyphs}));
}

// Glyphs and other quads share no batch, and each run keeps its place in painter's order.
TEST(Batcher, EachRunOfGlyphsOrOfOtherQuadsIsOneBatchInOrder) {
    RecordingSink sink;
    Batcher batcher(sink, 8);
    batcher.begin({});
    const AtlasRect cell{10, 20, 15, 27};
    batcher.quad(0.0f, 0.0f, 1.0f, 1.0f, someRect, shade(1));
    batcher.quad(0.0f, 0.0f, 1.0f, 1.0f, someRect, shade(2));
    batcher.glyph(0.0f, 0.0f, 0.5f, 0.7f, cell, shade(3));
    batcher.glyph(0.0f, 0.0f, 0.5f, 0.7f, cell, shade(4));
    batcher.quad(0.0f, 0.0f, 1.0f, 1.0f, someRect, shade(5));
    batcher.flush();
    EXPECT_EQ(sink.kinds, (std::vector<BatchKind>{BatchKind::Plain, BatchKind::Glyphs, BatchKind::Plain}));
    std::vector<std::uint8_t> order;
    for (const auto& batch : sink.batches) {
        for (std::size_t v = 0; v < batch.size(); v += 4) {
            order.push_back(batch[v].color[0]);
        }
    }
    EXPECT_EQ(order, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(batcher.drawCalls(), 3u);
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
    batcher.quad(0.0f, 0.0f, 2.0f * 16.0f / 9.0f, 2.0f, someRect, shade(1));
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
