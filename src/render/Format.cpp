// Format.cpp — number formatting shared by the HUD, the cards and the end screen.
#include "render/Format.hpp"

#include <cstdint>
#include <cstdio>

namespace drawing {

std::string formatStat(float value) {
    // printf converts the exact binary value and breaks exact ties to the even digit.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

std::string formatTime(float seconds) {
    const auto whole = static_cast<std::int32_t>(seconds);
    const std::int32_t minutes = whole / 60;
    const std::int32_t rest = whole - 60 * minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(rest));
    return text;
}

} // namespace drawing
