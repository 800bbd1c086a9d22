// Bosses.cpp — the four bosses, drawn at 32 texels so they stay crisp at their large size:
// dark bodies, pale bone and hot eyes, each filling its frame.
#include "Art.hpp"

#include <array>

namespace artgen {

namespace {

constexpr std::array bosses{
    // Boss, variant 0: the antlered warden, a deer skull over a ragged violet cloak.
    SpriteArt{"assets/tiny-dungeon/tile_0110.png", Symmetry::Mirrored, R"(
................
...E......E.....
...E..E...E.....
...EE.E..EE.....
.E..EEE..E......
.EE..EEEEE......
..EEE..eEE......
....EEEeE.......
......eEE.......
.......eEiiiiiii
........iiwwwwww
........iwwwwwww
........iwwwwwww
....vvv.iwkkkwww
...vVVvviwkRRkww
..vVVVVviwkRpkww
..vVVVVViiwkkwww
.vVVPVVVViiwwwHw
.vVVPVVVVviiwwHw
.vVVVPVVVvViwwww
.vVVVPVVVvVviwwk
..vVVVVVVVVvviww
..iVVVVVVVVVVvii
.iiiVVVVVVVVVVvv
.i.iVVVPVVVVVVVV
...vVVVPVVVVVVVV
...vVVVVPVVVVVVv
...vVVVVPVVVVVVV
..vvVVVVVVVVVVVV
..vvvVVVvvVVVVvV
...v.vvv..vvvv.v
................)"},
    // Boss, variant 1: the brood mother, a bloated spider with a cluster of red eyes.
    SpriteArt{"assets/tiny-dungeon/tile_0084.png", Symmetry::Mirrored, R"(
................
................
................
................
..........vvvvvv
........vvVVVVVV
.......vVVPPVVVV
......vVVPVVVVVR
......vVVVVVVVRR
.h....vVVVVVVVVR
.hh...vVVVVVVVVV
..hh..vvVVVVVVRR
...hh..vVVVVVVVR
....hh.vvVVVVVVV
.....hhhvvvVVVVV
...hhhhhhhvvvvvv
..hh.....hKKKKKK
.hh.hhhhhhKhhhhh
.h.hh...hKhhRRhp
..hh..hhhKhRpRRR
.hh..hh..KhhRRhh
.h..hh...KKhhhhh
....h.....KKhhhh
...hh......KwKhw
...h........w..w
..hh............
................
................
................
................
................
................)"},
    // Great boss, variant 0: the hollow king, a crowned lich in a gold-trimmed robe.
    SpriteArt{"assets/tiny-dungeon/tile_0122.png", Symmetry::Mirrored, R"(
................
................
..........y...y.
..........yy.yy.
..........yoyyoy
..........yyyyyy
........vvoooooo
.......vVViiiiii
.......vViwwwwww
......vVViwkkwww
......vVViwkllkw
......vVViwwkkkw
......vVViiwwwwk
......vVVviwkwkw
......vVVvviwwww
.....vVVVVvviiii
....vVVVVVVVvvvv
...vVVVVVVVVVVVy
..iivVVVVVVVVVyl
.iwiivVPVVVVVVVy
.iiiivVPVVVVVVVy
..ii.vVVPVVVVVVy
.....vVVPVVVVVVy
....vVVVVPVVVVVy
....vVVVVVVVVVVy
...vVVVVVVVVVVVy
...vVVVVVVVVVVVy
..vvVVVVVVVVVVVy
..vvvvVVVvvVVVVv
...v..vvv..vvv.v
................
................)"},
    // Great boss, variant 1: the ash wyrm, a horned red dragon with a burning belly.
    SpriteArt{"assets/tiny-dungeon/tile_0123.png", Symmetry::Mirrored, R"(
................
.h..............
.hh.............
.hKh.........E..
.hKKh.......EE..
.hKKKh......Ee..
.hKKKKh.....NeRR
.hKKKKKh...RRRRR
.hKKKKKKh.RRRRRR
.hKKrKKKKhRRRRRR
.hKKrKKKKRRyyRRR
.hKKKrKKRRRRkyRR
.hKKKrKKRRRRRRRR
.hKKKKrKRrRRRRRp
.h.KKKrKrRRRwRww
.h..hKrKrRRRwrrr
....h.rrRRRRRrrR
......rRRRRRRRRR
.....rRRRRRooooo
....rRRRRRoyyyyy
....rRRRRRoooooo
...rRRRRRoyyyyyy
...rRRRRRooooooo
..wrRRRRRoyyyyyy
.wwrRRRRRooooooo
..w.rRRRRRoyyyyy
....rrRRRRRooooo
.....rr.rRRRRrRR
....wwr..rRRr.rR
.........ww.....
................
................)"},
};

}  // namespace

void addBossArt(AssetList& out) { addSprites(out, bosses); }

}  // namespace artgen
