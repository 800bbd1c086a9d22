// Art.cpp — turning sprite grids into images, and the order of the whole set.
#include "Art.hpp"

#include "Grid.hpp"

namespace artgen {

// Turns text grids into finished images and collects them with their paths in one list, family by
// family. The outline comes after the mirroring, around the whole figure; outlining the half first
// would draw a line down the middle.
Image drawSprite(const SpriteArt& art) {
    Grid grid = parseGrid(art.grid);
    switch (art.symmetry) {
        case Symmetry::None:
            break;
        case Symmetry::Mirrored:
            grid = mirroredHalf(grid);
            break;
    }
    return toImage(outlined(grid, art.outline));
}

void addSprites(AssetList& out, std::span<const SpriteArt> sprites) {
    for (const SpriteArt& art : sprites) {
        out.push_back(Asset{std::string(art.path), drawSprite(art)});
    }
}

AssetList drawAllArt() {
    AssetList assets;
    addCreatureArt(assets);
    addBossArt(assets);
    addItemArt(assets);
    addIconArt(assets);
    addEffectArt(assets);
    addGroundArt(assets);
    addDecorationArt(assets);
    addPlayerArt(assets);
    return assets;
}

}  // namespace artgen
