// Occlusion.hpp — finds the quads of a batch that later opaque quads hide entirely, so that a
// backend need not rasterise them; the picture stays exactly the same.
//
// CPU only. The quads arrive as the batcher made them: corners in normalised device coordinates
// of the drawable, in painter's order, with their traits. Walking them from the last to the first,
// a map of the view's pixels records which ones an opaque quad already seen (so drawn later)
// certainly covers: whatever an earlier quad leaves there is replaced. A quad is hidden when every
// pixel it may touch is recorded so. Rasterisers snap corners to a sub-pixel grid and break ties on
// an edge their own way, so a quad "may touch" every pixel whose centre lies within edgeMargin of
// its rectangle, and "certainly covers" only those whose centres lie deeper inside than that.
// Pixels outside the view rectangle are never drawn (the backend scissors to it), so they count as
// covered from the start.
//
// The search must cost the main thread little next to what it spares the rasteriser. An opaque
// quad thinner than a part of the view's height (a bar of the HUD) is not recorded, so the walk
// starts at the last opaque quad that is not thin, past the crowd of sprites drawn before the
// HUD; a quad whose centre pixel is open is not hidden, which most quads show at once; a row of
// tiles goes into the map as one rectangle; and an opaque quad over the whole view hides what
// came before without a look.
// Main thread only.
#pragma once

#include "common/Batcher.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvo::detail {

// Pixels between a quad's edge and the centre of a pixel that a rasteriser may or may not count
// as inside: far more than the error of snapping to even a coarse sub-pixel grid.
constexpr float edgeMargin = 1.0f / 8.0f;

// A rectangle of whole pixels of the drawable, from the bottom-left corner: columns x0..x1 and
// rows y0..y1, exclusive ends; empty when x0 >= x1 or y0 >= y1.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const PixelBox&) const = default;
};

// The pixels whose centres lie within edgeMargin of the quad's rectangle, and those whose centres
// lie deeper inside than edgeMargin, for a drawable of the given size. A corner that is not a
// finite number makes the first the whole drawable and the second empty.
PixelBox pixelsTouched(const Vertex* quad, int drawableWidth, int drawableHeight);
PixelBox pixelsCovered(const Vertex* quad, int drawableWidth, int drawableHeight);

// A rectangle in pixels of the drawable, from the bottom-left corner, with fractions:
// left <= right and bottom <= top unless an edge is not a number.
struct PixelRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

class Occlusion {
public:
    // Fills hidden with one flag per quad: true for a quad that the later opaque quads of the same
    // batch hide entirely, or that lies wholly outside the view. A quad drawn after the batch's
    // last recorded opaque quad is never hidden, wherever it lies.
    void findHidden(std::span<const Vertex> vertices, std::span<const QuadTraits> quads, int drawableWidth,
                    int drawableHeight, ViewRect view, std::vector<bool>& hidden);

    // An opaque quad less than this part of the view's height across either way is thin: it is
    // not recorded as covering anything.
    static constexpr int thinParts = 20;

private:
    void reset(ViewRect view, int drawableWidth, int drawableHeight);
    // The word of a column of words of the map at a row of the drawable.
    std::uint64_t* words(std::size_t column, int drawableRow);
    const std::uint64_t* words(std::size_t column, int drawableRow) const;
    bool thin(PixelRect rect) const;
    bool isHidden(const Vertex* quad, PixelRect rect);
    bool outsideView(PixelRect rect) const;
    // True for a quad whose part in the view has its centre on a pixel that nothing covers: it is
    // not hidden.
    bool centreOpen(PixelRect rect) const;
    // Whether the pixel, the four corner pixels of the box, every pixel of the box is in the map;
    // the box lies within the view and is not empty.
    bool isCovered(int drawableColumn, int drawableRow) const;
    bool cornersCovered(PixelBox box) const;
    bool allCovered(PixelBox box) const;
    // Records the rectangle as covering what it certainly covers: it joins the pending rectangle
    // when the two make one, and the pending rectangle goes into the map otherwise, or before the
    // map is read.
    void cover(PixelRect rect);
    void writePending();

    ViewRect view_{};
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    float halfWidth_ = 0.0f; // device coordinates to pixels: x * half + half
    float halfHeight_ = 0.0f;
    PixelRect viewEdges_{};
    float thinBelow_ = 0.0f; // pixels
    // One bit per pixel of the view: a word holds 64 columns of a row, and the words of a column
    // of words follow one another from the bottom row to the top, so that the rows of a box are a
    // few runs of consecutive words.
    std::vector<std::uint64_t> covered_;
    PixelBox bounds_{};                   // the smallest box around every pixel of the map
    std::optional<PixelRect> pending_;    // covered too, but not yet in the map
    bool viewCovered_ = false;            // one box of the map is the whole view
};

} // namespace kelvo::detail
