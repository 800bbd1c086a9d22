// Atlas.cpp — shelf packing of the atlas entries and their edge-extended copies.
#include "common/Atlas.hpp"

#include "common/Font.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kelvo::detail {

namespace {

constexpr int firstAtlasSize = 64;

enum class EntryKind { White, Glyph, Image };

// One rectangle to place: its source pixels are read through the kind and the index.
struct Entry {
    EntryKind kind = EntryKind::White;
    std::size_t index = 0;
    int width = 0;
    int height = 0;
    int x = 0; // top-left texel of the padded rectangle once placed
    int y = 0;
};

constexpr std::uint8_t opaque = 255;

// Straight-alpha RGBA of one texel of an entry's source.
struct Texel {
    std::uint8_t r = opaque;
    std::uint8_t g = opaque;
    std::uint8_t b = opaque;
    std::uint8_t a = opaque;
};

Texel sourceTexel(const Entry& entry, const ImageTable& table, int column, int row) {
    switch (entry.kind) {
    case EntryKind::White:
        return {};
    case EntryKind::Glyph: {
        const std::uint8_t bits = fontGlyphs()[entry.index].rows[static_cast<std::size_t>(row)];
        const bool set = (bits >> (glyphColumns - 1 - column) & 1U) != 0;
        return {opaque, opaque, opaque, set ? opaque : std::uint8_t{0}};
    }
    case EntryKind::Image: {
        const Image& image = *table.find(static_cast<std::uint32_t>(entry.index));
        const auto at = static_cast<std::size_t>((row * image.width + column) * 4);
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
    }
    }
    return {};
}

int paddingOf(const Entry& entry) {
    return entry.kind == EntryKind::Glyph ? glyphPadding : imagePadding;
}

std::vector<Entry> collectEntries(const ImageTable& table) {
    std::vector<Entry> entries;
    entries.push_back({EntryKind::White, 0, 1, 1});
    for (std::size_t i = 0; i < fontGlyphs().size(); ++i) {
        entries.push_back({EntryKind::Glyph, i, glyphColumns, glyphRows});
    }
    for (std::uint32_t handle = 1; handle < table.handleBound(); ++handle) {
        if (const Image* image = table.find(handle)) {
            entries.push_back({EntryKind::Image, handle, image->width, image->height});
        }
    }
    // Tallest first keeps the shelves tight.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.height > b.height; });
    return entries;
}

// Places the padded entries on shelves of the given width; returns the height used.
int packShelves(std::vector<Entry>& entries, int width) {
    int x = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    for (Entry& entry : entries) {
        const int padding = paddingOf(entry);
        const int paddedWidth = entry.width + 2 * padding;
        if (x + paddedWidth > width) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        entry.x = x;
        entry.y = shelfTop;
        x += paddedWidth;
        shelfHeight = std::max(shelfHeight, entry.height + 2 * padding);
    }
    return shelfTop + shelfHeight;
}

// Copies an entry into the atlas. An image's border texels are repeated into its padding, so
// nearest sampling at its edge stays on the image; a glyph's padding stays transparent, since
// the pixels around a glyph's edge take their share of its coverage from there.
void blit(const Entry& entry, const ImageTable& table, std::vector<std::uint8_t>& pixels, int atlasWidth) {
    const int padding = paddingOf(entry);
    for (int row = 0; row < entry.height + 2 * padding; ++row) {
        const int sourceRow = std::clamp(row - padding, 0, entry.height - 1);
        for (int column = 0; column < entry.width + 2 * padding; ++column) {
            const int sourceColumn = std::clamp(column - padding, 0, entry.width - 1);
            const bool outside = sourceRow != row - padding || sourceColumn != column - padding;
            const Texel texel = entry.kind == EntryKind::Glyph && outside
                                    ? Texel{opaque, opaque, opaque, 0}
                                    : sourceTexel(entry, table, sourceColumn, sourceRow);
            const auto at = static_cast<std::size_t>(((entry.y + row) * atlasWidth + entry.x + column) * 4);
            pixels[at] = texel.r;
            pixels[at + 1] = texel.g;
            pixels[at + 2] = texel.b;
            pixels[at + 3] = texel.a;
        }
    }
}

// An image's padding repeats its own edge, so its texels alone decide what sampling can reach.
bool fullyOpaque(const Image& image) {
    for (std::size_t at = 3; at < image.rgba.size(); at += 4) {
        if (image.rgba[at] != opaque) {
            return false;
        }
    }
    return true;
}

AtlasRect rectOf(const Entry& entry) {
    const int padding = paddingOf(entry);
    return {static_cast<std::uint16_t>(entry.x + padding), static_cast<std::uint16_t>(entry.y + padding),
            static_cast<std::uint16_t>(entry.x + padding + entry.width),
            static_cast<std::uint16_t>(entry.y + padding + entry.height)};
}

// The smallest power-of-two width from which the shelves stay within a square.
int chooseWidth(std::vector<Entry>& entries, int maxSize) {
    long long area = 0;
    int widest = 0;
    for (const Entry& entry : entries) {
        const int padding = paddingOf(entry);
        area += static_cast<long long>(entry.width + 2 * padding) * (entry.height + 2 * padding);
        widest = std::max(widest, entry.width + 2 * padding);
    }
    int width = firstAtlasSize;
    while (width < widest || static_cast<long long>(width) * width < area) {
        width *= 2;
    }
    for (; width <= maxSize; width *= 2) {
        if (packShelves(entries, width) <= width) {
            return width;
        }
    }
    throw std::runtime_error("texture atlas: the images do not fit in " + std::to_string(maxSize) + " by " +
                             std::to_string(maxSize) + " texels");
}

} // namespace

Atlas Atlas::build(const ImageTable& table, int maxSize) {
    std::vector<Entry> entries = collectEntries(table);
    Atlas atlas;
    atlas.width_ = chooseWidth(entries, std::min(maxSize, largestAtlasSide));
    atlas.height_ = packShelves(entries, atlas.width_);
    atlas.pixels_.assign(static_cast<std::size_t>(atlas.width_) * static_cast<std::size_t>(atlas.height_) * 4, 0);
    atlas.generation_ = table.generation();
    atlas.glyphs_.resize(fontGlyphs().size());
    atlas.images_.resize(table.handleBound());
    atlas.opaqueImages_.resize(table.handleBound());
    for (const Entry& entry : entries) {
        blit(entry, table, atlas.pixels_, atlas.width_);
        switch (entry.kind) {
        case EntryKind::White:
            atlas.white_ = rectOf(entry);
            break;
        case EntryKind::Glyph:
            atlas.glyphs_[entry.index] = rectOf(entry);
            break;
        case EntryKind::Image:
            atlas.images_[entry.index] = rectOf(entry);
            atlas.opaqueImages_[entry.index] = fullyOpaque(*table.find(static_cast<std::uint32_t>(entry.index))) ? 1 : 0;
            break;
        }
    }
    return atlas;
}

} // namespace kelvo::detail
