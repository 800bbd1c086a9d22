// Image.cpp — PNG decoding through libpng and the table of live texture images.
//
// Decoding reads the whole file into straight-alpha RGBA8. Every failure (a file that cannot
// be opened, is not a PNG, is cut short or describes an image too large to hold) throws one
// std::runtime_error whose message is a single line: the path, a colon and the reason.
// Main thread only, like the table.
#include "common/Image.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvo::detail {

namespace {

// Larger images than this would not fit any texture the renderer can make.
constexpr png_uint_32 largestSide = 16384;
constexpr std::size_t bytesPerPixel = 4;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Owns libpng's decoding state for one read, released on every path out.
struct PngReader {
    png_image png{};
    PngReader() { png.version = PNG_IMAGE_VERSION; }
    ~PngReader() { png_image_free(&png); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// libpng reports a short read only as "Read Error"; the stream knows whether the file ended
// early or could not be read at all.
std::string failureReason(const PngReader& reader, std::FILE* file, int readErrno) {
    if (std::feof(file) != 0) {
        return "the file ends early (truncated or empty)";
    }
    if (std::ferror(file) != 0) {
        return std::string("cannot read: ") + std::strerror(readErrno);
    }
    return reader.png.message[0] != '\0' ? reader.png.message : "not a readable PNG file";
}

// A path or a library message may hold line breaks; the error stays one line regardless.
std::string singleLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view reason) {
    throw std::runtime_error(singleLine(path.string() + ": " + std::string(reason)));
}

} // namespace

Image decodePng(const std::filesystem::path& path) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        fail(path, std::string("cannot open: ") + std::strerror(errno));
    }
    PngReader reader;
    if (png_image_begin_read_from_stdio(&reader.png, file.get()) == 0) {
        fail(path, failureReason(reader, file.get(), errno));
    }
    if (reader.png.width > largestSide || reader.png.height > largestSide) {
        fail(path, "image too large (" + std::to_string(reader.png.width) + " by " +
                       std::to_string(reader.png.height) + " pixels)");
    }
    reader.png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(reader.png.width);
    image.height = static_cast<int>(reader.png.height);
    image.rgba.resize(static_cast<std::size_t>(reader.png.width) * reader.png.height * bytesPerPixel);
    if (png_image_finish_read(&reader.png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
        fail(path, failureReason(reader, file.get(), errno));
    }
    return image;
}

ImageTable& ImageTable::instance() {
    static ImageTable table;
    return table;
}

std::uint32_t ImageTable::add(Image image) {
    if (images_.empty()) {
        images_.emplace_back(); // handle 0 means "no image"
    }
    std::uint32_t handle;
    if (!freeHandles_.empty()) {
        handle = freeHandles_.back();
        freeHandles_.pop_back();
        images_[handle] = std::move(image);
    } else {
        handle = static_cast<std::uint32_t>(images_.size());
        images_.push_back(std::move(image));
    }
    ++live_;
    ++generation_;
    return handle;
}

void ImageTable::remove(std::uint32_t handle) {
    if (handle == 0 || handle >= images_.size() || images_[handle].width == 0) {
        return;
    }
    images_[handle] = Image{};
    freeHandles_.push_back(handle);
    --live_;
    ++generation_;
}

const Image* ImageTable::find(std::uint32_t handle) const {
    if (handle == 0 || handle >= images_.size() || images_[handle].width == 0) {
        return nullptr;
    }
    return &images_[handle];
}

std::uint32_t ImageTable::liveCount() const {
    return live_;
}

std::uint32_t ImageTable::handleBound() const {
    return static_cast<std::uint32_t>(images_.size());
}

std::uint64_t ImageTable::generation() const {
    return generation_;
}

} // namespace kelvo::detail
