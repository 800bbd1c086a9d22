// RecordingRenderer.cpp — the headless renderer backend: every draw call is kept with all of
// its arguments, in the order made; stats() reports what the test set and counts the asks.
#include "kelvo/Renderer2D.hpp"
#include "kelvo/headless/Headless.hpp"

#include <string>

namespace kelvo {

class Renderer2D::Backend {
public:
    std::vector<headless::DrawCall> calls;
    RendererStats stats{};
    int statsQueries = 0;
};

void Renderer2D::drawQuad(float x, float y, float width, float height, Color color) {
    backend_->calls.push_back({headless::DrawKind::Quad, nullptr, x, y, width, height, color, {}, 0.0f, false});
}

void Renderer2D::drawSprite(const Texture2D& texture, float x, float y, float width, float height, Color tint) {
    backend_->calls.push_back({headless::DrawKind::Sprite, &texture, x, y, width, height, tint, {}, 0.0f, false});
}

void Renderer2D::drawText(std::string_view text, float x, float y, float size, Color color, bool centered) {
    backend_->calls.push_back(
        {headless::DrawKind::Text, nullptr, x, y, 0.0f, 0.0f, color, std::string(text), size, centered});
}

RendererStats Renderer2D::stats() const {
    ++backend_->statsQueries;
    return backend_->stats;
}

} // namespace kelvo

namespace kelvo::headless {

struct RecordingRenderer::State {
    Renderer2D::Backend backend;
    Renderer2D renderer{backend};
};

RecordingRenderer::RecordingRenderer() : state_(std::make_unique<State>()) {}

RecordingRenderer::~RecordingRenderer() = default;

Renderer2D& RecordingRenderer::renderer() {
    return state_->renderer;
}

const std::vector<DrawCall>& RecordingRenderer::calls() const {
    return state_->backend.calls;
}

void RecordingRenderer::clear() {
    state_->backend.calls.clear();
    state_->backend.statsQueries = 0;
}

void RecordingRenderer::setStats(RendererStats stats) {
    state_->backend.stats = stats;
}

int RecordingRenderer::statsQueries() const {
    return state_->backend.statsQueries;
}

} // namespace kelvo::headless
