// SettingsStorageTest.cpp — the settings file on a hostile disk: a file too large to be one, a
// FIFO or a device in its place, planted and abandoned temporary files, private permissions,
// hard and symbolic links and a read-only folder, with and without room to write.
#include "settings/OtherUser.hpp"
#include "settings/SettingsFixture.hpp"
#include "support/ForkedChild.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace settings_test;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

const std::string defaultsFile = canonicalFile(35, 65, 0, 0);
// What the saves below write: the defaults with music at 80.
const std::string savedFile = canonicalFile(80, 65, 0, 0);
constexpr std::size_t largestSettingsFile = 64 * 1024;

// Starts the game on the settings in place (which writes nothing when they are usable), sets
// the music to 80 and saves.
void saveMusicAt80() {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.musicVolume() = 0.8f;
    game.saveSettings();
}

// A usable file with an unknown pair that pads it to the given size.
std::string paddedFile(std::size_t size) {
    const std::string file = canonicalFile(80, 20, 1, 1);
    const std::string key = "padding=";
    return file + key + std::string(size - file.size() - key.size() - 1, 'a') + "\n";
}

mode_t permissions(const fs::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Runs the game's start-up in a child, bounded in time, and reports the music volume it loaded.
forked::Outcome startInChild() {
    return forked::runInChild(
        [] {
#if !defined(__SANITIZE_ADDRESS__)
            const rlimit space{rlim_t{4} << 30, rlim_t{4} << 30};
            setrlimit(RLIMIT_AS, &space);
#endif
            QuillfernGame game;
            return std::to_string(QuillfernGameTestAccess{game}.musicVolume());
        },
        60s);
}

using SettingsStorage = SettingsFileTest;

// A hard-linked file too large to be a settings file is not rewritten in place: its bytes
// could not be kept to write back.
TEST_F(SettingsStorage, AFileLargerThan64KiBIsUnusable) {
    const struct {
        std::size_t size;
        bool hardLinked;
        bool accepted;
        bool leftAsItIs;
    } cases[] = {
        {largestSettingsFile, false, true, false},
        {largestSettingsFile, true, true, false},
        {largestSettingsFile + 1, false, false, false},
        {largestSettingsFile + 1, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.hardLinked ? " bytes, hard-linked" : " bytes"));
        fs::remove_all(currentFile().parent_path());
        fs::remove(root / "other-name.cfg");
        const std::string content = paddedFile(c.size);
        ASSERT_EQ(content.size(), c.size);
        write(currentFile(), content);
        if (c.hardLinked) {
            fs::create_hard_link(currentFile(), root / "other-name.cfg");
        }
        QuillfernGame game;
        QuillfernGameTestAccess a{game};
        EXPECT_EQ(a.musicVolume(), c.accepted ? 0.8f : 0.35f);
        EXPECT_EQ(read(currentFile()), c.accepted || c.leftAsItIs ? content : defaultsFile);
        a.musicVolume() = 0.5f;
        game.saveSettings();
        const std::string saved = c.accepted ? canonicalFile(50, 20, 1, 1) : canonicalFile(50, 65, 0, 0);
        EXPECT_EQ(read(currentFile()), c.leftAsItIs ? content : saved);
    }
}

// A device that reads as endless zeros. Root gets a node of its own in the scratch folder, so a
// save that wrongly replaced the device could only ever replace that node; anyone else cannot
// write into /dev, so the system's own device is safe to point at.
fs::path zeroDevice(const fs::path& folder) {
    if (geteuid() != 0) {
        return "/dev/zero";
    }
    const fs::path device = folder / "zero";
    return mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 ? device : fs::path();
}

TEST_F(SettingsStorage, AFifoOrADeviceInThePlaceOfAFileIsNeitherReadNorWritten) {
    const fs::path fifo = root / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = zeroDevice(root);
    ASSERT_FALSE(zero.empty()) << "no device node could be made";
    const struct {
        const char* name;
        fs::path place;
        fs::path target;
        bool filled = false; // a writer has put a usable file into the FIFO
    } cases[] = {
        {"the current file a FIFO", currentFile(), {}},
        {"the current file a FIFO holding a usable file", currentFile(), {}, true},
        {"the current file a link to a FIFO", currentFile(), fifo},
        {"the current file a link to a device of zeros", currentFile(), zero},
        {"the older file a FIFO", legacyFile(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "quillfern");
        fs::remove_all(root / "kelvo-survivor");
        fs::create_directories(c.place.parent_path());
        if (c.target.empty()) {
            ASSERT_EQ(mkfifo(c.place.c_str(), 0600), 0);
        } else {
            fs::create_symlink(c.target, c.place);
        }
        // The written bytes stay in the FIFO while this end is open, and a reader finds them
        // followed by the end of the file, since no writer is left.
        const int keeper = c.filled ? open(c.place.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        if (c.filled) {
            const int writer = open(c.place.c_str(), O_WRONLY | O_NONBLOCK);
            const std::string usable = canonicalFile(80, 20, 1, 1);
            ASSERT_EQ(::write(writer, usable.data(), usable.size()), static_cast<ssize_t>(usable.size()));
            close(writer);
        }
        const forked::Outcome outcome = startInChild();
        if (keeper >= 0) {
            close(keeper);
        }
        ASSERT_TRUE(outcome.finished) << "start-up did not end";
        EXPECT_EQ(outcome.report, std::to_string(0.35f)) << "the defaults are in use";
        if (c.target.empty()) {
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(c.place)));
        } else {
            EXPECT_EQ(fs::read_symlink(c.place), c.target);
        }
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(zero)));
        if (c.place == legacyFile()) {
            EXPECT_EQ(read(currentFile()), defaultsFile);
        }
    }
}

TEST_F(SettingsStorage, TemporaryFilesPlantedBesideTheFileAreNeitherFollowedNorInTheWay) {
    const fs::path victim = root / "victim";
    write(victim, "precious");
    write(currentFile(), defaultsFile);
    const fs::path folder = currentFile().parent_path();
    // The old fixed name, as a link and as a folder, and every name a save of this process picks.
    fs::create_symlink(victim, currentFile().string() + ".tmp");
    for (int count = 0; count < 4096; ++count) {
        fs::create_symlink(victim, currentFile().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                                       std::to_string(count));
    }
    saveMusicAt80();
    EXPECT_EQ(read(victim), "precious");
    EXPECT_EQ(read(currentFile()), savedFile);

    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path() != currentFile()) {
            fs::remove(entry.path());
        }
    }
    fs::create_directory(currentFile().string() + ".tmp");
    write(currentFile(), defaultsFile);
    saveMusicAt80();
    EXPECT_EQ(read(currentFile()), savedFile);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"settings.cfg", "settings.cfg.tmp"}))
        << "no temporary file is left behind";
}

TEST_F(SettingsStorage, TheFileKeepsItsPermissionsAndANewOneIsReadableByAll) {
    const mode_t previousMask = umask(022);
    saveMusicAt80();
    EXPECT_EQ(permissions(currentFile()), 0644);

    // Kept private, and kept writable by the group although the mask would take that away.
    for (const mode_t mode : {mode_t{0600}, mode_t{0664}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(currentFile().c_str(), mode), 0);
        saveMusicAt80();
        EXPECT_EQ(read(currentFile()), savedFile);
        EXPECT_EQ(permissions(currentFile()), mode);
    }
    umask(previousMask);
}

TEST_F(SettingsStorage, ALinkedFileSavesItsTargetAndStaysALink) {
    const fs::path target = root / "dotfiles" / "quillfern.cfg";
    const struct {
        const char* name;
        fs::path link;
        bool targetExists;
    } cases[] = {
        {"relative link", fs::path("..") / "dotfiles" / "quillfern.cfg", true},
        {"absolute link", target, true},
        {"link to a file not made yet", target, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "quillfern");
        fs::remove_all(root / "dotfiles");
        fs::create_directories(target.parent_path());
        fs::create_directories(currentFile().parent_path());
        if (c.targetExists) {
            write(target, defaultsFile);
        }
        fs::create_symlink(c.link, currentFile());
        saveMusicAt80();
        EXPECT_EQ(fs::read_symlink(currentFile()), c.link);
        EXPECT_EQ(read(target), savedFile);
        EXPECT_EQ(folderEntries(target.parent_path()), std::vector<std::string>{"quillfern.cfg"});
    }
}

// The places where a save cannot go through a new file and a rename.
enum class InPlace {
    HardLinked,             // a rename would part the file from its other name
    ReadOnlyFolder,         // the folder takes no new file
    LinkIntoReadOnlyFolder, // the link's folder does, the target's does not
};

struct InPlaceCase {
    const char* name;
    InPlace place;
};

constexpr InPlaceCase inPlaceCases[] = {
    {"a hard-linked file", InPlace::HardLinked},
    {"a file in a read-only folder", InPlace::ReadOnlyFolder},
    {"a link into a read-only folder", InPlace::LinkIntoReadOnlyFolder},
};

class InPlaceSave : public SettingsFileTest {
protected:
    fs::path otherName() const { return root / "other-name.cfg"; }
    fs::path lockedFile() const { return root / "locked" / "settings.cfg"; }

    // Lays the place out afresh with the file holding `content`; returns the file that holds
    // the settings.
    fs::path arrange(InPlace place, const std::string& content) {
        unlock();
        fs::remove_all(root / "quillfern");
        fs::remove_all(root / "locked");
        fs::remove(otherName());
        switch (place) {
        case InPlace::HardLinked:
            write(currentFile(), content);
            fs::create_hard_link(currentFile(), otherName());
            return currentFile();
        case InPlace::ReadOnlyFolder:
            write(currentFile(), content);
            lock(currentFile());
            return currentFile();
        case InPlace::LinkIntoReadOnlyFolder:
            write(lockedFile(), content);
            fs::create_directories(currentFile().parent_path());
            fs::create_symlink(lockedFile(), currentFile());
            lock(lockedFile());
            return lockedFile();
        }
        return {};
    }
    // What a save through a temporary file would have needed and not found.
    void lock(const fs::path& file) {
        locked = file.parent_path();
        handToOtherUser(root, {locked, file});
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    void unlock() {
        if (!locked.empty()) {
            fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
            locked.clear();
        }
    }
    void TearDown() override {
        unlock();
        SettingsFileTest::TearDown();
    }

    // Saves in a child under a file-size limit (none for an empty one), as the game runs: with
    // SIGXFSZ ignored. In a read-only folder root would write anyway, so the child saves as the
    // user who owns the folder.
    forked::Outcome saveInChild(QuillfernGame& game, std::optional<rlim_t> sizeLimit) {
        const bool otherUserNeeded = !locked.empty();
        return forked::runInChild(
            [&game, sizeLimit, otherUserNeeded] {
                std::signal(SIGXFSZ, SIG_IGN);
                if (sizeLimit) {
                    const rlimit limit{*sizeLimit, *sizeLimit};
                    setrlimit(RLIMIT_FSIZE, &limit);
                }
                if (otherUserNeeded && !becomeOtherUser()) {
                    return std::string(refused);
                }
                game.saveSettings();
                return std::string("saved");
            },
            60s);
    }

    fs::path locked;
};

// Saves in place texts shorter and longer than the file: without a limit the file holds the
// new text exactly, under a file-size limit of 0 (no write succeeds) or 40 bytes (the writes
// stop there) it holds its old bytes. The place stays what it was and no file is left beside it.
TEST_F(InPlaceSave, WritesTheWholeTextOrLeavesTheFileAsItWas) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    const struct {
        const char* name;
        std::string previous;
        int music, effects;
        bool flags;
    } texts[] = {
        {"a shorter text", canonicalFile(100, 100, 1, 1) + "note=edited by hand\n", 5, 5, false},
        {"a longer text", canonicalFile(5, 5, 0, 0), 100, 100, true},
    };
    const std::optional<rlim_t> limits[] = {std::nullopt, 0, 40};
    for (const InPlaceCase& c : inPlaceCases) {
        for (const auto& text : texts) {
            for (const std::optional<rlim_t> limit : limits) {
                SCOPED_TRACE(std::string(c.name) + ", " + text.name + ", file-size limit " +
                             (limit ? std::to_string(*limit) : std::string("none")));
                const fs::path file = arrange(c.place, text.previous);
                a.musicVolume() = static_cast<float>(text.music) / 100.0f;
                a.effectsVolume() = static_cast<float>(text.effects) / 100.0f;
                a.fullscreen() = text.flags;
                a.russian() = text.flags;
                const forked::Outcome outcome = saveInChild(game, limit);
                if (outcome.report == refused) {
                    GTEST_SKIP() << "as root the test saves as user " << otherUser << ", which this system refuses";
                }
                ASSERT_TRUE(outcome.finished);
                ASSERT_EQ(outcome.report, "saved");
                const int flag = text.flags ? 1 : 0;
                const std::string expected =
                    limit ? text.previous : canonicalFile(text.music, text.effects, flag, flag);
                EXPECT_EQ(read(file), expected);
                EXPECT_EQ(folderEntries(file.parent_path()), std::vector<std::string>{"settings.cfg"});
                switch (c.place) {
                case InPlace::HardLinked:
                    EXPECT_TRUE(fs::equivalent(currentFile(), otherName()));
                    break;
                case InPlace::ReadOnlyFolder:
                    break;
                case InPlace::LinkIntoReadOnlyFolder:
                    EXPECT_EQ(fs::read_symlink(currentFile()), lockedFile());
                    break;
                }
            }
        }
    }
}

ino_t inode(const fs::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_ino;
}

std::string temporaryName(const fs::path& file, int attempt) {
    return file.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
}

// Every name taken by a hard link to a file of the test's own: a save that opened one would
// write into that file. A save through a temporary file gives the settings file a new inode;
// one in place keeps it.
TEST_F(SettingsStorage, TakenTemporaryNamesMoveTheSaveOnAndAreNeverWrittenThrough) {
    const fs::path victim = root / "victim";
    const fs::path folder = currentFile().parent_path();
    const struct {
        int taken;
        bool throughTemporary;
    } cases[] = {{1, true}, {15, true}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.taken) + " names taken");
        fs::remove_all(folder);
        write(victim, "precious");
        write(currentFile(), defaultsFile);
        for (int attempt = 0; attempt < c.taken; ++attempt) {
            fs::create_hard_link(victim, temporaryName(currentFile(), attempt));
        }
        const ino_t before = inode(currentFile());
        saveMusicAt80();
        EXPECT_EQ(read(victim), "precious");
        EXPECT_EQ(fs::hard_link_count(victim), static_cast<std::uintmax_t>(c.taken) + 1);
        EXPECT_EQ(read(currentFile()), savedFile);
        EXPECT_EQ(inode(currentFile()) != before, c.throughTemporary);
        EXPECT_EQ(folderEntries(folder).size(), static_cast<std::size_t>(c.taken) + 1) << "no temporary file is left";
    }
}

// A process that waits until the test lets it go, for a number that stays in use.
class RunningProcess {
public:
    RunningProcess() {
        if (pipe(gate_) != 0) {
            return;
        }
        process_ = fork();
        if (process_ == 0) {
            close(gate_[1]);
            char byte = 0;
            while (::read(gate_[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        close(gate_[0]);
    }
    ~RunningProcess() {
        close(gate_[1]);
        waitpid(process_, nullptr, 0);
    }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;
    pid_t id() const { return process_; }

private:
    int gate_[2] = {-1, -1};
    pid_t process_ = -1;
};

// The number of a process that has ended and been reaped.
pid_t endedProcess() {
    const pid_t process = fork();
    if (process == 0) {
        _exit(0);
    }
    waitpid(process, nullptr, 0);
    return process;
}

// The start-up runs as another user when root runs the test, so that the test's own processes
// and the system's first one are another user's, as the game's own process is its user's.
TEST_F(SettingsStorage, StartUpRemovesTheTemporaryFilesOfSavesThatNoLongerRun) {
    const RunningProcess running;
    ASSERT_GT(running.id(), 0);
    const std::string ended = std::to_string(endedProcess());
    const std::string stem = "settings.cfg.tmp-";
    const fs::path folder = currentFile().parent_path();
    const fs::path linkTarget = root / "link-target";
    const fs::path linkedFile = root / "linked-file";
    write(linkTarget, "precious");
    write(linkedFile, "precious");
    write(currentFile(), defaultsFile);
    const std::vector<std::string> abandoned = {stem + ended + "-0", stem + ended + "-15", stem + "2147483647-0"};
    const std::vector<std::string> otherFiles = {
        stem + std::to_string(running.id()) + "-3",
        stem + "1-0",
        stem + "0-0",
        stem + ended + "-16",
        stem + ended + "-01",
        stem + "0" + ended + "-0",
        stem + "+" + ended + "-0",
        stem + ended,
        stem + ended + "-0x",
        stem + ended + "-0-1",
        stem + "2147483648-0",
        stem + std::to_string((std::int64_t{1} << 32) + std::stoll(ended)) + "-0",
        "settings.bak.tmp-" + ended + "-0",
        "settings.cfg.tmp",
    };
    for (const std::string& name : abandoned) {
        write(folder / name, "version=1\nmus");
    }
    for (const std::string& name : otherFiles) {
        write(folder / name, "someone else's");
    }
    fs::create_symlink(linkTarget, folder / (stem + ended + "-1"));
    fs::create_hard_link(linkedFile, folder / (stem + ended + "-2"));
    fs::create_directory(folder / (stem + ended + "-3"));
    ASSERT_EQ(mkfifo((folder / (stem + ended + "-4")).c_str(), 0600), 0);
    handToOtherUser(root, {folder});

    const forked::Outcome outcome = forked::runInChild(
        [&] {
            if (!becomeOtherUser()) {
                return std::string(refused);
            }
            write(folder / (stem + std::to_string(getpid()) + "-0"), "this game's own");
            const QuillfernGame game;
            return std::to_string(getpid());
        },
        60s);
    if (outcome.report == refused) {
        GTEST_SKIP() << "as root the test starts the game as user " << otherUser << ", which this system refuses";
    }
    ASSERT_TRUE(outcome.finished);
    std::vector<std::string> kept = otherFiles;
    kept.push_back("settings.cfg");
    kept.push_back(stem + outcome.report + "-0");
    for (const char* attempt : {"-1", "-2", "-3", "-4"}) {
        kept.push_back(stem + ended + attempt);
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folderEntries(folder), kept);
    EXPECT_EQ(read(linkTarget), "precious");
    EXPECT_EQ(read(linkedFile), "precious");
    EXPECT_EQ(read(currentFile()), defaultsFile);
}

} // namespace
