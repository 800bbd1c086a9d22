// StateDigest.hpp — 64-bit digests of what a game is and does at one moment: every field of the
// game object and of every entity record, bit for bit, the generator's state, the sounds played
// since the last digest, and the frame the game draws now. Two games that digest alike have
// (but for a hash collision) the same state and draw the same frame.
//
// Fields are fed one by one, never as raw struct bytes, so padding cannot leak in; floats go in
// by their bit patterns, so -0 and 0, or two NaNs, count as different.
#pragma once

#include "support/GameAccess.hpp"

#include <cstdint>
#include <string>

namespace digest {

// The game object's state: every field but the resources loaded at construction (textures,
// player frames, sound clips), which play never changes.
std::uint64_t stateDigest(QuillfernGameTestAccess& a);

// The sounds the headless backend recorded, in order (clip, by which of the game's clips it is,
// and volume); forgets them, so the next digest covers only what came after.
std::uint64_t soundDigest(QuillfernGameTestAccess& a);

// Every call of the frame the game draws now, in order; textures count by which of the game's
// textures they are, not by address.
std::uint64_t drawDigest(QuillfernGameTestAccess& a);

std::string hex(std::uint64_t value);

} // namespace digest
