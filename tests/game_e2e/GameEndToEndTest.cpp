// GameEndToEndTest.cpp — the real game binary on a virtual display, played with real key
// presses: main menu, world select, a run, the pause menu, the settings (music up, language to
// Russian), back to the pause menu and out through its exit entry. The screen after each press
// is checked on a screenshot (after one run of presses back to back, once at its end); at the
// end the exit code and the saved settings file.
//
// Needs Xvfb (skipped with a message when it is not installed), xdotool and ImageMagick.
#include "GameScreens.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace e2e;

// Generous bounds for a loaded machine; each wait ends as soon as what it waits for shows.
constexpr auto windowTimeout = 60s;
constexpr auto screenTimeout = 30s;
constexpr auto exitTimeout = 30s;
constexpr int exitEntry = 4;
constexpr int settingsEntry = 2;
constexpr int languageRow = 3;

std::vector<std::string> lines(const fs::path& path) {
    std::vector<std::string> result;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        result.push_back(line);
    }
    return result;
}

class GameEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed (Debian: apt-get install xvfb); skipping the game's end-to-end test";
        }
        ASSERT_TRUE(onPath("xdotool")) << "xdotool is needed (Debian: xdotool)";
        ASSERT_TRUE(onPath("import")) << "ImageMagick's import is needed (Debian: imagemagick)";
        folder_ = fs::temp_directory_path() / ("quillfern-e2e-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "screens");
    }
    void TearDown() override {
        if (folder_.empty()) {
            return;
        }
        if (HasFailure()) {
            std::cout << "screenshots kept in " << (folder_ / "screens") << '\n';
        } else {
            fs::remove_all(folder_);
        }
    }

    testing::AssertionResult shows(GameSession& game, const ScreenExpectation& screen) {
        const std::vector<std::string> problems = awaitScreen(game, screen, screenTimeout);
        if (problems.empty()) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "not the expected " << screen.name << " screen:" << joined(problems);
    }

    fs::path folder_;
};

TEST_F(GameEndToEnd, PlaysThroughMenusChangesSettingsAndExitsFromPause) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    GameSession game(display, QUILLFERN_BINARY, folder_ / "config", folder_ / "screens");
    ASSERT_TRUE(game.process().started());
    ASSERT_TRUE(game.waitForWindow(windowTimeout)) << "no window titled Quillfern";
    const std::optional<std::array<int, 2>> size = game.windowSize();
    ASSERT_TRUE(size.has_value()) << "the window's size cannot be read";
    EXPECT_EQ((*size)[0], screenWidth);
    EXPECT_EQ((*size)[1], screenHeight);

    ASSERT_TRUE(shows(game, mainMenu(menuGroundMean("assets/puny-world/grass.png"))));
    game.press("Return");
    ASSERT_TRUE(shows(game, worldSelect(WorldCard::CursedForest)));
    game.press("Right");
    ASSERT_TRUE(shows(game, worldSelect(WorldCard::AshWastes)));
    game.press("Return");
    ASSERT_TRUE(shows(game, playing(WorldCard::AshWastes)));

    game.press("Escape");
    ASSERT_TRUE(shows(game, pause(false, 0)));
    for (int entry = 1; entry <= settingsEntry; ++entry) {
        game.press("Down");
        ASSERT_TRUE(shows(game, pause(false, entry)));
    }
    game.press("Return");
    ASSERT_TRUE(shows(game, settingsOverPause({35, 65, false}, 0)));
    game.press("Right");
    ASSERT_TRUE(shows(game, settingsOverPause({45, 65, false}, 0)));
    // Presses back to back, with no screenshot between them: each still moves once.
    for (int row = 1; row <= languageRow; ++row) {
        game.press("Down");
    }
    ASSERT_TRUE(shows(game, settingsOverPause({45, 65, false}, languageRow)));
    game.press("Right");
    ASSERT_TRUE(shows(game, settingsOverPause({45, 65, true}, languageRow)));

    game.press("Escape");
    ASSERT_TRUE(shows(game, pause(true, settingsEntry)));
    for (int entry = settingsEntry + 1; entry <= exitEntry; ++entry) {
        game.press("Down");
        ASSERT_TRUE(shows(game, pause(true, entry)));
    }
    game.press("Return");
    EXPECT_EQ(game.process().waitExit(exitTimeout), 0) << "the game did not end with exit code 0";

    const std::vector<std::string> saved = lines(folder_ / "config" / "quillfern" / "settings.cfg");
    ASSERT_EQ(saved.size(), 6U);
    EXPECT_EQ(saved[0], "version=1");
    EXPECT_EQ(saved[1], "music=45");
    EXPECT_EQ(saved[4], "russian=1");
    const std::string_view checksumLine = saved[5];
    EXPECT_TRUE(checksumLine.size() == 17 && checksumLine.substr(0, 9) == "checksum=" &&
                checksumLine.find_first_not_of("0123456789abcdef", 9) == std::string_view::npos)
        << saved[5];
}

} // namespace
