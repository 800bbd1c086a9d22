// Font.hpp — the engine's built-in bitmap font and its text layout.
//
// Every glyph is a 5x7 pixel bitmap on a 6-pixel advance. One font pixel measures
// pixelScale * size screen units, so a line of n glyphs is (6n - 1) * pixelScale * size wide
// and 7 * pixelScale * size high. Code points without a glyph draw the replacement box.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelvo::detail {

constexpr int glyphColumns = 5;
constexpr int glyphRows = 7;
constexpr int glyphAdvance = 6;
constexpr float pixelScale = 0.65f; // small enough that the HUD stat grid and the barrel cards fit

struct Glyph {
    char32_t codepoint = 0;
    std::array<std::uint8_t, glyphRows> rows{}; // top row first; bit 4 is the leftmost column
};

// All glyphs of the font; the last entry is the replacement box (codepoint 0).
std::span<const Glyph> fontGlyphs();
// Index into fontGlyphs() for a code point; the replacement box when the font lacks it.
std::size_t glyphIndex(char32_t codepoint);
bool hasGlyph(char32_t codepoint);

// Calls visit(glyphIndex, left, bottom, width, height) for every non-blank glyph of the line,
// in screen units, laid out as drawText places it. Malformed UTF-8 bytes draw the box.
template <typename Visit>
void layoutText(std::string_view text, float x, float y, float size, bool centered, Visit&& visit);

// Decodes one UTF-8 code point at text[pos], advancing pos; malformed input yields U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& pos);
std::size_t codepointCount(std::string_view text);
float textWidth(std::string_view text, float size);
float textHeight(float size);

template <typename Visit>
void layoutText(std::string_view text, float x, float y, float size, bool centered, Visit&& visit) {
    const float pixel = pixelScale * size;
    const float height = glyphRows * pixel;
    const float width = glyphColumns * pixel;
    float left = centered ? x - 0.5f * textWidth(text, size) : x;
    const float bottom = y - 0.5f * height;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = nextCodepoint(text, pos);
        if (cp != U' ') {
            visit(glyphIndex(cp), left, bottom, width, height);
        }
        left += glyphAdvance * pixel;
    }
}

} // namespace kelvo::detail
