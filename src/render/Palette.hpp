// Palette.hpp — the five colours that every screen shares.
#pragma once

#include "kelvo/Color.hpp"

namespace drawing {

constexpr kelvo::Color textColor{0.82f, 0.88f, 0.96f, 1.0f};
constexpr kelvo::Color mutedColor{0.42f, 0.5f, 0.62f, 1.0f};
constexpr kelvo::Color accentColor{0.25f, 0.86f, 1.0f, 1.0f};
constexpr kelvo::Color selectedColor{1.0f, 0.78f, 0.25f, 1.0f};
constexpr kelvo::Color dangerColor{1.0f, 0.25f, 0.32f, 1.0f};
// The Leech buff's colour, on its HUD line and its barrel card alike.
constexpr kelvo::Color leechColor{0.72f, 0.28f, 0.82f, 1.0f};

// A colour's red, green and blue scaled by the factor, opaque: card bodies and backings.
constexpr kelvo::Color shaded(kelvo::Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, 1.0f};
}

} // namespace drawing
