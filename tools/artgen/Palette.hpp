// Palette.hpp — the one palette every image is drawn from. Each entry has a one-character key
// used by the grids under art/; '.' is transparent.
#pragma once

#include "Image.hpp"

namespace artgen {

constexpr char transparentKey = '.';
constexpr char outlineKey = 'k';

// Throws std::runtime_error for a key that is not in the palette.
Rgba paletteColour(char key);

// Number of opaque colours, for the contact sheet's palette strip.
int paletteSize();
char paletteKey(int index);

}  // namespace artgen
