// WorldGround.cpp — the endless procedural ground: tiles, the winding dirt path with its
// clearings, and the decorations beside it. Every tile's look is a fixed function of its
// lattice coordinates; nothing is stored and nothing is random, so both worlds share one
// layout and differ only in colour.
#include "render/Noise.hpp"
#include "render/WorldPasses.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace drawing {

namespace {

using World = QuillfernGame::World;

// Each colour goes with one kind of draw call: small is for the first little sprite at a point,
// pair for the second one that may stand beside it.
struct GroundColours {
    kelvo::Color backdrop;
    kelvo::Color ground;
    kelvo::Color dirt;
    kelvo::Color decoration;
    kelvo::Color small;
    kelvo::Color pair;
};

constexpr GroundColours forestColours{
    {0.52f, 0.65f, 0.26f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},     {1.0f, 1.0f, 1.0f, 1.0f},
    {0.72f, 0.9f, 0.62f, 1.0f},  {1.0f, 0.86f, 0.82f, 1.0f},   {0.96f, 0.72f, 0.72f, 1.0f},
};
constexpr GroundColours wastesColours{
    {0.48f, 0.25f, 0.13f, 1.0f}, {0.8f, 0.42f, 0.22f, 1.0f},   {1.0f, 0.58f, 0.3f, 1.0f},
    {0.52f, 0.38f, 0.2f, 1.0f},  {0.88f, 0.55f, 0.34f, 1.0f},  {0.82f, 0.48f, 0.28f, 1.0f},
};

// The result refers to a constant that lives for the whole program, so Ground can keep the
// reference. The final return covers an enum value outside the two cases.
const GroundColours& coloursOf(World world) {
    switch (world) {
    case World::CursedForest:
        return forestColours;
    case World::AshWastes:
        return wastesColours;
    }
    return forestColours;
}

// Tiles overlap their neighbours by 3 percent so no seam shows between rows.
constexpr float tileWidth = 0.27466667f;
// This is worldScale, 0.15, times 1.03. The width is 16/9 of the height, so change the two
// together.
constexpr float tileHeight = 0.15450001f;
constexpr float fullWidth = 3.6f;
constexpr float fullHeight = 2.0f;

// Separate seeds keep the choices made at one lattice point unrelated. Changing a seed rearranges
// that feature in both worlds.
constexpr std::uint32_t groundSeed = 41;
constexpr std::uint32_t clearingSeed = 809;
constexpr std::uint32_t decorationSeed = 1667;
constexpr std::uint32_t pathSeed = 701;
constexpr std::uint32_t pathWobbleSeed = 719;
constexpr std::uint32_t pathWidthSeed = 743;

// Length of a path segment; each segment holds at most one clearing.
constexpr std::int32_t segmentColumns = 23;

// Enough for every camera whose range still converts to 32-bit columns: the widened range
// never exceeds 35 columns, even where float spacing rounds the bounds outwards.
constexpr std::size_t maxColumns = 64;

// Both ends are inclusive, so loops over a range use <=.
struct TileRange {
    std::int32_t firstColumn;
    std::int32_t lastColumn;
    std::int32_t firstRow;
    std::int32_t lastRow;
};

// Rounds outwards so partly visible tiles are kept: a camera at x = 0 gives columns -13 to 13, and
// at y = 0 rows -8 to 8.
TileRange visibleRange(QuillfernGame::Vec2 camera) {
    return {static_cast<std::int32_t>(std::floor(camera.x - 12.8f)),
            static_cast<std::int32_t>(std::ceil(camera.x + 12.8f)),
            static_cast<std::int32_t>(std::floor(camera.y - 7.4f)),
            static_cast<std::int32_t>(std::ceil(camera.y + 7.4f))};
}

// The extra ring lets decorations whose lattice point lies just outside the visible range still
// reach into it.
TileRange widened(TileRange range) {
    return {range.firstColumn - 1, range.lastColumn + 1, range.firstRow - 1, range.lastRow + 1};
}

// The path's centre line wanders around y = 0; P and Q pull it back through the origin.
struct PathShape {
    // p and q must sample the same coordinates and seeds as mid does at x = 0. The differences
    // there are then zero, as are both sines, so mid(0) is 0.
    float p = smoothNoise(0.0f, 0.0f, pathSeed);
    float q = smoothNoise(0.0f, 4.0f, pathWobbleSeed);

    float mid(float x) const {
        return 0.75f * std::sin(0.47f * x) + 3.2f * std::sin(0.22f * x) +
               8.0f * (smoothNoise(0.07f * x, 0.0f, pathSeed) - p) +
               3.5f * (smoothNoise(0.22f * x, 4.0f, pathWobbleSeed) - q);
    }

    static float half(float x) { return 0.85f * smoothNoise(0.13f * x, 9.0f, pathWidthSeed) + 0.95f; }
};

// The defaults mean no clearing; the other fields count only when present is true.
struct Clearing {
    bool present = false;
    float column = 0.0f;
    float row = 0.0f;
    float radius = 0.0f;
};

// Every column of a segment gets the same answer, because the hash depends on the segment alone.
// Division in float with floor keeps negative columns right: column -1 falls in segment -1, which
// spans -23 to -1, where integer division would give 0.
Clearing clearingOf(std::int32_t column, const PathShape& path) {
    const auto segment = static_cast<std::int32_t>(
        std::floor(static_cast<float>(column) / static_cast<float>(segmentColumns)));
    const std::uint32_t hs = latticeHash(segment, 0, clearingSeed);
    // Only hashes divisible by three produce a clearing.
    if (hs % 3u != 0u) {
        return {};
    }
    // 11 is the middle of columns 0 to 22. With a radius of at most 3.4 the circle stays inside
    // its own segment, so a column never has to look at a neighbouring segment.
    const std::int32_t centre = segmentColumns * segment + 11;
    // One hash byte becomes a shift of -2 to 2 rows from the path's centre line. The radius below
    // uses another byte and runs from 2 to 3.4, so the circle always reaches that centre line.
    const float offset = (static_cast<float>((hs >> 8) & 255u) / 255.0f - 0.5f) * 4.0f;
    const float radius = static_cast<float>((hs >> 16) & 255u) / 255.0f * 1.4f + 2.0f;
    return {true, static_cast<float>(centre), path.mid(static_cast<float>(centre)) + offset, radius};
}

// What the dirt and decoration passes need to know about one column.
struct Column {
    float mid = 0.0f;
    float half = 0.0f;
    Clearing clearing;

    // A tile is dirt inside the path band or inside the clearing's circle, edges included.
    // Comparing squared distances avoids a square root.
    bool isDirt(std::int32_t column, std::int32_t row) const {
        const float j = static_cast<float>(row);
        if (std::fabs(j - mid) <= half) {
            return true;
        }
        if (!clearing.present) {
            return false;
        }
        const float di = static_cast<float>(column) - clearing.column;
        const float dj = j - clearing.row;
        return di * di + dj * dj <= clearing.radius * clearing.radius;
    }
};

// Works out the path once per column, then draws in separate passes that share it. It keeps
// references to the renderer, art and colours, so it must not outlive them.
class Ground {
public:
    Ground(kelvo::Renderer2D& renderer, QuillfernGame::Vec2 camera, const GroundArt& art,
           const GroundColours& colours)
        : renderer_(renderer), camera_(camera), art_(art), colours_(colours), range_(visibleRange(camera)),
          outer_(widened(range_)) {
        const PathShape path;
        // Noise and sines depend only on the column, so they are computed here and not per tile.
        // The outer range is used because drawDecorations reads one column further on each side.
        for (std::int32_t i = outer_.firstColumn; i <= outer_.lastColumn; ++i) {
            const float x = static_cast<float>(i);
            columns_[columnIndex(i)] = {path.mid(x), PathShape::half(x), clearingOf(i, path)};
        }
    }

    void drawBackdrop() const { renderer_.drawQuad(0.0f, 0.0f, fullWidth, fullHeight, colours_.backdrop); }

    void drawTiles() const {
        for (std::int32_t j = range_.firstRow; j <= range_.lastRow; ++j) {
            for (std::int32_t i = range_.firstColumn; i <= range_.lastColumn; ++i) {
                // The hash takes lattice coordinates, not screen ones, so a tile keeps its texture
                // while the camera moves.
                renderer_.drawSprite(tileTexture(latticeHash(i, j, groundSeed)), screenX(i), screenY(j), tileWidth,
                                     tileHeight, colours_.ground);
            }
        }
    }

    void drawDirt() const {
        for (std::int32_t j = range_.firstRow; j <= range_.lastRow; ++j) {
            for (std::int32_t i = range_.firstColumn; i <= range_.lastColumn; ++i) {
                if (column(i).isDirt(i, j)) {
                    renderer_.drawSprite(art_.dirt, screenX(i), screenY(j), tileWidth, tileHeight, colours_.dirt);
                }
            }
        }
    }

    // Uses the same isDirt test as drawDirt, so no decoration is anchored on a dirt tile.
    void drawDecorations() const {
        for (std::int32_t j = outer_.firstRow; j <= outer_.lastRow; ++j) {
            for (std::int32_t i = outer_.firstColumn; i <= outer_.lastColumn; ++i) {
                if (!column(i).isDirt(i, j)) {
                    drawDecoration(latticeHash(i, j, decorationSeed), screenX(i), screenY(j));
                }
            }
        }
    }

private:
    // Valid only for columns within outer_; a smaller i would wrap to a huge index. With the
    // camera at x = 0, column -14 maps to 0 and column 14 to 28.
    std::size_t columnIndex(std::int32_t i) const { return static_cast<std::size_t>(i - outer_.firstColumn); }
    const Column& column(std::int32_t i) const { return columns_[columnIndex(i)]; }

    float screenX(std::int32_t i) const { return (static_cast<float>(i) - camera_.x) * worldScale; }
    float screenY(std::int32_t j) const { return (static_cast<float>(j) - camera_.y) * worldScale; }

    // The order matters for a hash divisible by both 23 and 29: it gets grassDetailA.
    const kelvo::Texture2D& tileTexture(std::uint32_t h) const {
        if (h % 23u == 0u) {
            return art_.grassDetailA;
        }
        if (h % 29u == 0u) {
            return art_.grassDetailB;
        }
        return art_.grass;
    }

    // Different bits of one hash drive each choice. Bytes 1 and 2 shift the sprite by up to
    // 0.04875 across and 0.04125 vertically, less than half the 0.15 lattice spacing.
    void drawDecoration(std::uint32_t hd, float sx, float sy) const {
        const float dx = (static_cast<float>((hd >> 8) & 255u) / 255.0f - 0.5f) * worldScale * 0.65f;
        const float dy = (static_cast<float>((hd >> 16) & 255u) / 255.0f - 0.5f) * worldScale * 0.55f;
        if (hd % 37u == 0u) {
            // Bit 24 lies outside the two offset bytes, so size does not depend on position.
            if ((hd & 0x1000000u) != 0u) {
                renderer_.drawSprite(art_.largeDecoration, sx + dx, sy + dy + 0.025f, 0.2488889f, 0.14f,
                                     colours_.decoration);
            } else {
                renderer_.drawSprite(art_.decoration, sx + dx, sy + dy + 0.025f, 0.21333332f, 0.12f,
                                     colours_.decoration);
            }
            // A hash divisible by both 37 and 53 stops here and draws a single decoration.
            return;
        }
        if (hd % 53u == 0u) {
            renderer_.drawSprite(art_.smallDecoration, sx + dx, sy + dy, 0.15111111f, 0.085f, colours_.small);
            // Bit 2 adds a companion at 72 percent of the first sprite's size.
            if ((hd & 4u) != 0u) {
                renderer_.drawSprite(art_.smallDecoration, sx + dx + 0.055f, sy + dy - 0.025f, 0.10880001f,
                                     0.061200004f, colours_.pair);
            }
        }
    }

    kelvo::Renderer2D& renderer_;
    QuillfernGame::Vec2 camera_;
    const GroundArt& art_;
    const GroundColours& colours_;
    TileRange range_;
    // Must stay declared after range_: members are initialised in declaration order, and this one
    // is computed from range_.
    TileRange outer_;
    std::array<Column, maxColumns> columns_{};
};

} // namespace

void drawGround(kelvo::Renderer2D& renderer, QuillfernGame::Vec2 camera, QuillfernGame::World world,
                const GroundArt& art) {
    // Built afresh on each call, so nothing carries over between frames. The calls below run from
    // bottom layer to top.
    const Ground ground(renderer, camera, art, coloursOf(world));
    ground.drawBackdrop();
    ground.drawTiles();
    ground.drawDirt();
    ground.drawDecorations();
}

} // namespace drawing
