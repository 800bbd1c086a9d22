// Percent.hpp — a volume as the whole percentage the settings file stores and the screen shows.
#pragma once

#include <cmath>

namespace settings {

// The single-precision product rounded to the nearest whole number, halves away from zero.
inline int wholePercent(float volume) {
    return static_cast<int>(std::lround(volume * 100.0f));
}

} // namespace settings
