// Atlas.cpp — shelf packing of the atlas entries and their edge-extended copies.
#include "common/Atlas.hpp"

#include "common/Font.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvo::detail {

namespace {

constexpr int firstAtlasSize = 64;
constexpr std::size_t bytesPerTexel = 4;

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

struct Size {
    int width = 0;
    int height = 0;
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
        const auto at = static_cast<std::size_t>(row * image.width + column) * bytesPerTexel;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
    }
    }
    return {};
}

int paddingOf(EntryKind kind) {
    return kind == EntryKind::Glyph ? glyphPadding : imagePadding;
}

// The white texel and the glyphs, then the images of the given handles.
std::vector<Entry> collectEntries(const ImageTable& table, std::uint32_t handleEnd) {
    std::vector<Entry> entries;
    entries.push_back({EntryKind::White, 0, 1, 1});
    for (std::size_t i = 0; i < fontGlyphs().size(); ++i) {
        entries.push_back({EntryKind::Glyph, i, glyphColumns, glyphRows});
    }
    for (std::uint32_t handle = 1; handle < handleEnd; ++handle) {
        if (const Image* image = table.find(handle)) {
            entries.push_back({EntryKind::Image, handle, image->width, image->height});
        }
    }
    return entries;
}

// Places the padded entries, tallest first, on shelves of the given width; returns the height
// used.
int packShelves(std::vector<Entry>& entries, int width) {
    // Tallest first keeps the shelves tight.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.height > b.height; });
    int x = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    for (Entry& entry : entries) {
        const int padding = paddingOf(entry.kind);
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

// The first width tried: the smallest power of two as wide as the widest entry whose square
// covers the entries' area.
int firstWidth(const std::vector<Entry>& entries) {
    long long area = 0;
    int widest = 0;
    for (const Entry& entry : entries) {
        const int padding = paddingOf(entry.kind);
        area += static_cast<long long>(entry.width + 2 * padding) * (entry.height + 2 * padding);
        widest = std::max(widest, entry.width + 2 * padding);
    }
    int width = firstAtlasSize;
    while (width < widest || static_cast<long long>(width) * width < area) {
        width *= 2;
    }
    return width;
}

// Places the entries in the narrowest of the widths tried, doubling up to maxSize, whose
// shelves stay within maxSize rows; nothing when none does.
std::optional<Size> place(std::vector<Entry>& entries, int maxSize) {
    for (int width = std::min(firstWidth(entries), maxSize);; width = std::min(2 * width, maxSize)) {
        const int height = packShelves(entries, width);
        const bool fits = std::all_of(entries.begin(), entries.end(), [width](const Entry& entry) {
            return entry.x + entry.width + 2 * paddingOf(entry.kind) <= width;
        });
        if (fits && height <= maxSize) {
            return Size{width, height};
        }
        if (width == maxSize) {
            return std::nullopt;
        }
    }
}

std::string noRoom(int width, int height, std::size_t others, int side) {
    return "no room in the texture atlas for " + std::to_string(width) + " by " + std::to_string(height) +
           " pixels beside " + std::to_string(others) + (others == 1 ? " other image" : " other images") +
           " (it holds at most " + std::to_string(side) +
           " by " + std::to_string(side) + " texels)";
}

// The first image, in handle order, that the atlas cannot hold beside those before it.
[[noreturn]] void refuseFirstMisfit(const ImageTable& table, int side) {
    std::size_t before = 0;
    for (std::uint32_t handle = 1; handle < table.handleBound(); ++handle) {
        const Image* image = table.find(handle);
        if (image == nullptr) {
            continue;
        }
        std::vector<Entry> entries = collectEntries(table, handle + 1);
        if (!place(entries, side)) {
            throw std::runtime_error(image->source.string() + ": " + noRoom(image->width, image->height, before, side));
        }
        ++before;
    }
    throw std::runtime_error("texture atlas: the font does not fit in " + std::to_string(side) + " by " +
                             std::to_string(side) + " texels");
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
    const int padding = paddingOf(entry.kind);
    return {static_cast<std::uint16_t>(entry.x + padding), static_cast<std::uint16_t>(entry.y + padding),
            static_cast<std::uint16_t>(entry.x + padding + entry.width),
            static_cast<std::uint16_t>(entry.y + padding + entry.height)};
}

// The placed entry behind a rectangle.
Entry entryOf(EntryKind kind, std::size_t index, AtlasRect rect) {
    const int padding = paddingOf(kind);
    return {kind, index, rect.u1 - rect.u0, rect.v1 - rect.v0, rect.u0 - padding, rect.v0 - padding};
}

// Copies the rows of an entry that fall within the band of atlas rows starting at firstRow.
// An image's border texels are repeated into its padding, so nearest sampling at its edge
// stays on the image; a glyph's padding stays transparent, since the pixels around a glyph's
// edge take their share of its coverage from there.
void blitRows(const Entry& entry, const ImageTable& table, int atlasWidth, int firstRow, std::span<std::uint8_t> band) {
    const int padding = paddingOf(entry.kind);
    const int bandRows = static_cast<int>(band.size() / (static_cast<std::size_t>(atlasWidth) * bytesPerTexel));
    const int top = std::max(entry.y, firstRow);
    const int bottom = std::min(entry.y + entry.height + 2 * padding, firstRow + bandRows);
    for (int atlasRow = top; atlasRow < bottom; ++atlasRow) {
        const int row = atlasRow - entry.y;
        const int sourceRow = std::clamp(row - padding, 0, entry.height - 1);
        for (int column = 0; column < entry.width + 2 * padding; ++column) {
            const int sourceColumn = std::clamp(column - padding, 0, entry.width - 1);
            const bool outside = sourceRow != row - padding || sourceColumn != column - padding;
            const Texel texel = entry.kind == EntryKind::Glyph && outside
                                    ? Texel{opaque, opaque, opaque, 0}
                                    : sourceTexel(entry, table, sourceColumn, sourceRow);
            const auto at =
                (static_cast<std::size_t>(atlasRow - firstRow) * atlasWidth + entry.x + column) * bytesPerTexel;
            band[at] = texel.r;
            band[at + 1] = texel.g;
            band[at + 2] = texel.b;
            band[at + 3] = texel.a;
        }
    }
}

} // namespace

Atlas Atlas::build(const ImageTable& table, int maxSize) {
    const int side = std::min(maxSize, largestAtlasSide);
    std::vector<Entry> entries = collectEntries(table, table.handleBound());
    const std::optional<Size> size = place(entries, side);
    if (!size) {
        refuseFirstMisfit(table, side);
    }
    Atlas atlas;
    atlas.width_ = size->width;
    atlas.height_ = size->height;
    atlas.generation_ = table.generation();
    atlas.glyphs_.resize(fontGlyphs().size());
    atlas.images_.resize(table.handleBound());
    atlas.opaqueImages_.resize(table.handleBound());
    for (const Entry& entry : entries) {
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

std::string Atlas::refusal(const ImageTable& table, int width, int height) {
    std::vector<Entry> entries = collectEntries(table, table.handleBound());
    entries.push_back({EntryKind::Image, table.handleBound(), width, height});
    if (place(entries, largestAtlasSide)) {
        return {};
    }
    return noRoom(width, height, table.liveCount(), largestAtlasSide);
}

void Atlas::drawRows(const ImageTable& table, int firstRow, std::span<std::uint8_t> rows) const {
    std::fill(rows.begin(), rows.end(), std::uint8_t{0});
    blitRows(entryOf(EntryKind::White, 0, white_), table, width_, firstRow, rows);
    for (std::size_t glyph = 0; glyph < glyphs_.size(); ++glyph) {
        blitRows(entryOf(EntryKind::Glyph, glyph, glyphs_[glyph]), table, width_, firstRow, rows);
    }
    for (std::size_t handle = 0; handle < images_.size(); ++handle) {
        if (images_[handle].u1 != 0) {
            blitRows(entryOf(EntryKind::Image, handle, images_[handle]), table, width_, firstRow, rows);
        }
    }
}

} // namespace kelvo::detail
