// Desktop.hpp — the real game on a virtual X display: key presses through xdotool and
// screenshots through ImageMagick's import, decoded with libpng. Shared by the end-to-end test and the screenshot tour.
//
// Needs Xvfb, xdotool and import on the PATH. Everything runs on the calling thread.
#pragma once

#include "support/VirtualDisplay.hpp"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The game's window, and the virtual screen made to hold it exactly: no letterbox bars.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

using desktop::onPath;
using desktop::Process;
using desktop::runTool;
using desktop::ToolResult;

// An Xvfb server of the game's size.
class VirtualDisplay : public desktop::VirtualDisplay {
public:
    VirtualDisplay() : desktop::VirtualDisplay(screenWidth, screenHeight) {}
};

using Rgb = std::array<int, 3>;

// A PNG image as 8-bit RGB: a screenshot of the whole virtual screen, or one of the game's
// images.
class Screenshot {
public:
    // An empty image when the file cannot be read.
    explicit Screenshot(const fs::path& png);

    // A readable image of the virtual screen's size.
    bool valid() const { return width_ == screenWidth && height_ == screenHeight; }
    Rgb pixel(int px, int py) const;
    Rgb meanOfAll() const;
    // A point in the game's view units: origin at the centre, y upwards, 360 pixels a unit.
    Rgb at(float x, float y) const;
    // The mean colour of the view rectangle between two corners.
    Rgb mean(float left, float bottom, float right, float top) const;

private:
    Rgb meanOfPixels(int left, int top, int right, int bottom) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> rgb_;
};

// The game binary running on a virtual display, with its own configuration folder and
// silent audio. It inherits the working directory, which must be the repository root so
// that the game finds its assets.
class GameSession {
public:
    GameSession(const VirtualDisplay& display, const fs::path& binary, const fs::path& configHome,
                fs::path shotFolder);

    Process& process() { return *game_; }
    // True once the window titled "Quillfern" exists.
    bool waitForWindow(std::chrono::milliseconds timeout);
    // The window's inner width and height in pixels, as xdotool reads them; none when unknown.
    std::optional<std::array<int, 2>> windowSize();
    // One press and release, then a pause so that the next key falls in later frames.
    void press(std::string_view key);
    // Holds a key down for a while (player movement reads held keys).
    void hold(std::string_view key, std::chrono::milliseconds duration);
    // Saved as <shotFolder>/<name>.png.
    Screenshot screenshot(std::string_view name);
    fs::path shotPath(std::string_view name) const;

private:
    std::string display_;
    fs::path shotFolder_;
    std::unique_ptr<Process> game_;
};

} // namespace e2e
