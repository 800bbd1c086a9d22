// Image.cpp — PNG decoding through libpng and the table of live texture images.
#include "common/Image.hpp"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace kelvo::detail {

Image decodePng(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        const std::string reason = png.message[0] != '\0' ? png.message : "cannot be read";
        png_image_free(&png);
        throw std::runtime_error(path.string() + ": " + reason);
    }
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw std::runtime_error(path.string() + ": " + reason);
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
