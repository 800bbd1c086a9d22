// Font.cpp — PLACEHOLDER font: only the replacement box, replaced by the full glyph table.
#include "common/Font.hpp"

#include "kelvo/Renderer2D.hpp"

namespace kelvo::detail {

namespace {
constexpr std::array<Glyph, 1> glyphs{{{0, {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F}}}};
} // namespace

std::span<const Glyph> fontGlyphs() {
    return glyphs;
}

std::size_t glyphIndex(char32_t) {
    return glyphs.size() - 1;
}

bool hasGlyph(char32_t) {
    return false;
}

char32_t nextCodepoint(std::string_view text, std::size_t& pos) {
    const auto byte = static_cast<unsigned char>(text[pos++]);
    if (byte < 0x80) {
        return byte;
    }
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t cp = byte & (0x3F >> extra);
    for (; extra > 0 && pos < text.size(); --extra) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return cp;
}

std::size_t codepointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        nextCodepoint(text, pos);
    }
    return count;
}

float textWidth(std::string_view text, float size) {
    const std::size_t count = codepointCount(text);
    if (count == 0) {
        return 0.0f;
    }
    return static_cast<float>(glyphAdvance * static_cast<int>(count) - 1) * pixelScale * size;
}

float textHeight(float size) {
    return glyphRows * pixelScale * size;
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
