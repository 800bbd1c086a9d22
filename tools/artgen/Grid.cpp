// Grid.cpp — parsing and transforming key grids.
#include "Grid.hpp"

#include "Palette.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace artgen {

Grid::Grid(int w, int h, char fill) : width(w), height(h), cells(static_cast<std::size_t>(w * h), fill) {}

// The first row sets the width and each later row must match it. A line feed ends a row rather
// than starting one, so "ab\ncd" and "ab\ncd\n" both give a 2 by 2 grid. Empty text gives a 0 by 0
// grid.
Grid parseGrid(std::string_view text) {
    if (!text.empty() && text.front() == '\n') {
        text.remove_prefix(1);
    }
    Grid grid;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view row = text.substr(0, end);
        if (grid.height == 0) {
            grid.width = static_cast<int>(row.size());
        } else if (static_cast<int>(row.size()) != grid.width) {
            throw std::runtime_error("grid row " + std::to_string(grid.height) + " is " +
                                     std::to_string(row.size()) + " wide, expected " + std::to_string(grid.width));
        }
        grid.cells.append(row);
        ++grid.height;
        // The last row may have no line feed, and then end + 1 would lie one past the text, so the
        // step is capped.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return grid;
}

// With a left half 8 wide, column 0 lands in columns 0 and 15, and column 7 in columns 7 and 8, so
// the middle column is doubled.
Grid mirroredHalf(const Grid& left) {
    Grid whole(left.width * 2, left.height, transparentKey);
    for (int y = 0; y < left.height; ++y) {
        for (int x = 0; x < left.width; ++x) {
            whole.at(x, y) = left.at(x, y);
            whole.at(whole.width - 1 - x, y) = left.at(x, y);
        }
    }
    return whole;
}

Grid flipped(const Grid& grid) {
    Grid result = grid;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            result.at(x, y) = grid.at(grid.width - 1 - x, y);
        }
    }
    return result;
}

// Neighbours are read from the untouched input and not from the result, so fresh outline texels
// never spread and the line stays one texel thick. The grid doesn't grow: a shape touching the
// border gets no outline on that side.
Grid outlined(const Grid& grid, char key) {
    constexpr std::array<std::pair<int, int>, 4> sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    Grid result = grid;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (grid.at(x, y) != transparentKey) {
                continue;
            }
            for (const auto& [dx, dy] : sides) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < grid.width && ny < grid.height &&
                    grid.at(nx, ny) != transparentKey && grid.at(nx, ny) != key) {
                    result.at(x, y) = key;
                    break;
                }
            }
        }
    }
    return result;
}

// A key missing from the palette makes paletteColour throw, which ends the conversion.
Image toImage(const Grid& grid) {
    Image image(grid.width, grid.height, Rgba{});
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            image.at(x, y) = paletteColour(grid.at(x, y));
        }
    }
    return image;
}

void stampWrapped(Grid& target, const Grid& stamp, int x, int y) {
    for (int sy = 0; sy < stamp.height; ++sy) {
        for (int sx = 0; sx < stamp.width; ++sx) {
            if (stamp.at(sx, sy) != transparentKey) {
                // In C++ the remainder of a negative number is negative, hence the second step:
                // for column -1 on a width of 32, -1 % 32 is -1, adding 32 gives 31. The target
                // must not be empty, as its size is the divisor.
                target.at(((x + sx) % target.width + target.width) % target.width,
                          ((y + sy) % target.height + target.height) % target.height) = stamp.at(sx, sy);
            }
        }
    }
}

}  // namespace artgen
