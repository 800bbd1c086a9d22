// StartupTest.cpp — start-up and shut-down: the textures read from the working directory's
// assets, the music started once, a failing image ending the program with its message and
// exit code 1, and the exit items ending the engine's loop.
#include "HeldKeys.hpp"

#include "common/Image.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using Screen = QuillfernGame::Screen;

// The first four images the constructor reads; the fifth, tile_0096.png, is left out.
constexpr const char* firstFourImages[] = {"tile_0109.png", "tile_0098.png", "tile_0108.png", "tile_0120.png"};

// Owns a uniquely named folder under the system's temporary directory and deletes it with all its
// contents at the end of the scope. Copying is disabled because two owners would delete the same
// folder.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quillfern-startup-XXXXXX").string();
        // mkdtemp overwrites the six trailing X characters in place, which is why the pattern is a
        // mutable string; afterwards it holds the real folder name.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no scratch folder");
        }
        path_ = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs the rest of the scope from another working directory.
class WorkingDirectory {
public:
    // The initializer list saves the old directory before the body switches away from it. Declared
    // after a ScratchFolder, this object is destroyed first, so the process has left the folder by
    // the time it is deleted.
    explicit WorkingDirectory(const fs::path& path) : previous_(fs::current_path()) { fs::current_path(path); }
    ~WorkingDirectory() { fs::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous_;
};

// Points the settings at an empty configuration folder of its own for the rest of the scope.
class ConfigHome {
public:
    ConfigHome() : previous_(std::getenv("XDG_CONFIG_HOME")) {
        setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    }
    // The variable is restored while folder_ still exists, since members are destroyed only after
    // the destructor's body has run.
    ~ConfigHome() { setenv("XDG_CONFIG_HOME", previous_.c_str(), 1); }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    const fs::path& path() const { return folder_.path(); }

private:
    ScratchFolder folder_;
    std::string previous_;
};

// Reads a table shared by the whole process, so the tests compare it with a count taken beforehand
// instead of with zero.
std::uint32_t liveTextures() {
    return kelvo::detail::ImageTable::instance().liveCount();
}

// The source path is relative, so this has to run before a WorkingDirectory moves the process away
// from the real assets.
void copyFirstFourImages(const fs::path& folder) {
    const fs::path pack = folder / "assets" / "tiny-dungeon";
    fs::create_directories(pack);
    for (const char* file : firstFourImages) {
        fs::copy_file(fs::path("assets") / "tiny-dungeon" / file, pack / file);
    }
}

// Returns the text of the constructor's runtime_error, or an empty string when construction
// succeeds. Exceptions of other types pass through to the calling test.
std::string constructionError() {
    try {
        QuillfernGame game;
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Startup : public testing::Test {
protected:
    // Held keys and recorded calls live outside the fixture and would otherwise carry over from an
    // earlier test.
    void SetUp() override {
        kelvo::headless::releaseAllKeys();
        kelvo::headless::clearRecords();
    }
    void TearDown() override {
        kelvo::headless::releaseAllKeys();
        kelvo::headless::setFrameLimit(0);
    }
};

TEST_F(Startup, LoadsFiftyThreeTexturesFromTheWorkingDirectorysAssets) {
    ScratchFolder folder;
    fs::copy(fs::path("assets"), folder.path() / "assets", fs::copy_options::recursive);
    WorkingDirectory here(folder.path());

    const std::uint32_t before = liveTextures();
    {
        QuillfernGame game;
        QuillfernGameTestAccess a{game};
        EXPECT_EQ(liveTextures() - before, 53u);
        EXPECT_EQ(a.playerFrames().size(), 12u);
    }
    // Leaving the inner block destroyed the game, so an equal count means that all 53 textures
    // were released.
    EXPECT_EQ(liveTextures(), before);
}

// Hides one file at a time and expects the constructor's error to name it. A file that was never
// read would leave construction successful, the message empty and the search without a match.
TEST_F(Startup, ReadsEachOfTheFiftyThreeImageFiles) {
    ScratchFolder folder;
    fs::copy(fs::path("assets"), folder.path() / "assets", fs::copy_options::recursive);
    WorkingDirectory here(folder.path());

    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("assets")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        SCOPED_TRACE(entry.path().string());
        const fs::path hidden = entry.path().string() + ".hidden";
        fs::rename(entry.path(), hidden);
        EXPECT_NE(constructionError().find(entry.path().filename().string()), std::string::npos);
        // The name is put back before the next round, so that exactly one image is missing at each
        // construction.
        fs::rename(hidden, entry.path());
    }
    EXPECT_EQ(files, 53);
}

TEST_F(Startup, LooksForTheAssetsInTheWorkingDirectory) {
    ScratchFolder folder;
    WorkingDirectory here(folder.path());
    EXPECT_NE(constructionError().find("assets/tiny-dungeon/tile_0109.png"), std::string::npos);
}

TEST_F(Startup, FailingFifthTextureReleasesTheFirstFourAndStartsNothingElse) {
    ScratchFolder folder;
    copyFirstFourImages(folder.path());
    ConfigHome config;
    WorkingDirectory here(folder.path());

    const std::uint32_t before = liveTextures();
    const std::string message = constructionError();

    EXPECT_NE(message.find("assets/tiny-dungeon/tile_0096.png"), std::string::npos);
    // When a constructor throws, the object's own destructor doesn't run; only members already
    // built are destroyed. The four loaded textures must therefore be released by their own
    // members.
    EXPECT_EQ(liveTextures(), before);
    EXPECT_TRUE(kelvo::headless::musicCalls().empty());
    EXPECT_TRUE(fs::is_empty(config.path()));
}

TEST_F(Startup, ProgramReportsAFailingTextureOnStandardErrorWithExitCodeOne) {
    ScratchFolder folder;
    copyFirstFourImages(folder.path());
    const fs::path config = folder.path() / "config";
    fs::create_directory(config);

    std::string message;
    {
        // The expected message comes from the same failure inside this process. The block ends
        // before the program is launched, which puts the working directory back.
        WorkingDirectory here(folder.path());
        message = constructionError();
    }
    ASSERT_FALSE(message.empty());

    // The cd comes first, so the program looks for its assets in the scratch folder and both
    // output files land there. The XDG_CONFIG_HOME assignment applies to the launched program
    // alone.
    const std::string command = "cd '" + folder.path().string() + "' && XDG_CONFIG_HOME='" + config.string() +
                                "' '" + QUILLFERN_BINARY + "' >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(folder.path() / "err.txt"), message + "\n");
    EXPECT_EQ(readFile(folder.path() / "out.txt"), "");
    EXPECT_TRUE(fs::is_empty(config));
}

TEST_F(Startup, StartsTheMusicOnceAtTheLoadedVolume) {
    ConfigHome config;
    {
        QuillfernGame game;
        QuillfernGameTestAccess a{game};
        const auto& music = kelvo::headless::musicCalls();
        ASSERT_EQ(music.size(), 1u);
        EXPECT_EQ(music[0].kind, kelvo::headless::MusicCallKind::Play);
        EXPECT_EQ(music[0].clip, &a.musicClip());
        EXPECT_EQ(music[0].volume, 0.35f);
        a.musicVolume() = 0.0f;
        game.saveSettings();
    }
    // Drops the first game's Play call, so the second game's count is again one and not two.
    kelvo::headless::clearRecords();

    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_EQ(a.musicVolume(), 0.0f);
    const auto& music = kelvo::headless::musicCalls();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].kind, kelvo::headless::MusicCallKind::Play);
    EXPECT_EQ(music[0].clip, &a.musicClip());
    // The saved volume of zero still produces a Play call, just a silent one.
    EXPECT_EQ(music[0].volume, 0.0f);
}

struct ExitCase {
    const char* name;
    Screen screen;
    int selection;
};

TEST_F(Startup, ExitItemsEndTheEnginesLoopQuietly) {
    const ExitCase cases[] = {{"MainMenu", Screen::MainMenu, 2}, {"Pause", Screen::Pause, 4}};
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        QuillfernGame game;
        QuillfernGameTestAccess a{game};
        a.screen() = c.screen;
        // Both selections get the row's index, so the loop needs no branch on the screen.
        a.mainMenuSelection() = c.selection;
        a.pauseSelection() = c.selection;
        EXPECT_FALSE(game.shouldClose());

        kelvo::headless::setFrameLimit(120);
        holdOnly({kelvo::Key::Confirm1});
        testing::internal::CaptureStderr();
        {
            // The application gets its own block so that anything its destructor prints is also
            // captured before the check.
            kelvo::Application application(game, kelvo::ApplicationConfig{"Quillfern", "0.6.1", "test", 1280, 720});
            application.run();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        kelvo::headless::releaseAllKeys();

        EXPECT_TRUE(game.shouldClose());
        // One counted frame, against a limit of 120, shows that the exit item ended the loop and
        // not the limit.
        EXPECT_EQ(a.fpsWindowFrames(), 1);
    }
}

} // namespace
