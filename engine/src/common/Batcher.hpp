// Batcher.hpp — turns quads, sprites and glyphs into one vertex stream of textured quads.
//
// CPU only: a quad becomes four 16-byte vertices (position in normalised device coordinates,
// texel coordinates in the atlas, straight-alpha RGBA8 colour) appended in painter's order.
// The backend owns the GPU side through BatchSink and draws every quad of a batch with one
// call; a batch goes out when the buffer is full, when glyphs follow other quads or the other
// way round, and when the backend flushes (at the end of a frame, before it rebuilds the
// atlas), so order is kept.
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

// What the quads of a batch are: glyphs are shaded by their coverage of each pixel, a cost
// that quads and sprites, sampled at one texel, need not carry.
enum class BatchKind { Plain, Glyphs };

class BatchSink {
public:
    virtual ~BatchSink() = default;
    // Draws vertices.size() / 4 quads of one kind, in order, with one draw call.
    virtual void drawBatch(std::span<const Vertex> vertices, BatchKind kind) = 0;
};

class Batcher {
public:
    Batcher(BatchSink& sink, std::size_t quadCapacity);

    // Starts a frame: the draw-call count restarts and the transform applies from now on.
    void begin(ViewTransform transform);
    // Sends the pending quads, if any, as one draw call.
    void flush();

    // A rectangle given by its edges in screen units; uv's top row goes to the top edge.
    void rect(float left, float bottom, float right, float top, AtlasRect uv, PackedColor color) {
        append(BatchKind::Plain, left, bottom, right, top, uv, color);
    }

    // A glyph's cell given by its edges, shaded by its coverage of each pixel: the quad and its
    // texels grow by one texel on every side, into the glyph's transparent padding, so that
    // pixels which the glyph's edge covers only in part are drawn too.
    void glyph(float left, float bottom, float right, float top, AtlasRect cell, PackedColor color) {
        const float texelWidth = (right - left) / static_cast<float>(cell.u1 - cell.u0);
        const float texelHeight = (top - bottom) / static_cast<float>(cell.v1 - cell.v0);
        const AtlasRect grown{static_cast<std::uint16_t>(cell.u0 - 1), static_cast<std::uint16_t>(cell.v0 - 1),
                              static_cast<std::uint16_t>(cell.u1 + 1), static_cast<std::uint16_t>(cell.v1 + 1)};
        append(BatchKind::Glyphs, left - texelWidth, bottom - texelHeight, right + texelWidth, top + texelHeight,
               grown, color);
    }

    // A width by height rectangle centred on (x, y).
    void quad(float x, float y, float width, float height, AtlasRect uv, PackedColor color) {
        const float halfWidth = 0.5f * width;
        const float halfHeight = 0.5f * height;
        rect(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, uv, color);
    }

    // Draw calls made since begin().
    std::uint32_t drawCalls() const { return drawCalls_; }
    std::size_t pendingQuads() const { return quads_; }
    std::size_t quadCapacity() const { return capacity_; }

private:
    // A batch holds quads of one kind: a quad of the other kind sends the pending ones first.
    void append(BatchKind kind, float left, float bottom, float right, float top, AtlasRect uv, PackedColor color) {
        if (quads_ == capacity_ || kind != kind_) {
            flush();
            kind_ = kind;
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
        ++quads_;
    }

    BatchSink* sink_;
    std::size_t capacity_;
    std::vector<Vertex> vertices_;
    std::size_t quads_ = 0;
    std::uint32_t drawCalls_ = 0;
    ViewTransform transform_{};
    BatchKind kind_ = BatchKind::Plain;
};

} // namespace kelvo::detail
