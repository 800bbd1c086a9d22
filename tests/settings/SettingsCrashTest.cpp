// SettingsCrashTest.cpp — the settings file stays whole when a game saving it is killed with
// SIGKILL at any moment, through a temporary file or in place, and when two games save it at
// the same time while it is being read. Each run is bounded: a fixed number of kills and of
// saves, and of system calls in a save.
#include "settings/SettingsFixture.hpp"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace settings_test;

namespace {

namespace fs = std::filesystem;

constexpr int savesPerGame = 300;

// The second text is longer than the first, so saves in turn write a longer and a shorter one.
const std::string firstValues = canonicalFile(5, 5, 0, 1);
const std::string secondValues = canonicalFile(100, 100, 1, 0);

void setValues(QuillfernGame& game, bool first) {
    QuillfernGameTestAccess a{game};
    a.musicVolume() = first ? 0.05f : 1.0f;
    a.effectsVolume() = first ? 0.05f : 1.0f;
    a.fullscreen() = !first;
    a.russian() = first;
}

// A child that saves the game's settings, alternating between the two sets of values, `saves`
// times (or until it is killed, for 0).
pid_t startSaving(QuillfernGame& game, int saves) {
    const pid_t child = fork();
    if (child == 0) {
        for (int save = 0; saves == 0 || save < saves; ++save) {
            setValues(game, save % 2 == 0);
            game.saveSettings();
        }
        _exit(0);
    }
    return child;
}

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class SettingsCrash : public SettingsFileTest {
protected:
    fs::path otherName() const { return root / "other-name.cfg"; }

    // The settings file holding `content`, with a second name when the save must go in place.
    void arrange(const std::string& content, bool hardLinked) {
        fs::remove_all(root / "quillfern");
        fs::remove(otherName());
        write(currentFile(), content);
        if (hardLinked) {
            fs::create_hard_link(currentFile(), otherName());
        }
    }
};

TEST_F(SettingsCrash, AGameKilledWhileSavingLeavesAWholeFile) {
    const struct {
        const char* name;
        bool hardLinked;
        int kills;
    } cases[] = {{"through a temporary file", false, 40}, {"in place, the file hard-linked", true, 300}};
    QuillfernGame game;
    std::mt19937 moments(20240611u);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrange(firstValues, c.hardLinked);
        int broken = 0;
        std::string example;
        for (int kill = 0; kill < c.kills; ++kill) {
            const pid_t child = startSaving(game, 0);
            ASSERT_GT(child, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(microseconds(moments)));
            ::kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            const std::string content = read(currentFile());
            const std::string settings = acceptedSettings(content);
            if (settings != firstValues && settings != secondValues) {
                ++broken;
                example = content;
            }
        }
        EXPECT_EQ(broken, 0) << "of " << c.kills << " files, for instance:\n" << example;
        if (c.hardLinked) {
            EXPECT_TRUE(fs::equivalent(currentFile(), otherName()));
        }
        QuillfernGame next;
        EXPECT_EQ(entriesIn(currentFile().parent_path()), 1u) << "the next start removes what the killed saves left";
    }
}

constexpr int tracingRefused = 77;
// Far more stops than a save has: two for each system call, at its entry and at its exit.
constexpr int largestStopCount = 4000;

struct TracedSave {
    bool traced = true;    // false: the system does not let the test trace its child
    bool finished = false; // the save ended before the stop it was to be killed at
    std::vector<long> calls; // the system call at each stop, entry and exit alike
};

// The system call a stopped child is in.
long currentCall(pid_t child) {
    std::ifstream in("/proc/" + std::to_string(child) + "/syscall");
    long call = -1;
    in >> call;
    return call;
}

// Saves in a child that is stopped at each system call's entry and exit, and killed at the
// given stop.
TracedSave saveKilledAtStop(const QuillfernGame& game, int killStop) {
    TracedSave save;
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(tracingRefused);
        }
        raise(SIGSTOP);
        game.saveSettings();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) {
        save.traced = false;
        return save;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_EXITKILL);
    for (int stop = 0; stop < killStop && !save.finished; ++stop) {
        ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        waitpid(child, &status, 0);
        save.finished = WIFEXITED(status);
        if (!save.finished) {
            save.calls.push_back(currentCall(child));
        }
    }
    if (!save.finished) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return save;
}

// A flush comes after the last call that changed the file.
bool flushedAtTheEnd(const std::vector<long>& calls) {
    const auto changes = [](long call) { return call == SYS_write || call == SYS_pwrite64 || call == SYS_ftruncate; };
    const auto lastChange = std::find_if(calls.rbegin(), calls.rend(), changes);
    return lastChange != calls.rend() &&
           std::any_of(calls.rbegin(), lastChange, [](long call) { return call == SYS_fsync || call == SYS_fdatasync; });
}

// Kills a save in place at each stop in turn, the file laid out afresh before each: between
// any two system calls the file holds the old or the new settings. Over a longer file the new
// text is shorter, and the other way round. The save that runs to its end flushes the file.
TEST_F(SettingsCrash, AnInPlaceSaveKilledBetweenAnyTwoSystemCallsLeavesTheOldOrTheNewSettings) {
    const struct {
        const char* name;
        std::string previous;
        bool first; // the values saved
    } cases[] = {
        {"over a longer file", "note=edited by hand\n" + secondValues, true},
        {"over a shorter file", firstValues, false},
    };
    QuillfernGame game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setValues(game, c.first);
        const std::string saved = c.first ? firstValues : secondValues;
        for (int stop = 0;; ++stop) {
            ASSERT_LT(stop, largestStopCount);
            arrange(c.previous, true);
            const TracedSave save = saveKilledAtStop(game, stop);
            if (!save.traced) {
                GTEST_SKIP() << "this system does not let a test trace its own child";
            }
            const std::string content = read(currentFile());
            const std::string settings = acceptedSettings(content);
            ASSERT_TRUE(settings == acceptedSettings(c.previous) || settings == saved)
                << "killed at stop " << stop << ":\n" << content;
            ASSERT_TRUE(fs::equivalent(currentFile(), otherName()));
            if (save.finished) {
                EXPECT_EQ(content, saved);
                EXPECT_TRUE(flushedAtTheEnd(save.calls));
                break;
            }
        }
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
    EXPECT_EQ(entriesIn(currentFile().parent_path()), 1u) << "no temporary file is left behind";
}

} // namespace
