// FrameUpdateTest.cpp — the frame update: menu button presses, the frame-rate counters, the
// first-frame settings hand-over, the debug key and the dispatch of Playing.
#include "HeldKeys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using kelvo::Key;
using Screen = QuillfernGame::Screen;
using MenuInput = QuillfernGame::MenuInput;

// Joins the names of the set flags with single spaces, in the fixed order up, down, left, right,
// confirm, back, so one string comparison covers all six. No flag set gives an empty string. It
// reads the buttons fired in a frame as well as the remembered held state.
std::string firedButtons(const MenuInput& input) {
    std::string text;
    const auto add = [&text](bool fired, const char* name) {
        if (fired) {
            text += text.empty() ? name : std::string(" ") + name;
        }
    };
    add(input.up, "up");
    add(input.down, "down");
    add(input.left, "left");
    add(input.right, "right");
    add(input.confirm, "confirm");
    add(input.back, "back");
    return text;
}

// The held keys and the call records live in the headless engine, outside the game object, so they
// would carry over from one test to the next. The game is constructed before SetUp runs, so
// anything its constructor recorded is cleared too.
class FrameUpdate : public testing::Test {
protected:
    void SetUp() override {
        kelvo::headless::releaseAllKeys();
        kelvo::headless::clearRecords();
    }
    void TearDown() override { kelvo::headless::releaseAllKeys(); }

    QuillfernGame game;
    QuillfernGameTestAccess a{game};
};

// Only the result of the last frame is compared; the frames before it just set up what is already
// held.
struct ButtonCase {
    const char* name;
    std::vector<Keys> frames;
    const char* firedOnLastFrame;
};

// A press counts per button, not per key: with Up held, adding W fires nothing, because "up" was
// already down in the frame before.
const ButtonCase buttonCases[] = {
    {"W", {{Key::W}}, "up"},
    {"UpArrow", {{Key::Up}}, "up"},
    {"S", {{Key::S}}, "down"},
    {"DownArrow", {{Key::Down}}, "down"},
    {"A", {{Key::A}}, "left"},
    {"LeftArrow", {{Key::Left}}, "left"},
    {"D", {{Key::D}}, "right"},
    {"RightArrow", {{Key::Right}}, "right"},
    {"Confirm1", {{Key::Confirm1}}, "confirm"},
    {"Confirm2", {{Key::Confirm2}}, "confirm"},
    {"Escape", {{Key::Escape}}, "back"},
    {"F3IsNoMenuButton", {{Key::F3}}, ""},
    {"HeldKeyFiresOnce", {{Key::W}, {Key::W}, {Key::W}}, ""},
    {"SecondKeyOfAHeldButton", {{Key::Up}, {Key::Up, Key::W}}, ""},
    {"FirstKeyReleasedWhileSecondHeld", {{Key::W, Key::Up}, {Key::Up}}, ""},
    {"PressedAgainAfterRelease", {{Key::Confirm1}, {}, {Key::Confirm1}}, "confirm"},
    {"OtherButtonWhileOneIsHeld", {{Key::S}, {Key::S, Key::Escape}}, "back"},
    {"AllAtOnce",
     {{Key::W, Key::S, Key::A, Key::D, Key::Confirm2, Key::Escape}},
     "up down left right confirm back"},
};

TEST_F(FrameUpdate, MenuButtonsFireOnlyInTheFrameTheyGoDown) {
    for (const ButtonCase& c : buttonCases) {
        SCOPED_TRACE(c.name);
        // The cases share one game and call readMenuInput directly, so a button held at the end of
        // one case would otherwise suppress the same press at the start of the next.
        a.menuButtonsHeld() = {};
        MenuInput input;
        for (const Keys& keys : c.frames) {
            holdOnly(keys);
            input = game.readMenuInput();
        }
        EXPECT_EQ(firedButtons(input), c.firedOnLastFrame);
    }
}

TEST_F(FrameUpdate, RemembersWhichButtonsAreHeld) {
    holdOnly({Key::Down, Key::Left, Key::Confirm1});
    game.readMenuInput();
    EXPECT_EQ(firedButtons(a.menuButtonsHeld()), "down left confirm");
    holdOnly({});
    game.readMenuInput();
    EXPECT_EQ(firedButtons(a.menuButtonsHeld()), "");
}

TEST_F(FrameUpdate, FrameRateIsRecomputedOnEvery24thFrameAt60Hz) {
    // Summed in the same order as the game's own window, so that the exact float comparisons below
    // see the same rounding. At 60 Hz, 23 frames make about 0.383 s and the 24th reaches 0.4 s.
    float window = 0.0f;
    for (int frame = 1; frame <= 23; ++frame) {
        game.update(frameTime);
        window += frameTime;
        EXPECT_EQ(a.fps(), 60.0f) << "frame " << frame;
        EXPECT_EQ(a.frameMilliseconds(), 1000.0f * frameTime);
    }
    EXPECT_EQ(a.fpsWindowFrames(), 23);
    EXPECT_EQ(a.fpsWindowTime(), window);

    game.update(frameTime);
    window += frameTime;
    EXPECT_EQ(a.fps(), 24.0f / window);
    EXPECT_EQ(a.fpsWindowFrames(), 0);
    EXPECT_EQ(a.fpsWindowTime(), 0.0f);

    // A value no measurement can give shows that the next 23 frames leave the rate alone. The
    // second window starts from zero and adds the same 24 times, so the old sum still gives the
    // expected rate.
    a.fps() = -1.0f;
    for (int frame = 1; frame <= 23; ++frame) {
        game.update(frameTime);
    }
    EXPECT_EQ(a.fps(), -1.0f);
    game.update(frameTime);
    EXPECT_EQ(a.fps(), 24.0f / window);
}

TEST_F(FrameUpdate, FrameTimeFollowsEveryFrame) {
    game.update(0.05f);
    EXPECT_EQ(a.frameMilliseconds(), 50.0f);
    game.update(0.5f);
    EXPECT_EQ(a.frameMilliseconds(), 500.0f);
    // The first frame stays below 0.4 s; the second brings the window to 0.55 s, so the rate is 2
    // / 0.55, about 3.6.
    EXPECT_EQ(a.fps(), 2.0f / (0.05f + 0.5f));
}

TEST_F(FrameUpdate, FrameRateIsRecomputedOnceExactlyFourTenthsHaveAccumulated) {
    game.update(0.2f);
    EXPECT_EQ(a.fps(), 60.0f);
    // Doubling 0.2f gives exactly 0.4f, so this frame lands on the limit itself: 2 / 0.4 = 5.
    game.update(0.2f);
    EXPECT_EQ(a.fps(), 5.0f);
    EXPECT_EQ(a.fpsWindowFrames(), 0);
}

TEST_F(FrameUpdate, HandsTheStoredSettingsToTheEngineOnTheFirstFrameOnly) {
    a.musicVolume() = 0.2f;
    a.fullscreen() = true;
    for (int frame = 0; frame < 3; ++frame) {
        game.update(frameTime);
    }
    const auto& music = kelvo::headless::musicCalls();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].kind, kelvo::headless::MusicCallKind::SetVolume);
    EXPECT_EQ(music[0].volume, 0.2f);
    EXPECT_EQ(kelvo::headless::fullscreenRequests(), std::vector<bool>{true});
    EXPECT_TRUE(a.settingsApplied());
}

TEST_F(FrameUpdate, DebugKeyTogglesOnceWhileHeldOnEveryScreen) {
    for (Screen screen : {Screen::MainMenu, Screen::Pause, Screen::Playing, Screen::End}) {
        SCOPED_TRACE(static_cast<int>(screen));
        game.resetGame();
        a.screen() = screen;
        a.spawnTimer() = 1000.0f;
        a.debugOverlay() = false;
        a.debugKeyHeld() = false;
        // An even number of held frames: a toggle on each of them would end with the overlay off
        // again.
        runFrames(game, {{Key::F3}, {Key::F3}, {Key::F3}, {Key::F3}});
        EXPECT_TRUE(a.debugOverlay());
        // runFrames releases the keys at its end without updating the game, which therefore still
        // takes F3 as held. The empty frame lets it see the release, so that the next F3 counts as
        // a new press.
        runFrames(game, {{}, {Key::F3}});
        EXPECT_FALSE(a.debugOverlay());
        EXPECT_EQ(a.screen(), screen);
    }
}

TEST_F(FrameUpdate, BackOnPlayingPausesAndSkipsThatFramesWorldStep) {
    game.resetGame();
    a.screen() = Screen::Playing;
    a.spawnTimer() = 1000.0f;
    // Not zero, so that the check below can tell that pausing resets the selection.
    a.pauseSelection() = 3;
    runFrames(game, {{}});
    const float runTime = a.runTime();
    EXPECT_EQ(runTime, frameTime);

    runFrames(game, {{Key::Escape}});
    EXPECT_EQ(a.screen(), Screen::Pause);
    EXPECT_EQ(a.pauseSelection(), 0);
    EXPECT_EQ(a.runTime(), runTime);

    // The game has seen no frame without Escape yet, so the first of these frames fires nothing.
    // The third one resumes, and it too adds nothing to the run time.
    runFrames(game, {{Key::Escape}, {}, {Key::Escape}});
    EXPECT_EQ(a.screen(), Screen::Playing);
    EXPECT_EQ(a.runTime(), runTime);
}

TEST_F(FrameUpdate, ScreenOutsideTheListRunsOnlyTheCommonSteps) {
    a.screen() = static_cast<Screen>(99);
    // Down and confirm are held to show that the buttons are read and remembered while no menu
    // acts on them.
    holdOnly({Key::S, Key::Confirm1, Key::F3});
    game.update(frameTime);
    kelvo::headless::releaseAllKeys();

    EXPECT_TRUE(a.settingsApplied());
    EXPECT_EQ(a.fpsWindowFrames(), 1);
    EXPECT_TRUE(a.debugOverlay());
    EXPECT_EQ(firedButtons(a.menuButtonsHeld()), "down confirm");
    EXPECT_EQ(a.screen(), static_cast<Screen>(99));
    EXPECT_EQ(a.mainMenuSelection(), 0);
    EXPECT_FALSE(a.closeRequested());
}

} // namespace
