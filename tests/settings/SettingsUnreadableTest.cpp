// SettingsUnreadableTest.cpp — a settings file that exists but cannot be read is not a missing
// one: the game runs on the defaults, says so in one line naming the file, and neither the
// start-up nor a later save replaces it.
#include "settings/OtherUser.hpp"
#include "settings/SettingsFixture.hpp"
#include "support/ForkedChild.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace settings_test;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

struct Status {
    mode_t mode;
    uid_t owner;
};

Status statusOf(const fs::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return {status.st_mode & 07777, status.st_uid};
}

struct StartUp {
    forked::Outcome outcome; // the values in use after start-up, and whether it wrote the current file
    std::string standardError;
};

// Starts the game in a child, as the other user when root runs the test, then saves once with
// the music at 90 as the settings screen would.
StartUp startAndSave(const fs::path& currentFile) {
    int errors[2];
    if (pipe(errors) != 0) {
        return {};
    }
    StartUp run;
    run.outcome = forked::runInChild(
        [&] {
            dup2(errors[1], STDERR_FILENO);
            if (!becomeOtherUser()) {
                return std::string(refused);
            }
            QuillfernGame game;
            QuillfernGameTestAccess a{game};
            const std::string report = std::to_string(a.musicVolume()) + " " + std::to_string(a.effectsVolume()) +
                                       " " + std::to_string(a.fullscreen()) + " " + std::to_string(a.russian()) +
                                       (fs::exists(fs::symlink_status(currentFile)) ? " current file" : "");
            a.musicVolume() = 0.9f;
            game.saveSettings();
            return report;
        },
        60s);
    close(errors[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;) {
        run.standardError.append(buffer, static_cast<std::size_t>(got));
    }
    close(errors[0]);
    return run;
}

using SettingsUnreadable = SettingsFileTest;

TEST_F(SettingsUnreadable, AFileThatCannotBeReadIsNeverReplaced) {
    const struct {
        const char* name;
        bool older; // the file at the older location, with no current one
        mode_t mode;
        bool otherOwner;  // owned by a user other than the one who runs the game
        bool usableOlder; // a usable older file beside an unreadable current one
    } cases[] = {
        {"write-only", false, 0200, false, false},
        {"no permission at all", false, 0000, false, false},
        {"another user's private file", false, 0600, true, false},
        {"unreadable, beside a usable older file", false, 0000, false, true},
        {"older file write-only", true, 0200, false, false},
        {"older file of another user", true, 0600, true, false},
    };
    const std::string defaults = std::to_string(0.35f) + " " + std::to_string(0.65f) + " 0 0";
    const std::string older = canonicalFile(70, 30, 0, 1, legacyPrefix);
    std::vector<std::string> notRun;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && !runningAsRoot()) {
            notRun.push_back(c.name);
            continue;
        }
        fs::remove_all(root / "quillfern");
        fs::remove_all(root / "kelvo-survivor");
        const fs::path file = c.older ? legacyFile() : currentFile();
        const std::string content = canonicalFile(80, 20, 1, 1, c.older ? legacyPrefix : currentPrefix);
        write(file, content);
        if (c.usableOlder) {
            write(legacyFile(), older);
        }
        fs::create_directories(currentFile().parent_path());
        handToOtherUser(root, {currentFile().parent_path(), file.parent_path()});
        if (!c.otherOwner) {
            handToOtherUser(root, {file});
        }
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        const uid_t owner = statusOf(file).owner;

        const StartUp run = startAndSave(currentFile());
        if (run.outcome.report == refused) {
            GTEST_SKIP() << "as root the test runs the game as user " << otherUser << ", which this system refuses";
        }
        ASSERT_TRUE(run.outcome.finished);
        EXPECT_EQ(run.outcome.report, defaults + (c.older ? "" : " current file"))
            << "the defaults are in use, and start-up writes no current file";
        EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
        EXPECT_TRUE(run.standardError.ends_with("\n")) << run.standardError;
        EXPECT_NE(run.standardError.find(file.string() + ":"), std::string::npos) << run.standardError;

        EXPECT_EQ(statusOf(file).mode, c.mode);
        EXPECT_EQ(statusOf(file).owner, owner);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(read(file), content) << "the file is left as it is";
        if (c.older) {
            EXPECT_EQ(read(currentFile()), canonicalFile(90, 65, 0, 0)) << "a later save writes the current file";
        } else {
            EXPECT_EQ(folderEntries(currentFile().parent_path()), std::vector<std::string>{"settings.cfg"});
        }
        if (c.usableOlder) {
            EXPECT_EQ(read(legacyFile()), older);
        }
    }
    if (!notRun.empty()) {
        GTEST_SKIP() << "only root can make a file of another user; not run: " << notRun.front()
                     << (notRun.size() > 1 ? " and another" : "");
    }
}

} // namespace
