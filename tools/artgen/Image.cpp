// Image.cpp — pixel storage and the blits used by the contact sheet.
#include "Image.hpp"

#include <algorithm>

namespace artgen {

Image::Image(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

namespace {

// Adding 127 before dividing rounds to the nearest value. Alpha 255 returns over exactly and alpha
// 0 returns under; 200 over 100 at alpha 128 gives 38427 / 255, so 150.
std::uint8_t mix(int over, int under, int alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

void blendOver(Rgba& under, Rgba over) {
    under.r = mix(over.r, under.r, over.a);
    under.g = mix(over.g, under.g, over.a);
    under.b = mix(over.b, under.b, over.a);
    under.a = 255;
}

// Clipping happens in the loop bounds, so source indices stay in range. With x = -3 and scale 2,
// drawing starts at target column 0, which reads source column 3 / 2 = 1. The scale must be at
// least 1.
void blitScaled(Image& target, const Image& source, int x, int y, int scale) {
    for (int ty = std::max(0, y); ty < std::min(target.height, y + source.height * scale); ++ty) {
        for (int tx = std::max(0, x); tx < std::min(target.width, x + source.width * scale); ++tx) {
            blendOver(target.at(tx, ty), source.at((tx - x) / scale, (ty - y) / scale));
        }
    }
}

// Overwrites texels, alpha included, without blending.
void fillRect(Image& target, int x, int y, int w, int h, Rgba colour) {
    for (int ty = std::max(0, y); ty < std::min(target.height, y + h); ++ty) {
        for (int tx = std::max(0, x); tx < std::min(target.width, x + w); ++tx) {
            target.at(tx, ty) = colour;
        }
    }
}

}  // namespace artgen
