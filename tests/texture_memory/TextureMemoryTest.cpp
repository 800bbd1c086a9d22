// TextureMemoryTest.cpp — the real game on a virtual display with one image of the largest
// size among its assets holds that image and its texture, and little more: the atlas goes to
// the texture a band of rows at a time, never as a whole copy of its own, and every band lands
// where it belongs (the main menu's text and ground lie in bands below the large image).
//
// Needs Xvfb (skipped with a message when it is not installed), xdotool and ImageMagick.
#include "GameScreens.hpp"
#include "engine/PngFiles.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr auto windowTimeout = 30s;
constexpr auto menuTimeout = 30s;
constexpr long imageKiB = 4096L * 4096 * 4 / 1024;
// The texture of the largest atlas, 4352 texels a side.
constexpr long largestTextureKiB = 4352L * 4352 * 4 / 1024;

// The most resident memory the process has held, from its status file; 0 when unknown.
long peakResidentKiB(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

class TextureMemory : public testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed (Debian: apt-get install xvfb); skipping the texture memory test";
        }
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the address sanitizer's shadow and quarantine are no measure of the game's memory";
#endif
        ASSERT_TRUE(onPath("xdotool")) << "xdotool is needed (Debian: xdotool)";
        ASSERT_TRUE(onPath("import")) << "ImageMagick's import is needed (Debian: imagemagick)";
        std::string pattern = (fs::temp_directory_path() / "quillfern-texture-memory-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    // The game's peak memory once its main menu is on screen, started from the folder.
    long peakOnceDrawn(const VirtualDisplay& display, const fs::path& gameFolder, const std::string& name) {
        const fs::path config = folder_ / (name + "-config");
        const fs::path shots = folder_ / (name + "-shots");
        fs::create_directories(config);
        fs::create_directories(shots);
        const fs::path root = fs::current_path();
        fs::current_path(gameFolder);
        GameSession game(display, QUILLFERN_BINARY, config, shots);
        fs::current_path(root);
        EXPECT_TRUE(game.waitForWindow(windowTimeout)) << name << ": no window";
        const std::vector<std::string> problems =
            awaitScreen(game, mainMenu(menuGroundMean("assets/puny-world/grass.png")), menuTimeout);
        EXPECT_TRUE(problems.empty()) << name << ": not the main menu:" << joined(problems);
        std::istringstream pid(
            runTool({"xdotool", "search", "--name", "^Quillfern$", "getwindowpid"}, display.name()).output);
        std::string first;
        pid >> first;
        const long peak = peakResidentKiB(first);
        EXPECT_GT(peak, 0) << name << ": no status for process " << first;
        game.process().terminate();
        return peak;
    }

    fs::path folder_;
};

TEST_F(TextureMemory, TheLargestImageCostsItselfAndItsTextureAndLittleMore) {
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const fs::path large = folder_ / "large";
    fs::create_directories(large);
    fs::copy("assets", large / "assets", fs::copy_options::recursive);
    std::ofstream(large / "assets/tiny-dungeon/tile_0109.png", std::ios::binary | std::ios::trunc)
        << png_files::rgbaHeader(4096, 4096) << png_files::chunk("IDAT", png_files::deflatedRows(4096 * 4, 4096, 512))
        << png_files::chunk("IEND", "");

    const long plain = peakOnceDrawn(display, fs::current_path(), "plain");
    const long largest = peakOnceDrawn(display, large, "large");
    EXPECT_LE(largest - plain, imageKiB + largestTextureKiB + imageKiB / 8)
        << "KiB more than the game with its own images (" << plain << " KiB)";
}

} // namespace
