// RecordingRenderer.cpp — the headless renderer backend: every draw call is kept with all of
// its arguments, in the order made; stats() reports what the test set and counts the asks.
#include "kelvo/Renderer2D.hpp"
#include "kelvo/headless/Headless.hpp"

#include <string>
#include <vector>

namespace kelvo {

class Renderer2D::Backend {
public:
    std::vector<headless::DrawCall> calls;
    RendererStats stats{};
    int statsQueries = 0;
};

namespace {

// A call recorded in place, without a temporary record to build and move.
headless::DrawCall& record(std::vector<headless::DrawCall>& calls, headless::DrawKind kind, float x, float y,
                           Color color) {
    headless::DrawCall& call = calls.emplace_back();
    call.kind = kind;
    call.x = x;
    call.y = y;
    call.color = color;
    return call;
}

} // namespace

void Renderer2D::drawQuad(float x, float y, float width, float height, Color color) {
    headless::DrawCall& call = record(backend_->calls, headless::DrawKind::Quad, x, y, color);
    call.width = width;
    call.height = height;
}

void Renderer2D::drawSprite(const Texture2D& texture, float x, float y, float width, float height, Color tint) {
    headless::DrawCall& call = record(backend_->calls, headless::DrawKind::Sprite, x, y, tint);
    call.texture = &texture;
    call.width = width;
    call.height = height;
}

void Renderer2D::drawText(std::string_view text, float x, float y, float size, Color color, bool centered) {
    headless::DrawCall& call = record(backend_->calls, headless::DrawKind::Text, x, y, color);
    call.text = text;
    call.size = size;
    call.centered = centered;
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
