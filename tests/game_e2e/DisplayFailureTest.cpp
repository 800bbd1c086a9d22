// DisplayFailureTest.cpp — the real game binary on a virtual display that fails under it: an
// OpenGL driver that cannot load, its window destroyed by another client, its connection
// killed by another client, the X server stopped. Each ends the game with exit code 1 and one
// line on standard error that names the cause. What the driver writes while a window opens
// that works still reaches standard error.
//
// Needs Xvfb (skipped with a message when it is not installed) and xdotool.
#include "Desktop.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace e2e;

constexpr auto windowTimeout = 60s;
constexpr auto exitTimeout = 60s;

enum class Blow { None, DestroyWindow, KillClient, StopServer };

struct DisplayFailure {
    const char* name;
    std::vector<std::string> environment;
    // What ends the game once its window shows frames; None: the game fails by itself.
    Blow blow;
    // The line, or its start when the rest is the driver's own words, of which the last
    // names the failure (driverWords); the display's name follows it when displayNamed.
    std::string line;
    std::string driverWords;
    bool displayNamed;
    // A driver that fails to load leaks blocks and unloads itself before the leak check,
    // which then cannot name it for a suppression: that case runs without the check.
    bool unnameableLeaks;
};

const std::vector<DisplayFailure> failures{
    // Mesa's software driver fails to find the Gallium driver named, and says so last.
    {"BrokenOpenGlDriver", {"GALLIUM_DRIVER=nosuch"}, Blow::None, "cannot open the window: the OpenGL driver failed: ",
     "failed to load driver", false, true},
    {"WindowDestroyedByAnotherClient", {}, Blow::DestroyWindow, "the window was destroyed by another X client", "",
     false, false},
    {"ConnectionKilledByAnotherClient", {}, Blow::KillClient, "the connection to the X server ", "", true, false},
    {"ServerStopped", {}, Blow::StopServer, "the connection to the X server ", "", true, false},
};

// NAME=value with the option added to the value inherited from the test's environment.
std::string withOption(const char* name, const char* option) {
    const char* inherited = std::getenv(name);
    const std::string before = inherited != nullptr && inherited[0] != '\0' ? std::string(inherited) + ":" : "";
    return std::string(name) + "=" + before + option;
}

// The failure's environment; under the sanitizers their table of the leak suppressions used
// stays off standard error, which is to hold the game's line alone.
std::vector<std::string> environmentOf(const DisplayFailure& failure) {
    std::vector<std::string> environment = failure.environment;
    environment.push_back(withOption("LSAN_OPTIONS", "print_suppressions=0"));
    if (failure.unnameableLeaks) {
        environment.push_back(withOption("ASAN_OPTIONS", "detect_leaks=0"));
    }
    return environment;
}

void PrintTo(const DisplayFailure& failure, std::ostream* out) { *out << failure.name; }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameOnAVirtualDisplay : public testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed (Debian: apt-get install xvfb); skipping the game's display failures";
        }
        ASSERT_TRUE(onPath("xdotool")) << "xdotool is needed (Debian: xdotool)";
        std::string pattern = (fs::temp_directory_path() / "quillfern-display-failure-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::create_directories(folder_ / "config");
    }
    void TearDown() override {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    // A new file for the game's standard error; the caller closes the descriptor.
    int openErrorsFile() const {
        return open(errorsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    fs::path errorsFile() const { return folder_ / "standard-error"; }

    fs::path folder_;
};

class GameOnAFailingDisplay : public GameOnAVirtualDisplay, public testing::WithParamInterface<DisplayFailure> {};

void strike(Blow blow, GameSession& game, VirtualDisplay& display) {
    switch (blow) {
    case Blow::None:
        return;
    case Blow::DestroyWindow:
        game.destroyWindow();
        return;
    case Blow::KillClient:
        ASSERT_EQ(runTool({"xdotool", "windowkill", game.windowId()}, display.name()).exitCode, 0);
        return;
    case Blow::StopServer:
        game.disconnect();
        ASSERT_TRUE(display.stop()) << "the X server did not stop";
        return;
    }
}

TEST_P(GameOnAFailingDisplay, EndsWithExitCodeOneAndOneLineNamingTheCause) {
    const DisplayFailure& failure = GetParam();
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const int errorsFd = openErrorsFile();
    ASSERT_GE(errorsFd, 0);
    std::optional<int> exitCode;
    {
        GameSession game(display, QUILLFERN_BINARY, folder_ / "config", folder_, environmentOf(failure), errorsFd);
        close(errorsFd);
        ASSERT_TRUE(game.process().started());
        if (failure.blow != Blow::None) {
            ASSERT_TRUE(game.waitForWindow(windowTimeout)) << "no window titled Quillfern";
            game.letFramesPass(1);
            strike(failure.blow, game, display);
            if (HasFatalFailure()) {
                return;
            }
        }
        exitCode = game.process().waitExit(exitTimeout);
    }
    EXPECT_EQ(exitCode, std::optional<int>(1)) << "the game did not end by itself with exit code 1";

    const std::string wanted = failure.line + (failure.displayNamed ? display.name() + " was lost" : "");
    const std::string said = readFile(errorsFile());
    ASSERT_TRUE(!said.empty() && said.back() == '\n' && said.find('\n') == said.size() - 1)
        << "not one line:\n" << said;
    if (failure.driverWords.empty()) {
        EXPECT_EQ(said, wanted + "\n");
    } else {
        EXPECT_EQ(said.substr(0, wanted.size()), wanted) << said;
        EXPECT_NE(said.find(failure.driverWords, wanted.size()), std::string::npos) << said;
    }
}

TEST_F(GameOnAVirtualDisplay, WhatTheDriverWritesOnAWorkingStartStillReachesStandardError) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const int errorsFd = openErrorsFile();
    ASSERT_GE(errorsFd, 0);
    GameSession game(display, QUILLFERN_BINARY, folder_ / "config", folder_, {"LIBGL_DEBUG=verbose"}, errorsFd);
    close(errorsFd);
    ASSERT_TRUE(game.waitForWindow(windowTimeout)) << "no window titled Quillfern";
    game.letFramesPass(1);
    EXPECT_NE(readFile(errorsFile()).find("libGL: "), std::string::npos) << "the driver's lines were lost";
}

INSTANTIATE_TEST_SUITE_P(Failures, GameOnAFailingDisplay, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<DisplayFailure>& failure) { return failure.param.name; });

} // namespace
