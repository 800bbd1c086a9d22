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

// A quad's rectangle in pixels of the drawable, from its corners top-left, top-right,
// bottom-right, bottom-left: x from the first and third, y likewise.
PixelRect rectOf(const Vertex* quad, float halfWidth, float halfHeight) {
    return {std::min(quad[0].x, quad[2].x) * halfWidth + halfWidth,
            std::min(quad[0].y, quad[2].y) * halfHeight + halfHeight,
            std::max(quad[0].x, quad[2].x) * halfWidth + halfWidth,
            std::max(quad[0].y, quad[2].y) * halfHeight + halfHeight};
}

// Clamped a little beyond the drawable's pixels 0..size, so that the rounding below stays in
// range.
float clampedTo(float edge, int size) {
    return std::clamp(edge, -2.0f, static_cast<float>(size) + 2.0f);
}

// The pixels whose centres (p + 0.5) lie at or within edgeMargin outside the edges low..high.
Span touched(float low, float high, int size) {
    return {std::clamp(ceilOf(clampedTo(low, size) - edgeMargin - 0.5f), 0, size),
            std::clamp(floorOf(clampedTo(high, size) + edgeMargin - 0.5f) + 1, 0, size)};
}

// The pixels whose centres lie more than edgeMargin inside the edges.
Span covered(float low, float high, int size) {
    return {std::clamp(floorOf(clampedTo(low, size) + edgeMargin - 0.5f) + 1, 0, size),
            std::clamp(ceilOf(clampedTo(high, size) - edgeMargin - 0.5f), 0, size)};
}

bool finiteCorners(const Vertex* quad) {
    return std::isfinite(quad[0].x) && std::isfinite(quad[0].y) && std::isfinite(quad[2].x) &&
           std::isfinite(quad[2].y);
}

PixelBox coveredBox(PixelRect rect, int drawableWidth, int drawableHeight) {
    if (!(std::isfinite(rect.left) && std::isfinite(rect.bottom) && std::isfinite(rect.right) &&
          std::isfinite(rect.top))) {
        return {};
    }
    const Span columns = covered(rect.left, rect.right, drawableWidth);
    const Span rows = covered(rect.bottom, rect.top, drawableHeight);
    return {columns.from, rows.from, columns.to, rows.to};
}

// Rectangles that overlap by this many pixels are joined.
constexpr float joinOverlap = 1.0f;

// Two rectangles with the same bottom and top edges that overlap side by side by at least
// joinOverlap, or with the same left and right edges that overlap so one over the other: a pixel
// centre in the rectangle around both then lies more than edgeMargin inside one of them wherever
// the other leaves off, so the two certainly cover together every pixel that it certainly covers.
bool joinable(PixelRect a, PixelRect b) {
    return (a.bottom == b.bottom && a.top == b.top &&
            std::min(a.right, b.right) - std::max(a.left, b.left) >= joinOverlap) ||
           (a.left == b.left && a.right == b.right &&
            std::min(a.top, b.top) - std::max(a.bottom, b.bottom) >= joinOverlap);
}

PixelRect around(PixelRect a, PixelRect b) {
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
            std::max(a.top, b.top)};
}

bool within(PixelBox inner, PixelBox outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

PixelBox intersect(PixelBox box, ViewRect view) {
    return {std::max(box.x0, view.x), std::max(box.y0, view.y), std::min(box.x1, view.x + view.width),
            std::min(box.y1, view.y + view.height)};
}

// The columns of words that hold columns from..to of the view, and the bits of each that do.
struct ColumnMask {
    std::size_t first = 0;
    std::size_t last = 0;
    std::uint64_t firstBits = 0;
    std::uint64_t lastBits = 0;

    std::uint64_t bits(std::size_t column) const {
        return (column == first ? firstBits : allBits) & (column == last ? lastBits : allBits);
    }
};

ColumnMask columnMask(int from, int to) {
    const auto low = static_cast<unsigned>(from);
    const auto high = static_cast<unsigned>(to - 1);
    return {low / wordBits, high / wordBits, allBits << (low % wordBits), allBits >> (wordBits - 1 - high % wordBits)};
}

} // namespace

PixelBox pixelsTouched(const Vertex* quad, int drawableWidth, int drawableHeight) {
    if (!finiteCorners(quad)) {
        return {0, 0, drawableWidth, drawableHeight};
    }
    const PixelRect rect =
        rectOf(quad, 0.5f * static_cast<float>(drawableWidth), 0.5f * static_cast<float>(drawableHeight));
    const Span columns = touched(rect.left, rect.right, drawableWidth);
    const Span rows = touched(rect.bottom, rect.top, drawableHeight);
    return {columns.from, rows.from, columns.to, rows.to};
}

PixelBox pixelsCovered(const Vertex* quad, int drawableWidth, int drawableHeight) {
    if (!finiteCorners(quad)) {
        return {};
    }
    return coveredBox(rectOf(quad, 0.5f * static_cast<float>(drawableWidth), 0.5f * static_cast<float>(drawableHeight)),
                      drawableWidth, drawableHeight);
}

void Occlusion::findHidden(std::span<const Vertex> vertices, std::span<const QuadTraits> quads, int drawableWidth,
                           int drawableHeight, ViewRect view, std::vector<bool>& hidden) {
    reset(view, drawableWidth, drawableHeight);
    hidden.assign(quads.size(), false);
    const auto rectAt = [&](std::size_t at) {
        return rectOf(vertices.data() + at * verticesPerQuad, halfWidth_, halfHeight_);
    };
    // Nothing hides a quad drawn after the last opaque quad that is not thin, so the walk starts
    // there; unwalked counts the quads before the one it comes to.
    std::size_t unwalked = quads.size();
    while (unwalked > 0 && !(quads[unwalked - 1].opaque && !thin(rectAt(unwalked - 1)))) {
        --unwalked;
    }
    for (; unwalked > 0 && !viewCovered_; --unwalked) {
        const std::size_t at = unwalked - 1;
        const PixelRect rect = rectAt(at);
        if (isHidden(vertices.data() + at * verticesPerQuad, rect)) {
            hidden[at] = true;
        } else if (quads[at].opaque && !thin(rect)) {
            cover(rect);
        }
    }
    // An opaque quad over the whole view, a menu's backdrop say, hides everything before it.
    std::fill(hidden.begin(), hidden.begin() + static_cast<std::ptrdiff_t>(unwalked), true);
}

// Only the words within the bounds of what the last batch covered can hold a set bit.
void Occlusion::reset(ViewRect view, int drawableWidth, int drawableHeight) {
    const std::size_t columns = (static_cast<std::size_t>(std::max(view.width, 0)) + wordBits - 1) / wordBits;
    if (view != view_) {
        view_ = view;
        covered_.assign(columns * static_cast<std::size_t>(std::max(view.height, 0)), 0);
    } else if (!bounds_.empty()) {
        const ColumnMask mask = columnMask(bounds_.x0 - view_.x, bounds_.x1 - view_.x);
        for (std::size_t column = mask.first; column <= mask.last; ++column) {
            std::fill(words(column, bounds_.y0), words(column, bounds_.y1), 0);
        }
    }
    bounds_ = {};
    pending_.reset();
    viewCovered_ = false;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    halfWidth_ = 0.5f * static_cast<float>(drawableWidth);
    halfHeight_ = 0.5f * static_cast<float>(drawableHeight);
    viewEdges_ = {static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.x + view.width),
                  static_cast<float>(view.y + view.height)};
    thinBelow_ = static_cast<float>(view.height) / thinParts;
}

std::uint64_t* Occlusion::words(std::size_t column, int drawableRow) {
    return covered_.data() + column * static_cast<std::size_t>(view_.height) +
           static_cast<std::size_t>(drawableRow - view_.y);
}

const std::uint64_t* Occlusion::words(std::size_t column, int drawableRow) const {
    return covered_.data() + column * static_cast<std::size_t>(view_.height) +
           static_cast<std::size_t>(drawableRow - view_.y);
}

// A bar, a line or a mark less than thinParts of the view's height across either way could hide
// only what is thinner still, which costs the rasteriser little; left out of the map, it spares
// the crowd of sprites drawn before the HUD's bars any test at all. Not a number is thin.
bool Occlusion::thin(PixelRect rect) const {
    return !(rect.right - rect.left >= thinBelow_ && rect.top - rect.bottom >= thinBelow_);
}

bool Occlusion::isHidden(const Vertex* quad, PixelRect rect) {
    if (outsideView(rect) && finiteCorners(quad)) {
        return true;
    }
    if (centreOpen(rect)) {
        return false;
    }
    const PixelBox touched = intersect(pixelsTouched(quad, drawableWidth_, drawableHeight_), view_);
    if (touched.empty()) {
        return true;
    }
    writePending();
    return within(touched, bounds_) && cornersCovered(touched) && allCovered(touched);
}

// No pixel of the view has its centre within edgeMargin of a rectangle beyond one of its edges.
// Not a number is not outside.
bool Occlusion::outsideView(PixelRect rect) const {
    return rect.right <= viewEdges_.left || rect.left >= viewEdges_.right || rect.top <= viewEdges_.bottom ||
           rect.bottom >= viewEdges_.top;
}

// A quad whose part in the view is at least a pixel across touches the pixel under the centre of
// that part, so it cannot be hidden while that pixel is open: a test far cheaper than finding its
// pixels, which most quads then skip. A smaller part, or an edge that is not a number, or a centre
// within the pending rectangle is left to the quad's pixels.
bool Occlusion::centreOpen(PixelRect rect) const {
    const float left = std::max(rect.left, viewEdges_.left);
    const float right = std::min(rect.right, viewEdges_.right);
    const float bottom = std::max(rect.bottom, viewEdges_.bottom);
    const float top = std::min(rect.top, viewEdges_.top);
    if (!(right - left >= 1.0f && top - bottom >= 1.0f)) {
        return false;
    }
    const float x = 0.5f * (left + right);
    const float y = 0.5f * (bottom + top);
    if (pending_ && x >= pending_->left && x <= pending_->right && y >= pending_->bottom && y <= pending_->top) {
        return false;
    }
    return !isCovered(static_cast<int>(x), static_cast<int>(y));
}

bool Occlusion::isCovered(int drawableColumn, int drawableRow) const {
    const auto x = static_cast<std::size_t>(drawableColumn - view_.x);
    return (*words(x / wordBits, drawableRow) >> (x % wordBits) & 1U) != 0;
}

bool Occlusion::cornersCovered(PixelBox box) const {
    return isCovered(box.x0, box.y0) && isCovered(box.x1 - 1, box.y0) && isCovered(box.x0, box.y1 - 1) &&
           isCovered(box.x1 - 1, box.y1 - 1);
}

// The words of a column of the box follow one another and are and-ed together, which the
// compiler does several at a time.
bool Occlusion::allCovered(PixelBox box) const {
    const ColumnMask mask = columnMask(box.x0 - view_.x, box.x1 - view_.x);
    for (std::size_t column = mask.first; column <= mask.last; ++column) {
        const std::uint64_t outside = ~mask.bits(column);
        const std::uint64_t* first = words(column, box.y0);
        const std::uint64_t* last = words(column, box.y1);
        std::uint64_t all = allBits;
        for (const std::uint64_t* word = first; word != last; ++word) {
            all &= *word | outside;
        }
        if (all != allBits) {
            return false;
        }
    }
    return true;
}

// Opaque quads come in rows of tiles, each over part of the one before: joined into one
// rectangle first, a row goes into the map once.
void Occlusion::cover(PixelRect rect) {
    if (pending_ && joinable(*pending_, rect)) {
        pending_ = around(*pending_, rect);
        return;
    }
    writePending();
    pending_ = rect;
}

void Occlusion::writePending() {
    if (!pending_) {
        return;
    }
    const PixelBox box = intersect(coveredBox(*pending_, drawableWidth_, drawableHeight_), view_);
    pending_.reset();
    if (box.empty()) {
        return;
    }
    const ColumnMask mask = columnMask(box.x0 - view_.x, box.x1 - view_.x);
    for (std::size_t column = mask.first; column <= mask.last; ++column) {
        const std::uint64_t bits = mask.bits(column);
        std::uint64_t* last = words(column, box.y1);
        for (std::uint64_t* word = words(column, box.y0); word != last; ++word) {
            *word |= bits;
        }
    }
    viewCovered_ = viewCovered_ || box == PixelBox{view_.x, view_.y, view_.x + view_.width, view_.y + view_.height};
    bounds_ = bounds_.empty() ? box
                              : PixelBox{std::min(bounds_.x0, box.x0), std::min(bounds_.y0, box.y0),
                                         std::max(bounds_.x1, box.x1), std::max(bounds_.y1, box.y1)};
}

} // namespace kelvo::detail
