// RecordedCalls.hpp — small helpers for reading the headless renderer's recorded calls.
#pragma once

#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace recorded {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;

// Exact float comparison without tolerance, so an expected colour has to be written with the same
// rounding the game produces.
inline bool sameColor(kelvo::Color a, kelvo::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Compares every listed field whatever the kind, including those a kind does not use, such as the
// text of a quad. Textures are compared by address, so both calls must come from the same game.
inline bool sameCall(const DrawCall& a, const DrawCall& b) {
    return a.kind == b.kind && a.texture == b.texture && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height && sameColor(a.color, b.color) && a.text == b.text && a.size == b.size &&
           a.centered == b.centered;
}

inline void expectSameCalls(const std::vector<DrawCall>& actual, const std::vector<DrawCall>& expected) {
    // A different count ends this helper before any index runs past the shorter list. It leaves
    // only the helper, though; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(sameCall(actual[i], expected[i])) << "call " << i;
    }
}

inline void expectColor(kelvo::Color actual, kelvo::Color expected) {
    EXPECT_TRUE(sameColor(actual, expected)) << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                             << actual.a << ")";
}

// Checks just the fields a quad uses; a stray texture or text would be noticed by sameCall but not
// here.
inline void expectQuad(const DrawCall& call, float x, float y, float width, float height, kelvo::Color color) {
    EXPECT_EQ(call.kind, DrawKind::Quad);
    EXPECT_EQ(call.x, x);
    EXPECT_EQ(call.y, y);
    EXPECT_EQ(call.width, width);
    EXPECT_EQ(call.height, height);
    expectColor(call.color, color);
}

inline void expectSprite(const DrawCall& call, const kelvo::Texture2D& texture, float x, float y, float width,
                         float height, kelvo::Color tint) {
    EXPECT_EQ(call.kind, DrawKind::Sprite);
    EXPECT_EQ(call.texture, &texture);
    EXPECT_EQ(call.x, x);
    EXPECT_EQ(call.y, y);
    EXPECT_EQ(call.width, width);
    EXPECT_EQ(call.height, height);
    expectColor(call.color, tint);
}

// Requires the text to be centred and ignores width and height. For texts that start at their x,
// build the expected call with textCall and centered set to false.
inline void expectText(const DrawCall& call, std::string_view text, float x, float y, float size,
                       kelvo::Color color) {
    EXPECT_EQ(call.kind, DrawKind::Text);
    EXPECT_EQ(call.text, text);
    EXPECT_EQ(call.x, x);
    EXPECT_EQ(call.y, y);
    EXPECT_EQ(call.size, size);
    expectColor(call.color, color);
    EXPECT_TRUE(call.centered);
}

constexpr kelvo::Color white{1.0f, 1.0f, 1.0f, 1.0f};

// Expected calls written out from a layer's rules, for comparing whole frames in order.
inline DrawCall quadCall(float x, float y, float width, float height, kelvo::Color color) {
    // Text, size, texture and centring keep the defaults of DrawCall, and sameCall compares them
    // too, so a recorded quad matches only if it left them alone as well.
    DrawCall call;
    call.kind = DrawKind::Quad;
    call.x = x;
    call.y = y;
    call.width = width;
    call.height = height;
    call.color = color;
    return call;
}

inline DrawCall spriteCall(const kelvo::Texture2D& texture, float x, float y, float width, float height,
                           kelvo::Color tint) {
    // A sprite shares the quad's geometry and colour, so only the kind and the texture are changed
    // afterwards. The call keeps the texture's address, not a copy, so the texture must outlive
    // it.
    DrawCall call = quadCall(x, y, width, height, tint);
    call.kind = DrawKind::Sprite;
    call.texture = &texture;
    return call;
}

// Centred unless said otherwise, as every screen but the HUD and the debug overlay draws its texts.
inline DrawCall textCall(std::string_view text, float x, float y, float size, kelvo::Color color,
                         bool centered = true) {
    DrawCall call;
    call.kind = DrawKind::Text;
    call.text = text;
    call.x = x;
    call.y = y;
    call.size = size;
    call.color = color;
    call.centered = centered;
    return call;
}

inline std::string describe(const DrawCall& call) {
    std::ostringstream out;
    // Prints all fields regardless of kind, because a mismatch may lie in one the kind does not
    // use. The texture appears as an address, which tells two textures apart within one run but
    // means nothing across runs.
    out << (call.kind == DrawKind::Quad ? "quad" : call.kind == DrawKind::Sprite ? "sprite" : "text") << " \""
        << call.text << "\" at (" << call.x << ", " << call.y << ") " << call.width << " x " << call.height
        << " size " << call.size << (call.centered ? " centred" : "") << " colour (" << call.color.r << ", "
        << call.color.g << ", " << call.color.b << ", " << call.color.a << ") texture " << call.texture;
    return out.str();
}

// Like expectSameCalls, and names both calls where they differ.
inline void expectCallsInOrder(const std::vector<DrawCall>& actual, const std::vector<DrawCall>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The descriptions are built only when the comparison fails, so long matching frames cost
        // no formatting.
        EXPECT_TRUE(sameCall(actual[i], expected[i]))
            << "call " << i << "\n  drawn:    " << describe(actual[i]) << "\n  expected: " << describe(expected[i]);
    }
}

// The screens' shared palette, written out so that a wrong colour in the game fails a test.
namespace palette {
constexpr kelvo::Color text{0.82f, 0.88f, 0.96f, 1.0f};
constexpr kelvo::Color muted{0.42f, 0.5f, 0.62f, 1.0f};
constexpr kelvo::Color accent{0.25f, 0.86f, 1.0f, 1.0f};
constexpr kelvo::Color selected{1.0f, 0.78f, 0.25f, 1.0f};
constexpr kelvo::Color danger{1.0f, 0.25f, 0.32f, 1.0f};
} // namespace palette

// Keeps the drawing order but renumbers: index 0 of the result is the first call of that kind, not
// of the frame.
inline std::vector<DrawCall> ofKind(const std::vector<DrawCall>& calls, DrawKind kind) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

// A game with its state open to the test and a renderer that records one layer at a time.
class LayerTest : public testing::Test {
protected:
    using Layer = void (QuillfernGame::*)(kelvo::Renderer2D&) const;

    // Clearing first makes index 0 the first call of this layer. The result refers to the
    // recorder's own list, so the next record call overwrites it; copy it to compare two frames.
    const std::vector<DrawCall>& record(Layer layer) {
        rec.clear();
        (game.*layer)(rec.renderer());
        return rec.calls();
    }

    QuillfernGame game;
    // Refers to the game declared above it, so the two must keep this order.
    QuillfernGameTestAccess a{game};
    kelvo::headless::RecordingRenderer rec;
};

} // namespace recorded
