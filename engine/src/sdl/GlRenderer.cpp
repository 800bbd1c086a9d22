// GlRenderer.cpp — shaders, buffers, draw calls and atlas upload of the SDL backend's renderer.
#include "sdl/GlRenderer.hpp"

#include "common/Font.hpp"
#include "common/Image.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo {

namespace {

// A batch of 16 384 quads is 1 MiB of vertices, the most 16-bit indices can reach. A frame
// of the game stays far below it and goes out as one batch; with software rasterisers
// (llvmpipe), larger single batches measured slower than this size with a flush after each
// full batch, which lets the rasteriser threads fill one batch while the next is being set up.
constexpr std::size_t batchQuads = 16384;
static_assert(batchQuads * kelvo::detail::verticesPerQuad <= 65536);

constexpr Color barColor{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color viewClearColor{0.025f, 0.035f, 0.06f, 1.0f};

// Positions arrive in device coordinates and texel coordinates as integers, so the vertex
// stage only forwards; the colour is the same on all four corners and needs no
// interpolation, and with w 1 on every corner the texel coordinate needs no perspective
// division.
constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 color;
noperspective out vec2 fragmentTexel;
flat out vec4 fragmentColor;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    fragmentTexel = texel;
    fragmentColor = color;
}
)";

// A flat quad's colour is the same on every pixel: the white texel it would sample is 1.
constexpr const char* flatFragmentSource = R"(#version 330 core
flat in vec4 fragmentColor;
out vec4 outColor;
void main() {
    outColor = fragmentColor;
}
)";

// Sprites take the texel under the pixel's centre, so pixel art stays sharp.
constexpr const char* spriteFragmentSource = R"(#version 330 core
uniform sampler2D atlas;
noperspective in vec2 fragmentTexel;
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
noperspective in vec2 fragmentTexel;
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

// What went wrong with a program that did not link: the first line of its log, or of the log
// of the first of its stages that did not compile.
std::string linkFailure(const sdl::GlApi& gl, GLuint program, std::span<const GLuint> stages) {
    std::string log(1024, '\0');
    for (const GLuint stage : stages) {
        GLint compiled = GL_FALSE;
        gl.getShaderiv(stage, GL_COMPILE_STATUS, &compiled);
        if (compiled == GL_FALSE) {
            gl.getShaderInfoLog(stage, static_cast<GLsizei>(log.size()), nullptr, log.data());
            return "OpenGL shader does not compile: " + firstLine(log.c_str());
        }
    }
    gl.getProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return "OpenGL shader does not link: " + firstLine(log.c_str());
}

// The three programs, in the order of fragmentSources. Every stage is compiled before any
// program is linked, the vertex stage once for all three, and nothing is asked of the driver
// until all are linked: a driver may then do the work in parallel, and the statuses of the
// stages are read only to explain a program that did not link.
constexpr std::array<const char*, 3> fragmentSources{flatFragmentSource, spriteFragmentSource, glyphFragmentSource};

std::array<GLuint, 3> buildPrograms(const sdl::GlApi& gl) {
    std::array<GLuint, 1 + fragmentSources.size()> stages{};
    std::array<GLuint, fragmentSources.size()> programs{};
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const char* source = i == 0 ? vertexSource : fragmentSources[i - 1];
        stages[i] = gl.createShader(i == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        gl.shaderSource(stages[i], 1, &source, nullptr);
        gl.compileShader(stages[i]);
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        programs[i] = gl.createProgram();
        gl.attachShader(programs[i], stages[0]);
        gl.attachShader(programs[i], stages[i + 1]);
        gl.linkProgram(programs[i]);
    }
    std::string failure;
    for (std::size_t i = 0; i < programs.size() && failure.empty(); ++i) {
        GLint linked = GL_FALSE;
        gl.getProgramiv(programs[i], GL_LINK_STATUS, &linked);
        if (linked == GL_FALSE) {
            failure = linkFailure(gl, programs[i], std::array{stages[0], stages[i + 1]});
        }
    }
    for (const GLuint stage : stages) {
        gl.deleteShader(stage);
    }
    if (!failure.empty()) {
        for (const GLuint program : programs) {
            gl.deleteProgram(program);
        }
        throw std::runtime_error(failure);
    }
    return programs;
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

Renderer2D::Backend::Backend(const sdl::GlApi& gl, DrawingPath path)
    : gl_(gl), path_(path), batcher_(*this, batchQuads) {
    const std::array<GLuint, 3> programs = buildPrograms(gl_);
    flatProgram_ = programs[0];
    spriteProgram_ = programs[1];
    glyphProgram_ = programs[2];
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
    current_ = {spriteProgram_, true};
    gl_.useProgram(current_.program);
    gl_.enable(GL_BLEND);
    gl_.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

Renderer2D::Backend::~Backend() {
    gl_.deleteTextures(1, &texture_);
    gl_.deleteBuffers(1, &indexBuffer_);
    gl_.deleteBuffers(static_cast<GLsizei>(vertexBuffers_.size()), vertexBuffers_.data());
    gl_.deleteVertexArrays(1, &vertexArray_);
    gl_.deleteProgram(glyphProgram_);
    gl_.deleteProgram(spriteProgram_);
    gl_.deleteProgram(flatProgram_);
}

void Renderer2D::Backend::beginFrame(int drawableWidth, int drawableHeight) {
    const detail::ImageTable& table = detail::ImageTable::instance();
    if (!atlas_.built() || atlas_.generation() != table.generation()) {
        refreshAtlas();
    }
    // A minimised window may report an empty drawable.
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    view_ = detail::letterbox(drawableWidth_, drawableHeight_);
    gl_.disable(GL_SCISSOR_TEST);
    gl_.viewport(0, 0, drawableWidth_, drawableHeight_);
    clearRect(gl_, barColor);
    gl_.enable(GL_SCISSOR_TEST);
    gl_.scissor(view_.x, view_.y, view_.width, view_.height);
    clearRect(gl_, viewClearColor);
    batcher_.begin(detail::viewTransform(view_, drawableWidth_, drawableHeight_));
    nextBuffer_ = 0;
    frameDrawCalls_ = 0;
}

void Renderer2D::Backend::endFrame() {
    batcher_.flush();
    lastFrameDrawCalls_ = frameDrawCalls_;
}

void Renderer2D::Backend::quad(float x, float y, float width, float height, Color color) {
    batcher_.flat(x, y, width, height, atlas_.white(), detail::packColor(color));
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
    batcher_.sprite(x, y, width, height, *rect, detail::packColor(tint), atlas_.opaque(handle));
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
void Renderer2D::Backend::drawBatch(std::span<const detail::Vertex> vertices,
                                    std::span<const detail::QuadTraits> quads) {
    const std::span<const detail::Vertex> drawn = planRuns(vertices, quads);
    if (runs_.empty()) {
        return;
    }
    if (nextBuffer_ == vertexBuffers_.size()) {
        vertexBuffers_.push_back(0);
        gl_.genBuffers(1, &vertexBuffers_.back());
    }
    gl_.bindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[nextBuffer_++]);
    describeVertex(gl_);
    gl_.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.size_bytes()), drawn.data(), GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        apply(run.state);
        gl_.drawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * detail::indicesPerQuad), GL_UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(run.first * detail::indicesPerQuad * sizeof(GLushort)));
        ++frameDrawCalls_;
    }
    // A full batch goes to work at once; what the frame leaves waits for its end, since a
    // software rasteriser pays for every flush.
    if (quads.size() == batchQuads) {
        gl_.flush();
    }
}

// The painted path blends every quad and shades flat ones as sprites of the white texel.
Renderer2D::Backend::DrawState Renderer2D::Backend::stateFor(detail::QuadTraits quad) const {
    const bool economical = path_ == DrawingPath::Economical;
    switch (quad.shading) {
    case detail::Shading::Flat:
        return economical ? DrawState{flatProgram_, !quad.opaque} : DrawState{spriteProgram_, true};
    case detail::Shading::Sprite:
        return {spriteProgram_, !(economical && quad.opaque)};
    case detail::Shading::Glyph:
        return {glyphProgram_, true};
    }
    return {spriteProgram_, true};
}

// The quads to draw, in order, and a run wherever the state changes. The economical path
// leaves out the hidden quads and gathers the others; the painted one draws the batch as it came.
std::span<const detail::Vertex> Renderer2D::Backend::planRuns(std::span<const detail::Vertex> vertices,
                                                              std::span<const detail::QuadTraits> quads) {
    runs_.clear();
    switch (path_) {
    case DrawingPath::Painted:
        for (std::size_t i = 0; i < quads.size(); ++i) {
            extendRuns(stateFor(quads[i]), i);
        }
        return vertices;
    case DrawingPath::Economical:
        break;
    }
    occlusion_.findHidden(vertices, quads, drawableWidth_, drawableHeight_, view_, hidden_);
    visible_.clear();
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (!hidden_[i]) {
            extendRuns(stateFor(quads[i]), visible_.size() / detail::verticesPerQuad);
            const auto corners = vertices.subspan(i * detail::verticesPerQuad, detail::verticesPerQuad);
            visible_.insert(visible_.end(), corners.begin(), corners.end());
        }
    }
    return visible_;
}

// Adds the quad at this place of the drawn buffer to the last run, or starts a run with it.
void Renderer2D::Backend::extendRuns(DrawState state, std::size_t place) {
    if (runs_.empty() || runs_.back().state != state) {
        runs_.push_back({state, place, 0});
    }
    ++runs_.back().count;
}

void Renderer2D::Backend::apply(DrawState state) {
    if (state.program != current_.program) {
        gl_.useProgram(state.program);
    }
    if (state.blended != current_.blended) {
        if (state.blended) {
            gl_.enable(GL_BLEND);
        } else {
            gl_.disable(GL_BLEND);
        }
    }
    current_ = state;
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
