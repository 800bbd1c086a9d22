// ImageTest.cpp — PNG files decode to their pixels; missing, truncated and foreign files fail
// with one line that names the file and the reason.
#include "common/Image.hpp"

#include "kelvo/Texture2D.hpp"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kelvo::detail::decodePng;
using kelvo::detail::Image;

// Fixture and tests for the path from a PNG on disk to pixels in memory. Each test gets its own
// temporary directory, encodes generated pixels into it or writes damaged bytes there, and reads
// them back through decodePng or a Texture2D. Success is judged by size and exact bytes, failure
// by the text of the std::runtime_error. SetUp must have run before the helpers are used, since
// they build their paths from dir_.
class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the path must be a writable string,
        // and dir_ is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "kelvo-image-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A width by height RGBA image whose every byte differs from its neighbours.
    static Image pattern(int width, int height) {
        Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
        // The fixed seed makes the bytes depend on the size alone, so a test can call pattern
        // again to get the expected pixels.
        std::uint32_t state = 12345;
        for (std::uint8_t& byte : image.rgba) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
        return image;
    }

    fs::path writePng(const std::string& name, const Image& image) const {
        const fs::path path = dir_ / name;
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.width);
        png.height = static_cast<png_uint_32>(image.height);
        png.format = PNG_FORMAT_RGBA;
        // The zero row stride tells libpng that rows are tightly packed, width times 4 bytes each;
        // a result of 0 means the write failed.
        EXPECT_NE(png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr), 0);
        return path;
    }

    fs::path writeBytes(const std::string& name, const std::vector<char>& bytes) const {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<char> readBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators skip no whitespace, so bytes that look like spaces or line
        // breaks survive.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(ImageTest, AGoodFileDecodesToItsSizeAndPixels) {
    // Unequal sides expose a swapped width and height.
    const Image original = pattern(7, 3);
    const Image decoded = decodePng(writePng("good.png", original));
    EXPECT_EQ(decoded.width, 7);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.rgba, original.rgba);
}

TEST_F(ImageTest, ATextureRegistersItsImageUntilItIsDestroyed) {
    const fs::path path = writePng("sprite.png", pattern(5, 4));
    const auto& table = kelvo::detail::ImageTable::instance();
    // The table is shared by the whole process, so counts are compared with this starting value,
    // not with zero.
    const std::uint32_t before = table.liveCount();
    {
        kelvo::Texture2D texture(path);
        EXPECT_EQ(texture.width(), 5);
        EXPECT_EQ(texture.height(), 4);
        ASSERT_NE(table.find(texture.handle()), nullptr);
        EXPECT_EQ(table.find(texture.handle())->rgba, pattern(5, 4).rgba);
        // A move hands over the registration: the source is left with handle 0, and the table
        // still holds one entry more than before. When both objects end with the block, that entry
        // must go exactly once.
        kelvo::Texture2D moved(std::move(texture));
        EXPECT_EQ(texture.handle(), 0u);
        EXPECT_EQ(moved.width(), 5);
        EXPECT_EQ(table.liveCount(), before + 1);
    }
    EXPECT_EQ(table.liveCount(), before);
}

TEST_F(ImageTest, MissingTruncatedAndForeignFilesThrowOneLineNamingThePath) {
    const fs::path good = writePng("whole.png", pattern(32, 32));
    std::vector<char> half = readBytes(good);
    // Half a file still begins as a real PNG, so the failure comes later than for the text file.
    half.resize(half.size() / 2);
    const fs::path cases[] = {
        dir_ / "missing.png",
        writeBytes("truncated.png", half),
        writeBytes("notes.png", {'h', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd', '\n'}),
        writeBytes("empty.png", {}),
        dir_,
    };
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.string());
        try {
            decodePng(path);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
            EXPECT_GT(message.size(), path.string().size() + 2) << "no reason given";
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        // Braces matter here: with parentheses the statement would declare a variable named path.
        EXPECT_THROW(kelvo::Texture2D{path}, std::runtime_error);
    }
}

TEST_F(ImageTest, ALineBreakInThePathStaysOutOfTheMessage) {
    try {
        // The file does not exist, so decoding must fail. The path itself holds the line break, so
        // the message cannot repeat it verbatim and no prefix is checked.
        decodePng(dir_ / "two\nlines.png");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
}

} // namespace
