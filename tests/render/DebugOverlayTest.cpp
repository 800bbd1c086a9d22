// DebugOverlayTest.cpp — the debug overlay's figures as the renderer records them.
#include "RecordedCalls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;

class DebugOverlayTest : public recorded::LayerTest {
protected:
    const std::vector<DrawCall>& draw() { return record(&QuillfernGame::renderDebugOverlay); }

    std::vector<std::string> lines() {
        std::vector<std::string> found;
        for (const DrawCall& call : recorded::ofKind(draw(), DrawKind::Text)) {
            found.push_back(call.text);
        }
        return found;
    }
};

TEST_F(DebugOverlayTest, BeforeTheFirstRun) {
    rec.setStats({7, 41});
    EXPECT_EQ(lines(), (std::vector<std::string>{"FPS 60", "FRAME 16 MS", "ENTITIES 1", "ENEMIES 0", "CRATES 0",
                                                 "BARRELS 0", "PROJECTILES 0", "PARTICLES 0", "DRAW CALLS 7",
                                                 "TEXTURES 41", "MEMORY 125 KB", "KELVO 0.1.0"}));
    EXPECT_EQ(rec.statsQueries(), 1);
}

TEST_F(DebugOverlayTest, PanelThenTwelveLines) {
    const std::vector<DrawCall>& calls = draw();
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[0].kind, DrawKind::Quad);
    EXPECT_FLOAT_EQ(calls[0].x, -0.78f);
    EXPECT_FLOAT_EQ(calls[0].y, 0.1f);
    EXPECT_FLOAT_EQ(calls[0].width, 0.42f);
    EXPECT_FLOAT_EQ(calls[0].height, 0.82f);
    EXPECT_FLOAT_EQ(calls[0].color.a, 0.9f);
    const std::vector<float> ys{0.47f,  0.396f, 0.322f, 0.248f, 0.174f, 0.1f,
                                0.026f, -0.048f, -0.122f, -0.196f, -0.27f, -0.344f};
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const DrawCall& line = calls[i + 1];
        EXPECT_EQ(line.kind, DrawKind::Text);
        EXPECT_FLOAT_EQ(line.x, -0.96f);
        EXPECT_FLOAT_EQ(line.y, ys[i]);
        EXPECT_FLOAT_EQ(line.size, 0.009f);
        EXPECT_FALSE(line.centered);
        EXPECT_FLOAT_EQ(line.color.r, i == 0 ? 1.0f : 0.82f);
        EXPECT_FLOAT_EQ(line.color.b, i == 0 ? 0.25f : 0.96f);
    }
}

TEST_F(DebugOverlayTest, FrameFiguresAreTruncated) {
    struct Case {
        float fps;
        float milliseconds;
        std::string fpsLine;
        std::string frameLine;
    };
    const std::vector<Case> cases{
        {59.9f, 33.4f, "FPS 59", "FRAME 33 MS"},
        {144.0f, 0.95f, "FPS 144", "FRAME 0 MS"},
    };
    for (const Case& c : cases) {
        a.fps() = c.fps;
        a.frameMilliseconds() = c.milliseconds;
        const std::vector<std::string> shown = lines();
        EXPECT_EQ(shown[0], c.fpsLine);
        EXPECT_EQ(shown[1], c.frameLine);
    }
}

TEST_F(DebugOverlayTest, EntitiesCountThePlayerAndThePickups) {
    a.enemies().resize(3);
    a.projectiles().resize(2);
    a.pickups().resize(4);
    a.crates().resize(1);
    const std::vector<std::string> shown = lines();
    EXPECT_EQ(shown[2], "ENTITIES 11");
    EXPECT_EQ(shown[3], "ENEMIES 3");
    EXPECT_EQ(shown[4], "CRATES 1");
    EXPECT_EQ(shown[5], "BARRELS 0");
    EXPECT_EQ(shown[6], "PROJECTILES 2");
}

TEST_F(DebugOverlayTest, MemoryGrowsWithTheRoomAndNeverFalls) {
    for (int i = 0; i < 257; ++i) {
        a.projectiles().push_back(QuillfernGame::Projectile{});
    }
    const std::string grown = lines()[10];
    EXPECT_NE(grown, "MEMORY 125 KB");
    const std::size_t room = a.projectiles().capacity();
    const std::size_t expected = (1400 * 56 + room * 36 + 2048 * 20 + 8 * 28 + 4 * 24) / 1024;
    EXPECT_EQ(grown, "MEMORY " + std::to_string(expected) + " KB");
    a.projectiles().clear();
    EXPECT_EQ(lines()[10], grown);
}

} // namespace
