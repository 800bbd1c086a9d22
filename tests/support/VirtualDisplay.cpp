// VirtualDisplay.cpp — child processes and the Xvfb server for the virtual-display tests.
#include "support/VirtualDisplay.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <thread>

// Starts child programs with posix_spawnp, follows them with waitpid, and builds on that both the
// run of a short tool and a long-lived X server. Process::running polls the child and stores its
// status, so waitExit, terminate and the destructor go through it before they act. Pipes bring a
// tool's output and the server's display number back; the caller closes its own write end early,
// since end of file comes only when no writer is left.
extern char** environ;

namespace desktop {

using namespace std::chrono_literals;

namespace {

constexpr auto pollInterval = 20ms;
constexpr auto serverStopTimeout = 10s;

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

// The pointers lead into the strings themselves, so the vector must outlive them unchanged; the
// closing null marks the end for posix_spawnp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

bool onPath(std::string_view program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& overrides, int stdoutFd,
                 int stderrFd) {
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = environmentWith(overrides);
    std::vector<char*> argPointers = pointers(args);
    std::vector<char*> environmentPointers = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    }
    if (stderrFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    }
    if (posix_spawnp(&pid_, argPointers[0], &actions, nullptr, argPointers.data(), environmentPointers.data()) != 0) {
        // Back to 0, the mark of a child that never started, which started() and running() test.
        pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
    if (running()) {
        kill(pid_, SIGKILL);
        // Without this wait the killed child would stay a zombie until the caller exits.
        waitpid(pid_, nullptr, 0);
    }
}

// Asks without blocking. A reaped pid may be given to another process, so once exited_ is set
// neither waitpid nor kill touches it again.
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

// Polls every 20 ms, and at least once even for a zero timeout. A timeout, an end by signal and a
// child that never started all give an empty result.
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
        // With pid_ at 0 this would signal the caller's whole process group, hence the check.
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
        // Drained before waiting for the exit: a tool that fills the pipe would block and never
        // end.
        while ((count = read(fds[0], buffer.data(), buffer.size())) > 0) {
            result.output.append(buffer.data(), static_cast<std::size_t>(count));
        }
        result.exitCode = tool.waitExit(30s).value_or(-1);
    }
    close(fds[0]);
    return result;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    std::array<int, 2> fds{};
    if (pipe(fds.data()) != 0) {
        return;
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without -noreset the server resets whenever its last client leaves: a tool that looks for
    // the game's window and disconnects would make the game's own connection fail at random.
    server_ = std::make_unique<Process>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset",
                                                                 "-screen", "0", size, "-nolisten", "tcp"});
    close(fds[1]);
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    char c = 0;
    // If the server ends without writing, read meets end of file and name_ stays empty.
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

VirtualDisplay::~VirtualDisplay() { stop(); }

// The destructor calls this again after a stop by hand, which then finds nothing running.
bool VirtualDisplay::stop() {
    if (!server_) {
        return false;
    }
    server_->terminate();
    server_->waitExit(serverStopTimeout);
    return !server_->running();
}

} // namespace desktop
