// Batcher.cpp — colour packing, the letterbox and batch submission.
#include "common/Batcher.hpp"

#include <cassert>

namespace kelvo::detail {

namespace {

// Fits a 16:9 view into the drawable, maps screen units onto it and hands the gathered quads to
// the sink. The rectangle from letterbox() feeds viewTransform(), and begin() stores a transform
// for the quads appended after it.
constexpr int viewAspectWidth = 16;
constexpr int viewAspectHeight = 9;

} // namespace

ViewRect letterbox(int drawableWidth, int drawableHeight) {
    const long long wide = static_cast<long long>(drawableWidth) * viewAspectHeight;
    const long long tall = static_cast<long long>(drawableHeight) * viewAspectWidth;
    // Cross-multiplying avoids a rounded ratio: 2000 by 900 compares 18000 with 14400, so the
    // height limits and the width is 14404 / 9 = 1600, with 200 pixels left at each side.
    if (wide > tall) {
        const auto width = static_cast<int>((tall + viewAspectHeight / 2) / viewAspectHeight);
        return {(drawableWidth - width) / 2, 0, width, drawableHeight};
    }
    const auto height = static_cast<int>((wide + viewAspectWidth / 2) / viewAspectWidth);
    return {0, (drawableHeight - height) / 2, drawableWidth, height};
}

ViewTransform viewTransform(ViewRect view, int drawableWidth, int drawableHeight) {
    const float toUnitX = static_cast<float>(viewAspectHeight) / static_cast<float>(viewAspectWidth);
    const auto width = static_cast<float>(drawableWidth);
    const auto height = static_cast<float>(drawableHeight);
    // 2 * x + width is twice the view's centre, so one odd leftover pixel gives an offset of -1 /
    // width.
    return {toUnitX * static_cast<float>(view.width) / width, static_cast<float>(view.height) / height,
            static_cast<float>(2 * view.x + view.width) / width - 1.0f,
            static_cast<float>(2 * view.y + view.height) / height - 1.0f};
}

Batcher::Batcher(BatchSink& sink, std::size_t quadCapacity)
    : sink_(&sink), capacity_(quadCapacity), vertices_(quadCapacity * verticesPerQuad), traits_(quadCapacity) {
    assert(quadCapacity > 0);
}

void Batcher::begin(ViewTransform transform) {
    transform_ = transform;
    batches_ = 0;
}

void Batcher::flush() {
    if (quads_ == 0) {
        return;
    }
    sink_->drawBatch(std::span<const Vertex>(vertices_.data(), quads_ * verticesPerQuad),
                     std::span<const QuadTraits>(traits_.data(), quads_));
    // The arrays keep their size; the next quad overwrites the first slot.
    quads_ = 0;
    ++batches_;
}

} // namespace kelvo::detail
