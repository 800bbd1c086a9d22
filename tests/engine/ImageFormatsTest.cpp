// ImageFormatsTest.cpp — every colour type, depth, transparency and gamma of PNG decodes to the
// same RGBA8 pixels as libpng's own RGBA reader gives, and an interlaced file to the same pixels
// as the same image stored without interlacing. (libpng's own reader gets interlaced 16-bit
// colour without alpha wrong, so it is no reference for interlaced files.)
#include "PngFiles.hpp"

#include "common/Image.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kelvo::detail::decodePng;
using kelvo::detail::Image;
using png_files::Layout;

// libpng's simplified reader, the reference for what each file's pixels are.
Image referenceRead(const fs::path& path) {
    // libpng wants the structure zeroed and its version set before the first call, and refuses to
    // read otherwise.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Image image;
    // A file that cannot be read gives an empty image of width 0, which the caller's check of the
    // width catches.
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return image;
    }
    // The format must be set after the header is read, which fills in the file's own, and before
    // PNG_IMAGE_SIZE, which depends on it: 13 by 7 pixels of RGBA need 364 bytes.
    png.format = PNG_FORMAT_RGBA;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // The stride of 0 asks for rows without gaps. Width and height are set only on success, so a
    // failed read keeps a width of 0 although the buffer has been sized.
    if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0) {
        image.width = static_cast<int>(png.width);
        image.height = static_cast<int>(png.height);
    }
    return image;
}

// After the name, colour type and depth come interlacing, transparency, gamma, the sRGB mark and
// the text chunk. Gamma is given in PNG's units of 1/100000, so 1/2.2 is 45455, and 0 stands for
// none.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 2 bits", PNG_COLOR_TYPE_GRAY, 2},
        {"grey 4 bits", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 8 bits", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16},
        {"grey with a transparent value", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"grey 16 bits with a transparent value", PNG_COLOR_TYPE_GRAY, 16, false, true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey and alpha 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"RGB", PNG_COLOR_TYPE_RGB, 8},
        {"RGB 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 16 bits with a transparent colour", PNG_COLOR_TYPE_RGB, 16, false, true},
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGBA 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"palette 1 bit", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette 2 bits", PNG_COLOR_TYPE_PALETTE, 2},
        {"palette 4 bits with transparency", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette 8 bits", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette 8 bits with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"interlaced RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"interlaced grey 2 bits", PNG_COLOR_TYPE_GRAY, 2, true},
        {"interlaced palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, true, true},
        {"interlaced RGB 16 bits", PNG_COLOR_TYPE_RGB, 16, true},
        {"RGBA with linear gamma", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 100000},
        {"RGB with gamma 1/2.2", PNG_COLOR_TYPE_RGB, 8, false, false, 45455},
        {"grey with gamma 0.7", PNG_COLOR_TYPE_GRAY, 8, false, false, 70000},
        {"RGBA 16 bits with gamma 1/2.2", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, 45455},
        {"grey and alpha 16 bits with linear gamma", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, 100000},
        {"RGBA marked sRGB", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, true},
        {"RGB 16 bits marked sRGB", PNG_COLOR_TYPE_RGB, 16, false, false, 0, true},
        {"RGBA with a text chunk", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 0, false, true},
    };
    return all;
}

class ImageFormats : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so it needs a string of its own
        // that it may change.
        std::string pattern = (fs::temp_directory_path() / "kelvo-image-formats-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ImageFormats, EveryLayoutDecodesAsLibpngsOwnRgbaReaderDecodesItWithoutInterlacing) {
    // Both files of a layout are written with the same seed and so hold the same image; the second
    // call raises it for the next layout.
    std::uint32_t seed = 1;
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        const fs::path path = dir_ / "image.png";
        const fs::path plain = dir_ / "plain.png";
        Layout notInterlaced = layout;
        notInterlaced.interlaced = false;
        // 13 by 7 is awkward on purpose: a row of 1-bit pixels ends in the middle of its second
        // byte, and neither side fills the 8 by 8 blocks of PNG interlacing.
        ASSERT_TRUE(png_files::writePng(path, layout, 13, 7, seed));
        ASSERT_TRUE(png_files::writePng(plain, notInterlaced, 13, 7, seed++));
        const Image expected = referenceRead(plain);
        // Stops if the reference could not be read, since two empty images would otherwise compare
        // as equal.
        ASSERT_EQ(expected.width, 13);
        const Image decoded = decodePng(path);
        EXPECT_EQ(decoded.width, 13);
        EXPECT_EQ(decoded.height, 7);
        // Compares every byte without tolerance, so rounding in gamma or 16-bit conversion must
        // match libpng's exactly.
        EXPECT_EQ(decoded.rgba, expected.rgba);
    }
}

} // namespace
