// ContactSheet.cpp — layout of the overview and a small software sprite renderer that places
// images as the game does (screen units, y up, tinted) at 720 lines.
#include "ContactSheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace artgen {

namespace {

// Draws one large image for judging the art by eye: a row of palette swatches, every asset
// enlarged on a dark and then a light ground, and two mock scenes side by side at the bottom. Each
// scene goes through drawWorldPreview, which lays the ground, then the placements in table order,
// all by way of the local drawSprite, so what is drawn later covers what came before. The two
// scenes share their images and placements and differ only in the WorldLook that colours the
// ground and decorations.
constexpr int sheetScale = 4;
// Room for an image 34 pixels a side at the sheet's scale, 136 pixels in all; a larger one would
// spill into its neighbours.
constexpr int cellSize = 34 * sheetScale;
constexpr int columns = 10;
constexpr int swatchSize = 40;
constexpr int pixelsPerUnit = 360;  // 720 lines span two screen units
// Two previews side by side fill the sheet's width exactly: 2 * 680 = 10 columns * 136 = 1360. A
// change to the columns, the cell or this width has to keep them equal.
constexpr int previewWidth = 680;
constexpr int previewHeight = 420;
constexpr Rgba darkGround{26, 24, 36, 255};
constexpr Rgba lightGround{214, 212, 200, 255};

struct Tint {
    float r;
    float g;
    float b;
};
constexpr Tint white{1.0f, 1.0f, 1.0f};

// The first asset with the path, as a reference into the list, so the list must outlive its use. A
// missing path throws and ends the whole sheet rather than leaving a gap.
const Image& find(const AssetList& assets, std::string_view path) {
    for (const Asset& asset : assets) {
        if (asset.path == path) {
            return asset.image;
        }
    }
    throw std::runtime_error("contact sheet: no image " + std::string(path));
}

std::uint8_t tinted(std::uint8_t value, float factor) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(value) * factor));
}

// Nearest-texel stretch of `image` over the rectangle centred on (x, y) in screen units.
void drawSprite(Image& target, const Image& image, float x, float y, float w, float h, Tint tint) {
    // Screen units have their origin in the middle of the target and y up, pixels theirs at the
    // top left and y down. The crate at x -0.62, 0.19 wide, starts at 340 - 0.715 * 360 = 82.6 in
    // a 680-pixel preview.
    const float left = static_cast<float>(target.width) * 0.5f + (x - w * 0.5f) * pixelsPerUnit;
    const float top = static_cast<float>(target.height) * 0.5f - (y + h * 0.5f) * pixelsPerUnit;
    const float widthPx = w * pixelsPerUnit;
    const float heightPx = h * pixelsPerUnit;
    // The loops cover every pixel the rectangle may touch, cut to the target; the extra 1 takes in
    // a last pixel covered in part.
    for (int py = std::max(0, static_cast<int>(top)); py < std::min(target.height, static_cast<int>(top + heightPx) + 1); ++py) {
        for (int px = std::max(0, static_cast<int>(left)); px < std::min(target.width, static_cast<int>(left + widthPx) + 1); ++px) {
            const float u = (static_cast<float>(px) + 0.5f - left) / widthPx;
            const float v = (static_cast<float>(py) + 0.5f - top) / heightPx;
            // A pixel counts only if its centre is inside. With a left edge at 82.6, pixel 82
            // (centre 82.5) is skipped and 83 drawn. Keeping u and v below 1 also keeps the texel
            // index inside the image.
            if (u < 0.0f || v < 0.0f || u >= 1.0f || v >= 1.0f) {
                continue;
            }
            Rgba texel = image.at(static_cast<int>(u * static_cast<float>(image.width)),
                                  static_cast<int>(v * static_cast<float>(image.height)));
            texel = Rgba{tinted(texel.r, tint.r), tinted(texel.g, tint.g), tinted(texel.b, tint.b), texel.a};
            blendOver(target.at(px, py), texel);
        }
    }
}

void drawQuad(Image& target, float x, float y, float w, float h, Rgba colour) {
    // Every point of the rectangle falls on the one texel, so the sprite path doubles as a blended
    // fill.
    drawSprite(target, Image(1, 1, colour), x, y, w, h, white);
}

// The same cell and seed give the same value on every run, so the scenes never change by chance.
// Unsigned arithmetic lets negative coordinates wrap in a defined way, and the shifts carry high
// bits down to where the remainders are taken.
std::uint32_t latticeHash(std::int32_t i, std::int32_t j, std::uint32_t seed) {
    std::uint32_t v = (static_cast<std::uint32_t>(i) * 0x8DA6B343u) ^ (static_cast<std::uint32_t>(j) * 0xD8163841u) ^
                      seed ^ 0x9E3779B9u;
    v ^= v >> 13;
    v *= 0x85EBCA6Bu;
    v ^= v >> 16;
    return v;
}

// The backdrop is a plain fill; the tints multiply the texels of grass, dirt, large decorations,
// the small decoration and its second copy.
struct WorldLook {
    Rgba backdrop;
    Tint ground;
    Tint dirt;
    Tint decoration;
    Tint small;
    Tint pair;
};
constexpr WorldLook forestLook{{133, 166, 66, 255}, white, white, {0.72f, 0.9f, 0.62f}, {1.0f, 0.86f, 0.82f},
                               {0.96f, 0.72f, 0.72f}};
constexpr WorldLook wastesLook{{122, 64, 33, 255}, {0.8f, 0.42f, 0.22f}, {1.0f, 0.58f, 0.3f}, {0.52f, 0.38f, 0.2f},
                               {0.88f, 0.55f, 0.34f}, {0.82f, 0.48f, 0.28f}};

constexpr float tileHeight = 0.15f * 1.03f;
// Tiles are 3% taller than the 0.15 pitch and much wider than it, so neighbours overlap and no gap
// shows between them.
constexpr float tileWidth = tileHeight * (16.0f / 9.0f);

// A winding band 2.4 rows high around a sine curve, two or three tiles in each column. At i = 0
// the middle is -0.5, which takes rows -1 and 0.
bool onPath(int i, int j) {
    const float mid = 1.4f * std::sin(0.33f * static_cast<float>(i)) - 0.5f;
    return std::abs(static_cast<float>(j) - mid) <= 1.2f;
}

// The ground as the game lays it: tiles at a 0.15 pitch, later rows over earlier ones, dirt
// above all grass, decorations above all ground (denser here than in play, to judge them).
void drawGround(Image& target, const AssetList& assets, const WorldLook& look) {
    fillRect(target, 0, 0, target.width, target.height, look.backdrop);
    // Dirt needs a pass of its own: the tiles overlap, so grass laid later in the same pass would
    // cover its edges.
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = -4; j <= 4; ++j) {
            for (int i = -8; i <= 8; ++i) {
                const float sx = static_cast<float>(i) * 0.15f;
                const float sy = static_cast<float>(j) * 0.15f;
                if (pass == 0) {
                    const std::uint32_t h = latticeHash(i, j, 41);
                    // The order of the tests matters: a hash divisible by both 5 and 7, such as
                    // 35, takes the first detail.
                    const char* file = h % 5 == 0 ? "grass-detail-a.png" : h % 7 == 0 ? "grass-detail-b.png" : "grass.png";
                    drawSprite(target, find(assets, std::string("assets/puny-world/") + file), sx, sy, tileWidth, tileHeight, look.ground);
                } else if (onPath(i, j)) {
                    drawSprite(target, find(assets, "assets/puny-world/dirt.png"), sx, sy, tileWidth, tileHeight, look.dirt);
                }
            }
        }
    }
    for (int j = -4; j <= 4; ++j) {
        for (int i = -8; i <= 8; ++i) {
            // A seed other than the grass one, so decorations do not follow the grass details.
            const std::uint32_t hd = latticeHash(i, j, 1667);
            // Separate bytes of the hash shift x and y, so the two are unrelated. A byte of 255
            // moves x by 0.5 * 0.0975 = 0.04875, about a third of a tile's pitch.
            const float sx = static_cast<float>(i) * 0.15f + ((static_cast<float>((hd >> 8) & 255u) / 255.0f) - 0.5f) * 0.0975f;
            const float sy = static_cast<float>(j) * 0.15f + ((static_cast<float>((hd >> 16) & 255u) / 255.0f) - 0.5f) * 0.0825f;
            if (onPath(i, j)) {
                continue;
            }
            if (hd % 6 == 0) {
                const bool large = (hd & 0x1000000u) != 0;
                drawSprite(target, find(assets, large ? "assets/tiny-town/tile_0005.png" : "assets/tiny-town/tile_0004.png"), sx,
                           sy + 0.025f, large ? 0.2488889f : 0.21333332f, large ? 0.14f : 0.12f, look.decoration);
            } else if (hd % 7 == 0) {
                const Image& small = find(assets, "assets/tiny-town/tile_0029.png");
                drawSprite(target, small, sx, sy, 0.15111111f, 0.085f, look.small);
                if ((hd & 4u) != 0) {
                    // The second copy is 0.72 times the size, set to the right and lower, and
                    // drawn last so it stands in front.
                    drawSprite(target, small, sx + 0.055f, sy - 0.025f, 0.10880001f, 0.061200004f, look.pair);
                }
            }
        }
    }
}

// Centre and size are in screen units; the path must name an asset in the list, or find throws.
struct Placement {
    std::string_view path;
    float x;
    float y;
    float w;
    float h;
    Tint tint;
};

// Creatures and things at the sizes the game gives them, including elite and shooter tints.
constexpr Placement placements[] = {
    {"assets/tallowmere-items/crate.png", -0.62f, 0.38f, 0.19f, 0.19f, white},
    {"assets/brackwen-barrel/barrel.png", -0.38f, 0.4f, 0.16f, 0.17f, white},
    {"assets/tallowmere-items/experience.png", -0.2f, 0.36f, 0.115f, 0.115f, white},
    {"assets/tallowmere-items/gold.png", -0.06f, 0.36f, 0.125f, 0.125f, white},
    {"assets/tallowmere-items/heal.png", 0.08f, 0.36f, 0.12f, 0.12f, white},
    {"assets/tallowmere-items/item.png", 0.23f, 0.36f, 0.14f, 0.14f, white},
    {"assets/tallowmere-items/magnet.png", 0.4f, 0.36f, 0.16f, 0.16f, white},
    {"assets/tiny-dungeon/tile_0109.png", -0.8f, 0.1f, 0.09f, 0.09f, white},
    {"assets/tiny-dungeon/tile_0098.png", -0.66f, 0.1f, 0.09f, 0.09f, white},
    {"assets/tiny-dungeon/tile_0108.png", -0.52f, 0.1f, 0.09f, 0.09f, white},
    {"assets/tiny-dungeon/tile_0120.png", -0.38f, 0.1f, 0.09f, 0.09f, white},
    {"assets/tiny-dungeon/tile_0096.png", -0.22f, 0.1f, 0.1188f, 0.1188f, white},
    {"assets/tiny-dungeon/tile_0097.png", -0.06f, 0.1f, 0.1188f, 0.1188f, white},
    {"assets/tiny-dungeon/tile_0109.png", -0.8f, -0.06f, 0.09f, 0.09f, {1.0f, 0.48f, 0.16f}},
    {"assets/tiny-dungeon/tile_0098.png", -0.66f, -0.06f, 0.09f, 0.09f, {1.0f, 0.48f, 0.16f}},
    {"assets/tiny-dungeon/tile_0108.png", -0.52f, -0.06f, 0.09f, 0.09f, {1.0f, 0.48f, 0.16f}},
    {"assets/tiny-dungeon/tile_0120.png", -0.38f, -0.06f, 0.09f, 0.09f, {0.82f, 0.48f, 1.0f}},
    {"assets/tiny-dungeon/tile_0096.png", -0.22f, -0.06f, 0.1188f, 0.1188f, {0.82f, 0.48f, 1.0f}},
    {"assets/tiny-dungeon/tile_0097.png", -0.06f, -0.06f, 0.1188f, 0.1188f, {1.0f, 0.48f, 0.16f}},
    {"assets/tiny-dungeon/tile_0109.png", -0.8f, -0.22f, 0.09f, 0.09f, {0.82f, 0.48f, 1.0f}},
    {"assets/tiny-dungeon/tile_0098.png", -0.66f, -0.22f, 0.09f, 0.09f, {0.82f, 0.48f, 1.0f}},
    {"assets/tiny-dungeon/tile_0108.png", -0.52f, -0.22f, 0.09f, 0.09f, {0.82f, 0.48f, 1.0f}},
    {"assets/tiny-dungeon/tile_0120.png", -0.38f, -0.22f, 0.09f, 0.09f, {1.0f, 0.48f, 0.16f}},
    {"assets/vexmoth-effects/player-projectile.png", 0.12f, 0.12f, 0.072f, 0.072f, white},
    {"assets/vexmoth-effects/player-projectile.png", 0.2f, 0.16f, 0.072f, 0.072f, white},
    {"assets/vexmoth-effects/enemy-projectile.png", 0.12f, -0.02f, 0.0936f, 0.0936f, white},
    {"assets/vexmoth-effects/enemy-projectile.png", 0.22f, -0.04f, 0.1152f, 0.1152f, white},
    {"assets/green-cap-character/player_down_1.png", 0.0f, -0.3f, 0.16f, 0.18f, white},
    {"assets/green-cap-character/player_right_0.png", 0.2f, -0.3f, 0.16f, 0.18f, white},
    {"assets/tiny-dungeon/tile_0110.png", 0.5f, 0.06f, 0.2574f, 0.2574f, white},
    {"assets/tiny-dungeon/tile_0084.png", 0.74f, 0.06f, 0.2574f, 0.2574f, white},
    {"assets/tiny-dungeon/tile_0122.png", 0.5f, -0.3f, 0.3564f, 0.3564f, white},
    {"assets/tiny-dungeon/tile_0123.png", 0.8f, -0.3f, 0.3564f, 0.3564f, white},
};

Image drawWorldPreview(const AssetList& assets, const WorldLook& look) {
    Image preview(previewWidth, previewHeight, look.backdrop);
    drawGround(preview, assets, look);
    for (const Placement& p : placements) {
        if (p.path.find("green-cap") != std::string_view::npos) {
            // Drawn before the sprite to lie under the feet: for a player at y -0.3 it is centred
            // at -0.382, just above the sprite's lower edge at -0.39. Its alpha lets the ground
            // show through.
            drawQuad(preview, p.x, p.y - 0.082f, 0.13f, 0.028f, Rgba{3, 4, 6, 140});
        }
        drawSprite(preview, find(assets, p.path), p.x, p.y, p.w, p.h, p.tint);
        if (p.path.find("barrel") != std::string_view::npos) {
            // Drawn after the sprite, or the barrel would hide it.
            drawQuad(preview, p.x, p.y - 0.01f, 0.03911111f, 0.03f, Rgba{255, 199, 64, 255});
        }
    }
    return preview;
}

void drawPanel(Image& sheet, const AssetList& assets, int top, Rgba ground) {
    // Rows are rounded up before the multiplication: 57 assets give (57 + 9) / 10 = 6 rows, 816
    // pixels.
    fillRect(sheet, 0, top, sheet.width, (static_cast<int>(assets.size()) + columns - 1) / columns * cellSize, ground);
    for (std::size_t n = 0; n < assets.size(); ++n) {
        const Image& image = assets[n].image;
        const int cellX = static_cast<int>(n % columns) * cellSize;
        const int cellY = top + static_cast<int>(n / columns) * cellSize;
        // Centred in the cell: a 16-pixel image becomes 64 pixels, leaving 36 on either side.
        blitScaled(sheet, image, cellX + (cellSize - image.width * sheetScale) / 2,
                   cellY + (cellSize - image.height * sheetScale) / 2, sheetScale);
    }
}

}  // namespace

Image drawContactSheet(const AssetList& assets) {
    // Must agree with the height drawPanel fills, since the second panel and the previews are
    // placed by it.
    const int panelHeight = (static_cast<int>(assets.size()) + columns - 1) / columns * cellSize;
    const int width = columns * cellSize;
    Image sheet(width, swatchSize + 2 * panelHeight + previewHeight, darkGround);
    for (int n = 0; n < paletteSize(); ++n) {
        // Swatches run in one row without wrapping, and the sheet's 1360 pixels hold 34 of them.
        fillRect(sheet, n * swatchSize, 0, swatchSize, swatchSize, paletteColour(paletteKey(n)));
    }
    drawPanel(sheet, assets, swatchSize, darkGround);
    drawPanel(sheet, assets, swatchSize + panelHeight, lightGround);
    const int previewTop = swatchSize + 2 * panelHeight;
    blitScaled(sheet, drawWorldPreview(assets, forestLook), 0, previewTop, 1);
    blitScaled(sheet, drawWorldPreview(assets, wastesLook), previewWidth, previewTop, 1);
    return sheet;
}

}  // namespace artgen
