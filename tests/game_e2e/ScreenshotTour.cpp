// ScreenshotTour.cpp — plays the real game on a virtual display and keeps the README's
// pictures: the main menu, the world select, a run in each world, a level-up and the end
// screen of a lost night. Run by hand (tests/game_e2e/screenshots.sh), never in CI: it takes
// a minute or so, since it waits for the first level-up and for the player to fall.
//
// Usage, from the repository root: quillfern_screenshot_tour <game binary> <output folder>
#include "GameScreens.hpp"

#include <unistd.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace e2e;

// Generous bounds for a loaded machine; each wait ends as soon as what it waits for shows.
constexpr auto windowTimeout = 60s;
constexpr auto screenTimeout = 30s;
constexpr auto levelUpTimeout = 240s;
constexpr auto defeatTimeout = 420s;
constexpr auto exitTimeout = 30s;
// Long enough into a run that enemies are about and the auto-attack is firing, short
// enough that the player is still well (the ash wastes overwhelm a player standing still
// in well under half a minute).
constexpr auto forestRunBeforePicture = 10s;
constexpr auto wastesRunBeforePicture = 6s;
constexpr auto backToPlay = 10s;
// A step of the walk, and a look around while standing still, in frames the game draws.
constexpr int stepFrames = 20;
constexpr int standStillFrames = 30;
constexpr int mainMenuEntry = 3;
constexpr int mainMenuExit = 2;

// A small square walk that picks up the orbs falling around the player.
const std::vector<std::string> smallSquare{"d", "s", "a", "w"};
const std::vector<std::string> noSteps{};

class Tour {
public:
    Tour(GameSession& game, fs::path output) : game_(game), output_(std::move(output)) {}

    // Waits for the screen; says what differs when it does not come.
    bool shows(const ScreenExpectation& screen) {
        const std::vector<std::string> problems = awaitScreen(game_, screen, screenTimeout);
        if (!problems.empty()) {
            std::cerr << "not the expected " << screen.name << " screen:" << joined(problems) << '\n';
        }
        return problems.empty();
    }

    // One key press and the screen that it leads to.
    bool step(std::string_view key, const ScreenExpectation& next) {
        game_.press(key);
        return shows(next);
    }

    // Waits for the screen and keeps its screenshot as <picture>.png.
    bool keep(const ScreenExpectation& screen, const std::string& picture) {
        if (!shows(screen)) {
            return false;
        }
        fs::copy_file(game_.shotPath(screen.name), output_ / (picture + ".png"), fs::copy_options::overwrite_existing);
        std::cout << "kept " << (output_ / (picture + ".png")).string() << '\n';
        return true;
    }

    // Plays on, walking the steps in turn (or standing still without any) and taking the
    // first card of every level-up and barrel choice on the way, until the goal shows.
    bool playUntil(const ScreenExpectation& goal, std::chrono::seconds timeout, const std::vector<std::string>& steps) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            const Screenshot shot = game_.screenshot(goal.name);
            if (mismatches(shot, goal).empty()) {
                return true;
            }
            playOn(shot, steps);
        }
        std::cerr << "no " << goal.name << " screen within " << timeout.count() << " seconds\n";
        return false;
    }

    // Plays on for a while, as playUntil does, for a picture of a run in progress.
    void playFor(std::chrono::seconds duration, const std::vector<std::string>& steps) {
        const auto deadline = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < deadline) {
            playOn(game_.screenshot("run-in-progress"), steps);
        }
    }

private:
    void playOn(const Screenshot& shot, const std::vector<std::string>& steps) {
        if (mismatches(shot, levelUp()).empty() || mismatches(shot, barrelChoice()).empty()) {
            game_.press("Return");
        } else if (steps.empty()) {
            game_.letFramesPass(standStillFrames);
        } else {
            game_.hold(steps[nextStep_++ % steps.size()], stepFrames);
        }
    }

    GameSession& game_;
    fs::path output_;
    std::size_t nextStep_ = 0;
};

bool tour(GameSession& game, const fs::path& output) {
    Tour tour(game, output);
    const Rgb ground = menuGroundMean("assets/puny-world/grass.png");
    if (!tour.keep(mainMenu(ground), "main-menu") || !tour.step("Return", worldSelect(WorldCard::CursedForest)) ||
        !tour.keep(worldSelect(WorldCard::CursedForest), "world-select")) {
        return false;
    }
    game.press("Return");
    tour.playFor(forestRunBeforePicture, smallSquare);
    if (!tour.keep(playing(WorldCard::CursedForest), "run-cursed-forest") ||
        !tour.playUntil(levelUp(), levelUpTimeout, smallSquare) || !tour.keep(levelUp(), "level-up")) {
        return false;
    }
    game.press("Return");
    if (!tour.playUntil(playing(WorldCard::CursedForest), backToPlay, noSteps)) {
        return false;
    }

    // Out through the pause menu and into the ash wastes, where the player stands still
    // until the night is lost.
    if (!tour.step("Escape", pause(false, 0))) {
        return false;
    }
    for (int entry = 1; entry <= mainMenuEntry; ++entry) {
        if (!tour.step("Down", pause(false, entry))) {
            return false;
        }
    }
    if (!tour.step("Return", mainMenu(ground)) || !tour.step("Return", worldSelect(WorldCard::CursedForest)) ||
        !tour.step("Right", worldSelect(WorldCard::AshWastes))) {
        return false;
    }
    game.press("Return");
    tour.playFor(wastesRunBeforePicture, noSteps);
    if (!tour.keep(playing(WorldCard::AshWastes), "run-ash-wastes") ||
        !tour.playUntil(gameOver(), defeatTimeout, noSteps) || !tour.keep(gameOver(), "game-over")) {
        return false;
    }

    // Back to the main menu and out through its exit entry.
    if (!tour.step("Escape", mainMenu(ground)) || !tour.step("Up", mainMenu(ground, mainMenuExit))) {
        return false;
    }
    game.press("Return");
    return game.process().waitExit(exitTimeout) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quillfern_screenshot_tour <game binary> <output folder>\n";
        return 2;
    }
    const fs::path output = argv[2];
    const fs::path work = fs::temp_directory_path() / ("quillfern-tour-" + std::to_string(getpid()));
    fs::create_directories(output);
    fs::create_directories(work / "config");
    fs::create_directories(work / "screens");

    bool done = false;
    {
        VirtualDisplay display;
        if (display.name().empty()) {
            std::cerr << "Xvfb did not start\n";
        } else {
            GameSession game(display, argv[1], work / "config", work / "screens");
            try {
                done = game.waitForWindow(windowTimeout) && tour(game, output);
            } catch (const std::runtime_error& error) {
                std::cerr << error.what() << '\n';
            }
        }
    }
    if (done) {
        fs::remove_all(work);
        return 0;
    }
    std::cerr << "screenshots kept in " << (work / "screens").string() << '\n';
    return 1;
}
