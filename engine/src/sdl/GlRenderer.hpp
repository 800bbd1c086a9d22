// GlRenderer.hpp — the SDL backend's Renderer2D: one atlas texture, one batch stream, and a
// shader each for flat quads, sprites and glyphs.
//
// Every frame draws into the whole drawable: black bars outside the 16:9 view, the view
// cleared to a dark colour and scissored so nothing spills into the bars. Quads, sprites and
// glyphs all sample the one atlas (sprites the nearest texel, glyphs by their coverage of each
// pixel; a flat quad's colour needs no texel) and make the picture of the painter's algorithm.
// The quads of a frame are collected and sent once the batch is full, before an atlas rebuild
// and at the end of the frame; a software rasteriser's cost follows the pixels it shades, so
// each batch is drawn with as few of them as give the same picture: quads that later opaque ones
// hide entirely are left out, opaque quads replace what lies beneath without blending, and the
// rest go out in order, one draw call per run of quads with the same shader and blending. A full
// batch is flushed at once so the GPU (or a software rasteriser's threads) starts on it while
// the CPU fills the next one. The atlas is rebuilt and uploaded when the image table has changed
// since it was built: at the start of a frame, or before a sprite within one.
// Needs a current GL 3.3 core context for its whole life; main thread only.
#pragma once

#include "sdl/GlApi.hpp"

#include "common/Atlas.hpp"
#include "common/Batcher.hpp"
#include "common/Occlusion.hpp"

#include "kelvo/Renderer2D.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvo {

class Renderer2D::Backend final : public detail::BatchSink {
public:
    // How the quads of a frame become pixels; both make the same picture. Economical: quads
    // that later opaque ones hide are left out, opaque quads are drawn without blending and flat
    // ones without a texel fetch. Painted: every quad is blended over the picture in order,
    // shaded as a sprite of the atlas, the plain painter's algorithm that the economical path
    // is held to.
    enum class DrawingPath { Economical, Painted };

    // Compiles the shaders and creates the buffers; throws std::runtime_error on failure.
    explicit Backend(const sdl::GlApi& gl, DrawingPath path = DrawingPath::Economical);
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

    void drawBatch(std::span<const detail::Vertex> vertices, std::span<const detail::QuadTraits> quads) override;

private:
    // The GL state a run of quads is drawn with.
    struct DrawState {
        GLuint program = 0;
        bool blended = true;
        bool operator==(const DrawState&) const = default;
    };
    // Quads first to first + count of the batch's buffer, drawn with one state.
    struct Run {
        DrawState state;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    DrawState stateFor(detail::QuadTraits quad) const;
    // Fills runs_ and, on the economical path, visible_ with the quads to draw.
    std::span<const detail::Vertex> planRuns(std::span<const detail::Vertex> vertices,
                                             std::span<const detail::QuadTraits> quads);
    void extendRuns(DrawState state, std::size_t place);
    void apply(DrawState state);
    void refreshAtlas();

    const sdl::GlApi& gl_;
    DrawingPath path_;
    GLuint flatProgram_ = 0;
    GLuint spriteProgram_ = 0;
    GLuint glyphProgram_ = 0;
    DrawState current_{};
    GLuint vertexArray_ = 0;
    std::vector<GLuint> vertexBuffers_; // one per batch of a frame
    std::size_t nextBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint texture_ = 0;
    GLint maxTextureSize_ = 0;
    detail::Atlas atlas_;
    detail::Batcher batcher_;
    detail::Occlusion occlusion_;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    detail::ViewRect view_{};
    std::vector<bool> hidden_;
    std::vector<detail::Vertex> visible_;
    std::vector<Run> runs_;
    std::uint32_t frameDrawCalls_ = 0;
    std::uint32_t lastFrameDrawCalls_ = 0;
};

} // namespace kelvo
