// HudTest.cpp — the HUD as the renderer records it: texts, their places and colours.
#include "RecordedCalls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;

using namespace recorded::palette;
using recorded::expectColor;

// Records the HUD for a given game state and checks its texts, positions, sizes and colours. Tests
// change the state through the access object inherited from LayerTest, then call a helper, which
// draws again from the current values. Some tests look a text up by its prefix, others by its
// index in drawing order, so optional lines move the indexes behind them. State set in a test
// stays in force until that test changes it, and several later checks build on what a loop left
// behind.
class HudTest : public recorded::LayerTest {
protected:
    const std::vector<DrawCall>& draw() { return record(&QuillfernGame::renderHud); }

    // Indexes here count texts alone and differ from those of draw(): the health text is
    // texts()[0] but draw()[3], after three quads.
    std::vector<DrawCall> texts() { return recorded::ofKind(draw(), DrawKind::Text); }

    std::vector<std::string> textStrings() {
        std::vector<std::string> found;
        for (const DrawCall& call : texts()) {
            found.push_back(call.text);
        }
        return found;
    }

    // The one text that starts with the prefix; fails when there is none or more than one.
    DrawCall textStartingWith(const std::string& prefix) {
        std::vector<DrawCall> found;
        for (const DrawCall& call : texts()) {
            // Searching backwards from position 0 can only match at the very start, so a prefix
            // found in the middle of a text does not count.
            if (call.text.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        EXPECT_EQ(found.size(), 1u) << prefix;
        // EXPECT_EQ does not stop the test, so an empty result needs its own answer; front() on an
        // empty vector would be undefined.
        return found.empty() ? DrawCall{} : found.front();
    }

    // Sets nothing but the type; position, health and the rest keep the defaults of Enemy, which
    // is enough for the wave label.
    void addEnemy(QuillfernGame::EnemyType type) {
        QuillfernGame::Enemy enemy;
        enemy.type = type;
        a.enemies().push_back(enemy);
    }
};

TEST_F(HudTest, StartOfRunInEnglish) {
    // These fifteen texts are the base that other tests count from: three status lines at 0 to 2,
    // ten stats at 3 to 12, the clock at 13 and the wave label at 14. The clock starts at 10:00
    // because it shows the time left, not the time played.
    EXPECT_EQ(textStrings(), (std::vector<std::string>{
                                 "HP 100/100", "LV 1  XP 0/10", "GOLD 0", "DMG 18.0", "RATE 1.8", "RANGE 1.8/6.0",
                                 "SPEED 3.1", "REGEN 0.0/1.5", "PICKUP 1.2", "SHOTS 1", "ACC 75%", "CRIT 5% X2.0",
                                 "PIERCE 0", "FOREST  10:00", "THE SWARM WAKES"}));
}

TEST_F(HudTest, StartOfRunInRussian) {
    a.russian() = true;
    EXPECT_EQ(textStrings(), (std::vector<std::string>{
                                 "ЗД 100/100", "УР 1  ОПЫТ 0/10", "ЗОЛОТО 0", "УРОН 18.0", "ТЕМП 1.8",
                                 "РАД 1.8/6.0", "СКОР 3.1", "РЕГ 0.0/1.5", "ПОДБ 1.2", "СНАР 1", "ТОЧН 75%",
                                 "КРИТ 5% X2.0", "ПРОБ 0", "ЛЕС  10:00", "РОЙ ПРОСЫПАЕТСЯ"}));
}

TEST_F(HudTest, StartOfRunDrawsEveryItemInPlace) {
    struct Expected {
        DrawKind kind;
        float x;
        float y;
        // Holds the width of a quad or the font size of a text. The height column is compared for
        // quads only.
        float widthOrSize;
        float height;
    };
    // With full health the fill has the same rectangle as its back, so the second and third
    // entries are equal. With no experience the fill is still recorded, with zero width at the
    // left end of its bar. The stats fill two columns, at x -0.95 and -0.64, with rows 0.058
    // apart.
    const std::vector<Expected> expected{
        {DrawKind::Quad, -0.7f, 0.65f, 1.08f, 0.68f},     {DrawKind::Quad, -0.7f, 0.91f, 0.52f, 0.055f},
        {DrawKind::Quad, -0.7f, 0.91f, 0.52f, 0.055f},    {DrawKind::Text, -0.95f, 0.936f, 0.01f, 0.0f},
        {DrawKind::Quad, 0.0f, -0.965f, 3.55f, 0.04f},    {DrawKind::Quad, -1.775f, -0.965f, 0.0f, 0.04f},
        {DrawKind::Text, -0.95f, 0.82f, 0.01f, 0.0f},     {DrawKind::Text, -0.95f, 0.75f, 0.01f, 0.0f},
        {DrawKind::Text, -0.95f, 0.66f, 0.0055f, 0.0f},   {DrawKind::Text, -0.64f, 0.66f, 0.0055f, 0.0f},
        {DrawKind::Text, -0.95f, 0.602f, 0.0055f, 0.0f},  {DrawKind::Text, -0.64f, 0.602f, 0.0055f, 0.0f},
        {DrawKind::Text, -0.95f, 0.544f, 0.0055f, 0.0f},  {DrawKind::Text, -0.64f, 0.544f, 0.0055f, 0.0f},
        {DrawKind::Text, -0.95f, 0.486f, 0.0055f, 0.0f},  {DrawKind::Text, -0.64f, 0.486f, 0.0055f, 0.0f},
        {DrawKind::Text, -0.95f, 0.428f, 0.0055f, 0.0f},  {DrawKind::Text, -0.64f, 0.428f, 0.0055f, 0.0f},
        {DrawKind::Quad, 0.76f, 0.84f, 0.76f, 0.22f},     {DrawKind::Text, 0.7f, 0.936f, 0.01f, 0.0f},
        {DrawKind::Text, 0.7f, 0.82f, 0.0075f, 0.0f},
    };
    const std::vector<DrawCall>& calls = draw();
    // Stops the test on a different count, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_FLOAT_EQ(calls[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(calls[i].y, expected[i].y);
        if (calls[i].kind == DrawKind::Text) {
            EXPECT_FLOAT_EQ(calls[i].size, expected[i].widthOrSize);
            // The two texts on the right panel, at x 0.7, are the only centred ones; the left
            // column starts at a negative x and is left-aligned.
            EXPECT_EQ(calls[i].centered, calls[i].x > 0.0f);
        } else {
            EXPECT_FLOAT_EQ(calls[i].width, expected[i].widthOrSize);
            EXPECT_FLOAT_EQ(calls[i].height, expected[i].height);
        }
    }
    // By position in the list above: 2 is the health fill, 5 the experience fill, 7 the gold text
    // and 20 the wave label.
    expectColor(calls[2].color, danger);
    expectColor(calls[5].color, {0.25f, 0.86f, 1.0f, 1.0f});
    expectColor(calls[7].color, selected);
    expectColor(calls[20].color, muted);
}

// Every item with every optional line shown, in the order later items cover earlier ones.
TEST_F(HudTest, WholeFrameInDrawingOrder) {
    a.health() = 40.0f;
    a.maxHealth() = 160.0f;
    a.level() = 3;
    a.experience() = 6;
    a.experienceNeeded() = 24;
    a.gold() = 12;
    a.magnetTimer() = 4.5f;
    a.furyTimer() = 10.0f;
    a.hasteTimer() = 19.5f;
    a.leechTimer() = 30.0f;
    // 600 seconds minus 100 leaves 500, which is 8 minutes and 20 seconds, shown as 08:20.
    a.runTime() = 100.0f;
    // Wave 6 alone would read HUNTERS ARRIVE; the boss added next must replace that label.
    a.wave() = 6;
    addEnemy(QuillfernGame::EnemyType::Boss);

    using recorded::quadCall;
    using recorded::textCall;
    const kelvo::Color panel{0.025f, 0.045f, 0.055f, 0.82f};
    const kelvo::Color rightPanel{0.025f, 0.045f, 0.055f, 0.76f};
    const kelvo::Color healthBack{0.12f, 0.08f, 0.12f, 0.92f};
    const kelvo::Color experienceBack{0.08f, 0.12f, 0.18f, 1.0f};
    const kelvo::Color magnet{0.72f, 0.48f, 1.0f, 1.0f};
    const kelvo::Color leech{0.72f, 0.28f, 0.82f, 1.0f};
    // Both bars stand at one quarter: 40 of 160 health and 6 of 24 experience. Quads are placed by
    // their centre, so the centre moves with the width to hold the left edge. For health that is
    // 0.26 * 0.25 - 0.96 = -0.895 with a width of 0.13, which begins at -0.96.
    const float quarter = 0.25f;
    // Turns a grid cell into a text call. Row 3 in column 1, for example, lands at x -0.64 and y
    // 0.66 - 3 * 0.058 = 0.486.
    const auto stat = [](const char* label, int row, int column) {
        return textCall(label, column == 0 ? -0.95f : -0.64f, 0.66f - static_cast<float>(row) * 0.058f, 0.0055f,
                        text, false);
    };
    // Buff lines are 0.055 apart, so the three active ones stand at 0.3, 0.245 and 0.19.
    const float secondBuff = 0.3f - 0.055f;
    const std::vector<DrawCall> expected{
        quadCall(-0.7f, 0.65f, 1.08f, 0.68f, panel),
        quadCall(-0.7f, 0.91f, 0.52f, 0.055f, healthBack),
        quadCall(0.26f * quarter - 0.96f, 0.91f, 0.52f * quarter, 0.055f, danger),
        textCall("HP 40/160", -0.95f, 0.936f, 0.01f, text, false),
        quadCall(0.0f, -0.965f, 3.55f, 0.04f, experienceBack),
        quadCall(1.775f * quarter - 1.775f, -0.965f, 3.55f * quarter, 0.04f, accent),
        textCall("LV 3  XP 6/24", -0.95f, 0.82f, 0.01f, text, false),
        textCall("GOLD 12", -0.95f, 0.75f, 0.01f, selected, false),
        stat("DMG 18.0", 0, 0),
        stat("RATE 1.8", 0, 1),
        stat("RANGE 1.8/6.0", 1, 0),
        stat("SPEED 3.1", 1, 1),
        stat("REGEN 0.0/1.5", 2, 0),
        stat("PICKUP 1.2", 2, 1),
        stat("SHOTS 1", 3, 0),
        stat("ACC 75%", 3, 1),
        stat("CRIT 5% X2.0", 4, 0),
        stat("PIERCE 0", 4, 1),
        textCall("MAGNET 5 SEC", -0.95f, 0.36f, 0.01f, magnet, false),
        textCall("FURY 10", -0.95f, 0.3f, 0.008f, danger, false),
        textCall("HASTE 20", -0.95f, secondBuff, 0.008f, selected, false),
        textCall("LEECH 30", -0.95f, secondBuff - 0.055f, 0.008f, leech, false),
        quadCall(0.76f, 0.84f, 0.76f, 0.22f, rightPanel),
        textCall("FOREST  08:20", 0.7f, 0.936f, 0.01f, text, true),
        textCall("BOSS WAVE", 0.7f, 0.82f, 0.01f, danger, true),
    };
    recorded::expectCallsInOrder(draw(), expected);

    // The state is unchanged, so this checks that the optional lines are translated as well and
    // keep their order.
    a.russian() = true;
    EXPECT_EQ(textStrings(), (std::vector<std::string>{
                                 "ЗД 40/160", "УР 3  ОПЫТ 6/24", "ЗОЛОТО 12", "УРОН 18.0", "ТЕМП 1.8",
                                 "РАД 1.8/6.0", "СКОР 3.1", "РЕГ 0.0/1.5", "ПОДБ 1.2", "СНАР 1", "ТОЧН 75%",
                                 "КРИТ 5% X2.0", "ПРОБ 0", "МАГНИТ 5 СЕК", "ЯРОСТЬ 10", "УСКОРЕНИЕ 20",
                                 "ВАМПИРИЗМ 30", "ЛЕС  08:20", "ВОЛНА БОССА"}));
}

TEST_F(HudTest, HealthAndPercentagesAreTruncated) {
    struct Case {
        float health;
        float accuracy;
        float critChance;
        std::string healthText;
        std::string accuracyText;
        std::string critText;
    };
    // Fractions are cut off, not rounded: 99.9 health reads 99 and an accuracy of 0.825 reads 82%.
    // Health of 0.4 therefore reads 0 although some is left. 0.13f is stored slightly below 0.13
    // and must still read 13%, not 12%.
    const std::vector<Case> cases{
        {99.9f, 0.825f, 0.13f, "HP 99/100", "ACC 82%", "CRIT 13% X2.0"},
        {0.4f, 1.0f, 0.75f, "HP 0/100", "ACC 100%", "CRIT 75% X2.0"},
    };
    for (const Case& c : cases) {
        a.health() = c.health;
        a.accuracy() = c.accuracy;
        a.critChance() = c.critChance;
        EXPECT_EQ(textStartingWith("HP ").text, c.healthText);
        EXPECT_EQ(textStartingWith("ACC ").text, c.accuracyText);
        EXPECT_EQ(textStartingWith("CRIT ").text, c.critText);
    }
}

TEST_F(HudTest, HealthFillKeepsItsLeftEdge) {
    a.health() = 25.0f;
    // A quarter of the health gives a quarter of the 0.52 width; the centre shifts left so that
    // the fill still begins at -0.96.
    EXPECT_FLOAT_EQ(draw()[2].x, -0.895f);
    EXPECT_FLOAT_EQ(draw()[2].width, 0.13f);
    // Without a maximum the fill is still drawn, empty, where the back begins.
    for (const float maximum : {0.0f, -5.0f}) {
        // Health is still 25 here. Plain division would give an infinite share for a maximum of 0,
        // and a share of -5 with a width of -2.6 for a maximum of -5.
        a.maxHealth() = maximum;
        EXPECT_TRUE(recorded::sameCall(draw()[2], recorded::quadCall(-0.96f, 0.91f, 0.0f, 0.055f, danger)))
            << recorded::describe(draw()[2]);
    }
}

TEST_F(HudTest, FullExperienceSpansTheBar) {
    // A new run needs 10 experience, as the text XP 0/10 shows, so this is exactly a full bar:
    // centred at 0 and as wide as its back.
    a.experience() = 10;
    const DrawCall fill = draw()[5];
    EXPECT_FLOAT_EQ(fill.x, 0.0f);
    EXPECT_FLOAT_EQ(fill.width, 3.55f);
}

TEST_F(HudTest, TimersAreRoundedUpAndHiddenAtZero) {
    struct Case {
        float seconds;
        std::string magnet;
        std::string fury;
    };
    // Rounding up keeps a running timer from reading 0: with 0.2 seconds left the line still says
    // 1.
    const std::vector<Case> cases{
        {35.0f, "MAGNET 35 SEC", "FURY 35"},
        {34.01f, "MAGNET 35 SEC", "FURY 35"},
        {0.2f, "MAGNET 1 SEC", "FURY 1"},
    };
    for (const Case& c : cases) {
        a.magnetTimer() = c.seconds;
        a.furyTimer() = c.seconds;
        const DrawCall magnet = textStartingWith("MAGNET");
        EXPECT_EQ(magnet.text, c.magnet);
        EXPECT_FLOAT_EQ(magnet.y, 0.36f);
        expectColor(magnet.color, {0.72f, 0.48f, 1.0f, 1.0f});
        EXPECT_EQ(textStartingWith("FURY").text, c.fury);
    }
    for (const float off : {0.0f, -0.5f}) {
        a.magnetTimer() = off;
        a.furyTimer() = off;
        // Fifteen is the count without optional lines, so a timer at or below zero must add no
        // text at all, not even an empty one.
        EXPECT_EQ(textStrings().size(), 15u);
    }
}

TEST_F(HudTest, BuffLinesStackWithoutGaps) {
    struct Line {
        std::string text;
        float y;
    };
    struct Case {
        float fury;
        float haste;
        float leech;
        float magnet;
        std::vector<Line> lines;
    };
    // Places go to active buffs in the order fury, haste, leech, not to fixed kinds. With haste
    // off, leech moves up from 0.19 to 0.245, and alone it takes 0.3. The magnet line has its own
    // place at 0.36 and does not push the buffs down.
    const std::vector<Case> cases{
        {0.0f, 12.0f, 0.0f, 0.0f, {{"HASTE 12", 0.3f}}},
        {5.0f, 0.0f, 20.0f, 0.0f, {{"FURY 5", 0.3f}, {"LEECH 20", 0.245f}}},
        {1.0f, 2.0f, 3.0f, 0.0f, {{"FURY 1", 0.3f}, {"HASTE 2", 0.245f}, {"LEECH 3", 0.19f}}},
        {0.0f, 0.0f, 8.0f, 9.0f, {{"MAGNET 9 SEC", 0.36f}, {"LEECH 8", 0.3f}}},
    };
    for (const Case& c : cases) {
        a.furyTimer() = c.fury;
        a.hasteTimer() = c.haste;
        a.leechTimer() = c.leech;
        a.magnetTimer() = c.magnet;
        const std::vector<DrawCall> all = texts();
        // The buff and magnet lines come right after the ten stat texts.
        ASSERT_EQ(all.size(), 15u + c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // Index 13 follows the three status lines and ten stats. The magnet line, when
            // present, comes before the buffs.
            const DrawCall& line = all[13 + i];
            EXPECT_EQ(line.text, c.lines[i].text);
            EXPECT_FLOAT_EQ(line.x, -0.95f);
            EXPECT_FLOAT_EQ(line.y, c.lines[i].y);
            EXPECT_FALSE(line.centered);
        }
    }
    // The leech timer keeps the 8 seconds of the last table row, which is the number expected
    // below.
    a.furyTimer() = 0.0f;
    a.hasteTimer() = 0.0f;
    a.magnetTimer() = 0.0f;
    a.russian() = true;
    const DrawCall leech = textStartingWith("ВАМПИРИЗМ");
    EXPECT_EQ(leech.text, "ВАМПИРИЗМ 8");
    EXPECT_FLOAT_EQ(leech.size, 0.008f);
    expectColor(leech.color, {0.72f, 0.28f, 0.82f, 1.0f});
}

TEST_F(HudTest, CountdownStopsAtZero) {
    a.runTime() = 187.5f;
    // 600 - 187.5 leaves 412.5 seconds; the half second is dropped, giving 6 minutes and 52
    // seconds. Index 13 is the clock only while no buff or magnet line is shown.
    EXPECT_EQ(texts()[13].text, "FOREST  06:52");
    // 50 seconds past the end of the countdown, where the remaining time would be negative; the
    // clock has to stay at 00:00.
    a.runTime() = 650.0f;
    a.world() = QuillfernGame::World::AshWastes;
    EXPECT_EQ(texts()[13].text, "WASTES  00:00");
    a.russian() = true;
    EXPECT_EQ(texts()[13].text, "ПУСТОШЬ  00:00");
    // Only the forest has its own word; any other world reads as the wastes.
    a.world() = static_cast<QuillfernGame::World>(7);
    EXPECT_EQ(texts()[13].text, "ПУСТОШЬ  00:00");
    a.russian() = false;
    EXPECT_EQ(texts()[13].text, "WASTES  00:00");
}

TEST_F(HudTest, PhaseLabelFollowsTheWave) {
    struct Case {
        int wave;
        std::string english;
        std::string russian;
        kelvo::Color color;
    };
    // The label changes at waves 6, 10 and 14. Rows stand on both sides of each change, and the
    // colour turns from muted to selected at wave 10.
    const std::vector<Case> cases{
        {1, "THE SWARM WAKES", "РОЙ ПРОСЫПАЕТСЯ", muted}, {5, "THE SWARM WAKES", "РОЙ ПРОСЫПАЕТСЯ", muted},
        {6, "HUNTERS ARRIVE", "ОХОТНИКИ ПРИШЛИ", muted},  {9, "HUNTERS ARRIVE", "ОХОТНИКИ ПРИШЛИ", muted},
        {10, "ELITES RISE", "ЭЛИТЫ ВОССТАЮТ", selected},  {13, "ELITES RISE", "ЭЛИТЫ ВОССТАЮТ", selected},
        {14, "NIGHTMARE", "КОШМАР", selected},            {16, "NIGHTMARE", "КОШМАР", selected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        a.wave() = c.wave;
        a.russian() = false;
        // The wave label is the last text the HUD draws, so back() finds it whatever lines come
        // before.
        DrawCall label = texts().back();
        EXPECT_EQ(label.text, c.english);
        EXPECT_FLOAT_EQ(label.size, 0.0075f);
        expectColor(label.color, c.color);
        a.russian() = true;
        label = texts().back();
        EXPECT_EQ(label.text, c.russian);
        // The Russian label uses a smaller font than the English one, 0.0065 against 0.0075.
        EXPECT_FLOAT_EQ(label.size, 0.0065f);
    }
}

TEST_F(HudTest, LiveBossReplacesThePhase) {
    // An enemy that is not a boss must leave the wave label alone, so the label depends on the
    // type and not on the list being filled.
    addEnemy(QuillfernGame::EnemyType::Fast);
    a.wave() = 6;
    EXPECT_EQ(texts().back().text, "HUNTERS ARRIVE");

    addEnemy(QuillfernGame::EnemyType::Boss);
    DrawCall label = texts().back();
    EXPECT_EQ(label.text, "BOSS WAVE");
    EXPECT_FLOAT_EQ(label.size, 0.01f);
    EXPECT_FLOAT_EQ(label.x, 0.7f);
    EXPECT_FLOAT_EQ(label.y, 0.82f);
    expectColor(label.color, danger);
    a.russian() = true;
    EXPECT_EQ(texts().back().text, "ВОЛНА БОССА");

    // Removes the ordinary boss so that the next label can only come from the final boss set up
    // below.
    a.enemies().clear();
    addEnemy(QuillfernGame::EnemyType::GreatBoss);
    a.finalBossActive() = true;
    // Without a boss wave 16 reads NIGHTMARE. Russian is still switched on, so the Russian label
    // is expected first.
    a.wave() = 16;
    label = texts().back();
    EXPECT_EQ(label.text, "ПОСЛЕДНЯЯ ТЬМА");
    EXPECT_FLOAT_EQ(label.size, 0.01f);
    a.russian() = false;
    EXPECT_EQ(texts().back().text, "FINAL DARKNESS");
}

} // namespace
