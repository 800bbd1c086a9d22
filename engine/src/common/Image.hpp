// Image.hpp — decoded RGBA8 images and the process-wide table of live texture images.
//
// Texture2D decodes its PNG into an Image and registers it here; a renderer builds its atlas
// from the table and rebuilds it when generation() changes. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kelvo::detail {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows top to bottom, straight alpha
};

// Decodes a PNG file to RGBA8. Throws std::runtime_error("<path>: <reason>") on failure.
Image decodePng(const std::filesystem::path& path);

class ImageTable {
public:
    static ImageTable& instance();

    std::uint32_t add(Image image);       // returns a handle, never 0
    void remove(std::uint32_t handle);
    const Image* find(std::uint32_t handle) const;
    std::uint32_t liveCount() const;
    // Largest handle ever handed out plus one: handles are indices below this bound.
    std::uint32_t handleBound() const;
    // Changes whenever an image is added or removed.
    std::uint64_t generation() const;

private:
    std::vector<Image> images_;   // index = handle; empty width marks a free slot
    std::vector<std::uint32_t> freeHandles_;
    std::uint32_t live_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace kelvo::detail
