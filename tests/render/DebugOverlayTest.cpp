// DebugOverlayTest.cpp — the debug overlay's figures as the renderer records them.
#include "RecordedCalls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;

// Draws the debug overlay into a recording renderer and checks the panel and the lines that come
// out. A test sets the game's state through the fixture's accessor, then calls lines() for the
// texts alone, or draw() where positions and colours matter too. The lines keep a fixed order, so
// tests pick them by index: 2 is the entity total and 10 the memory figure. In the raw calls each
// index is one higher, because the panel is drawn first.
class DebugOverlayTest : public recorded::LayerTest {
protected:
    const std::vector<DrawCall>& draw() { return record(&QuillfernGame::renderDebugOverlay); }

    // Draws again on each call, so a change of state shows in the next result. The strings are
    // copied out and stay valid after later draws.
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
    // Draw calls and textures are two figures, yet one drawing may ask the renderer for its
    // statistics only once.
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
    recorded::expectColor(calls[0].color, {0.015f, 0.025f, 0.04f, 0.9f});
    // The lines step down by 0.074: the twelfth sits at 0.47 - 11 * 0.074 = -0.344.
    const std::vector<float> ys{0.47f,  0.396f, 0.322f, 0.248f, 0.174f, 0.1f,
                                0.026f, -0.048f, -0.122f, -0.196f, -0.27f, -0.344f};
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const DrawCall& line = calls[i + 1];
        EXPECT_EQ(line.kind, DrawKind::Text);
        EXPECT_FLOAT_EQ(line.x, -0.96f);
        EXPECT_FLOAT_EQ(line.y, ys[i]);
        EXPECT_FLOAT_EQ(line.size, 0.009f);
        EXPECT_FALSE(line.centered);
        recorded::expectColor(line.color, i == 0 ? recorded::palette::selected : recorded::palette::text);
    }
}

// Both figures drop their fraction: rounding would turn 59.9 into 60 and 0.95 ms into 1.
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

// Pickups have no line of their own and show only in the total, which also counts the player: 3 +
// 2 + 4 + 1 + 0 + 1 = 11 in the first case.
TEST_F(DebugOverlayTest, EntitiesCountThePlayerAndThePickups) {
    struct Case {
        std::size_t enemies, projectiles, pickups, crates, barrels;
        std::vector<std::string> shown; // lines 2 to 6
    };
    const std::vector<Case> cases{
        {3, 2, 4, 1, 0, {"ENTITIES 11", "ENEMIES 3", "CRATES 1", "BARRELS 0", "PROJECTILES 2"}},
        {0, 0, 0, 0, 2, {"ENTITIES 3", "ENEMIES 0", "CRATES 0", "BARRELS 2", "PROJECTILES 0"}},
    };
    for (const Case& c : cases) {
        a.enemies().resize(c.enemies);
        a.projectiles().resize(c.projectiles);
        a.pickups().resize(c.pickups);
        a.crates().resize(c.crates);
        a.barrels().resize(c.barrels);
        const std::vector<std::string> shown = lines();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.begin() + 7), c.shown);
    }
}

TEST_F(DebugOverlayTest, MemoryGrowsWithTheRoomAndNeverFalls) {
    // One record more than the start-up room of 256 forces the array to reallocate.
    for (int i = 0; i < 257; ++i) {
        a.projectiles().push_back(QuillfernGame::Projectile{});
    }
    const std::string grown = lines()[10];
    EXPECT_NE(grown, "MEMORY 125 KB");
    // How far a vector grows is up to the standard library, so the expected figure is worked out
    // from the actual capacity. With a doubling to 512 it is 138112 / 1024, shown as 134.
    const std::size_t room = a.projectiles().capacity();
    const std::size_t expected = (1400 * 56 + room * 36 + 2048 * 20 + 8 * 28 + 4 * 24) / 1024;
    EXPECT_EQ(grown, "MEMORY " + std::to_string(expected) + " KB");
    // Clearing a vector keeps its capacity, so the figure must stay although no projectile is
    // left.
    a.projectiles().clear();
    EXPECT_EQ(lines()[10], grown);
}

TEST_F(DebugOverlayTest, MemoryCountsEachArraysRoomAtItsSlotSize) {
    // Start-up room: 1400 enemies, 256 projectiles, 2048 pickups, 8 crates, 4 barrels, 128896 bytes.
    // Each case gives one array room for 8192 records and holds none: the figure follows the room.
    using Grow = std::size_t (*)(QuillfernGameTestAccess&);
    struct Case {
        const char* array;
        std::size_t startRoom;
        std::size_t slotBytes;
        Grow grow;
    };
    const Case cases[] = {
        {"enemies", 1400, 56, [](QuillfernGameTestAccess& g) { g.enemies().reserve(8192); return g.enemies().capacity(); }},
        {"projectiles", 256, 36,
         [](QuillfernGameTestAccess& g) { g.projectiles().reserve(8192); return g.projectiles().capacity(); }},
        {"pickups", 2048, 20, [](QuillfernGameTestAccess& g) { g.pickups().reserve(8192); return g.pickups().capacity(); }},
        {"crates", 8, 28, [](QuillfernGameTestAccess& g) { g.crates().reserve(8192); return g.crates().capacity(); }},
        {"barrels", 4, 24, [](QuillfernGameTestAccess& g) { g.barrels().reserve(8192); return g.barrels().capacity(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        // A new game for each case keeps the room reserved by earlier cases out of the sum.
        QuillfernGame fresh;
        QuillfernGameTestAccess access{fresh};
        const std::size_t room = c.grow(access);
        // This game is drawn without the fixture's record(), so earlier calls must be cleared for
        // index 11 to be the memory line.
        rec.clear();
        fresh.renderDebugOverlay(rec.renderer());
        // The bytes are summed before the division, which cuts the fraction once. Enemies with
        // room for exactly 8192 give 128896 + 6792 * 56 = 509248 bytes, shown as 497 KB.
        const std::size_t expected = (128896 + (room - c.startRoom) * c.slotBytes) / 1024;
        EXPECT_EQ(rec.calls()[11].text, "MEMORY " + std::to_string(expected) + " KB");
    }
}

} // namespace
