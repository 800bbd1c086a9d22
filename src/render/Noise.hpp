// Noise.hpp — the integer lattice hash and value noise behind the procedural ground.
#pragma once

#include <cstdint>

namespace drawing {

std::uint32_t latticeHash(std::int32_t i, std::int32_t j, std::uint32_t seed);
// Smooth value noise in [0, 1] on the unit lattice; equals the corner value at lattice points.
float smoothNoise(float x, float y, std::uint32_t seed);

} // namespace drawing
