// ContactSheet.hpp — one overview picture of the whole set for judging it by eye: every image
// enlarged on a dark and on a light ground, the palette, and a patch of each world drawn at
// the game's own sizes and tints.
#pragma once

#include "Art.hpp"

namespace artgen {

Image drawContactSheet(const AssetList& assets);

}  // namespace artgen
