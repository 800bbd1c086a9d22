// EndToEndTest.cpp — the SDL backend on a virtual display: a probe program draws a known
// frame, a screenshot of its window is checked pixel by pixel (and its small text stroke by
// stroke, for the same ink in every stroke), then Escape closes it.
//
// Needs Xvfb (skipped with a message when it is not installed), ImageMagick's import and
// xdotool.
#include "FrameProbeLayout.hpp"
#include "support/VirtualDisplay.hpp"

#include "common/Font.hpp"
#include "common/Image.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

using desktop::onPath;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto startTimeout = 30s;
constexpr auto closeTimeout = 10s;
constexpr int channelTolerance = 3;

void writePng(const fs::path& path, png_uint_32 side, std::span<const std::uint8_t> pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
}

void writeSpritePngs(const fs::path& sprite, const fs::path& replacement) {
    // Red, green on top; blue, white below.
    constexpr std::array<std::uint8_t, 16> spritePixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    writePng(sprite, 2, spritePixels);
    const kelvo::Color c = probe::replacementColor;
    const std::array<std::uint8_t, 4> replacementPixels{static_cast<std::uint8_t>(c.r * 255.0f), static_cast<std::uint8_t>(c.g * 255.0f),
                                                        static_cast<std::uint8_t>(c.b * 255.0f), static_cast<std::uint8_t>(c.a * 255.0f)};
    writePng(replacement, 1, replacementPixels);
}

using Rgb = std::array<int, 3>;

Rgb expected(kelvo::Color color) {
    return {static_cast<int>(std::lround(color.r * 255.0f)), static_cast<int>(std::lround(color.g * 255.0f)),
            static_cast<int>(std::lround(color.b * 255.0f))};
}

class Screenshot {
public:
    explicit Screenshot(const fs::path& path) : image_(kelvo::detail::decodePng(path)) {}

    int width() const { return image_.width; }
    int height() const { return image_.height; }

    Rgb atPixel(int x, int y) const {
        const auto at = static_cast<std::size_t>((y * image_.width + x) * 4);
        return {image_.rgba[at], image_.rgba[at + 1], image_.rgba[at + 2]};
    }
    // The 1280 by 720 view sits between bars of 40 pixels: 360 pixels per screen unit.
    Rgb at(float x, float y) const {
        constexpr float pixelsPerUnit = 360.0f;
        const float barHeight = static_cast<float>(probe::windowHeight - 720) / 2.0f;
        return atPixel(static_cast<int>(640.0f + x * pixelsPerUnit),
                       static_cast<int>(barHeight + 360.0f - y * pixelsPerUnit));
    }

private:
    kelvo::detail::Image image_;
};

::testing::AssertionResult near(const Rgb& actual, const Rgb& wanted) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - wanted[i]) > channelTolerance) {
            return ::testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << "), want (" << wanted[0] << ", " << wanted[1] << ", " << wanted[2]
                                                 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed (Debian: apt-get install xvfb); skipping the end-to-end test";
        }
        ASSERT_TRUE(onPath("import")) << "ImageMagick's import is needed (Debian: imagemagick)";
        ASSERT_TRUE(onPath("xdotool")) << "xdotool is needed (Debian: xdotool)";
        folder_ = fs::temp_directory_path() / ("kelvo-e2e-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    fs::path folder_;
};

void checkFrame(const Screenshot& shot) {
    using namespace probe;
    ASSERT_EQ(shot.width(), windowWidth);
    ASSERT_EQ(shot.height(), windowHeight);
    const Rgb black{0, 0, 0};
    EXPECT_TRUE(near(shot.atPixel(640, 10), black)) << "top bar";
    EXPECT_TRUE(near(shot.atPixel(640, windowHeight - 10), black)) << "bottom bar";
    EXPECT_TRUE(near(shot.at(-1.7f, 0.95f), expected(backdrop))) << "backdrop, top left of the view";
    EXPECT_TRUE(near(shot.at(-1.35f, 0.5f), expected(red))) << "red, uncovered";
    EXPECT_TRUE(near(shot.at(-1.05f, 0.5f), expected(yellow))) << "yellow, drawn later, covers red";
    EXPECT_TRUE(near(shot.at(1.0f, 0.5f), expected(green))) << "green around the translucent blue";
    EXPECT_TRUE(near(shot.at(1.2f, 0.5f), Rgb{0, 128, 128})) << "half blue over green";

    constexpr float quarter = spriteSize / 4.0f;
    const std::array<Rgb, 4> plain{Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 255}};
    const std::array<Rgb, 4> tinted{Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 0}, Rgb{255, 255, 0}};
    const std::array<Point, 4> quadrants{Point{-quarter, quarter}, Point{quarter, quarter}, Point{-quarter, -quarter},
                                         Point{quarter, -quarter}};
    for (std::size_t i = 0; i < quadrants.size(); ++i) {
        EXPECT_TRUE(near(shot.at(plainSprite.x + quadrants[i].x, plainSprite.y + quadrants[i].y), plain[i]))
            << "plain sprite quadrant " << i;
        EXPECT_TRUE(near(shot.at(tintedSprite.x + quadrants[i].x, tintedSprite.y + quadrants[i].y), tinted[i]))
            << "tinted sprite quadrant " << i;
        // Where the old image had four colours, the image now behind the reused handle has one.
        EXPECT_TRUE(near(shot.at(replacedSprite.x + quadrants[i].x / 2.0f, replacedSprite.y + quadrants[i].y / 2.0f),
                         expected(replacementColor)))
            << "replacement sprite quadrant " << i;
    }

    // Every font pixel of the glyph: the text colour where set, the backdrop where not.
    int checked = 0;
    kelvo::detail::layoutText(glyphText, glyphX, glyphY, glyphSize, true,
                              [&](std::size_t glyph, float left, float bottom, float width, float height) {
                                  const auto& rows = kelvo::detail::fontGlyphs()[glyph].rows;
                                  const float pixelWidth = width / kelvo::detail::glyphColumns;
                                  const float pixelHeight = height / kelvo::detail::glyphRows;
                                  for (int row = 0; row < kelvo::detail::glyphRows; ++row) {
                                      for (int column = 0; column < kelvo::detail::glyphColumns; ++column) {
                                          const bool set = (rows[static_cast<std::size_t>(row)] >> (4 - column) & 1U) != 0;
                                          const float x = left + (static_cast<float>(column) + 0.5f) * pixelWidth;
                                          const float y = bottom + height - (static_cast<float>(row) + 0.5f) * pixelHeight;
                                          EXPECT_TRUE(near(shot.at(x, y), expected(set ? glyphColor : backdrop)))
                                              << "glyph pixel " << column << "," << row;
                                          ++checked;
                                      }
                                  }
                              });
    EXPECT_EQ(checked, kelvo::detail::glyphColumns * kelvo::detail::glyphRows);
}

// Screen pixels of the view, from its left edge and its top edge (the view sits between bars).
float viewColumn(float x) { return 640.0f + x * 360.0f; }
float viewRow(float y) { return static_cast<float>(probe::windowHeight - 720) / 2.0f + 360.0f - y * 360.0f; }

// How much of a pixel the white text covers, from its red channel over the backdrop's.
float coverage(const Screenshot& shot, int column, int row) {
    const float backdrop = static_cast<float>(expected(probe::backdrop)[0]);
    return (static_cast<float>(shot.atPixel(column, row)[0]) - backdrop) / (255.0f - backdrop);
}

// The ink that a stroke spanning [from, to) pixels along a line of pixels puts on screen: the
// summed coverage of the pixels it touches (strokes stand more than a pixel apart, so no pixel
// is shared). A stroke drawn as whole pixels would put one or two on screen whatever its width.
template <typename Sample>
float inkBetween(float from, float to, Sample sample) {
    float ink = 0.0f;
    for (int pixel = static_cast<int>(std::floor(from)); static_cast<float>(pixel) < to; ++pixel) {
        ink += sample(pixel);
    }
    return ink;
}

void checkStrokes(const Screenshot& shot) {
    using namespace kelvo::detail;
    for (const probe::StrokeLine& line : probe::strokeLines) {
        const float strokePixels = pixelScale * line.size * 360.0f;
        std::vector<float> inks;
        layoutText(line.text, line.x, line.y, line.size, false,
                   [&](std::size_t glyph, float left, float bottom, float width, float height) {
                       const float pixel = width / glyphColumns;
                       if (glyph == glyphIndex(U'Ш')) {
                           // Its three stems, across a pixel row in the middle of their height.
                           const int row = static_cast<int>(viewRow(bottom + height - 3.0f * pixel));
                           for (const int column : {0, 2, 4}) {
                               const float from = viewColumn(left + static_cast<float>(column) * pixel);
                               inks.push_back(inkBetween(from, from + strokePixels,
                                                         [&](int x) { return coverage(shot, x, row); }));
                           }
                       } else if (glyph == glyphIndex(U'E')) {
                           // Its three bars, down a pixel column clear of its stem: columns 1 and
                           // 2 are inked in the bars only.
                           const int column = static_cast<int>(std::ceil(viewColumn(left + pixel)));
                           for (const int row : {0, 3, 6}) {
                               const float from = viewRow(bottom + height - static_cast<float>(row) * pixel);
                               inks.push_back(inkBetween(from, from + strokePixels,
                                                         [&](int y) { return coverage(shot, column, y); }));
                           }
                       }
                   });
        ASSERT_EQ(inks.size(), 36u);

        for (std::size_t i = 0; i < inks.size(); ++i) {
            EXPECT_NEAR(inks[i], strokePixels, 0.1f) << "stroke " << i << " of the line at size " << line.size;
        }
    }
}

TEST_F(EndToEnd, DrawsAKnownFrameAndClosesOnEscape) {
    const fs::path sprite = folder_ / "sprite.png";
    const fs::path replacement = folder_ / "replacement.png";
    const fs::path ready = folder_ / "ready";
    const fs::path shot = folder_ / "shot.png";
    writeSpritePngs(sprite, replacement);

    desktop::VirtualDisplay display(probe::windowWidth, probe::windowHeight);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);

    desktop::Process probe({KELVO_FRAME_PROBE, sprite.string(), replacement.string(), ready.string()});
    ASSERT_TRUE(probe.started());
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (!fs::exists(ready) && probe.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(ready)) << "the probe did not draw its frames";

    const std::string window =
        desktop::runTool({"xdotool", "search", "--name", std::string("^") + probe::windowTitle + "$"}, display.name()).output;
    ASSERT_FALSE(window.empty()) << "no window titled " << probe::windowTitle;
    const std::string windowId = window.substr(0, window.find('\n'));
    ASSERT_EQ(std::system(("import -window " + windowId + " " + shot.string()).c_str()), 0);
    checkFrame(Screenshot(shot));
    checkStrokes(Screenshot(shot));

    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_EQ(probe.waitExit(closeTimeout).value_or(-1), 0) << "the probe did not close on Escape";
}

} // namespace
