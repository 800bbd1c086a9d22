// Art.hpp — the catalogue of every image the game loads: where it goes under assets/ and how
// it is drawn. The grids and routines live in art/, one file per family of images.
#pragma once

#include "Image.hpp"
#include "Palette.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

struct Asset {
    std::string path;  // relative to the root folder, e.g. "assets/tiny-dungeon/tile_0109.png"
    Image image;
};
using AssetList = std::vector<Asset>;

enum class Symmetry {
    None,      // the grid is the whole picture
    Mirrored,  // the grid is the left half; the right half is its mirror image
};

// A hand-drawn sprite: its grid holds the fill only, and the outline is added around it.
struct SpriteArt {
    std::string_view path;
    Symmetry symmetry;
    std::string_view grid;
    char outline = outlineKey;
};

Image drawSprite(const SpriteArt& art);
void addSprites(AssetList& out, std::span<const SpriteArt> sprites);

// Families, in the order the game declares its textures, then the player's frames.
void addCreatureArt(AssetList& out);
void addBossArt(AssetList& out);
void addItemArt(AssetList& out);
void addIconArt(AssetList& out);
void addEffectArt(AssetList& out);
void addGroundArt(AssetList& out);
void addDecorationArt(AssetList& out);
void addPlayerArt(AssetList& out);

AssetList drawAllArt();

}  // namespace artgen
