// EndToEndTest.cpp — the SDL backend on a virtual display: a probe program draws a known
// frame, a screenshot of its window is checked pixel by pixel, then Escape closes it.
//
// Needs Xvfb (skipped with a message when it is not installed), ImageMagick's import and
// xdotool.
#include "FrameProbeLayout.hpp"

#include "common/Font.hpp"
#include "common/Image.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto startTimeout = 30s;
constexpr auto closeTimeout = 10s;
constexpr int channelTolerance = 3;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// A child process, killed and reaped if still running when the owner goes.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        if (posix_spawnp(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0) {
            pid_ = 0;
        }
    }
    ~Child() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ != 0; }
    bool running() {
        if (pid_ == 0 || exited_) {
            return false;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
        }
        return !exited_;
    }
    // The exit status once the process ended within the timeout, else -1.
    int waitExit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        if (!exited_ || !WIFEXITED(status_)) {
            return -1;
        }
        return WEXITSTATUS(status_);
    }
    void terminate() {
        if (running()) {
            kill(pid_, SIGTERM);
        }
    }

private:
    pid_t pid_ = 0;
    bool exited_ = false;
    int status_ = 0;
};

// Runs a shell command and returns its standard output.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
            text += buffer.data();
        }
        pclose(pipe);
    }
    return text;
}

// Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
class VirtualDisplay {
public:
    VirtualDisplay() {
        std::array<int, 2> fds{};
        if (pipe(fds.data()) != 0) {
            return;
        }
        const std::string size = std::to_string(probe::windowWidth) + "x" + std::to_string(probe::windowHeight) + "x24";
        server_ = std::make_unique<Child>(std::vector<std::string>{
            "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp"});
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
        }
    }
    ~VirtualDisplay() {
        if (server_) {
            server_->terminate();
            server_->waitExit(closeTimeout);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};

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

TEST_F(EndToEnd, DrawsAKnownFrameAndClosesOnEscape) {
    const fs::path sprite = folder_ / "sprite.png";
    const fs::path replacement = folder_ / "replacement.png";
    const fs::path ready = folder_ / "ready";
    const fs::path shot = folder_ / "shot.png";
    writeSpritePngs(sprite, replacement);

    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);

    Child probe({KELVO_FRAME_PROBE, sprite.string(), replacement.string(), ready.string()});
    ASSERT_TRUE(probe.started());
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (!fs::exists(ready) && probe.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(ready)) << "the probe did not draw its frames";

    const std::string window = output(std::string("xdotool search --name '^") + probe::windowTitle + "$'");
    ASSERT_FALSE(window.empty()) << "no window titled " << probe::windowTitle;
    const std::string windowId = window.substr(0, window.find('\n'));
    ASSERT_EQ(std::system(("import -window " + windowId + " " + shot.string()).c_str()), 0);
    checkFrame(Screenshot(shot));

    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_EQ(probe.waitExit(closeTimeout), 0) << "the probe did not close on Escape";
}

} // namespace
