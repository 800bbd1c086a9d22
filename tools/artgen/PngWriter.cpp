// PngWriter.cpp — libpng encoding into memory, then one file write.
#include "PngWriter.hpp"

#include <png.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace artgen {

namespace {

constexpr int compressionLevel = 9;

// libpng may call this many times for one image; each piece goes at the end of the vector that
// encode registered as the io pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but passing null instead would make libpng use its default flush,
// which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

// Kept apart from its caller so that nothing changes between setjmp and a longjmp from
// libpng's error handler.
bool encode(png_structp png, png_infop info, const Image& image, std::vector<unsigned char>& out,
            std::vector<png_bytep>& rows) {
    // setjmp returns 0 on the first pass and non-zero when libpng reports an error, so it has to
    // come before the calls that can fail.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, compressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void writePng(const std::filesystem::path& path, const Image& image) {
    std::vector<unsigned char> bytes;
    std::vector<png_bytep> rows;
    // libpng takes non-const row pointers while the image is const, so the rows point into this
    // copy. It must keep its size and outlive encode.
    std::vector<Rgba> pixels = image.pixels;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(reinterpret_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y * image.width)));
    }
    // With null error handlers libpng uses its own, which jumps back to the setjmp in encode.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool encoded = info != nullptr && encode(png, info, image, bytes, rows);
    // Runs before the throw so that both structs are released whether or not encoding worked.
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        throw std::runtime_error(path.string() + ": cannot encode PNG");
    }
    // The disk is first touched here, so a failed encoding leaves an existing file as it was.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error(path.string() + ": cannot write file");
    }
}

}  // namespace artgen
