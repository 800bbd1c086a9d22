// Font.hpp — the engine's built-in bitmap font and its text layout.
//
// Every glyph is a bitmap seven pixels high and one to five wide, kept in the left columns of
// a 5x7 cell; it advances by its width plus one blank pixel. One font pixel measures
// pixelScale * size screen units. A line hangs from y, which is the top of its capitals, so it
// covers y - 7 * pixelScale * size up to y; it begins at x, or is centred on x. Code points
// without a glyph draw the replacement box.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelvo::detail {

constexpr int glyphColumns = 5; // the widest glyph; the cell every glyph is drawn in
constexpr int glyphRows = 7;
constexpr int glyphSpacing = 1; // blank font pixels after every glyph
// The largest scale at which the texts of the game's panels, bars and cards stay inside them;
// the debug overlay's eleventh line is the tightest fit.
constexpr float pixelScale = 0.63f;

struct Glyph {
    char32_t codepoint = 0;
    std::uint8_t columns = glyphColumns;        // inked width; the glyph advances one more
    std::array<std::uint8_t, glyphRows> rows{}; // top row first; bit 4 is the leftmost column
};

// All glyphs of the font; the last entry is the replacement box (codepoint 0).
std::span<const Glyph> fontGlyphs();
// Index into fontGlyphs() for a code point; the replacement box when the font lacks it.
std::size_t glyphIndex(char32_t codepoint);
bool hasGlyph(char32_t codepoint);

// Decodes one UTF-8 code point at text[pos], advancing pos; malformed input yields U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& pos);
// Font pixels from the first glyph's left edge to the last glyph's right edge.
int textColumns(std::string_view text);
float textWidth(std::string_view text, float size);
float textHeight(float size);

// The rectangle a line covers on screen, in screen units: its capitals from top to bottom and
// its glyphs from the first one's left edge to the last one's right edge.
struct TextBox {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};
TextBox textBox(std::string_view text, float x, float y, float size, bool centered);

// Calls visit(glyphIndex, left, bottom, width, height) for the 5x7 cell of every non-blank
// glyph of the line, in screen units, laid out as drawText places it. Malformed UTF-8 bytes
// draw the box.
template <typename Visit>
void layoutText(std::string_view text, float x, float y, float size, bool centered, Visit&& visit) {
    const float pixel = pixelScale * size;
    const float width = glyphColumns * pixel;
    const float height = textHeight(size);
    const float bottom = y - height; // as textBox places the line
    const auto glyphs = fontGlyphs();
    float left = centered ? x - 0.5f * textWidth(text, size) : x;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = nextCodepoint(text, pos);
        const std::size_t glyph = glyphIndex(cp);
        if (cp != U' ') {
            visit(glyph, left, bottom, width, height);
        }
        left += static_cast<float>(glyphs[glyph].columns + glyphSpacing) * pixel;
    }
}

} // namespace kelvo::detail
