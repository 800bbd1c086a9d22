// BatcherAtlasTest.cpp — the atlas holds every live image, every glyph and a white texel,
// each copied exactly, padded (images with their own edge, glyphs with clear texels) and clear
// of its neighbours, and tells which images are fully opaque.
#include "common/Atlas.hpp"
#include "common/Font.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using kelvo::detail::Atlas;
using kelvo::detail::AtlasRect;
using kelvo::detail::Image;
using kelvo::detail::ImageTable;

using Rgba = std::array<std::uint8_t, 4>;

// Every texel different, so a misplaced copy shows.
Image patterned(int width, int height, std::uint8_t seed) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x * 16 + 1), static_cast<std::uint8_t>(y * 16 + 1),
                                                 seed, static_cast<std::uint8_t>(200 + x)});
        }
    }
    return image;
}

Rgba atlasTexel(const Atlas& atlas, int x, int y) {
    const auto at = static_cast<std::size_t>((y * atlas.width() + x) * 4);
    return {atlas.pixels()[at], atlas.pixels()[at + 1], atlas.pixels()[at + 2], atlas.pixels()[at + 3]};
}

Rgba imageTexel(const Image& image, int x, int y) {
    const auto at = static_cast<std::size_t>((y * image.width + x) * 4);
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

// The rectangle with its padding matches the image with its edge repeated once around it.
void expectPaddedCopy(const Atlas& atlas, AtlasRect rect, const Image& image) {
    ASSERT_EQ(rect.u1 - rect.u0, image.width);
    ASSERT_EQ(rect.v1 - rect.v0, image.height);
    for (int y = -1; y <= image.height; ++y) {
        for (int x = -1; x <= image.width; ++x) {
            const int sx = std::clamp(x, 0, image.width - 1);
            const int sy = std::clamp(y, 0, image.height - 1);
            EXPECT_EQ(atlasTexel(atlas, rect.u0 + x, rect.v0 + y), imageTexel(image, sx, sy)) << x << "," << y;
        }
    }
}

class BatcherAtlas : public testing::Test {
protected:
    ImageTable table;
};

TEST_F(BatcherAtlas, CopiesEveryLiveImagePaddedWithItsEdge) {
    const std::vector<Image> images = {patterned(16, 16, 1), patterned(3, 9, 2), patterned(40, 5, 3)};
    std::vector<std::uint32_t> handles;
    for (const Image& image : images) {
        handles.push_back(table.add(image));
    }
    const std::uint32_t removed = table.add(patterned(4, 4, 4));
    table.remove(removed);
    const Atlas atlas = Atlas::build(table, 4096);
    EXPECT_EQ(atlas.generation(), table.generation());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const AtlasRect* rect = atlas.image(handles[i]);
        ASSERT_NE(rect, nullptr);
        expectPaddedCopy(atlas, *rect, images[i]);
    }
    EXPECT_EQ(atlas.image(removed), nullptr);
    EXPECT_EQ(atlas.image(0), nullptr);
    EXPECT_EQ(atlas.image(table.handleBound() + 5), nullptr);
}

// An image is opaque only when every one of its texels is: a single texel short of full alpha,
// wherever it lies, makes a sprite of it blend with what lies beneath.
TEST_F(BatcherAtlas, AnImageIsOpaqueOnlyWhenEveryTexelIsFullyOpaque) {
    const auto solid = [](int width, int height) {
        return Image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 255)};
    };
    const std::uint32_t opaque = table.add(solid(5, 3));
    Image cornered = solid(5, 3);
    cornered.rgba.back() = 254; // the last texel's alpha
    const std::uint32_t lastTexel = table.add(cornered);
    Image leading = solid(5, 3);
    leading.rgba[3] = 0; // the first texel's alpha
    const std::uint32_t firstTexel = table.add(leading);
    Image tinted = solid(5, 3);
    tinted.rgba[0] = 0; // a colour channel, not alpha
    const std::uint32_t coloured = table.add(tinted);
    const std::uint32_t removed = table.add(solid(2, 2));
    table.remove(removed);
    const Atlas atlas = Atlas::build(table, 4096);
    EXPECT_TRUE(atlas.opaque(opaque));
    EXPECT_FALSE(atlas.opaque(lastTexel));
    EXPECT_FALSE(atlas.opaque(firstTexel));
    EXPECT_TRUE(atlas.opaque(coloured));
    EXPECT_FALSE(atlas.opaque(removed));
    EXPECT_FALSE(atlas.opaque(0));
    EXPECT_FALSE(atlas.opaque(table.handleBound() + 5));
}

// A glyph is drawn by how much of each pixel it covers, sampling up to two texels beyond its
// cell, so its padding must be clear ink-free texels, never a copy of its edge or a neighbour.
TEST_F(BatcherAtlas, GlyphsAreWhiteWithTheirBitmapAsAlphaInATransparentBorderAndTheWhiteTexelIsOpaque) {
    table.add(patterned(7, 7, 9)); // an opaque neighbour that a wrong border would show
    const Atlas atlas = Atlas::build(table, 4096);
    const auto glyphs = kelvo::detail::fontGlyphs();
    constexpr int border = kelvo::detail::glyphPadding;
    ASSERT_GE(border, 2);
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const AtlasRect rect = atlas.glyph(g);
        ASSERT_EQ(rect.u1 - rect.u0, kelvo::detail::glyphColumns);
        ASSERT_EQ(rect.v1 - rect.v0, kelvo::detail::glyphRows);
        for (int row = -border; row < kelvo::detail::glyphRows + border; ++row) {
            for (int column = -border; column < kelvo::detail::glyphColumns + border; ++column) {
                const bool inCell = row >= 0 && row < kelvo::detail::glyphRows && column >= 0 &&
                                    column < kelvo::detail::glyphColumns;
                const bool set =
                    inCell && (glyphs[g].rows[static_cast<std::size_t>(row)] >> (4 - column) & 1U) != 0;
                const Rgba expected{255, 255, 255, static_cast<std::uint8_t>(set ? 255 : 0)};
                EXPECT_EQ(atlasTexel(atlas, rect.u0 + column, rect.v0 + row), expected)
                    << g << " at " << column << "," << row;
            }
        }
    }
    const AtlasRect white = atlas.white();
    for (int y = white.v0 - 1; y <= white.v1; ++y) {
        for (int x = white.u0 - 1; x <= white.u1; ++x) {
            EXPECT_EQ(atlasTexel(atlas, x, y), (Rgba{255, 255, 255, 255}));
        }
    }
}

TEST_F(BatcherAtlas, PaddedRectanglesNeverOverlap) {
    for (int i = 0; i < 60; ++i) {
        table.add(patterned(1 + i % 13, 1 + i % 7, static_cast<std::uint8_t>(i)));
    }
    const Atlas atlas = Atlas::build(table, 4096);
    struct Padded {
        AtlasRect rect;
        int padding;
    };
    std::vector<Padded> rects{{atlas.white(), 1}};
    for (std::size_t g = 0; g < kelvo::detail::fontGlyphs().size(); ++g) {
        rects.push_back({atlas.glyph(g), kelvo::detail::glyphPadding});
    }
    for (std::uint32_t handle = 1; handle < table.handleBound(); ++handle) {
        rects.push_back({*atlas.image(handle), 1});
    }
    for (std::size_t a = 0; a < rects.size(); ++a) {
        const AtlasRect& ra = rects[a].rect;
        const int pa = rects[a].padding;
        EXPECT_GE(ra.u0, pa);
        EXPECT_GE(ra.v0, pa);
        EXPECT_LE(ra.u1 + pa, atlas.width());
        EXPECT_LE(ra.v1 + pa, atlas.height());
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            const AtlasRect& rb = rects[b].rect;
            const int pb = rects[b].padding;
            const bool apart = ra.u1 + pa <= rb.u0 - pb || rb.u1 + pb <= ra.u0 - pa || ra.v1 + pa <= rb.v0 - pb ||
                               rb.v1 + pb <= ra.v0 - pa;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
}

TEST_F(BatcherAtlas, ImagesLargerThanTheDeviceAllowsAreRefused) {
    table.add(patterned(300, 2, 1));
    EXPECT_THROW(Atlas::build(table, 256), std::runtime_error);
}

} // namespace
