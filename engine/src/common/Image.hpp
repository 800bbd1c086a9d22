// Image.hpp — decoded RGBA8 images and the process-wide table of live texture images.
//
// Texture2D decodes its PNG into an Image and registers it here; a renderer builds its atlas
// from the table and rebuilds it when generation() changes. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::detail {

// The pixel budget of one image: no side longer than this. Far above any sprite, it bounds
// what one file can make the decoder hold (64 MiB of RGBA).
constexpr int largestImageSide = 4096;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows top to bottom, straight alpha
    std::filesystem::path source{}; // the file it was decoded from, for messages about it
};

// Says why an image of this size cannot be taken, or nothing when it can.
using SizeCheck = std::function<std::string(int width, int height)>;

// Decodes a PNG file to RGBA8, asking the check about the image's size before any pixel memory
// is taken. Throws std::runtime_error("<path>: <reason>") on failure.
Image decodePng(const std::filesystem::path& path, const SizeCheck& check = {});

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
