// kelvo/Texture2D.hpp — an image decoded from a PNG file.
//
// Decoding happens in the constructor, so a texture can be built before any window or GL
// context exists; the pixels reach the GPU when the renderer first needs them. A missing,
// truncated or non-PNG file throws std::runtime_error with a one-line message naming the
// path and the reason. Not thread-safe: create and destroy textures on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kelvo {

class Texture2D {
public:
    explicit Texture2D(const std::filesystem::path& path);
    Texture2D(Texture2D&& other) noexcept;
    Texture2D& operator=(Texture2D&& other) noexcept;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    ~Texture2D();

    int width() const;
    int height() const;

    // The engine's handle of the pixel data; 0 after the texture was moved from.
    std::uint32_t handle() const { return handle_; }

private:
    std::uint32_t handle_ = 0;
};

} // namespace kelvo
