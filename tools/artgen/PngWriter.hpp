// PngWriter.hpp — writes an Image as an 8-bit RGBA PNG whose bytes depend on the pixels
// alone: fixed compression level and filter, and no time or text chunks.
#pragma once

#include "Image.hpp"

#include <filesystem>

namespace artgen {

// Creates missing parent folders. Throws std::runtime_error naming the path on failure.
void writePng(const std::filesystem::path& path, const Image& image);

}  // namespace artgen
