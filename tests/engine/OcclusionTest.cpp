// OcclusionTest.cpp — which pixels a quad may touch and certainly covers, on both sides of the
// edge margin, and which quads of a batch later opaque quads hide: by one quad, by several
// together and by rows of them joined into one, never through a gap, a translucent or a thin
// quad, never across batches; and none drawn after the last opaque quad that counts.
#include "common/Occlusion.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <span>
#include <vector>

namespace {

using kelvo::detail::edgeMargin;
using kelvo::detail::Occlusion;
using kelvo::detail::PixelBox;
using kelvo::detail::QuadTraits;
using kelvo::detail::Shading;
using kelvo::detail::Vertex;
using kelvo::detail::ViewRect;

// A drawable of 256 by 64 pixels: four columns of 64-bit words in the map of covered pixels.
constexpr int width = 256;
constexpr int height = 64;
constexpr ViewRect wholeDrawable{0, 0, width, height};

float deviceX(float pixel) {
    return pixel / (0.5f * width) - 1.0f;
}
float deviceY(float pixel) {
    return pixel / (0.5f * height) - 1.0f;
}

// A quad's corners as the batcher makes them (top-left, top-right, bottom-right, bottom-left)
// from its edges in pixels.
std::array<Vertex, 4> quadAt(float left, float bottom, float right, float top) {
    const float l = deviceX(left);
    const float r = deviceX(right);
    const float b = deviceY(bottom);
    const float t = deviceY(top);
    return {{{l, t, 0, 0, {}}, {r, t, 0, 0, {}}, {r, b, 0, 0, {}}, {l, b, 0, 0, {}}}};
}

::testing::AssertionResult sameBox(PixelBox actual, PixelBox expected) {
    if (actual.x0 == expected.x0 && actual.y0 == expected.y0 && actual.x1 == expected.x1 && actual.y1 == expected.y1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "columns " << actual.x0 << ".." << actual.x1 << " rows " << actual.y0 << ".."
                                         << actual.y1 << ", want columns " << expected.x0 << ".." << expected.x1
                                         << " rows " << expected.y0 << ".." << expected.y1;
}

// Pixel p's centre is p + 0.5: an edge at 10.5 lies on the centre of pixel 10.
struct SpanCase {
    const char* what;
    float low;
    float high;
    int touchedFrom, touchedTo;
    int coveredFrom, coveredTo;
};

constexpr float inside = edgeMargin - 0.025f;  // a centre this far from an edge is in doubt
constexpr float outside = edgeMargin + 0.025f; // this far, it is not

constexpr std::array<SpanCase, 8> spanCases{{
    {"edges between pixels", 10.0f, 20.0f, 10, 20, 10, 20},
    {"edges on centres", 10.5f, 20.5f, 10, 21, 11, 20},
    {"centres just outside, within the margin", 10.5f + inside, 20.5f - inside, 10, 21, 11, 20},
    {"centres exactly the margin outside", 10.5f + edgeMargin, 20.5f - edgeMargin, 10, 21, 11, 20},
    {"centres exactly the margin inside", 10.5f - edgeMargin, 20.5f + edgeMargin, 10, 21, 11, 20},
    {"centres outside, beyond the margin", 10.5f + outside, 20.5f - outside, 11, 20, 11, 20},
    {"centres just inside, within the margin", 10.5f - inside, 20.5f + inside, 10, 21, 11, 20},
    {"centres inside, beyond the margin", 10.5f - outside, 20.5f + outside, 10, 21, 10, 21},
}};

TEST(Occlusion, PixelsTouchedAndCoveredLieOnEitherSideOfTheEdgeMargin) {
    for (const SpanCase& c : spanCases) {
        const std::array<Vertex, 4> across = quadAt(c.low, 30.0f, c.high, 40.0f);
        EXPECT_TRUE(sameBox(kelvo::detail::pixelsTouched(across.data(), width, height), {c.touchedFrom, 30, c.touchedTo, 40}))
            << c.what << ", columns";
        EXPECT_TRUE(sameBox(kelvo::detail::pixelsCovered(across.data(), width, height), {c.coveredFrom, 30, c.coveredTo, 40}))
            << c.what << ", columns";
        const std::array<Vertex, 4> upright = quadAt(30.0f, c.low, 40.0f, c.high);
        EXPECT_TRUE(sameBox(kelvo::detail::pixelsTouched(upright.data(), width, height), {30, c.touchedFrom, 40, c.touchedTo}))
            << c.what << ", rows";
        EXPECT_TRUE(sameBox(kelvo::detail::pixelsCovered(upright.data(), width, height), {30, c.coveredFrom, 40, c.coveredTo}))
            << c.what << ", rows";
        // A mirrored quad (a negative width or height) covers the same pixels.
        const std::array<Vertex, 4> mirrored = quadAt(c.high, c.high, c.low, c.low);
        EXPECT_TRUE(sameBox(kelvo::detail::pixelsCovered(mirrored.data(), width, height),
                            {c.coveredFrom, c.coveredFrom, c.coveredTo, c.coveredTo}))
            << c.what << ", mirrored";
    }
}

TEST(Occlusion, PixelsStopAtTheEdgesOfTheDrawable) {
    const std::array<Vertex, 4> beyond = quadAt(-5.0f, -5.0f, 300.0f, 70.0f);
    EXPECT_TRUE(sameBox(kelvo::detail::pixelsTouched(beyond.data(), width, height), {0, 0, width, height}));
    EXPECT_TRUE(sameBox(kelvo::detail::pixelsCovered(beyond.data(), width, height), {0, 0, width, height}));
    const std::array<Vertex, 4> far = quadAt(-1e30f, -1e30f, 1e30f, 1e30f);
    EXPECT_TRUE(sameBox(kelvo::detail::pixelsCovered(far.data(), width, height), {0, 0, width, height}));
}

TEST(Occlusion, ACornerThatIsNotANumberMayTouchEverythingAndCoversNothing) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        std::array<Vertex, 4> quad = quadAt(10.0f, 10.0f, 20.0f, 20.0f);
        quad[2].x = bad;
        EXPECT_TRUE(sameBox(kelvo::detail::pixelsTouched(quad.data(), width, height), {0, 0, width, height}));
        EXPECT_TRUE(kelvo::detail::pixelsCovered(quad.data(), width, height).empty());
    }
}

// A batch of quads given by their edges in pixels and whether each is opaque.
struct Placed {
    float left, bottom, right, top;
    bool opaque;
};

std::vector<bool> hiddenIn(Occlusion& occlusion, const std::vector<Placed>& batch, ViewRect view = wholeDrawable,
                           float shift = 0.0f) {
    std::vector<Vertex> vertices;
    std::vector<QuadTraits> traits;
    for (const Placed& quad : batch) {
        const std::array<Vertex, 4> corners = quadAt(quad.left + shift, quad.bottom, quad.right + shift, quad.top);
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        traits.push_back({Shading::Sprite, quad.opaque});
    }
    std::vector<bool> hidden;
    occlusion.findHidden(vertices, traits, width, height, view, hidden);
    return hidden;
}

struct HiddenCase {
    const char* what;
    std::vector<Placed> batch;
    std::vector<bool> hidden;
};

TEST(Occlusion, AQuadIsHiddenOnlyWhenLaterOpaqueQuadsCertainlyCoverAllItsPixels) {
    const std::vector<HiddenCase> cases{
        {"an opaque quad over it", {{10, 10, 20, 20, false}, {10, 10, 20, 20, true}}, {true, false}},
        {"a larger opaque quad over an opaque one", {{10, 10, 20, 20, true}, {5, 5, 30, 30, true}}, {true, false}},
        {"a translucent quad over it", {{10, 10, 20, 20, false}, {10, 10, 20, 20, false}}, {false, false}},
        {"an opaque quad under it", {{10, 10, 20, 20, true}, {10, 10, 20, 20, false}}, {false, false}},
        {"two opaque quads side by side", {{10, 10, 20, 20, false}, {10, 10, 15, 20, true}, {15, 10, 20, 20, true}},
         {true, false, false}},
        {"two opaque quads above each other",
         {{10, 10, 20, 20, false}, {10, 10, 20, 14, true}, {10, 14, 20, 20, true}},
         {true, false, false}},
        {"two opaque quads with a column between them",
         {{10, 10, 20, 20, false}, {10, 10, 15, 20, true}, {16, 10, 20, 20, true}},
         {false, false, false}},
        {"an opaque quad one row short", {{10, 10, 20, 20, false}, {10, 11, 20, 20, true}}, {false, false}},
        {"an opaque quad whose edge lies on the centres of its last column",
         {{10, 10, 20, 20, false}, {10, 10, 19.5f, 20, true}},
         {false, false}},
        {"an opaque quad whose edge lies beyond the margin past those centres",
         {{10, 10, 20, 20, false}, {10, 10, 19.5f + outside, 20, true}},
         {true, false}},
        {"a quad that touches no pixel centre",
         {{10.5f + outside, 10, 11.5f - outside, 20, false}, {0, 50, 8, 60, true}},
         {true, false}},
        {"a quad a pixel across under an opaque one whose edge lies just past it",
         {{10, 10, 11, 20, false}, {7, 8, 11 + outside, 22, true}},
         {true, false}},
        {"the same with an opaque quad elsewhere drawn between them",
         {{10, 10, 11, 20, false}, {40, 40, 50, 60, true}, {7, 8, 11 + outside, 22, true}},
         {true, false, false}},
        {"two opaque quads side by side, one a row shorter",
         {{10, 10, 20, 20, false}, {10, 10, 15, 20, true}, {14, 11, 20, 20, true}},
         {false, false, false}},
        {"two opaque quads side by side meeting on the centres of a column",
         {{10, 10, 20, 20, false}, {10, 10, 15.5f, 20, true}, {15.5f, 10, 20, 20, true}},
         {false, false, false}},
        {"two opaque quads side by side overlapping around the centres of a column, under twice the margin",
         {{10, 10, 20, 20, false}, {10, 10, 15.5f + inside, 20, true}, {15.5f - inside, 10, 20, 20, true}},
         {false, false, false}},
        {"two opaque quads side by side overlapping by a pixel",
         {{10, 10, 20, 20, false}, {10, 10, 16, 20, true}, {15, 10, 20, 20, true}},
         {true, false, false}},
        {"two opaque quads one over the other meeting on the centres of a row",
         {{10, 10, 20, 20, false}, {10, 10, 20, 14.5f, true}, {10, 14.5f, 20, 20, true}},
         {false, false, false}},
        {"two opaque quads one over the other, one a column narrower",
         {{10, 10, 20, 20, false}, {10, 10, 20, 15, true}, {11, 14, 20, 20, true}},
         {false, false, false}},
        {"two opaque quads one over the other overlapping by a pixel",
         {{10, 10, 20, 20, false}, {10, 10, 20, 15, true}, {10, 14, 20, 20, true}},
         {true, false, false}},
        {"a row of opaque quads, each over part of the one before",
         {{10, 10, 60, 20, false}, {10, 10, 25, 20, true}, {20, 10, 35, 20, true}, {30, 10, 45, 20, true},
          {40, 10, 55, 20, true}, {50, 10, 65, 20, true}},
         {true, false, false, false, false, false}},
        {"a row of opaque quads with a quad under one of them tested in between",
         {{10, 10, 60, 20, false}, {10, 10, 25, 20, true}, {20, 10, 35, 20, true}, {32, 12, 38, 18, false},
          {30, 10, 45, 20, true}, {40, 10, 55, 20, true}, {50, 10, 65, 20, true}},
         {true, false, false, true, false, false, false}},
        {"a wide quad under two", {{10, 10, 240, 20, false}, {0, 0, 100, 64, true}, {100, 0, 256, 64, true}},
         {true, false, false}},
        {"quads under one opaque quad over the whole drawable",
         {{10, 10, 20, 20, false}, {30, 30, 40, 40, false}, {50, 5, 60, 15, true}, {-50, 0, 256, 64, true}},
         {true, true, true, false}},
        {"a wide quad under two with a column between them",
         {{10, 10, 240, 20, false}, {0, 0, 100, 64, true}, {101, 0, 256, 64, true}},
         {false, false, false}},
    };
    // Within a word of the map, across the boundary of two words and further on.
    for (const float shift : {0.0f, 50.0f, 120.0f}) {
        for (const HiddenCase& c : cases) {
            Occlusion occlusion;
            EXPECT_EQ(hiddenIn(occlusion, c.batch, wholeDrawable, shift), c.hidden)
                << c.what << ", shifted by " << shift;
        }
    }
}

// Pixels outside the view are never drawn: a quad is hidden when its part inside the view is.
TEST(Occlusion, OnlyThePixelsOfTheViewCount) {
    const ViewRect view{8, 0, 48, height};
    Occlusion occlusion;
    EXPECT_EQ(hiddenIn(occlusion, {{-20, 10, -1, 20, false}, {30, 30, 40, 40, true}}), (std::vector<bool>{true, false}));
    EXPECT_EQ(hiddenIn(occlusion, {{0, 10, 8, 20, false}, {56, 10, 64, 20, false}, {20, 30, 30, 40, true}}, view),
              (std::vector<bool>{true, true, false}));
    EXPECT_EQ(hiddenIn(occlusion, {{0, 10, 20, 20, false}, {8, 10, 20, 20, true}}, view), (std::vector<bool>{true, false}));
    EXPECT_EQ(hiddenIn(occlusion, {{0, 10, 20, 20, false}, {9, 10, 20, 20, true}}, view), (std::vector<bool>{false, false}));
}

// What one batch covered hides nothing of the next, whatever views they have, also where the
// next batch's own opaque quads lie all around: in the last column of words of the map, say.
TEST(Occlusion, EveryBatchStartsUncovered) {
    Occlusion occlusion;
    EXPECT_EQ(hiddenIn(occlusion, {{10, 10, 20, 20, false}, {0, 0, 256, 64, true}}), (std::vector<bool>{true, false}));
    EXPECT_EQ(hiddenIn(occlusion, {{200, 10, 210, 20, false}, {130, 0, 140, 64, true}, {240, 0, 256, 64, true}}),
              (std::vector<bool>{false, false, false}));
    EXPECT_EQ(hiddenIn(occlusion, {{10, 10, 20, 20, false}, {0, 0, 5, 64, true}, {30, 0, 64, 64, true}}),
              (std::vector<bool>{false, false, false}));
}

TEST(Occlusion, EveryBatchStartsUncoveredWhateverItsView) {
    Occlusion occlusion;
    EXPECT_EQ(hiddenIn(occlusion, {{10, 10, 20, 20, false}, {0, 0, 64, 64, true}}), (std::vector<bool>{true, false}));
    EXPECT_EQ(hiddenIn(occlusion, {{10, 10, 20, 20, false}}), (std::vector<bool>{false}));
    EXPECT_EQ(hiddenIn(occlusion, {{10, 10, 20, 20, false}, {0, 0, 64, 64, true}}, {0, 8, width, 48}),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(hiddenIn(occlusion, {{10, 10, 20, 20, false}}), (std::vector<bool>{false}));
    // A view of the same width as the first, but taller and higher up: its rows are all mapped.
    Occlusion fresh;
    EXPECT_EQ(hiddenIn(fresh, {{10, 10, 20, 20, false}, {0, 0, 256, 32, true}}, {0, 0, width, 32}),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(hiddenIn(fresh, {{10, 50, 20, 60, false}, {0, 0, 256, 64, true}}, {0, 16, width, 48}),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(hiddenIn(fresh, {{10, 50, 20, 60, false}, {0, 0, 256, 56, true}}, {0, 16, width, 48}),
              (std::vector<bool>{false, false}));
}

// Only an opaque quad hides anything, so the walk through a batch starts at the last one that
// counts: whatever comes after it is kept, even wholly outside the view.
TEST(Occlusion, NothingAfterTheLastOpaqueQuadThatCountsIsHidden) {
    const std::vector<HiddenCase> cases{
        {"beyond the view, before and after an opaque quad",
         {{-20, 10, -1, 20, false}, {30, 30, 40, 40, true}, {-20, 10, -1, 20, false}},
         {true, false, false}},
        {"beyond the view with no opaque quad at all", {{-20, 10, -1, 20, false}, {30, 30, 40, 40, false}}, {false, false}},
        {"under a translucent quad after the last opaque one",
         {{10, 10, 20, 20, false}, {0, 0, 64, 64, true}, {12, 12, 18, 18, false}, {0, 0, 64, 64, false}},
         {true, false, false, false}},
        {"the last opaque quad's neighbour before it, hidden by it, and after it, over it",
         {{12, 12, 18, 18, false}, {10, 10, 20, 20, true}, {12, 12, 18, 18, false}},
         {true, false, false}},
    };
    for (const HiddenCase& c : cases) {
        Occlusion occlusion;
        EXPECT_EQ(hiddenIn(occlusion, c.batch), c.hidden) << c.what;
    }
}

// An opaque quad less than a part of the view's height across is thin and covers nothing; one
// exactly that wide counts. The view is 60 pixels high, so the limit is a whole number of pixels.
TEST(Occlusion, AThinOpaqueQuadCoversNothing) {
    constexpr ViewRect view{0, 0, width, 60};
    constexpr float limit = 60.0f / Occlusion::thinParts;
    static_assert(limit == 3.0f);
    const std::vector<HiddenCase> cases{
        {"exactly the limit wide", {{100, 10, 101, 20, false}, {99.5f, 0, 99.5f + limit, 60, true}}, {true, false}},
        {"a quarter of a pixel less wide",
         {{100, 10, 101, 20, false}, {99.75f, 0, 99.5f + limit, 60, true}},
         {false, false}},
        {"exactly the limit high", {{10, 30, 200, 31, false}, {0, 29.5f, 256, 29.5f + limit, true}}, {true, false}},
        {"a quarter of a pixel less high",
         {{10, 30, 200, 31, false}, {0, 29.75f, 256, 29.5f + limit, true}},
         {false, false}},
        {"a thin quad after the last one that counts, beyond the view",
         {{10, 10, 20, 20, false}, {0, 0, 64, 60, true}, {-20, 10, -1, 20, false}, {100, 0, 101, 60, true}},
         {true, false, false, false}},
    };
    for (const HiddenCase& c : cases) {
        Occlusion occlusion;
        EXPECT_EQ(hiddenIn(occlusion, c.batch, view), c.hidden) << c.what;
    }
}

// A rasteriser may draw anything with a corner that is not a number, within the view; beyond the
// view's edge on the other corner it is still not out of the picture.
TEST(Occlusion, AQuadWithACornerThatIsNotANumberIsHiddenOnlyWhenTheWholeViewIs) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        for (const std::size_t corner : {std::size_t{0}, std::size_t{2}}) {
            std::array<Vertex, 4> quad = quadAt(-20.0f, 10.0f, -1.0f, 20.0f);
            quad[corner].x = bad;
            const std::array<Vertex, 4> part = quadAt(0.0f, 0.0f, 64.0f, 64.0f);
            const std::array<Vertex, 4> whole = quadAt(0.0f, 0.0f, 256.0f, 64.0f);
            const std::vector<QuadTraits> traits{{Shading::Sprite, false}, {Shading::Sprite, true}};
            for (const auto& [over, hides] : {std::pair{part, false}, std::pair{whole, true}}) {
                std::vector<Vertex> vertices(quad.begin(), quad.end());
                vertices.insert(vertices.end(), over.begin(), over.end());
                std::vector<bool> hidden;
                Occlusion occlusion;
                occlusion.findHidden(vertices, traits, width, height, wholeDrawable, hidden);
                EXPECT_EQ(hidden, (std::vector<bool>{hides, false})) << bad << " at corner " << corner;
            }
        }
    }
}

} // namespace
