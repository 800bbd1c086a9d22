// SettingsCrashTest.cpp — the settings file stays whole when a game saving it is killed with
// SIGKILL at any moment, and when two games save it at the same time while it is being read.
// Each run is bounded: a fixed number of kills and of saves.
#include "settings/SettingsFixture.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

using namespace settings_test;

namespace {

constexpr int kills = 40;
constexpr int savesPerGame = 300;

const std::string firstValues = canonicalFile(10, 20, 0, 1);
const std::string secondValues = canonicalFile(90, 80, 1, 0);

// A child that saves the game's settings, alternating between the two sets of values, `saves`
// times (or until it is killed, for 0).
pid_t startSaving(QuillfernGame& game, int saves) {
    const pid_t child = fork();
    if (child == 0) {
        QuillfernGameTestAccess a{game};
        for (int save = 0; saves == 0 || save < saves; ++save) {
            const bool first = save % 2 == 0;
            a.musicVolume() = first ? 0.1f : 0.9f;
            a.effectsVolume() = first ? 0.2f : 0.8f;
            a.fullscreen() = !first;
            a.russian() = first;
            game.saveSettings();
        }
        _exit(0);
    }
    return child;
}

using SettingsCrash = SettingsFileTest;

TEST_F(SettingsCrash, AGameKilledWhileSavingLeavesAWholeFile) {
    write(currentFile(), firstValues);
    QuillfernGame game;
    std::mt19937 moments(20240611u);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = startSaving(game, 0);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(moments)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string content = read(currentFile());
        ASSERT_TRUE(content == firstValues || content == secondValues) << "after kill " << kill << ":\n" << content;
    }
}

TEST_F(SettingsCrash, TwoGamesSavingAtOnceNeverShowAPartialFile) {
    write(currentFile(), firstValues);
    QuillfernGame game;
    const pid_t one = startSaving(game, savesPerGame);
    const pid_t other = startSaving(game, savesPerGame);
    ASSERT_GT(one, 0);
    ASSERT_GT(other, 0);
    int running = 2;
    int reads = 0;
    while (running > 0) {
        const std::string content = read(currentFile());
        EXPECT_TRUE(content == firstValues || content == secondValues) << "read " << reads << ":\n" << content;
        ++reads;
        int status = 0;
        while (running > 0 && waitpid(-1, &status, WNOHANG) > 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            --running;
        }
        if (HasFailure()) {
            ::kill(one, SIGKILL);
            ::kill(other, SIGKILL);
            while (waitpid(-1, &status, 0) > 0) {
            }
            break;
        }
    }
    const std::string content = read(currentFile());
    EXPECT_TRUE(content == firstValues || content == secondValues) << content;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(currentFile().parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

} // namespace
