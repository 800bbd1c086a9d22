// Font.cpp — UTF-8 decoding and the metrics of the built-in font.
//
// Decoding never reads past the end of the text: a malformed or truncated sequence becomes
// one U+FFFD, which the font draws as its replacement box. No state; any thread.
#include "common/Font.hpp"

#include "kelvo/Renderer2D.hpp"

namespace kelvo::detail {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr char32_t largestCodepoint = 0x10FFFF;
constexpr char32_t firstSurrogate = 0xD800;
constexpr char32_t lastSurrogate = 0xDFFF;

// What a lead byte says about its sequence; continuations 0 marks a byte no sequence starts with.
struct Lead {
    int continuations = 0;
    char32_t payload = 0;
    char32_t smallest = 0; // anything below is an overlong encoding
};

Lead classifyLead(unsigned char byte) {
    if ((byte & 0xE0) == 0xC0) {
        return {1, byte & 0x1Fu, 0x80};
    }
    if ((byte & 0xF0) == 0xE0) {
        return {2, byte & 0x0Fu, 0x800};
    }
    if ((byte & 0xF8) == 0xF0) {
        return {3, byte & 0x07u, 0x10000};
    }
    return {};
}

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool isScalarValue(char32_t codepoint) {
    return codepoint <= largestCodepoint && (codepoint < firstSurrogate || codepoint > lastSurrogate);
}

} // namespace

char32_t nextCodepoint(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) {
        return replacementCharacter;
    }
    const auto byte = static_cast<unsigned char>(text[pos++]);
    if (byte < 0x80) {
        return byte;
    }
    const Lead lead = classifyLead(byte);
    if (lead.continuations == 0) {
        return replacementCharacter;
    }
    char32_t codepoint = lead.payload;
    for (int i = 0; i < lead.continuations; ++i) {
        // A missing continuation ends the broken sequence here; the byte that interrupted it
        // is decoded afresh by the next call.
        if (pos >= text.size() || !isContinuation(text[pos])) {
            return replacementCharacter;
        }
        codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3Fu);
    }
    if (codepoint < lead.smallest || !isScalarValue(codepoint)) {
        return replacementCharacter;
    }
    return codepoint;
}

int textColumns(std::string_view text) {
    const auto glyphs = fontGlyphs();
    int columns = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        columns += glyphs[glyphIndex(nextCodepoint(text, pos))].columns + glyphSpacing;
    }
    // The blank after the last glyph is not part of the line.
    return columns == 0 ? 0 : columns - glyphSpacing;
}

float textWidth(std::string_view text, float size) {
    return static_cast<float>(textColumns(text)) * pixelScale * size;
}

float textHeight(float size) {
    return glyphRows * pixelScale * size;
}

TextBox textBox(std::string_view text, float x, float y, float size, bool centered) {
    const float width = textWidth(text, size);
    const float left = centered ? x - 0.5f * width : x;
    return {left, y - textHeight(size), left + width, y};
}

} // namespace kelvo::detail

namespace kelvo {

float Renderer2D::textWidth(std::string_view text, float size) {
    return detail::textWidth(text, size);
}

float Renderer2D::textHeight(float size) {
    return detail::textHeight(size);
}

} // namespace kelvo
