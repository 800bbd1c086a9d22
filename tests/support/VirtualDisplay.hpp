// VirtualDisplay.hpp — child processes and an Xvfb server on a free display, for the tests
// that run real programs on a virtual X display (the engine's and the game's end-to-end tests
// and the screenshot tour). POSIX only; everything runs on the calling thread.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace desktop {

bool onPath(std::string_view program);

// A child process started with the caller's environment plus some NAME=value overrides, its
// standard output and error on the given descriptors where they are not -1; killed and
// reaped if it is still running when the owner goes.
class Process {
public:
    explicit Process(const std::vector<std::string>& argv, const std::vector<std::string>& overrides = {},
                     int stdoutFd = -1, int stderrFd = -1);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ != 0; }
    bool running();
    // The exit code once the process has ended normally within the timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    void terminate();

private:
    pid_t pid_ = 0;
    bool exited_ = false;
    int status_ = 0;
};

// Runs a program to its end with DISPLAY set and returns its exit code and standard output.
struct ToolResult {
    int exitCode = -1;
    std::string output;
};
ToolResult runTool(const std::vector<std::string>& argv, const std::string& display);

// An Xvfb server of the given screen size; it picks a free display number itself.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }
    // Ends the server now, under its clients; true once it has gone.
    bool stop();

private:
    std::unique_ptr<Process> server_;
    std::string name_;
};

} // namespace desktop
