// Creatures.cpp — the six common enemies: round walkers (Basic), small pointed fliers (Fast)
// and broad brutes (Heavy). Kept pale so the game's elite and shooter tints read on them.
#include "Art.hpp"

#include <array>

namespace artgen {

namespace {

constexpr std::array creatures{
    // Basic, variant 0: a bog slime, a pale dome with two dark eyes.
    SpriteArt{"assets/tiny-dungeon/tile_0109.png", Symmetry::Mirrored, R"(
........
........
........
........
......qq
....qqqq
...qwwqq
..qqwqqq
..qqqqqq
.qqqqwkq
.qqqqkkq
.qqqqqqq
.lqqqqqK
.llqqqqq
..llllll
........)"},
    // Basic, variant 1: a toadstool creep, a spotted cap on a stubby stem.
    SpriteArt{"assets/tiny-dungeon/tile_0098.png", Symmetry::Mirrored, R"(
........
........
........
.....ppp
...ppwpp
..pwwppp
.ppppppw
.ppppppp
.RRRRRRR
...rEEEE
...EEkEE
...EEkEE
...eEEEE
....eeee
....nn..
........)"},
    // Fast, variant 0: a grave bat with spread wings and red eyes.
    SpriteArt{"assets/tiny-dungeon/tile_0108.png", Symmetry::Mirrored, R"(
........
........
.i......
.Hi...i.
.HHi..ii
.HHHi.ii
.HHHHiRi
.HhHHiii
.HhhHiii
.HhhHHii
.Hh.hHii
.H...hii
......ii
........
........
........)"},
    // Fast, variant 1: an ember wisp, a flame with a face and a flickering tail.
    SpriteArt{"assets/tiny-dungeon/tile_0120.png", Symmetry::None, R"(
................
.........o......
........oy......
.......oyy......
......oyYyo.....
.....oyYYYyo....
....oyYYYYYyo...
....oYYkYYkYo...
...oyYYkYYkYyo..
...oyYYYYYYYyo..
...oyYYYkkYYyo..
....oyYYYYYyo...
.....oyyYyyo....
...o..ooyoo.....
....oo..oo......
................)"},
    // Heavy, variant 0: a moss-backed stone golem with glowing eyes.
    SpriteArt{"assets/tiny-dungeon/tile_0096.png", Symmetry::Mirrored, R"(
........
.....lll
....llii
....iiii
....iyii
.HHHhiii
.iiiHHHH
.iiiHiii
.iHiHiii
.iHiHiiH
.HHh.HiH
.hhh.Hhh
...hHh..
...iHh..
...HHh..
........)"},
    // Heavy, variant 1: a rotten treant stump with hollow eyes and a split grin.
    SpriteArt{"assets/tiny-dungeon/tile_0097.png", Symmetry::Mirrored, R"(
........
...F..lF
..FlF.FF
.FllFFlF
.FFeeNNN
..eNNeNN
.neNkkNe
.neNkyNN
.n.eNNNN
...eNkNN
...eNNkN
...eNNNk
..neNNNN
.nn.n.NN
........
........)"},
};

}  // namespace

void addCreatureArt(AssetList& out) { addSprites(out, creatures); }

}  // namespace artgen
