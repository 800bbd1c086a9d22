// kelvo/Renderer2D.hpp — the 2D drawing interface lent to Game::render for one frame.
//
// Screen space: origin at the centre of the view, y up, the view's height spans -1..1 and its
// width -16/9..16/9. Rectangles are centred on (x, y); later draws cover earlier ones; colours
// blend by alpha and a tint multiplies the image. Text is one line of UTF-8; `size` scales the
// built-in bitmap font (see textWidth), y is the top of the line's capitals (the line hangs
// from it, textHeight deep), and the line is centred on x or starts at x. Sprites are drawn
// with their texels as sharp squares; glyphs are shaded by how much of each screen pixel they
// cover, so their strokes read evenly at every size.
#pragma once

#include "kelvo/Color.hpp"
#include "kelvo/Texture2D.hpp"

#include <cstdint>
#include <string_view>

namespace kelvo {

struct RendererStats {
    std::uint32_t drawCalls = 0;
    std::uint32_t textures = 0;
};

class Renderer2D {
public:
    class Backend; // defined by each backend (GL batcher, headless recorder)

    explicit Renderer2D(Backend& backend) noexcept : backend_(&backend) {}

    void drawQuad(float x, float y, float width, float height, Color color);
    void drawSprite(const Texture2D& texture, float x, float y, float width, float height, Color tint);
    void drawText(std::string_view text, float x, float y, float size, Color color, bool centered);
    RendererStats stats() const;

    // Width in screen units of a line of text drawn at this size.
    static float textWidth(std::string_view text, float size);
    // Height in screen units of a line of text drawn at this size.
    static float textHeight(float size);

private:
    Backend* backend_;
};

} // namespace kelvo
