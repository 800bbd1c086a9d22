// SettingsStorageTest.cpp — the settings file on a hostile disk: a file too large to be one, a
// FIFO or a device in its place, planted temporary files, private permissions, hard and
// symbolic links and a read-only folder.
#include "settings/SettingsFixture.hpp"
#include "support/ForkedChild.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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

TEST_F(SettingsStorage, AFileLargerThan64KiBIsUnusable) {
    const struct {
        std::size_t size;
        bool accepted;
    } cases[] = {{largestSettingsFile, true}, {largestSettingsFile + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string content = paddedFile(c.size);
        ASSERT_EQ(content.size(), c.size);
        write(currentFile(), content);
        QuillfernGame game;
        EXPECT_EQ(QuillfernGameTestAccess{game}.musicVolume(), c.accepted ? 0.8f : 0.35f);
        EXPECT_EQ(read(currentFile()), c.accepted ? content : defaultsFile);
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

TEST_F(SettingsStorage, AHardLinkedFileIsRewrittenWithItsLinks) {
    write(currentFile(), defaultsFile);
    const fs::path other = root / "other-name.cfg";
    fs::create_hard_link(currentFile(), other);
    saveMusicAt80();
    EXPECT_EQ(read(currentFile()), savedFile);
    EXPECT_EQ(read(other), savedFile);
    EXPECT_TRUE(fs::equivalent(currentFile(), other));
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

TEST_F(SettingsStorage, AReadOnlyFolderStillTakesTheSaveInItsWritableFile) {
    write(currentFile(), defaultsFile);
    QuillfernGame game;
    QuillfernGameTestAccess{game}.musicVolume() = 0.8f;
    const fs::path folder = currentFile().parent_path();
    // Root writes into any folder; the save then runs as another user, who owns both.
    const bool asRoot = geteuid() == 0;
    constexpr uid_t otherUser = 65534;
    if (asRoot) {
        ASSERT_EQ(chown(folder.c_str(), otherUser, otherUser), 0);
        ASSERT_EQ(chown(currentFile().c_str(), otherUser, otherUser), 0);
        fs::permissions(root, fs::perms::others_exec, fs::perm_options::add);
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const forked::Outcome outcome = forked::runInChild(
        [&game, asRoot] {
            if (asRoot && (setgroups(0, nullptr) != 0 || setgid(otherUser) != 0 || setuid(otherUser) != 0)) {
                return std::string("cannot become another user");
            }
            game.saveSettings();
            return std::string("saved");
        },
        60s);
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(outcome.finished);
    ASSERT_EQ(outcome.report, "saved");
    EXPECT_EQ(read(currentFile()), savedFile);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"settings.cfg"});
}

} // namespace
