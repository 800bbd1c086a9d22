// BatcherAtlasTest.cpp — the atlas holds every live image, every glyph and a white texel,
// each copied exactly, padded (images with their own edge, glyphs with clear texels) and clear
// of its neighbours; drawn in bands of any height it gives the same texels; it is sized to what
// it holds, up to its largest side, and refuses by name the first image that does not fit; and
// it tells which images are fully opaque.
#include "common/Atlas.hpp"
#include "common/Font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kelvo::detail::Atlas;
using kelvo::detail::AtlasRect;
using kelvo::detail::Image;
using kelvo::detail::ImageTable;
using kelvo::detail::largestAtlasSide;
using kelvo::detail::largestImageSide;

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

// An image whose texels are never read: only its size and name matter to the placement.
Image blank(int width, int height, const char* name) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4), name};
}

// The atlas drawn whole.
struct Drawn {
    int width = 0;
    std::vector<std::uint8_t> pixels;

    Drawn(const Atlas& atlas, const ImageTable& table)
        : width(atlas.width()), pixels(static_cast<std::size_t>(atlas.width()) * atlas.height() * 4) {
        atlas.drawRows(table, 0, pixels);
    }
    Rgba at(int x, int y) const {
        const auto i = static_cast<std::size_t>((y * width + x) * 4);
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

Rgba imageTexel(const Image& image, int x, int y) {
    const auto at = static_cast<std::size_t>((y * image.width + x) * 4);
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

// The rectangle with its padding matches the image with its edge repeated once around it.
void expectPaddedCopy(const Drawn& drawn, AtlasRect rect, const Image& image) {
    ASSERT_EQ(rect.u1 - rect.u0, image.width);
    ASSERT_EQ(rect.v1 - rect.v0, image.height);
    for (int y = -1; y <= image.height; ++y) {
        for (int x = -1; x <= image.width; ++x) {
            const int sx = std::clamp(x, 0, image.width - 1);
            const int sy = std::clamp(y, 0, image.height - 1);
            EXPECT_EQ(drawn.at(rect.u0 + x, rect.v0 + y), imageTexel(image, sx, sy)) << x << "," << y;
        }
    }
}

std::string buildRefusal(const ImageTable& table, int maxSize) {
    try {
        Atlas::build(table, maxSize);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "built";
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
    const Drawn drawn(atlas, table);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const AtlasRect* rect = atlas.image(handles[i]);
        ASSERT_NE(rect, nullptr);
        expectPaddedCopy(drawn, *rect, images[i]);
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
    const Drawn drawn(atlas, table);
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
                EXPECT_EQ(drawn.at(rect.u0 + column, rect.v0 + row), expected) << g << " at " << column << "," << row;
            }
        }
    }
    const AtlasRect white = atlas.white();
    for (int y = white.v0 - 1; y <= white.v1; ++y) {
        for (int x = white.u0 - 1; x <= white.u1; ++x) {
            EXPECT_EQ(drawn.at(x, y), (Rgba{255, 255, 255, 255}));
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

// The renderer sends the atlas to its texture a band of rows at a time; every band height,
// a last band cut short included, must give the texels of the whole.
TEST_F(BatcherAtlas, DrawingInBandsGivesTheTexelsOfTheWhole) {
    for (int i = 0; i < 12; ++i) {
        table.add(patterned(2 + i * 3 % 11, 3 + i * 5 % 13, static_cast<std::uint8_t>(i)));
    }
    const Atlas atlas = Atlas::build(table, 4096);
    const Drawn whole(atlas, table);
    const std::size_t rowBytes = static_cast<std::size_t>(atlas.width()) * 4;
    for (const int bandRows : {1, 2, 7, atlas.height() - 1}) {
        SCOPED_TRACE(bandRows);
        std::vector<std::uint8_t> banded;
        std::vector<std::uint8_t> band(static_cast<std::size_t>(bandRows) * rowBytes, 0xab);
        for (int row = 0; row < atlas.height(); row += bandRows) {
            const std::size_t rows = static_cast<std::size_t>(std::min(bandRows, atlas.height() - row));
            const std::span<std::uint8_t> part(band.data(), rows * rowBytes);
            atlas.drawRows(table, row, part);
            banded.insert(banded.end(), part.begin(), part.end());
        }
        EXPECT_TRUE(banded == whole.pixels);
    }
}

// The atlas is as wide as its area needs, not as its tallest image: one tall image makes it
// tall and narrow, one wide image wide and low.
TEST_F(BatcherAtlas, ATallImageMakesTheAtlasTallAndAWideOneWide) {
    const struct {
        int width;
        int height;
        int atlasWidth;
        int lowestAtlasHeight;
        int highestAtlasHeight;
    } cases[] = {
        {1, largestImageSide, 256, largestImageSide + 2, largestImageSide + 64},
        {largestImageSide, 1, largestAtlasSide, 3, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        ImageTable one;
        const std::uint32_t handle = one.add(patterned(c.width, c.height, 5));
        const Atlas atlas = Atlas::build(one, 16384);
        ASSERT_NE(atlas.image(handle), nullptr);
        EXPECT_LE(atlas.width(), c.atlasWidth);
        EXPECT_GE(atlas.height(), c.lowestAtlasHeight);
        EXPECT_LE(atlas.height(), c.highestAtlasHeight);
    }
}

// An image padded to exactly the largest side fits, one texel more does not; across, and
// down (where the font's shelves below it take their rows).
TEST_F(BatcherAtlas, EntriesReachingExactlyTheLargestSideFitAndOneTexelMoreIsRefusedByName) {
    constexpr int side = 256;
    table.add(blank(side - 2, 1, "across.png"));
    EXPECT_EQ(Atlas::build(table, side).width(), side);
    ImageTable wider;
    wider.add(blank(side - 1, 1, "across.png"));
    EXPECT_EQ(buildRefusal(wider, side), "across.png: no room in the texture atlas for 255 by 1 pixels beside 0 other "
                                         "images (it holds at most 256 by 256 texels)");

    ImageTable probe;
    probe.add(blank(side - 2, 100, "down.png"));
    const int belowImage = Atlas::build(probe, side).height() - 102;
    ImageTable exact;
    exact.add(blank(side - 2, side - 2 - belowImage, "down.png"));
    EXPECT_EQ(Atlas::build(exact, side).height(), side);
    ImageTable taller;
    taller.add(blank(side - 2, side - 1 - belowImage, "down.png"));
    EXPECT_EQ(buildRefusal(taller, side).rfind("down.png: no room in the texture atlas for 254 by ", 0), 0u)
        << buildRefusal(taller, side);
}

// Whatever the device allows, the atlas holds one image of the largest size with a strip of
// images beside it and no more; the first image in handle order that does not fit is named.
TEST_F(BatcherAtlas, TheLargestAtlasHoldsTheLargestImageWithAStripBesideItAndNamesTheFirstMisfit) {
    const int strip = largestAtlasSide - (largestImageSide + 2) - 2;
    const struct {
        int stripWidth;
        const char* outcome;
    } cases[] = {
        {strip, "built"},
        {strip + 1, "strip.png: no room in the texture atlas for 253 by 4096 pixels beside 1 other image (it holds "
                    "at most 4352 by 4352 texels)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stripWidth);
        ImageTable images;
        images.add(blank(largestImageSide, largestImageSide, "large.png"));
        images.add(blank(c.stripWidth, largestImageSide, "strip.png"));
        images.add(blank(16, 16, "sprite.png"));
        EXPECT_EQ(buildRefusal(images, 16384), c.outcome);
        ImageTable before;
        before.add(blank(c.stripWidth, largestImageSide, "strip.png"));
        const std::string refusal = Atlas::refusal(before, largestImageSide, largestImageSide);
        EXPECT_EQ(refusal.empty(), std::string(c.outcome) == "built") << refusal;
    }
    EXPECT_EQ(buildRefusal(table, 16384), "built") << "an empty table";
}

TEST_F(BatcherAtlas, AnAtlasTheDeviceCannotHoldNamesTheImage) {
    table.add(patterned(8, 8, 1));
    table.add(blank(300, 2, "wide.png"));
    EXPECT_EQ(buildRefusal(table, 256), "wide.png: no room in the texture atlas for 300 by 2 pixels beside 1 other "
                                        "image (it holds at most 256 by 256 texels)");
}

} // namespace
