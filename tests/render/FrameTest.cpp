// FrameTest.cpp — which layers make up each screen, in which order, and what comes last.
#include "RecordedCalls.hpp"
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;
using kelvo::headless::RecordingRenderer;
using Screen = QuillfernGame::Screen;
using Layer = void (QuillfernGame::*)(kelvo::Renderer2D&) const;

// Renders whole frames into a recorder and compares them with chosen layer methods run one after
// another on the same game. The expected side comes from the layers themselves, so the comparisons
// fix which layers a screen has and in which order, not what each layer draws. A few tests pin
// exact quads and texts on top of that. Tests set the state through the access object first and
// render afterwards.
class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        // Something in every pass of the world, so the world layer is never mistaken for another.
        a.crates().push_back({{1.0f, 1.0f}, 10.0f, 20.0f, 0.38f, 0.0f, 0.0f});
        QuillfernGame::Enemy boss;
        boss.type = QuillfernGame::EnemyType::Boss;
        boss.position = {30.0f, 0.0f};
        boss.health = boss.maxHealth = 500.0f;
        boss.radius = 0.9f;
        a.enemies().push_back(boss);
    }

    // A new recorder for each call keeps one frame's calls apart from the next. The list is
    // returned by value, since the recorder is gone once this returns.
    std::vector<DrawCall> frame() {
        RecordingRenderer rec;
        game.render(rec.renderer());
        return rec.calls();
    }

    // Runs the given member functions in list order into a single recorder, so the result is their
    // calls joined end to end, comparable with what frame() returns.
    std::vector<DrawCall> layers(const std::vector<Layer>& list) {
        RecordingRenderer rec;
        for (const Layer layer : list) {
            (game.*layer)(rec.renderer());
        }
        return rec.calls();
    }

    // Declared before the access object, which is built from it; members are initialised in
    // declaration order.
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
};

struct LayerCase {
    Screen screen;
    // Makes a difference only in the Settings rows, where it decides whether the world and HUD are
    // drawn behind the settings.
    Screen returnScreen;
    std::vector<Layer> layers;
};

TEST_F(FrameTest, EachScreenDrawsItsLayersThenTheVersion) {
    const Layer world = &QuillfernGame::renderWorld;
    const Layer hud = &QuillfernGame::renderHud;
    const Layer version = &QuillfernGame::renderVersion;
    // The LevelUp, BarrelChoice and End rows have the world without the HUD. The value 42 matches
    // none of the screens above and gets the same layers as Playing, which pins the fallback.
    const LayerCase cases[] = {
        {Screen::MainMenu, Screen::MainMenu, {&QuillfernGame::renderMainMenu, version}},
        {Screen::WorldSelect, Screen::MainMenu, {&QuillfernGame::renderWorldSelect, version}},
        {Screen::Playing, Screen::MainMenu, {world, hud, version}},
        {Screen::LevelUp, Screen::MainMenu, {world, &QuillfernGame::renderLevelUp, version}},
        {Screen::BarrelChoice, Screen::MainMenu, {world, &QuillfernGame::renderBarrelChoice, version}},
        {Screen::Pause, Screen::MainMenu, {world, hud, &QuillfernGame::renderPause, version}},
        {Screen::Settings, Screen::MainMenu, {&QuillfernGame::renderSettings, version}},
        {Screen::Settings, Screen::Pause, {world, hud, &QuillfernGame::renderSettings, version}},
        // Only the main menu as the screen to return to draws the settings alone.
        {Screen::Settings, Screen::End, {world, hud, &QuillfernGame::renderSettings, version}},
        {Screen::End, Screen::MainMenu, {world, &QuillfernGame::renderEnd, version}},
        {static_cast<Screen>(42), Screen::MainMenu, {world, hud, version}},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        a.screen() = c.screen;
        a.returnScreen() = c.returnScreen;
        // Both sides are recorded from the same state, so a mismatch points to a missing, extra or
        // misplaced layer rather than to changed content.
        recorded::expectSameCalls(frame(), layers(c.layers));
    }
}

TEST_F(FrameTest, WorldScreensBeginWithTheWorldBackdrop) {
    for (const Screen screen : {Screen::Playing, Screen::LevelUp, Screen::BarrelChoice, Screen::Pause, Screen::End}) {
        a.screen() = screen;
        // The backdrop has to be the first call because later calls are painted over earlier ones.
        recorded::expectQuad(frame().front(), 0.0f, 0.0f, 3.6f, 2.0f, {0.52f, 0.65f, 0.26f, 1.0f});
    }
    a.screen() = Screen::MainMenu;
    recorded::expectQuad(frame().front(), 0.0f, 0.0f, 3.6f, 2.0f, {0.42f, 0.54f, 0.2f, 1.0f});
    a.screen() = Screen::WorldSelect;
    recorded::expectQuad(frame().front(), 0.0f, 0.0f, 3.6f, 2.0f, {0.025f, 0.035f, 0.06f, 1.0f});
}

TEST_F(FrameTest, VersionTextIsSmallGreyAndCentredNearTheCorner) {
    const std::vector<DrawCall> calls = layers({&QuillfernGame::renderVersion});
    ASSERT_EQ(calls.size(), 1u);
    recorded::expectText(calls[0], "v0.6.1", 0.91f, -0.94f, 0.006f, {0.5f, 0.54f, 0.62f, 1.0f});
    // The version label must not depend on the language, so the calls recorded before the switch
    // are expected again.
    a.russian() = true;
    recorded::expectSameCalls(layers({&QuillfernGame::renderVersion}), calls);
}

TEST_F(FrameTest, DebugOverlayComesAfterTheVersionOnEveryScreen) {
    for (const Screen screen : {Screen::MainMenu, Screen::Playing, Screen::Pause, Screen::End}) {
        a.screen() = screen;
        // The flag is still on from the previous pass of the loop, so it has to be cleared before
        // the plain frame is recorded.
        a.debugOverlay() = false;
        const std::vector<DrawCall> withoutOverlay = frame();
        a.debugOverlay() = true;
        std::vector<DrawCall> expected = withoutOverlay;
        const std::vector<DrawCall> overlay = layers({&QuillfernGame::renderDebugOverlay});
        expected.insert(expected.end(), overlay.begin(), overlay.end());
        const std::vector<DrawCall> calls = frame();
        recorded::expectSameCalls(calls, expected);
        // The last call of the plain frame sits directly before the first overlay call, and it has
        // to be the version text.
        EXPECT_EQ(calls[withoutOverlay.size() - 1].text, "v0.6.1");
    }
}

TEST_F(FrameTest, DrawingLeavesTheGameAsItWas) {
    a.screen() = Screen::Pause;
    a.runTime() = 12.5f;
    a.cameraPosition() = {3.0f, -2.0f};
    a.pauseSelection() = 3;
    // A copy of the whole generator state. Comparing it after the frame reveals even a single
    // random number taken while drawing.
    const std::mt19937 engineBefore = a.randomEngine();
    frame();
    EXPECT_EQ(a.screen(), Screen::Pause);
    EXPECT_EQ(a.runTime(), 12.5f);
    EXPECT_EQ(a.cameraPosition().x, 3.0f);
    EXPECT_EQ(a.cameraPosition().y, -2.0f);
    EXPECT_EQ(a.pauseSelection(), 3);
    EXPECT_EQ(a.crates().size(), 1u);
    EXPECT_EQ(a.enemies().size(), 1u);
    EXPECT_EQ(a.enemies()[0].position.x, 30.0f);
    EXPECT_TRUE(a.randomEngine() == engineBefore);
}

} // namespace
