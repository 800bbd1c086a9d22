// Ground.cpp — the four ground tiles, drawn by routine rather than by hand: an even field of
// one colour with small hashed marks, so a tile cut anywhere by its neighbours and stretched
// to the ground's 16:9 cell still meets them without a seam. 32 x 18 texels keep the texels
// square at that aspect. Opaque, unoutlined and low in contrast, so sprites stand out.
#include "Art.hpp"
#include "Grid.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace artgen {

namespace {

constexpr int tileWidth = 32;
constexpr int tileHeight = 18;

std::uint32_t texelHash(std::uint32_t n, std::uint32_t seed) {
    std::uint32_t v = n * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    v *= 0x297A2D39u;
    v ^= v >> 15;
    return v;
}

constexpr std::array<std::string_view, 6> grassMarks{
    "f.f\n.f.", "f\nf", "f", ".l.\nf.f", "f.\n.f", "f",
};

constexpr std::string_view whiteFlower = ".w.\nwyw\n.w.";
constexpr std::string_view pinkFlower = ".p.\npYp\n.p.";
constexpr std::string_view cloverPatch = ".f.f..\nfmfmf.\n.fmff.\n..f.f.";
constexpr std::string_view pebble = "iH\nHh";
constexpr std::array<std::string_view, 3> dirtMarks{
    "n",
    "e\nn",
    "nn",
};

struct Mark {
    std::string_view stamp;
    int x;
    int y;
};

// `count` marks chosen from `marks` at hashed places over the whole tile.
void scatter(Grid& grid, std::span<const std::string_view> marks, int count, std::uint32_t seed) {
    for (int n = 0; n < count; ++n) {
        const std::uint32_t h = texelHash(static_cast<std::uint32_t>(n), seed);
        const Grid mark = parseGrid(marks[(h >> 16) % marks.size()]);
        stampWrapped(grid, mark, static_cast<int>(h % tileWidth), static_cast<int>((h >> 8) % tileHeight));
    }
}

void place(Grid& grid, std::span<const Mark> marks) {
    for (const Mark& mark : marks) {
        stampWrapped(grid, parseGrid(mark.stamp), mark.x, mark.y);
    }
}

Grid grass(std::uint32_t seed) {
    Grid grid(tileWidth, tileHeight, 'F');
    scatter(grid, grassMarks, 22, seed);
    return grid;
}

Image grassTile() { return toImage(grass(11)); }

// In play the next tile covers all but the left 17 columns, so the flowers meant to be seen sit
// there; the rest show where a tile ends a row of its kind and in the world-select picture.
Image flowerTile() {
    Grid grid = grass(23);
    constexpr std::array marks{Mark{whiteFlower, 2, 3}, Mark{pinkFlower, 9, 8}, Mark{whiteFlower, 4, 12},
                               Mark{whiteFlower, 13, 2}, Mark{pinkFlower, 24, 11}};
    place(grid, marks);
    return toImage(grid);
}

Image cloverTile() {
    Grid grid = grass(37);
    constexpr std::array marks{Mark{cloverPatch, 3, 4}, Mark{pebble, 11, 11}, Mark{cloverPatch, 8, 12},
                               Mark{pebble, 26, 5}};
    place(grid, marks);
    return toImage(grid);
}

Image dirtTile() {
    Grid grid(tileWidth, tileHeight, 'N');
    scatter(grid, dirtMarks, 30, 53);
    return toImage(grid);
}

}  // namespace

void addGroundArt(AssetList& out) {
    out.push_back(Asset{"assets/puny-world/grass.png", grassTile()});
    out.push_back(Asset{"assets/puny-world/grass-detail-a.png", flowerTile()});
    out.push_back(Asset{"assets/puny-world/grass-detail-b.png", cloverTile()});
    out.push_back(Asset{"assets/puny-world/dirt.png", dirtTile()});
}

}  // namespace artgen
