// Atlas.hpp — packs every live image, every font glyph and one white texel into one RGBA8
// picture, so quads, sprites and text share one texture and one batch.
//
// CPU only: the renderer uploads pixels() once per build and rebuilds when the image table's
// generation moves on. Every image is surrounded by a one-texel copy of its own edge, so
// nearest sampling at a rectangle's border never picks up a neighbour; every glyph by
// glyphPadding transparent texels, which a glyph drawn by its coverage samples around its
// edge. Main thread only.
#pragma once

#include "common/Image.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo::detail {

// The atlas is never made larger than this, whatever the device allows: it is the side that
// every OpenGL 3.3 driver the engine runs on offers, software rasterisers included.
constexpr int largestAtlasSide = 16384;
// Every image is surrounded by this many texels of its own edge.
constexpr int imagePadding = 1;
// An image wider or taller than this cannot be placed in any atlas, so the decoder refuses it.
constexpr int largestImageSide = largestAtlasSide - 2 * imagePadding;
// Transparent texels around every glyph: its quad grows by one texel on each side, and the
// pixels along that border sample up to one more.
constexpr int glyphPadding = 2;

// An entry's rectangle in texels, without its padding: columns u0..u1, rows v0..v1 (exclusive
// ends), row v0 holding the image's top row.
struct AtlasRect {
    std::uint16_t u0 = 0;
    std::uint16_t v0 = 0;
    std::uint16_t u1 = 0;
    std::uint16_t v1 = 0;
};

class Atlas {
public:
    // An empty atlas, not built yet; image() finds nothing.
    Atlas() = default;
    // Throws std::runtime_error when the entries do not fit in maxSize by maxSize texels.
    static Atlas build(const ImageTable& table, int maxSize);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The table generation this atlas was built from.
    std::uint64_t generation() const { return generation_; }
    bool built() const { return width_ > 0; }

    AtlasRect white() const { return white_; }
    AtlasRect glyph(std::size_t index) const { return glyphs_[index]; }
    // The rectangle of a texture handle, or nullptr when the handle had no image at build time.
    const AtlasRect* image(std::uint32_t handle) const {
        if (handle >= images_.size() || images_[handle].u1 == 0) {
            return nullptr;
        }
        return &images_[handle];
    }
    // True when every texel that sampling the handle's rectangle can reach, its padding included,
    // is fully opaque, so a sprite of it at full tint alpha hides whatever lies beneath.
    bool opaque(std::uint32_t handle) const { return handle < opaqueImages_.size() && opaqueImages_[handle] != 0; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t generation_ = 0;
    AtlasRect white_{};
    std::vector<AtlasRect> glyphs_;
    std::vector<AtlasRect> images_; // index = handle; u1 == 0 marks no image
    std::vector<std::uint8_t> opaqueImages_; // index = handle; 1 marks a fully opaque image
};

} // namespace kelvo::detail
