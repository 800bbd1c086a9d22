// Batcher.hpp — turns quads, sprites and glyphs into one vertex stream of textured quads.
//
// CPU only: a quad becomes four 16-byte vertices (position in normalised device coordinates,
// texel coordinates in the atlas, straight-alpha RGBA8 colour) appended in painter's order,
// with its traits beside them: how its pixels are shaded and whether it hides what lies
// beneath. The backend owns the GPU side through BatchSink and gets the pending quads of every
// kind at once, in order: when the buffer is full and when it flushes (at the end of a frame,
// before it rebuilds the atlas), so it can see which quads later ones hide and choose its draw
// calls itself.
// Main thread only.
#pragma once

#include "common/Atlas.hpp"

#include "kelvo/Color.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvo::detail {

using PackedColor = std::array<std::uint8_t, 4>;

struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint16_t u = 0;
    std::uint16_t v = 0;
    PackedColor color{};
};
static_assert(sizeof(Vertex) == 16);

constexpr std::size_t verticesPerQuad = 4;
constexpr std::size_t indicesPerQuad = 6;

// Each channel clamped to 0..1 and rounded to 8 bits.
inline std::uint8_t packChannel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline PackedColor packColor(Color color) {
    return {packChannel(color.r), packChannel(color.g), packChannel(color.b), packChannel(color.a)};
}

// The part of the drawable that shows the 16:9 view, in pixels from the bottom-left corner.
struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ViewRect&) const = default;
};

// The largest centred 16:9 rectangle of the drawable: bars above and below, or at the sides.
ViewRect letterbox(int drawableWidth, int drawableHeight);

// Screen units to normalised device coordinates of the whole drawable: x * scale + offset.
// The offset is not zero when the view rectangle cannot sit exactly in the middle.
struct ViewTransform {
    float scaleX = 9.0f / 16.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

ViewTransform viewTransform(ViewRect view, int drawableWidth, int drawableHeight);

// How a quad's pixels are shaded. A flat quad is one colour, the atlas' white texel times its
// colour, so it may also be shaded as a sprite with the same result; a sprite takes the texel
// under the pixel's centre times its tint; a glyph its coverage of each pixel, a cost that the
// others need not carry.
enum class Shading : std::uint8_t { Flat, Sprite, Glyph };

struct QuadTraits {
    Shading shading = Shading::Sprite;
    // Every pixel the quad covers takes its colour at full alpha, whatever lay beneath.
    bool opaque = false;
};

class BatchSink {
public:
    virtual ~BatchSink() = default;
    // Draws vertices.size() / 4 quads, quads[i] the traits of the i-th, so that the picture is
    // that of drawing them one after the other.
    virtual void drawBatch(std::span<const Vertex> vertices, std::span<const QuadTraits> quads) = 0;
};

class Batcher {
public:
    Batcher(BatchSink& sink, std::size_t quadCapacity);

    // Starts a frame: the batch count restarts and the transform applies from now on.
    void begin(ViewTransform transform);
    // Sends the pending quads, if any, as one batch.
    void flush();

    // A width by height rectangle of one colour centred on (x, y); white is the atlas' white texel.
    void flat(float x, float y, float width, float height, AtlasRect white, PackedColor color) {
        quad(x, y, width, height, white, color, {Shading::Flat, color[3] == opaqueAlpha});
    }

    // An atlas rectangle stretched over a width by height rectangle centred on (x, y), times the
    // tint; opaqueImage tells that every texel the rectangle can reach is opaque.
    void sprite(float x, float y, float width, float height, AtlasRect uv, PackedColor tint, bool opaqueImage) {
        quad(x, y, width, height, uv, tint, {Shading::Sprite, opaqueImage && tint[3] == opaqueAlpha});
    }

    // A glyph's cell given by its edges, shaded by its coverage of each pixel: the quad and its
    // texels grow by one texel on every side, into the glyph's transparent padding, so that
    // pixels which the glyph's edge covers only in part are drawn too.
    void glyph(float left, float bottom, float right, float top, AtlasRect cell, PackedColor color) {
        const float texelWidth = (right - left) / static_cast<float>(cell.u1 - cell.u0);
        const float texelHeight = (top - bottom) / static_cast<float>(cell.v1 - cell.v0);
        const AtlasRect grown{static_cast<std::uint16_t>(cell.u0 - 1), static_cast<std::uint16_t>(cell.v0 - 1),
                              static_cast<std::uint16_t>(cell.u1 + 1), static_cast<std::uint16_t>(cell.v1 + 1)};
        append({Shading::Glyph, false}, left - texelWidth, bottom - texelHeight, right + texelWidth,
               top + texelHeight, grown, color);
    }

    // Batches sent since begin().
    std::uint32_t batches() const { return batches_; }
    std::size_t pendingQuads() const { return quads_; }
    std::size_t quadCapacity() const { return capacity_; }

private:
    // Alpha that blending by alpha turns into a plain replacement of what lies beneath.
    static constexpr std::uint8_t opaqueAlpha = 255;

    // A width by height rectangle centred on (x, y); uv's top row goes to the top edge.
    void quad(float x, float y, float width, float height, AtlasRect uv, PackedColor color, QuadTraits traits) {
        const float halfWidth = 0.5f * width;
        const float halfHeight = 0.5f * height;
        append(traits, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, uv, color);
    }

    void append(QuadTraits traits, float left, float bottom, float right, float top, AtlasRect uv, PackedColor color) {
        if (quads_ == capacity_) {
            flush();
        }
        const float l = left * transform_.scaleX + transform_.offsetX;
        const float r = right * transform_.scaleX + transform_.offsetX;
        const float b = bottom * transform_.scaleY + transform_.offsetY;
        const float t = top * transform_.scaleY + transform_.offsetY;
        Vertex* v = vertices_.data() + quads_ * verticesPerQuad;
        v[0] = {l, t, uv.u0, uv.v0, color};
        v[1] = {r, t, uv.u1, uv.v0, color};
        v[2] = {r, b, uv.u1, uv.v1, color};
        v[3] = {l, b, uv.u0, uv.v1, color};
        traits_[quads_] = traits;
        ++quads_;
    }

    BatchSink* sink_;
    std::size_t capacity_;
    std::vector<Vertex> vertices_;
    std::vector<QuadTraits> traits_;
    std::size_t quads_ = 0;
    std::uint32_t batches_ = 0;
    ViewTransform transform_{};
};

} // namespace kelvo::detail
