// FrameProbeLayout.hpp — the frame the probe draws, shared by the probe and the test that
// checks its screenshot. Positions are in screen units.
#pragma once

#include "kelvo/Color.hpp"

#include <array>

namespace probe {

inline constexpr const char* windowTitle = "Kelvo Frame Probe";
// Taller than 16:9: 40 pixel bars above and below the 1280 by 720 view.
inline constexpr int windowWidth = 1280;
inline constexpr int windowHeight = 800;

struct Box {
    float x, y, width, height;
    kelvo::Color color;
};

inline constexpr kelvo::Color backdrop{0.1f, 0.2f, 0.3f, 1.0f};
inline constexpr kelvo::Color red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr kelvo::Color yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr kelvo::Color green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr kelvo::Color halfBlue{0.0f, 0.0f, 1.0f, 0.5f};

// In drawing order: yellow partly covers red; half-transparent blue sits inside green.
inline constexpr std::array<Box, 5> boxes{{
    {0.0f, 0.0f, 3.6f, 2.0f, backdrop},
    {-1.2f, 0.5f, 0.5f, 0.5f, red},
    {-0.9f, 0.5f, 0.5f, 0.5f, yellow},
    {1.2f, 0.5f, 0.5f, 0.5f, green},
    {1.2f, 0.5f, 0.25f, 0.25f, halfBlue},
}};

// The sprite image is 2 by 2: red, green on top; blue, white below.
struct Point {
    float x, y;
};
inline constexpr float spriteSize = 0.6f;
inline constexpr Point plainSprite{-0.5f, -0.2f};
inline constexpr Point tintedSprite{0.5f, -0.2f};
inline constexpr kelvo::Color spriteTint{1.0f, 1.0f, 0.0f, 1.0f};

// Every frame the probe destroys a copy of the sprite, loads the one-pixel replacement image
// into the handle just freed, draws it here and then loads the copy back.
inline constexpr Point replacedSprite{-1.3f, -0.5f};
inline constexpr float replacedSize = 0.3f;
inline constexpr kelvo::Color replacementColor{1.0f, 0.0f, 1.0f, 1.0f};

inline constexpr const char* glyphText = "H";
inline constexpr float glyphX = 0.0f;
inline constexpr float glyphY = -0.75f;
inline constexpr float glyphSize = 0.05f;
inline constexpr kelvo::Color glyphColor{1.0f, 0.78f, 0.25f, 1.0f};

// The game's smallest text size as a 720p view draws it, and as a 1080p view does (whose
// screen unit holds 1.5 times the pixels): the vertical strokes of Ш and the horizontal ones
// of E, each landing on the pixel grid at its own offset.
struct StrokeLine {
    const char* text;
    float x, y, size;
};
inline constexpr std::array<StrokeLine, 2> strokeLines{{
    {"ШШШШШШ EEEEEE", 0.3f, -0.62f, 0.0055f},
    {"ШШШШШШ EEEEEE", 0.3f, -0.8f, 0.0055f * 1.5f},
}};
inline constexpr kelvo::Color strokeColor{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace probe
