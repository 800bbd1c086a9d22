// HostileStartupTest.cpp — the game binary started where it cannot open a window: with no
// display and no runtime folder its standard error holds its own one line and nothing else,
// and under a file-size limit of zero its start-up save fails quietly instead of killing it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto runBound = 60s;
// Everything that could lead the game to a display.
constexpr std::string_view displayVariables[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "WAYLAND_SOCKET=", "XDG_RUNTIME_DIR=",
                                                 "SDL_VIDEODRIVER=", "XDG_CONFIG_HOME="};

struct GameRun {
    bool exited = false; // ended by itself with an exit code, within the bound
    int exitCode = -1;
    int signal = 0;
    std::string standardError;
};

std::vector<std::string> environmentWithoutADisplay(const fs::path& config) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        if (std::none_of(std::begin(displayVariables), std::end(displayVariables),
                         [text](std::string_view name) { return text.substr(0, name.size()) == name; })) {
            variables.emplace_back(text);
        }
    }
    variables.push_back("XDG_CONFIG_HOME=" + config.string());
    return variables;
}

// Runs the game from the repository root, where its assets are, with standard error on a pipe
// (which no file-size limit touches).
GameRun runGame(const fs::path& config, bool noFileSize) {
    std::vector<std::string> variables = environmentWithoutADisplay(config);
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    int errors[2];
    if (pipe(errors) != 0) {
        throw std::runtime_error("no pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        if (noFileSize) {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        }
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        char* argv[] = {const_cast<char*>(QUILLFERN_BINARY), nullptr};
        execve(QUILLFERN_BINARY, argv, environment.data());
        _exit(127);
    }
    close(errors[1]);
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + runBound;
    char buffer[4096];
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{errors[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        ended = got <= 0;
        run.standardError.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    close(errors[0]);
    if (!ended) {
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.exited = ended && WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

testing::AssertionResult oneLine(const std::string& text) {
    if (text.size() < 2 || text.back() != '\n' || std::count(text.begin(), text.end(), '\n') != 1) {
        return testing::AssertionFailure() << "not one line:\n" << text;
    }
    return testing::AssertionSuccess();
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HostileStartup : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillfern-hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        config_ = pattern;
    }
    void TearDown() override { fs::remove_all(config_); }

    fs::path config_;
};

TEST_F(HostileStartup, WithNoDisplayAndNoRuntimeFolderStandardErrorHoldsOnlyTheGamesLine) {
    const GameRun run = runGame(config_, false);
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.standardError;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(oneLine(run.standardError));
}

TEST_F(HostileStartup, AFileSizeLimitOfZeroLeavesTheStartUpSaveFailingQuietly) {
    const fs::path settings = config_ / "quillfern" / "settings.cfg";
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << "unusable";
    const GameRun run = runGame(config_, true);
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.standardError;
    EXPECT_EQ(run.exitCode, 1) << "the window cannot open";
    EXPECT_TRUE(oneLine(run.standardError));
    EXPECT_EQ(readFile(settings), "unusable") << "a failed save leaves the file as it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(settings.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

} // namespace
