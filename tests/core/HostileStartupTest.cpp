// HostileStartupTest.cpp — the game binary started where it cannot open a window: with no
// display and no runtime folder its standard error holds its own one line and nothing else,
// under a file-size limit of zero its start-up save fails quietly instead of killing it, and
// hostile images among its assets end it with one line naming the file, in little memory.
#include "engine/PngFiles.hpp"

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
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Covers the whole run, not each wait for output; a game still running after it is killed.
constexpr auto runBound = 60s;
// Everything that could lead the game to a display.
constexpr std::string_view displayVariables[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "WAYLAND_SOCKET=", "XDG_RUNTIME_DIR=",
                                                 "SDL_VIDEODRIVER=", "XDG_CONFIG_HOME="};

// When a signal ended the game, exitCode stays at -1; when it ended by an exit code, signal stays
// at 0. A run that was cut off at the bound never counts as exited.
struct GameRun {
    bool exited = false; // ended by itself with an exit code, within the bound
    int exitCode = -1;
    int signal = 0;
    std::string standardError;
    long peakKiB = 0; // the most resident memory it held
};

// Copies this process's environment without the display variables. The old XDG_CONFIG_HOME is
// dropped as well, so that the one added at the end is the only one and the game's settings stay
// in the test's folder.
std::vector<std::string> environmentWithoutADisplay(const fs::path& config) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        // The names include their equals sign, so "DISPLAY=" does not also remove a longer name
        // that merely begins with DISPLAY.
        if (std::none_of(std::begin(displayVariables), std::end(displayVariables),
                         [text](std::string_view name) { return text.substr(0, name.size()) == name; })) {
            variables.emplace_back(text);
        }
    }
    variables.push_back("XDG_CONFIG_HOME=" + config.string());
    return variables;
}

// Runs the game from the given folder (the repository root, where its assets are, by default),
// with standard error on a pipe (which no file-size limit touches).
GameRun runGame(const fs::path& config, bool noFileSize, const fs::path& folder = fs::current_path()) {
    // The strings own the text and the pointer array only refers to it, so both must stay
    // unchanged until execve. They are built before the fork, which leaves the child little more
    // than system calls to make.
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
        // Changing the folder comes before execve, so a relative path in QUILLFERN_BINARY would be
        // looked up from the new folder.
        if (chdir(folder.c_str()) != 0) {
            // _exit, unlike exit, neither flushes the test's copied output buffers nor runs its
            // exit handlers. The codes 126 and 127 differ from the 1 the tests expect, so a failed
            // start is not taken for the game's own failure.
            _exit(126);
        }
        if (noFileSize) {
            // The limit survives execve. Growing a file past it raises SIGXFSZ, which by default
            // kills the process.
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
    // As long as the parent holds a write end, the pipe never reports its end and the loop below
    // would run until the deadline.
    close(errors[1]);
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + runBound;
    char buffer[4096];
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{errors[0], POLLIN, 0};
        // Each wait gets only the time left of the whole bound. Leaving here keeps ended false,
        // which marks the run as cut off.
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        // Zero means that the write ends are closed, normally because the game has ended. A failed
        // read also stops the loop, and its -1 is raised to 0 before it serves as a length.
        ended = got <= 0;
        run.standardError.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    close(errors[0]);
    if (!ended) {
        // Without this the wait below could block for good on a game that hangs.
        kill(child, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, while getrusage would give the largest peak among
    // all children waited for so far. Linux counts ru_maxrss in KiB.
    wait4(child, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    run.exited = ended && WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

testing::AssertionResult oneLine(const std::string& text) {
    // A length under 2 rules out empty output and a lone newline; a single newline, standing at
    // the end, rules out a second line and an unfinished one.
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
        // mkdtemp writes the chosen name over the X's in place, so the string must be writable and
        // holds the folder's real path afterwards.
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
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts. The size limit applies to the child only and does not hinder this write.
    std::ofstream(settings) << "unusable";
    const GameRun run = runGame(config_, true);
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.standardError;
    EXPECT_EQ(run.exitCode, 1) << "the window cannot open";
    EXPECT_TRUE(oneLine(run.standardError));
    EXPECT_EQ(readFile(settings), "unusable") << "a failed save leaves the file as it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(settings.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// A copy of the game's assets in the folder.
void copyAssets(const fs::path& folder) {
    // The source path is relative, so the test must run from the folder that holds the assets.
    fs::create_directories(folder);
    fs::copy("assets", folder / "assets", fs::copy_options::recursive);
}

// The header text may carry further chunks behind the header itself, as the padding case does;
// they then stand before the image data.
void writeFile(const fs::path& path, const std::string& header, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << header << png_files::chunk("IDAT", data) << png_files::chunk("IEND", "");
}

// 4096 × 4096 pixels of 4 bytes are 67108864 bytes, or 65536 KiB.
constexpr long budgetKiB = 64 * 1024; // the RGBA of one image of 4096 by 4096 pixels

// Each of these once made the game take gigabytes, or seconds, before it failed. The files are
// written before the game starts and dropped from the test's memory, which the game's child
// process starts with.
TEST_F(HostileStartup, HostileImagesEndTheGameWithOneLineNamingTheFileInLittleMemory) {
    const fs::path plain = config_ / "plain";
    copyAssets(plain);
    // The same binary with its own images gives the peak against which the hostile runs are
    // measured, so the bound does not depend on a fixed figure for the machine.
    const GameRun normal = runGame(config_, false, plain);
    ASSERT_TRUE(normal.exited) << normal.standardError;

    const std::string first = "assets/tiny-dungeon/tile_0109.png";
    const std::string tooLarge = first + ": image too large (";
    const std::string atMost = " pixels; a texture holds at most 4096 by 4096 pixels)\n";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> write; // into the copy's folder
        std::string line;
    } cases[] = {
        {"1 by 16382 pixels in a few hundred bytes",
         [&](const fs::path& folder) {
             writeFile(folder / first, png_files::rgbaHeader(1, 16382), png_files::deflatedRows(4, 16382));
         },
         tooLarge + "1 by 16382" + atMost},
        {"16382 by 16382 pixels of 1 bit in 33 KB",
         [&](const fs::path& folder) {
             // 16382 pixels of 1 bit take 2047.75 bytes, rounded up to 2048 for a row.
             writeFile(folder / first, png_files::header(16382, 16382, 1, PNG_COLOR_TYPE_GRAY),
                       png_files::deflatedRows(2048, 16382));
         },
         tooLarge + "16382 by 16382" + atMost},
        {"16382 by 16382 RGBA behind 1 MiB of padding chunks",
         [&](const fs::path& folder) {
             std::string padding;
             for (int i = 0; i < 16; ++i) {
                 // The lower-case first letter marks the chunk as ancillary, which a PNG reader
                 // may skip when it does not know it. Sixteen of 65536 bytes make 1 MiB.
                 padding += png_files::chunk("quIL", std::string(65536, '\0'));
             }
             // These 4096 bytes fall far short of even one row of 16382 × 4 = 65528, so the size
             // in the expected message can come only from the header.
             writeFile(folder / first, png_files::rgbaHeader(16382, 16382) + padding,
                       png_files::deflated(std::string(4096, '\0')));
         },
         tooLarge + "16382 by 16382" + atMost},
        {"every image 4096 by 4096 pixels",
         [](const fs::path& folder) {
             // Packed once and written to every image. Each is just within the limit for a single
             // texture, so the failure comes later, in the atlas: two of them side by side need
             // 8192 texels, and it holds 4352.
             const std::string data = png_files::deflatedRows(4096 * 4, 4096, 512);
             for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / "assets")) {
                 if (entry.path().extension() == ".png") {
                     writeFile(entry.path(), png_files::rgbaHeader(4096, 4096), data);
                 }
             }
         },
         "assets/tiny-dungeon/tile_0098.png: no room in the texture atlas for 4096 by 4096 pixels beside 1 other "
         "image (it holds at most 4352 by 4352 texels)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = config_ / "hostile";
        // Starting again from a fresh copy keeps one case's images out of the next.
        fs::remove_all(folder);
        copyAssets(folder);
        c.write(folder);
        const GameRun run = runGame(config_, false, folder);
        ASSERT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.standardError;
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, c.line);
        // With a normal peak of 100000 KiB, for example, the bound is 150000 + 65536 = 215536 KiB.
        EXPECT_LE(run.peakKiB, normal.peakKiB * 3 / 2 + budgetKiB)
            << "KiB at most, against " << normal.peakKiB << " KiB of the game with its own images";
    }
}

} // namespace
