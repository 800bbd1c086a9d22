// Palette.cpp — thirty colours in short ramps that share a cool, purple-leaning shadow side and
// a warm light side, so creatures, items and ground sit together.
#include "Palette.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

struct PaletteEntry {
    char key;
    Rgba colour;
};

constexpr std::array palette{
    // neutrals: outline, shadows, stone, bone, white
    PaletteEntry{'k', {22, 17, 30, 255}},
    PaletteEntry{'K', {52, 44, 68, 255}},
    PaletteEntry{'h', {90, 84, 108, 255}},
    PaletteEntry{'H', {138, 134, 152, 255}},
    PaletteEntry{'i', {192, 190, 200, 255}},
    PaletteEntry{'w', {246, 244, 234, 255}},
    // greens: moss to lime, plus a pale mint for light-skinned creatures
    PaletteEntry{'d', {34, 60, 48, 255}},
    PaletteEntry{'m', {62, 98, 54, 255}},
    PaletteEntry{'f', {96, 134, 60, 255}},
    PaletteEntry{'F', {126, 160, 72, 255}},
    PaletteEntry{'l', {172, 200, 98, 255}},
    PaletteEntry{'q', {204, 230, 180, 255}},
    // browns: bark to sand
    PaletteEntry{'b', {66, 40, 36, 255}},
    PaletteEntry{'n', {110, 72, 48, 255}},
    PaletteEntry{'N', {152, 106, 68, 255}},
    PaletteEntry{'e', {194, 150, 100, 255}},
    PaletteEntry{'E', {228, 200, 152, 255}},
    // reds and fire
    PaletteEntry{'r', {112, 28, 42, 255}},
    PaletteEntry{'R', {198, 46, 54, 255}},
    PaletteEntry{'p', {242, 116, 100, 255}},
    PaletteEntry{'o', {228, 122, 42, 255}},
    PaletteEntry{'y', {248, 194, 60, 255}},
    PaletteEntry{'Y', {252, 236, 152, 255}},
    // blues
    PaletteEntry{'B', {36, 44, 98, 255}},
    PaletteEntry{'u', {58, 102, 184, 255}},
    PaletteEntry{'c', {82, 194, 232, 255}},
    PaletteEntry{'C', {200, 246, 252, 255}},
    // violets
    PaletteEntry{'v', {70, 34, 90, 255}},
    PaletteEntry{'V', {132, 66, 164, 255}},
    PaletteEntry{'P', {200, 136, 218, 255}},
};

}  // namespace

Rgba paletteColour(char key) {
    if (key == transparentKey) {
        // Transparent texels carry the outline's colour, so a filtered edge fades into the
        // outline instead of into black.
        Rgba clear = paletteColour(outlineKey);
        clear.a = 0;
        return clear;
    }
    for (const PaletteEntry& entry : palette) {
        if (entry.key == key) {
            return entry.colour;
        }
    }
    throw std::runtime_error(std::string("unknown palette key '") + key + "'");
}

int paletteSize() { return static_cast<int>(palette.size()); }

char paletteKey(int index) { return palette[static_cast<std::size_t>(index)].key; }

}  // namespace artgen
