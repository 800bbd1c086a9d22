// Desktop.hpp — the real game on a virtual X display: key presses, each one waited for until
// the game has taken it in a frame of its own (see WindowWatch), the window found and
// measured through xdotool, and screenshots through ImageMagick's import, decoded with
// libpng. Shared by the end-to-end tests and the screenshot tour.
//
// Needs Xvfb, xdotool and import on the PATH. Everything runs on the calling thread.
#pragma once

#include "WindowWatch.hpp"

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
// that the game finds its assets. The key operations throw std::runtime_error when the game
// does not take a key within generous timeouts (it has stopped, or hangs).
class GameSession {
public:
    // The environment adds to the game's; its standard error goes to the descriptor when one
    // is given.
    GameSession(const VirtualDisplay& display, const fs::path& binary, const fs::path& configHome,
                fs::path shotFolder, const std::vector<std::string>& environment = {}, int standardError = -1);

    Process& process() { return *game_; }
    // True once the window titled "Quillfern" exists and is watched.
    bool waitForWindow(std::chrono::milliseconds timeout);
    // The window's id, as xdotool names it; empty before waitForWindow found it.
    const std::string& windowId() const { return windowId_; }
    // The window's inner width and height in pixels, as xdotool reads them; none when unknown.
    std::optional<std::array<int, 2>> windowSize();
    // One press: the key goes down and stays down until the game has drawn a frame after
    // reading it, then comes up until the game has drawn a frame after reading that, so the
    // game sees the press in a frame of its own and the release before any later press. Once
    // the window is gone (a press that ends the game), nothing more is waited for.
    void press(std::string_view key);
    // Holds a key down while the game draws that many frames (player movement reads held keys).
    void hold(std::string_view key, int frames);
    // Returns once the game has drawn that many frames from now on.
    void letFramesPass(int frames);
    // The watched window destroyed by the test's own X connection.
    void destroyWindow();
    // Closes the test's own X connection, before the server it is on goes away.
    void disconnect();
    // Saved as <shotFolder>/<name>.png.
    Screenshot screenshot(std::string_view name);
    fs::path shotPath(std::string_view name) const;

private:
    void setKey(std::string_view key, bool down);
    void awaitFrame(std::string_view after);
    WindowWatch& watch();

    std::string display_;
    fs::path shotFolder_;
    std::unique_ptr<Process> game_;
    std::string windowId_;
    std::unique_ptr<WindowWatch> watch_;
};

} // namespace e2e
