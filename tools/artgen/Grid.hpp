// Grid.hpp — a picture as palette keys, one character per texel, and the operations that turn
// the readable grids of art/ into images: mirroring, flipping, outlining, colouring.
#pragma once

#include "Image.hpp"

#include <string>
#include <string_view>

namespace artgen {

struct Grid {
    int width = 0;
    int height = 0;
    std::string cells;

    Grid() = default;
    Grid(int w, int h, char fill);

    char& at(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
    char at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
};

// Rows separated by line feeds; a leading line feed is ignored so raw literals can start on
// their own line. Throws std::runtime_error if the rows differ in length.
Grid parseGrid(std::string_view text);

// The grid holds the left half; the result appends its mirror image as the right half.
Grid mirroredHalf(const Grid& left);

// Left-right flip.
Grid flipped(const Grid& grid);

// Puts `key` on every transparent texel that touches a drawn texel of another key at a side.
Grid outlined(const Grid& grid, char key);

// Colours every key from the palette.
Image toImage(const Grid& grid);

// Copies the drawn texels of `stamp` onto `target` with its top-left at (x, y), wrapping around
// the target's edges.
void stampWrapped(Grid& target, const Grid& stamp, int x, int y);

}  // namespace artgen
