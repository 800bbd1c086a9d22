// GlRenderer.hpp — the SDL backend's Renderer2D: one atlas texture, one batch stream, a shader
// for quads and sprites and one for glyphs.
//
// Every frame draws into the whole drawable: black bars outside the 16:9 view, the view
// cleared to a dark colour and scissored so nothing spills into the bars. Quads, sprites and
// glyphs all sample the one atlas (quads and sprites the nearest texel, glyphs by their
// coverage of each pixel) and go out in painter's order, one draw call per full batch, per run
// of glyphs or of other quads and before an atlas rebuild, plus one at the end of the frame; a
// full batch is flushed at once so the GPU (or a software rasteriser's threads) starts on it
// while the CPU fills the next one. The atlas is rebuilt and uploaded when the image table has
// changed since it was built: at the start of a frame, or before a sprite within one.
// Needs a current GL 3.3 core context for its whole life; main thread only.
#pragma once

#include "sdl/GlApi.hpp"

#include "common/Atlas.hpp"
#include "common/Batcher.hpp"

#include "kelvo/Renderer2D.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvo {

class Renderer2D::Backend final : public detail::BatchSink {
public:
    // Compiles the shader and creates the buffers; throws std::runtime_error on failure.
    explicit Backend(const sdl::GlApi& gl);
    ~Backend() override;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Clears the drawable and starts a batch for a drawable of this size in pixels.
    void beginFrame(int drawableWidth, int drawableHeight);
    // Sends what is left of the frame's batch.
    void endFrame();

    void quad(float x, float y, float width, float height, Color color);
    void sprite(std::uint32_t handle, float x, float y, float width, float height, Color tint);
    void text(std::string_view text, float x, float y, float size, Color color, bool centered);
    // Draw calls of the last finished frame, and the textures alive now.
    RendererStats stats() const;

    void drawBatch(std::span<const detail::Vertex> vertices, detail::BatchKind kind) override;

private:
    void refreshAtlas();

    const sdl::GlApi& gl_;
    GLuint plainProgram_ = 0;
    GLuint glyphProgram_ = 0;
    GLuint currentProgram_ = 0;
    GLuint vertexArray_ = 0;
    std::vector<GLuint> vertexBuffers_; // one per batch of a frame
    std::size_t nextBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint texture_ = 0;
    GLint maxTextureSize_ = 0;
    detail::Atlas atlas_;
    detail::Batcher batcher_;
    std::uint32_t lastFrameDrawCalls_ = 0;
};

} // namespace kelvo
