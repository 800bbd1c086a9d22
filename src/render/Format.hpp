// Format.hpp — how numbers appear on screen.
#pragma once

#include <string>

namespace drawing {

// A stat with one decimal: the tenth nearest to the float's exact value, ties to even.
std::string formatStat(float value);
// Whole seconds as MM:SS; minutes take as many digits as they need and never fold into hours.
std::string formatTime(float seconds);

} // namespace drawing
