// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"
#include "render/Noise.hpp"

std::uint32_t drawing::latticeHash(std::int32_t, std::int32_t, std::uint32_t) { return 0; }
float drawing::smoothNoise(float, float, std::uint32_t) { return 0; }
