// Occlusion.cpp — pixel spans of quads and the map of covered pixels.
#include "common/Occlusion.hpp"

#include <algorithm>
#include <cmath>

namespace kelvo::detail {

namespace {

constexpr int wordBits = 64;
constexpr std::uint64_t allBits = ~std::uint64_t{0};

// Pixels from..to (exclusive) of one axis.
struct Span {
    int from = 0;
    int to = 0;
};

// floor and ceil of a value of at least -8 and below 2^23, by truncation (a libm call each
// otherwise).
constexpr float truncationShift = 8.0f;
int floorOf(float value) {
    return static_cast<int>(value + truncationShift) - static_cast<int>(truncationShift);
}
int ceilOf(float value) {
    const int floor = floorOf(value);
    return static_cast<float>(floor) < value ? floor + 1 : floor;
}

// A quad's extent along one axis in pixels 0..size, from its two edges in device coordinates
// -1..1, clamped a little beyond the drawable so that the rounding below stays in range.
struct Extent {
    float low = 0.0f;
    float high = 0.0f;
    int size = 0;
};

Extent extentOf(float a, float b, int size) {
    const float half = 0.5f * static_cast<float>(size);
    const float limit = static_cast<float>(size) + 2.0f;
    return {std::clamp(std::min(a, b) * half + half, -2.0f, limit), std::clamp(std::max(a, b) * half + half, -2.0f, limit),
            size};
}

// The pixels whose centres (p + 0.5) lie at or within edgeMargin outside the edges.
Span touched(Extent extent) {
    return {std::clamp(ceilOf(extent.low - edgeMargin - 0.5f), 0, extent.size),
            std::clamp(floorOf(extent.high + edgeMargin - 0.5f) + 1, 0, extent.size)};
}

// The pixels whose centres lie more than edgeMargin inside the edges.
Span covered(Extent extent) {
    return {std::clamp(floorOf(extent.low + edgeMargin - 0.5f) + 1, 0, extent.size),
            std::clamp(ceilOf(extent.high - edgeMargin - 0.5f), 0, extent.size)};
}

bool finiteCorners(const Vertex* quad) {
    return std::isfinite(quad[0].x) && std::isfinite(quad[0].y) && std::isfinite(quad[2].x) &&
           std::isfinite(quad[2].y);
}

bool within(PixelBox inner, PixelBox outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

PixelBox intersect(PixelBox box, ViewRect view) {
    return {std::max(box.x0, view.x), std::max(box.y0, view.y), std::min(box.x1, view.x + view.width),
            std::min(box.y1, view.y + view.height)};
}

// The words of a row that hold columns from..to of the view, and the bits of the first and
// the last of them that do.
struct RowMask {
    std::size_t first = 0;
    std::size_t last = 0;
    std::uint64_t firstBits = 0;
    std::uint64_t lastBits = 0;
};

RowMask rowMask(int from, int to) {
    const auto low = static_cast<unsigned>(from);
    const auto high = static_cast<unsigned>(to - 1);
    RowMask mask{low / wordBits, high / wordBits, allBits << (low % wordBits),
                 allBits >> (wordBits - 1 - high % wordBits)};
    if (mask.first == mask.last) {
        mask.firstBits &= mask.lastBits;
        mask.lastBits = mask.firstBits;
    }
    return mask;
}

} // namespace

// Corners top-left, top-right, bottom-right, bottom-left: x from the first and third, y likewise.
PixelBox pixelsTouched(const Vertex* quad, int drawableWidth, int drawableHeight) {
    if (!finiteCorners(quad)) {
        return {0, 0, drawableWidth, drawableHeight};
    }
    const Span columns = touched(extentOf(quad[0].x, quad[2].x, drawableWidth));
    const Span rows = touched(extentOf(quad[0].y, quad[2].y, drawableHeight));
    return {columns.from, rows.from, columns.to, rows.to};
}

PixelBox pixelsCovered(const Vertex* quad, int drawableWidth, int drawableHeight) {
    if (!finiteCorners(quad)) {
        return {};
    }
    const Span columns = covered(extentOf(quad[0].x, quad[2].x, drawableWidth));
    const Span rows = covered(extentOf(quad[0].y, quad[2].y, drawableHeight));
    return {columns.from, rows.from, columns.to, rows.to};
}

void Occlusion::findHidden(std::span<const Vertex> vertices, std::span<const QuadTraits> quads, int drawableWidth,
                           int drawableHeight, ViewRect view, std::vector<bool>& hidden) {
    reset(view);
    hidden.assign(quads.size(), false);
    const float halfWidth = 0.5f * static_cast<float>(drawableWidth);
    const float halfHeight = 0.5f * static_cast<float>(drawableHeight);
    for (std::size_t i = quads.size(); i-- > 0;) {
        const Vertex* quad = vertices.data() + i * verticesPerQuad;
        if (mayBeHidden(quad, halfWidth, halfHeight)) {
            const PixelBox touchedBox = intersect(pixelsTouched(quad, drawableWidth, drawableHeight), view);
            if (touchedBox.empty() || (within(touchedBox, bounds_) && cornersCovered(touchedBox) && allCovered(touchedBox))) {
                hidden[i] = true;
                continue;
            }
        }
        if (quads[i].opaque) {
            cover(intersect(pixelsCovered(quad, drawableWidth, drawableHeight), view));
        }
    }
}

// Only the words within the bounds of what the last batch covered can hold a set bit.
void Occlusion::reset(ViewRect view) {
    const std::size_t wordsPerRow = (static_cast<std::size_t>(std::max(view.width, 0)) + wordBits - 1) / wordBits;
    const std::size_t words = wordsPerRow * static_cast<std::size_t>(std::max(view.height, 0));
    if (view != view_) {
        view_ = view;
        wordsPerRow_ = wordsPerRow;
        covered_.assign(words, 0);
    } else if (!bounds_.empty()) {
        const RowMask mask = rowMask(bounds_.x0 - view_.x, bounds_.x1 - view_.x);
        for (int row = bounds_.y0 - view_.y; row < bounds_.y1 - view_.y; ++row) {
            std::uint64_t* first = covered_.data() + static_cast<std::size_t>(row) * wordsPerRow_;
            std::fill(first + mask.first, first + mask.last + 1, 0);
        }
    }
    bounds_ = {};
}

// A quad at least two pixels across in the view touches the pixel under the centre of its part
// in the view, so it cannot be hidden while that pixel is open: a test far cheaper than finding
// its pixels, which most quads then skip. A corner that is not a number, or a part in the view
// under two pixels across, is left to the quad's pixels.
bool Occlusion::mayBeHidden(const Vertex* quad, float halfWidth, float halfHeight) const {
    constexpr float across = 2.0f;
    const float left = std::max(std::min(quad[0].x, quad[2].x) * halfWidth + halfWidth, static_cast<float>(view_.x));
    const float right =
        std::min(std::max(quad[0].x, quad[2].x) * halfWidth + halfWidth, static_cast<float>(view_.x + view_.width));
    const float bottom =
        std::max(std::min(quad[0].y, quad[2].y) * halfHeight + halfHeight, static_cast<float>(view_.y));
    const float top =
        std::min(std::max(quad[0].y, quad[2].y) * halfHeight + halfHeight, static_cast<float>(view_.y + view_.height));
    if (!(right - left >= across && top - bottom >= across)) {
        return true;
    }
    return isCovered(static_cast<int>(0.5f * (left + right)), static_cast<int>(0.5f * (bottom + top)));
}

bool Occlusion::isCovered(int column, int row) const {
    const auto x = static_cast<std::size_t>(column - view_.x);
    const auto y = static_cast<std::size_t>(row - view_.y);
    return (covered_[y * wordsPerRow_ + x / wordBits] >> (x % wordBits) & 1U) != 0;
}

bool Occlusion::cornersCovered(PixelBox box) const {
    return isCovered(box.x0, box.y0) && isCovered(box.x1 - 1, box.y0) && isCovered(box.x0, box.y1 - 1) &&
           isCovered(box.x1 - 1, box.y1 - 1);
}

bool Occlusion::allCovered(PixelBox box) const {
    const RowMask mask = rowMask(box.x0 - view_.x, box.x1 - view_.x);
    for (int row = box.y0 - view_.y; row < box.y1 - view_.y; ++row) {
        const std::uint64_t* words = covered_.data() + static_cast<std::size_t>(row) * wordsPerRow_;
        if ((words[mask.first] & mask.firstBits) != mask.firstBits || (words[mask.last] & mask.lastBits) != mask.lastBits) {
            return false;
        }
        for (std::size_t word = mask.first + 1; word < mask.last; ++word) {
            if (words[word] != allBits) {
                return false;
            }
        }
    }
    return true;
}

void Occlusion::cover(PixelBox box) {
    if (box.empty()) {
        return;
    }
    const RowMask mask = rowMask(box.x0 - view_.x, box.x1 - view_.x);
    for (int row = box.y0 - view_.y; row < box.y1 - view_.y; ++row) {
        std::uint64_t* words = covered_.data() + static_cast<std::size_t>(row) * wordsPerRow_;
        words[mask.first] |= mask.firstBits;
        words[mask.last] |= mask.lastBits;
        for (std::size_t word = mask.first + 1; word < mask.last; ++word) {
            words[word] = allBits;
        }
    }
    bounds_ = bounds_.empty() ? box
                              : PixelBox{std::min(bounds_.x0, box.x0), std::min(bounds_.y0, box.y0),
                                         std::max(bounds_.x1, box.x1), std::max(bounds_.y1, box.y1)};
}

} // namespace kelvo::detail
