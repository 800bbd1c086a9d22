// Desktop.cpp — processes, the virtual display, keys and screenshots for the end-to-end runs.
#include "Desktop.hpp"

#include <png.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

constexpr auto pollInterval = 20ms;
constexpr auto serverStopTimeout = 10s;
// Long enough for the game to see the press and the release in frames of their own.
constexpr auto pauseAfterKey = 150ms;
constexpr float pixelsPerUnit = 360.0f;

std::string variableName(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

// The caller's environment with the overrides replacing variables of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string assignment(*entry);
        bool replaced = false;
        for (const std::string& override : overrides) {
            replaced = replaced || variableName(override) == variableName(assignment);
        }
        if (!replaced) {
            result.push_back(assignment);
        }
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

int pixelColumn(float x) { return static_cast<int>(std::floor(static_cast<float>(screenWidth) / 2.0f + x * pixelsPerUnit)); }
int pixelRow(float y) { return static_cast<int>(std::floor(static_cast<float>(screenHeight) / 2.0f - y * pixelsPerUnit)); }

} // namespace

bool onPath(std::string_view program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& overrides, int stdoutFd) {
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = environmentWith(overrides);
    std::vector<char*> argPointers = pointers(args);
    std::vector<char*> environmentPointers = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    }
    if (posix_spawnp(&pid_, argPointers[0], &actions, nullptr, argPointers.data(), environmentPointers.data()) != 0) {
        pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Process::running() {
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

std::optional<int> Process::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pollInterval);
    }
    if (!exited_ || !WIFEXITED(status_)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status_);
}

void Process::terminate() {
    if (running()) {
        kill(pid_, SIGTERM);
    }
}

ToolResult runTool(const std::vector<std::string>& argv, const std::string& display) {
    std::array<int, 2> fds{};
    if (pipe(fds.data()) != 0) {
        return {};
    }
    ToolResult result;
    {
        Process tool(argv, {"DISPLAY=" + display}, fds[1]);
        close(fds[1]);
        std::array<char, 256> buffer{};
        ssize_t count = 0;
        while ((count = read(fds[0], buffer.data(), buffer.size())) > 0) {
            result.output.append(buffer.data(), static_cast<std::size_t>(count));
        }
        result.exitCode = tool.waitExit(30s).value_or(-1);
    }
    close(fds[0]);
    return result;
}

VirtualDisplay::VirtualDisplay() {
    std::array<int, 2> fds{};
    if (pipe(fds.data()) != 0) {
        return;
    }
    const std::string size = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    server_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp"});
    close(fds[1]);
    // Xvfb writes the display number it took once it accepts clients.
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

VirtualDisplay::~VirtualDisplay() {
    if (server_) {
        server_->terminate();
        server_->waitExit(serverStopTimeout);
    }
}

Screenshot::Screenshot(const fs::path& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, png.c_str()) == 0) {
        return;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    rgb_ = std::move(pixels);
}

Rgb Screenshot::pixel(int px, int py) const {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) {
        return {-1, -1, -1};
    }
    const auto at = static_cast<std::size_t>((py * width_ + px) * 3);
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

Rgb Screenshot::at(float x, float y) const { return pixel(pixelColumn(x), pixelRow(y)); }

Rgb Screenshot::meanOfAll() const { return meanOfPixels(0, 0, width_ - 1, height_ - 1); }

Rgb Screenshot::mean(float left, float bottom, float right, float top) const {
    return meanOfPixels(pixelColumn(left), pixelRow(top), pixelColumn(right), pixelRow(bottom));
}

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

GameSession::GameSession(const VirtualDisplay& display, const fs::path& binary, const fs::path& configHome,
                         fs::path shotFolder)
    : display_(display.name()), shotFolder_(std::move(shotFolder)),
      game_(std::make_unique<Process>(std::vector<std::string>{binary.string()},
                                      std::vector<std::string>{"DISPLAY=" + display_,
                                                               "XDG_CONFIG_HOME=" + configHome.string(),
                                                               "SDL_AUDIODRIVER=dummy"})) {}

bool GameSession::waitForWindow(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (game_->running() && std::chrono::steady_clock::now() < deadline) {
        if (!runTool({"xdotool", "search", "--name", "^Quillfern$"}, display_).output.empty()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

void GameSession::press(std::string_view key) {
    runTool({"xdotool", "key", std::string(key)}, display_);
    std::this_thread::sleep_for(pauseAfterKey);
}

void GameSession::hold(std::string_view key, std::chrono::milliseconds duration) {
    runTool({"xdotool", "keydown", std::string(key)}, display_);
    std::this_thread::sleep_for(duration);
    runTool({"xdotool", "keyup", std::string(key)}, display_);
    std::this_thread::sleep_for(pauseAfterKey);
}

fs::path GameSession::shotPath(std::string_view name) const { return shotFolder_ / (std::string(name) + ".png"); }

Screenshot GameSession::screenshot(std::string_view name) {
    const fs::path path = shotPath(name);
    runTool({"import", "-window", "root", path.string()}, display_);
    return Screenshot(path);
}

} // namespace e2e
