// Desktop.cpp — keys and screenshots for the end-to-end runs.
#include "Desktop.hpp"

#include <png.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// Far beyond what a loaded machine takes: they only bound a game that has stopped.
constexpr auto keyTimeout = 20s;
constexpr auto frameTimeout = 60s;
constexpr auto windowPollInterval = 100ms;
// Half of the 720-pixel screen height, so view y runs from 1 at the top edge to -1 at the bottom
// edge.
constexpr float pixelsPerUnit = 360.0f;

// x = 0 gives column 640 and x = 1 gives 1000. Rounding down instead of towards zero puts a point
// just left of the screen in column -1, which pixel() rejects, and not in column 0.
int pixelColumn(float x) { return static_cast<int>(std::floor(static_cast<float>(screenWidth) / 2.0f + x * pixelsPerUnit)); }
// Rows grow downwards while y grows upwards, hence the subtraction: y = 1 gives row 0, y = 0 gives
// row 360, and y = -1 gives row 720, one past the last.
int pixelRow(float y) { return static_cast<int>(std::floor(static_cast<float>(screenHeight) / 2.0f - y * pixelsPerUnit)); }

} // namespace

Screenshot::Screenshot(const fs::path& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, png.c_str()) == 0) {
        return;
    }
    // Must be set before the size is computed and the pixels are read: PNG_IMAGE_SIZE depends on
    // it, and libpng converts whatever the file holds to three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which the index in pixel() relies on.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return;
    }
    // The members change only after a complete decode, so on either early return the image stays 0
    // by 0 and valid() is false.
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    rgb_ = std::move(pixels);
}

Rgb Screenshot::pixel(int px, int py) const {
    // No real channel is negative, so -1 marks a point outside the image; in an empty image that
    // is every point.
    if (px < 0 || py < 0 || px >= width_ || py >= height_) {
        return {-1, -1, -1};
    }
    const auto at = static_cast<std::size_t>((py * width_ + px) * 3);
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

Rgb Screenshot::at(float x, float y) const { return pixel(pixelColumn(x), pixelRow(y)); }

Rgb Screenshot::meanOfAll() const { return meanOfPixels(0, 0, width_ - 1, height_ - 1); }

// The corners swap roles on the way to pixels: the view's top has the smaller row number and so
// comes first.
Rgb Screenshot::mean(float left, float bottom, float right, float top) const {
    return meanOfPixels(pixelColumn(left), pixelRow(top), pixelColumn(right), pixelRow(bottom));
}

// Both ends are inclusive. Pixels outside the image count as -1 in each channel, so the rectangle
// should lie within it. An empty range, such as 0 to -1 from meanOfAll() on an empty image, yields
// -1 in each channel.
Rgb Screenshot::meanOfPixels(int left, int top, int right, int bottom) const {
    std::array<long long, 3> sum{};
    long long count = 0;
    for (int py = top; py <= bottom; ++py) {
        for (int px = left; px <= right; ++px) {
            const Rgb colour = pixel(px, py);
            for (std::size_t i = 0; i < 3; ++i) {
                sum[i] += colour[i];
            }
            ++count;
        }
    }
    if (count == 0) {
        return {-1, -1, -1};
    }
    return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count)};
}

namespace {

std::vector<std::string> gameEnvironment(const std::string& display, const fs::path& configHome,
                                         const std::vector<std::string>& extra) {
    std::vector<std::string> environment{"DISPLAY=" + display, "XDG_CONFIG_HOME=" + configHome.string(),
                                         "SDL_AUDIODRIVER=dummy"};
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

} // namespace

// The environment is built from display_, which is declared before game_ and therefore already
// initialised.
GameSession::GameSession(const VirtualDisplay& display, const fs::path& binary, const fs::path& configHome,
                         fs::path shotFolder, const std::vector<std::string>& environment, int standardError)
    : display_(display.name()), shotFolder_(std::move(shotFolder)),
      game_(std::make_unique<Process>(std::vector<std::string>{binary.string()},
                                      gameEnvironment(display_, configHome, environment), -1, standardError)) {}

// Gives up early when the game exits, and also returns false when the window is found but the
// watch cannot connect.
bool GameSession::waitForWindow(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (game_->running() && std::chrono::steady_clock::now() < deadline) {
        const std::string found = runTool({"xdotool", "search", "--name", "^Quillfern$"}, display_).output;
        if (!found.empty()) {
            // xdotool prints one id a line; only the first match is kept.
            windowId_ = found.substr(0, found.find('\n'));
            watch_ = std::make_unique<WindowWatch>(display_, std::stoul(windowId_));
            return watch_->connected();
        }
        std::this_thread::sleep_for(windowPollInterval);
    }
    return false;
}

std::optional<std::array<int, 2>> GameSession::windowSize() {
    const ToolResult result =
        runTool({"xdotool", "search", "--name", "^Quillfern$", "getwindowgeometry", "--shell"}, display_);
    // Stays -1 for a dimension missing from the output, which turns the result into none.
    std::array<int, 2> size{-1, -1};
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0) {
            size[0] = std::atoi(line.c_str() + 6);
        } else if (line.rfind("HEIGHT=", 0) == 0) {
            size[1] = std::atoi(line.c_str() + 7);
        }
    }
    if (size[0] < 0 || size[1] < 0) {
        return std::nullopt;
    }
    return size;
}

WindowWatch& GameSession::watch() {
    if (!watch_) {
        throw std::runtime_error("the game's window is not watched: call waitForWindow first");
    }
    return *watch_;
}

void GameSession::awaitFrame(std::string_view after) {
    // Only a timeout is an error; any other outcome returns normally, so a key that closes the
    // game does not throw.
    if (watch().awaitFrameAfterEvents(frameTimeout) == FrameWait::TimedOut) {
        throw std::runtime_error("the game drew no frame after " + std::string(after));
    }
}

void GameSession::setKey(std::string_view key, bool down) {
    const std::string name(key);
    if (!watch().setKey(key, down, keyTimeout)) {
        throw std::runtime_error("the X server does not hold " + name + (down ? " down" : " up"));
    }
    awaitFrame(name + (down ? " went down" : " came up"));
}

void GameSession::press(std::string_view key) {
    setKey(key, true);
    setKey(key, false);
}

void GameSession::hold(std::string_view key, int frames) {
    setKey(key, true);
    // setKey has already waited for one frame with the key down: for 3 frames, one passes there
    // and two here.
    letFramesPass(frames - 1);
    setKey(key, false);
}

void GameSession::letFramesPass(int frames) {
    for (int i = 0; i < frames; ++i) {
        awaitFrame("the frame before");
    }
}

void GameSession::destroyWindow() { watch().destroyWindow(); }

// Afterwards watch() throws, so keys and frame waits need another successful waitForWindow.
void GameSession::disconnect() { watch_.reset(); }

fs::path GameSession::shotPath(std::string_view name) const { return shotFolder_ / (std::string(name) + ".png"); }

Screenshot GameSession::screenshot(std::string_view name) {
    const fs::path path = shotPath(name);
    runTool({"import", "-window", "root", path.string()}, display_);
    // The tool's exit code is not examined; if no readable file results, the caller gets an empty
    // image and can tell by valid().
    return Screenshot(path);
}

} // namespace e2e
