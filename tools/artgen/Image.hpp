// Image.hpp — an RGBA8 picture with straight alpha, and the small raster operations the
// generator needs to build sprites, ground tiles and the contact sheet.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};
static_assert(sizeof(Rgba) == 4, "rows are handed to libpng as packed RGBA bytes");

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image() = default;
    Image(int w, int h, Rgba fill);

    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Source-over of `over` onto the opaque texel `under`.
void blendOver(Rgba& under, Rgba over);

// Copies `source` scaled by a whole factor onto `target` at (x, y), blending by alpha.
void blitScaled(Image& target, const Image& source, int x, int y, int scale);

// Fills a rectangle of `target`, clipped to its bounds.
void fillRect(Image& target, int x, int y, int w, int h, Rgba colour);

}  // namespace artgen
