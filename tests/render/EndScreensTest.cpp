// EndScreensTest.cpp — the barrel choice and the end screen as the renderer records them.
#include "RecordedCalls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;
using Buff = QuillfernGame::BarrelBuff;

using namespace recorded::palette;
using recorded::expectColor;

class EndScreensTest : public recorded::LayerTest {
protected:
    const std::vector<DrawCall>& drawBarrels() { return record(&QuillfernGame::renderBarrelChoice); }

    std::vector<DrawCall> endTexts() { return recorded::ofKind(record(&QuillfernGame::renderEnd), DrawKind::Text); }
};

// Backdrop, title, subtitle, three cards of seven calls, hint.
constexpr std::size_t barrelCallCount = 3 + 3 * 7 + 1;
constexpr std::size_t firstCardCall = 3;

TEST_F(EndScreensTest, BarrelCardsFollowTheOffer) {
    a.barrelChoices() = {Buff::Haste, Buff::Leech, Buff::Fury};
    a.barrelSelection() = 1;
    const std::vector<DrawCall>& calls = drawBarrels();
    ASSERT_EQ(calls.size(), barrelCallCount);
    EXPECT_FLOAT_EQ(calls[0].width, 3.6f);
    EXPECT_FLOAT_EQ(calls[0].color.a, 1.0f);
    EXPECT_EQ(calls[1].text, "BARREL BONUS");
    EXPECT_EQ(calls.back().text, "ARROWS CHOOSE  ENTER CONFIRM");

    struct Card {
        const kelvo::Texture2D* icon;
        std::string name;
        std::string effect;
        kelvo::Color body;
    };
    const std::vector<Card> cards{
        {&a.hasteIcon(), "HASTE", "+35% RATE AND MOVE", {0.08f, 0.12f, 0.19f, 1.0f}},
        {&a.healTexture(), "LEECH", "8% DAMAGE TO HP", {0.20160002f, 0.0784f, 0.2296f, 1.0f}},
        {&a.furyIcon(), "FURY", "+60% DAMAGE", {0.08f, 0.12f, 0.19f, 1.0f}},
    };
    const std::vector<float> xs{-0.68f, 0.0f, 0.68f};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawCall* card = &calls[firstCardCall + 7 * i];
        EXPECT_FLOAT_EQ(card[0].x, xs[i]);
        EXPECT_FLOAT_EQ(card[0].y, -0.02f);
        expectColor(card[0].color, cards[i].body);
        EXPECT_EQ(card[3].kind, DrawKind::Sprite);
        EXPECT_EQ(card[3].texture, cards[i].icon);
        EXPECT_EQ(card[4].text, cards[i].name);
        EXPECT_EQ(card[5].text, cards[i].effect);
        EXPECT_EQ(card[6].text, "35 SECONDS");
        expectColor(card[4].color, i == 1 ? text : muted);
    }
    const DrawCall* leech = &calls[firstCardCall + 7];
    expectColor(leech[1].color, {0.72f, 0.28f, 0.82f, 1.0f});
    expectColor(leech[3].color, {1.0f, 1.0f, 1.0f, 1.0f});
    expectColor(leech[5].color, {0.72f, 0.28f, 0.82f, 1.0f});
    expectColor(calls[firstCardCall + 3].color, {0.7f, 0.74f, 0.82f, 1.0f});
}

TEST_F(EndScreensTest, SelectedBarrelBodiesAreShadedCardColours) {
    a.barrelChoices() = {Buff::Fury, Buff::Haste, Buff::Leech};
    const std::vector<kelvo::Color> bodies{
        {0.28f, 0.07f, 0.0896f, 1.0f}, {0.28f, 0.21839999f, 0.07f, 1.0f}, {0.20160002f, 0.0784f, 0.2296f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        a.barrelSelection() = i;
        expectColor(drawBarrels()[firstCardCall + 7 * static_cast<std::size_t>(i)].color,
                    bodies[static_cast<std::size_t>(i)]);
    }
}

TEST_F(EndScreensTest, RussianBarrelNamesAndEffectsAreSmaller) {
    a.barrelChoices() = {Buff::Fury, Buff::Haste, Buff::Leech};
    for (const bool russian : {false, true}) {
        a.russian() = russian;
        const DrawCall* card = &drawBarrels()[firstCardCall + 7];
        EXPECT_EQ(card[4].text, russian ? "УСКОРЕНИЕ" : "HASTE");
        EXPECT_FLOAT_EQ(card[4].size, russian ? 0.008f : 0.01f);
        EXPECT_EQ(card[5].text, russian ? "+35% ТЕМП И БЕГ" : "+35% RATE AND MOVE");
        EXPECT_FLOAT_EQ(card[5].size, russian ? 0.0065f : 0.0075f);
        EXPECT_FLOAT_EQ(card[6].size, 0.007f);
    }
}

TEST_F(EndScreensTest, UnknownBuffIsShownAsLeech) {
    a.barrelChoices() = {static_cast<Buff>(7), Buff::Fury, Buff::Haste};
    const DrawCall* card = &drawBarrels()[firstCardCall];
    EXPECT_EQ(card[3].texture, &a.healTexture());
    EXPECT_EQ(card[4].text, "LEECH");
}

TEST_F(EndScreensTest, SummaryOfTheRun) {
    a.runTime() = 125.9f;
    a.level() = 7;
    a.kills() = 140;
    std::vector<DrawCall> shown = endTexts();
    EXPECT_EQ(shown[0].text, "GAME OVER");
    expectColor(shown[0].color, danger);
    EXPECT_EQ(shown[1].text, "TIME 02:05  LEVEL 7  KILLS 140");
    EXPECT_FLOAT_EQ(shown[1].y, 0.28f);
    EXPECT_FLOAT_EQ(shown[1].size, 0.013f);
    a.russian() = true;
    EXPECT_EQ(endTexts()[1].text, "ВРЕМЯ 02:05  УРОВЕНЬ 7  УБИТО 140");
}

TEST_F(EndScreensTest, DefeatEntriesAndReviveCost) {
    struct Case {
        int gold;
        int revivesUsed;
        int selection;
        std::vector<std::string> entries;
        kelvo::Color reviveColor;
        std::string goldLine;
        kelvo::Color goldColor;
    };
    const std::vector<Case> cases{
        {499, 0, 0, {"> REVIVE  500 GOLD <", "PLAY AGAIN", "MAIN MENU"}, danger, "GOLD 499", danger},
        {499, 0, 1, {"REVIVE  500 GOLD", "> PLAY AGAIN <", "MAIN MENU"}, danger, "GOLD 499", danger},
        {500, 0, 0, {"> REVIVE  500 GOLD <", "PLAY AGAIN", "MAIN MENU"}, selected, "GOLD 500", selected},
        {500, 0, 2, {"REVIVE  500 GOLD", "PLAY AGAIN", "> MAIN MENU <"}, text, "GOLD 500", selected},
        {999, 1, 1, {"REVIVE  1000 GOLD", "> PLAY AGAIN <", "MAIN MENU"}, danger, "GOLD 999", danger},
        {1500, 2, 5, {"REVIVE  1500 GOLD", "PLAY AGAIN", "MAIN MENU"}, text, "GOLD 1500", selected},
    };
    const std::vector<float> ys{-0.08f, -0.28f, -0.48f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        a.gold() = c.gold;
        a.revivesUsed() = c.revivesUsed;
        a.endSelection() = c.selection;
        const std::vector<DrawCall> shown = endTexts();
        ASSERT_EQ(shown.size(), 6u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(shown[2 + i].text, c.entries[i]);
            EXPECT_FLOAT_EQ(shown[2 + i].y, ys[i]);
            EXPECT_FLOAT_EQ(shown[2 + i].size, 0.017f);
        }
        expectColor(shown[2].color, c.reviveColor);
        expectColor(shown[3].color, c.selection == 1 ? selected : text);
        EXPECT_EQ(shown[5].text, c.goldLine);
        EXPECT_FLOAT_EQ(shown[5].y, -0.72f);
        expectColor(shown[5].color, c.goldColor);
    }
    a.russian() = true;
    a.endSelection() = 0;
    const std::vector<DrawCall> shown = endTexts();
    EXPECT_EQ(shown[2].text, "> ВОСКРЕСНУТЬ  1500 ЗОЛОТА <");
    EXPECT_EQ(shown[5].text, "ЗОЛОТО 1500");
}

TEST_F(EndScreensTest, VictoryShowsTheClearedWorld) {
    a.won() = true;
    a.runTime() = 612.0f;
    a.endSelection() = 1;
    a.world() = QuillfernGame::World::AshWastes;
    std::vector<DrawCall> shown = endTexts();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, "DAWN HAS COME");
    expectColor(shown[0].color, selected);
    EXPECT_EQ(shown[1].text.substr(0, 10), "TIME 10:12");
    EXPECT_EQ(shown[2].text, "PLAY AGAIN");
    EXPECT_EQ(shown[3].text, "> MAIN MENU <");
    EXPECT_FLOAT_EQ(shown[3].y, -0.28f);
    EXPECT_EQ(shown[4].text, "ASH WASTES CLEARED");
    EXPECT_FLOAT_EQ(shown[4].y, -0.58f);
    expectColor(shown[4].color, {0.25f, 0.86f, 1.0f, 1.0f});

    a.world() = QuillfernGame::World::CursedForest;
    a.russian() = true;
    shown = endTexts();
    EXPECT_EQ(shown[0].text, "РАССВЕТ НАСТУПИЛ");
    EXPECT_EQ(shown[2].text, "ЕЩЕ РАЗ");
    EXPECT_EQ(shown[3].text, "> ГЛАВНОЕ МЕНЮ <");
    EXPECT_EQ(shown[4].text, "ПРОКЛЯТЫЙ ЛЕС ПРОЙДЕН");
}

TEST_F(EndScreensTest, EndScreenDimsTheWorld) {
    rec.clear();
    game.renderEnd(rec.renderer());
    const DrawCall& dimming = rec.calls().front();
    EXPECT_EQ(dimming.kind, DrawKind::Quad);
    EXPECT_FLOAT_EQ(dimming.width, 3.6f);
    EXPECT_FLOAT_EQ(dimming.height, 2.0f);
    expectColor(dimming.color, {0.025f, 0.035f, 0.06f, 0.95f});
}

} // namespace
