// Texture2D.cpp — a texture owns one entry of the image table.
#include "kelvo/Texture2D.hpp"

#include "common/Atlas.hpp"
#include "common/Image.hpp"

#include <utility>

namespace kelvo {

namespace {

// An image that no atlas could hold beside the live ones is refused when it is loaded, before
// its pixels take any memory.
std::uint32_t load(const std::filesystem::path& path) {
    detail::ImageTable& table = detail::ImageTable::instance();
    return table.add(detail::decodePng(
        path, [&table](int width, int height) { return detail::Atlas::refusal(table, width, height); }));
}

} // namespace

Texture2D::Texture2D(const std::filesystem::path& path) : handle_(load(path)) {}

Texture2D::Texture2D(Texture2D&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}

Texture2D& Texture2D::operator=(Texture2D&& other) noexcept {
    if (this != &other) {
        detail::ImageTable::instance().remove(handle_);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

Texture2D::~Texture2D() {
    detail::ImageTable::instance().remove(handle_);
}

int Texture2D::width() const {
    const detail::Image* image = detail::ImageTable::instance().find(handle_);
    return image != nullptr ? image->width : 0;
}

int Texture2D::height() const {
    const detail::Image* image = detail::ImageTable::instance().find(handle_);
    return image != nullptr ? image->height : 0;
}

} // namespace kelvo
