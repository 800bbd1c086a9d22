// GlRenderer.cpp — shader, buffers and atlas upload of the SDL backend's renderer.
#include "sdl/GlRenderer.hpp"

#include "common/Font.hpp"
#include "common/Image.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo {

namespace {

// A batch of 16 384 quads is 1 MiB of vertices, the most 16-bit indices can reach. A frame
// of the game stays far below it and goes out in one draw call per run of glyphs or of other
// quads; with software rasterisers (llvmpipe), larger single batches measured slower than this
// size with a flush after each full batch, which lets the rasteriser threads fill one batch
// while the next is being set up.
constexpr std::size_t batchQuads = 16384;
static_assert(batchQuads * kelvo::detail::verticesPerQuad <= 65536);

constexpr Color barColor{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color viewClearColor{0.025f, 0.035f, 0.06f, 1.0f};

// Positions arrive in device coordinates and texel coordinates as integers, so the vertex
// stage only forwards; the colour is the same on all four corners and needs no
// interpolation.
constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 color;
out vec2 fragmentTexel;
flat out vec4 fragmentColor;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    fragmentTexel = texel;
    fragmentColor = color;
}
)";

// Quads and sprites take the texel under the pixel's centre, so pixel art stays sharp.
constexpr const char* plainFragmentSource = R"(#version 330 core
uniform sampler2D atlas;
in vec2 fragmentTexel;
flat in vec4 fragmentColor;
out vec4 outColor;
void main() {
    outColor = texelFetch(atlas, ivec2(fragmentTexel), 0) * fragmentColor;
}
)";

// A glyph takes the share of the pixel that its inked texels cover: the pixel's footprint in
// texels, a box as wide as one pixel's step in texels (up to two), is overlapped with the up
// to three texel columns and rows it meets. A stroke thus puts the same ink on screen wherever
// it falls, rather than one or two whole pixels.
constexpr const char* glyphFragmentSource = R"(#version 330 core
uniform sampler2D atlas;
in vec2 fragmentTexel;
flat in vec4 fragmentColor;
out vec4 outColor;
float overlap(float low, float high, float cell) {
    return max(0.0, min(high, cell + 1.0) - max(low, cell));
}
void main() {
    vec2 footprint = min(fwidth(fragmentTexel), vec2(2.0));
    vec2 low = fragmentTexel - 0.5 * footprint;
    vec2 high = fragmentTexel + 0.5 * footprint;
    vec2 first = floor(low);
    float ink = 0.0;
    for (int row = 0; row < 3; ++row) {
        float share = overlap(low.y, high.y, first.y + float(row));
        for (int column = 0; column < 3; ++column) {
            float area = share * overlap(low.x, high.x, first.x + float(column));
            if (area > 0.0) {
                ink += area * texelFetch(atlas, ivec2(first) + ivec2(column, row), 0).a;
            }
        }
    }
    outColor = vec4(fragmentColor.rgb, fragmentColor.a * ink / (footprint.x * footprint.y));
}
)";

std::string firstLine(std::string text) {
    text.erase(std::find(text.begin(), text.end(), '\n'), text.end());
    return text;
}

GLuint compileShader(const sdl::GlApi& gl, GLenum stage, const char* source) {
    const GLuint shader = gl.createShader(stage);
    gl.shaderSource(shader, 1, &source, nullptr);
    gl.compileShader(shader);
    GLint compiled = GL_FALSE;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        std::string log(1024, '\0');
        gl.getShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        gl.deleteShader(shader);
        throw std::runtime_error("OpenGL shader does not compile: " + firstLine(log.c_str()));
    }
    return shader;
}

GLuint linkProgram(const sdl::GlApi& gl, const char* fragmentSource) {
    const GLuint vertex = compileShader(gl, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compileShader(gl, GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = gl.createProgram();
    gl.attachShader(program, vertex);
    gl.attachShader(program, fragment);
    gl.linkProgram(program);
    gl.deleteShader(vertex);
    gl.deleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.getProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        std::string log(1024, '\0');
        gl.getProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        gl.deleteProgram(program);
        throw std::runtime_error("OpenGL shader does not link: " + firstLine(log.c_str()));
    }
    return program;
}

// Two triangles per quad over its corners top-left, top-right, bottom-right, bottom-left.
std::vector<GLushort> quadIndices(std::size_t quads) {
    std::vector<GLushort> indices;
    indices.reserve(quads * detail::indicesPerQuad);
    for (std::size_t quad = 0; quad < quads; ++quad) {
        const std::size_t first = quad * detail::verticesPerQuad;
        for (const std::size_t corner : {0U, 1U, 2U, 2U, 3U, 0U}) {
            indices.push_back(static_cast<GLushort>(first + corner));
        }
    }
    return indices;
}

void describeVertex(const sdl::GlApi& gl) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(detail::Vertex));
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(detail::Vertex, x)));
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 2, GL_UNSIGNED_SHORT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(detail::Vertex, u)));
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(detail::Vertex, color)));
}

void clearRect(const sdl::GlApi& gl, Color color) {
    gl.clearColor(color.r, color.g, color.b, color.a);
    gl.clear(GL_COLOR_BUFFER_BIT);
}

} // namespace

Renderer2D::Backend::Backend(const sdl::GlApi& gl)
    : gl_(gl), plainProgram_(linkProgram(gl, plainFragmentSource)), glyphProgram_(linkProgram(gl, glyphFragmentSource)),
      batcher_(*this, batchQuads) {
    gl_.getIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    gl_.genVertexArrays(1, &vertexArray_);
    gl_.bindVertexArray(vertexArray_);
    const std::vector<GLushort> indices = quadIndices(batchQuads);
    gl_.genBuffers(1, &indexBuffer_);
    gl_.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                   indices.data(), GL_STATIC_DRAW);
    gl_.genTextures(1, &texture_);
    gl_.bindTexture(GL_TEXTURE_2D, texture_);
    gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl_.useProgram(plainProgram_);
    currentProgram_ = plainProgram_;
    gl_.enable(GL_BLEND);
    gl_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

Renderer2D::Backend::~Backend() {
    gl_.deleteTextures(1, &texture_);
    gl_.deleteBuffers(1, &indexBuffer_);
    gl_.deleteBuffers(static_cast<GLsizei>(vertexBuffers_.size()), vertexBuffers_.data());
    gl_.deleteVertexArrays(1, &vertexArray_);
    gl_.deleteProgram(glyphProgram_);
    gl_.deleteProgram(plainProgram_);
}

void Renderer2D::Backend::beginFrame(int drawableWidth, int drawableHeight) {
    const detail::ImageTable& table = detail::ImageTable::instance();
    if (!atlas_.built() || atlas_.generation() != table.generation()) {
        refreshAtlas();
    }
    // A minimised window may report an empty drawable.
    const int width = std::max(drawableWidth, 1);
    const int height = std::max(drawableHeight, 1);
    const detail::ViewRect view = detail::letterbox(width, height);
    gl_.disable(GL_SCISSOR_TEST);
    gl_.viewport(0, 0, width, height);
    clearRect(gl_, barColor);
    gl_.enable(GL_SCISSOR_TEST);
    gl_.scissor(view.x, view.y, view.width, view.height);
    clearRect(gl_, viewClearColor);
    batcher_.begin(detail::viewTransform(view, width, height));
    nextBuffer_ = 0;
}

void Renderer2D::Backend::endFrame() {
    batcher_.flush();
    lastFrameDrawCalls_ = batcher_.drawCalls();
}

void Renderer2D::Backend::quad(float x, float y, float width, float height, Color color) {
    batcher_.quad(x, y, width, height, atlas_.white(), detail::packColor(color));
}

void Renderer2D::Backend::sprite(std::uint32_t handle, float x, float y, float width, float height, Color tint) {
    // Textures made or destroyed since the atlas was built: a handle freed and handed out again
    // in that time would still find the old image's rectangle.
    if (atlas_.generation() != detail::ImageTable::instance().generation()) {
        refreshAtlas();
    }
    const detail::AtlasRect* rect = atlas_.image(handle);
    if (rect == nullptr) {
        return;
    }
    batcher_.quad(x, y, width, height, *rect, detail::packColor(tint));
}

void Renderer2D::Backend::text(std::string_view text, float x, float y, float size, Color color, bool centered) {
    const detail::PackedColor packed = detail::packColor(color);
    detail::layoutText(text, x, y, size, centered,
                       [&](std::size_t glyph, float left, float bottom, float width, float height) {
                           batcher_.glyph(left, bottom, left + width, bottom + height, atlas_.glyph(glyph), packed);
                       });
}

RendererStats Renderer2D::Backend::stats() const {
    return {lastFrameDrawCalls_, detail::ImageTable::instance().liveCount()};
}

// Each batch of a frame gets its own buffer: refilling one that a queued draw still reads
// would make the driver wait for it.
void Renderer2D::Backend::drawBatch(std::span<const detail::Vertex> vertices, detail::BatchKind kind) {
    const GLuint program = kind == detail::BatchKind::Glyphs ? glyphProgram_ : plainProgram_;
    if (program != currentProgram_) {
        gl_.useProgram(program);
        currentProgram_ = program;
    }
    if (nextBuffer_ == vertexBuffers_.size()) {
        vertexBuffers_.push_back(0);
        gl_.genBuffers(1, &vertexBuffers_.back());
    }
    gl_.bindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[nextBuffer_++]);
    describeVertex(gl_);
    gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    const auto indexCount = static_cast<GLsizei>(vertices.size() / detail::verticesPerQuad * detail::indicesPerQuad);
    gl_.drawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    // A full batch goes to work at once; the short runs between glyphs and other quads wait
    // for the next full batch or the frame's end, since a software rasteriser pays for every
    // flush.
    if (vertices.size() == batchQuads * detail::verticesPerQuad) {
        gl_.flush();
    }
}

namespace {

// The rows drawn and sent to the texture at a time.
constexpr std::size_t atlasBandBytes = std::size_t{1} << 20;

// The atlas goes to the texture a band of rows at a time, so no copy of it is ever held whole
// besides the texture's own.
void uploadAtlas(const sdl::GlApi& gl, const detail::Atlas& atlas, const detail::ImageTable& table) {
    gl.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::size_t rowBytes = static_cast<std::size_t>(atlas.width()) * 4;
    const int bandRows = std::min(atlas.height(), static_cast<int>(std::max<std::size_t>(1, atlasBandBytes / rowBytes)));
    std::vector<std::uint8_t> band(static_cast<std::size_t>(bandRows) * rowBytes);
    for (int row = 0; row < atlas.height(); row += bandRows) {
        const int rows = std::min(bandRows, atlas.height() - row);
        const std::span<std::uint8_t> part(band.data(), static_cast<std::size_t>(rows) * rowBytes);
        atlas.drawRows(table, row, part);
        gl.texSubImage2D(GL_TEXTURE_2D, 0, 0, row, atlas.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    }
}

} // namespace

void Renderer2D::Backend::refreshAtlas() {
    // Pending quads carry the old atlas' texel coordinates.
    batcher_.flush();
    const detail::ImageTable& table = detail::ImageTable::instance();
    atlas_ = detail::Atlas::build(table, maxTextureSize_);
    uploadAtlas(gl_, atlas_, table);
}

void Renderer2D::drawQuad(float x, float y, float width, float height, Color color) {
    backend_->quad(x, y, width, height, color);
}

void Renderer2D::drawSprite(const Texture2D& texture, float x, float y, float width, float height, Color tint) {
    backend_->sprite(texture.handle(), x, y, width, height, tint);
}

void Renderer2D::drawText(std::string_view text, float x, float y, float size, Color color, bool centered) {
    backend_->text(text, x, y, size, color, centered);
}

RendererStats Renderer2D::stats() const {
    return backend_->stats();
}

} // namespace kelvo
