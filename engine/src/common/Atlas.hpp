// Atlas.hpp — places every live image, every font glyph and one white texel in one RGBA8
// picture, so quads, sprites and text share one texture and one batch.
//
// CPU only: the atlas keeps where each entry lies, never its texels; the renderer draws them
// a band of rows at a time into its texture and rebuilds when the image table's generation
// moves on. The atlas is as wide as the square of its area needs and as tall as its shelves,
// so one tall image makes it tall, not wide. Every image is surrounded by a one-texel copy of
// its own edge, so nearest sampling at a rectangle's border never picks up a neighbour; every
// glyph by glyphPadding transparent texels, which a glyph drawn by its coverage samples
// around its edge. Main thread only.
#pragma once

#include "common/Image.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvo::detail {

// The atlas is never larger than this on either side, whatever the device allows: room for one
// image of the largest size with the font and a few hundred sprites beside it, and no more, so
// the images of all live textures together hold at most its square of texels (72 MiB of RGBA),
// and so does the texture.
constexpr int largestAtlasSide = largestImageSide + 256;
// Every image is surrounded by this many texels of its own edge.
constexpr int imagePadding = 1;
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
    // Places the table's entries within maxSize (and largestAtlasSide) texels a side. Throws
    // std::runtime_error naming the first image, in handle order, that does not fit beside
    // those before it.
    static Atlas build(const ImageTable& table, int maxSize);
    // Why an atlas could not hold an image of this size beside the table's images; empty when
    // it could.
    static std::string refusal(const ImageTable& table, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the atlas rows from firstRow on into rows, width() * 4 bytes a row, from the table
    // it was built from.
    void drawRows(const ImageTable& table, int firstRow, std::span<std::uint8_t> rows) const;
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
    std::uint64_t generation_ = 0;
    AtlasRect white_{};
    std::vector<AtlasRect> glyphs_;
    std::vector<AtlasRect> images_; // index = handle; u1 == 0 marks no image
    std::vector<std::uint8_t> opaqueImages_; // index = handle; 1 marks a fully opaque image
};

} // namespace kelvo::detail
