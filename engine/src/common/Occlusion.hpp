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
// Main thread only.
#pragma once

#include "common/Batcher.hpp"

#include <cstddef>
#include <cstdint>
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
};

// The pixels whose centres lie within edgeMargin of the quad's rectangle, and those whose centres
// lie deeper inside than edgeMargin, for a drawable of the given size. A corner that is not a
// finite number makes the first the whole drawable and the second empty.
PixelBox pixelsTouched(const Vertex* quad, int drawableWidth, int drawableHeight);
PixelBox pixelsCovered(const Vertex* quad, int drawableWidth, int drawableHeight);

class Occlusion {
public:
    // Fills hidden with one flag per quad: true for a quad that the later opaque quads of the same
    // batch hide entirely, or that lies wholly outside the view.
    void findHidden(std::span<const Vertex> vertices, std::span<const QuadTraits> quads, int drawableWidth,
                    int drawableHeight, ViewRect view, std::vector<bool>& hidden);

private:
    void reset(ViewRect view);
    // False for a quad whose part in the view reaches beyond the box around what is covered: it
    // cannot be hidden.
    bool mayBeHidden(const Vertex* quad, float halfWidth, float halfHeight) const;
    // Whether the pixel, the four corner pixels of the box, every pixel of the box is recorded as
    // covered; the box lies within the view and is not empty.
    bool isCovered(int column, int row) const;
    bool cornersCovered(PixelBox box) const;
    bool allCovered(PixelBox box) const;
    void cover(PixelBox box);

    ViewRect view_{};
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> covered_; // one bit per pixel of the view, rows bottom to top
    PixelBox bounds_{};                   // the smallest box around every covered pixel
};

} // namespace kelvo::detail
