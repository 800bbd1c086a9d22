// EndScreensTest.cpp — the barrel choice and the end screen as the renderer records them.
#include "RecordedCalls.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;
using Buff = QuillfernGame::BarrelBuff;

using namespace recorded::palette;
using recorded::expectColor;

// Checks the barrel choice and the end screen by setting the game's state through the fixture's
// accessor, drawing one screen into the recorder and comparing the calls. The first tests look at
// chosen calls by index, so they depend on the order in which a screen is drawn. The two tests in
// painter's order build the complete list of calls and compare it as a whole, which also catches a
// call that is added, dropped or moved. State stays set within a test, so later draws in it build
// on what earlier steps left behind.
class EndScreensTest : public recorded::LayerTest {
protected:
    // Returns a reference, not a copy: use a pointer into the calls before drawing again.
    const std::vector<DrawCall>& drawBarrels() { return record(&QuillfernGame::renderBarrelChoice); }

    // Keeps only the texts, so index 0 is the title and 1 the summary, with the menu entries from
    // 2 on. The dimming quad is left out and has its own test.
    std::vector<DrawCall> endTexts() { return recorded::ofKind(record(&QuillfernGame::renderEnd), DrawKind::Text); }
};

// Backdrop, title, subtitle, three cards of seven calls, hint.
constexpr std::size_t barrelCallCount = 3 + 3 * 7 + 1;
// Card i starts at 3 + 7 * i, which is 3, 10 and 17; the hint follows at index 24.
constexpr std::size_t firstCardCall = 3;

// The offer is in a different order from the other tests here, so cards drawn in a fixed order
// would fail. Only the middle card is selected, which shows the lit and the idle look in one
// drawing.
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
    // The selected leech card has its own colour times 0.28 as its body, for example 0.72 * 0.28 =
    // 0.2016 for red. The two idle cards share one dark body, whatever their buff.
    const std::vector<Card> cards{
        {&a.hasteIcon(), "HASTE", "+35% RATE AND MOVE", {0.08f, 0.12f, 0.19f, 1.0f}},
        {&a.healTexture(), "LEECH", "8% DAMAGE TO HP", {0.20160002f, 0.0784f, 0.2296f, 1.0f}},
        {&a.furyIcon(), "FURY", "+60% DAMAGE", {0.08f, 0.12f, 0.19f, 1.0f}},
    };
    const std::vector<float> xs{-0.68f, 0.0f, 0.68f};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        // Within a card the calls are the body, two coloured bars, the icon, the name, the effect
        // and the duration, at offsets 0 to 6.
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
    // Selection leaves the leech icon untinted and gives the effect text the buff's colour.
    const DrawCall* leech = &calls[firstCardCall + 7];
    expectColor(leech[1].color, {0.72f, 0.28f, 0.82f, 1.0f});
    expectColor(leech[3].color, {1.0f, 1.0f, 1.0f, 1.0f});
    expectColor(leech[5].color, {0.72f, 0.28f, 0.82f, 1.0f});
    // The first card is idle, so its icon is drawn with a greyish tint.
    expectColor(calls[firstCardCall + 3].color, {0.7f, 0.74f, 0.82f, 1.0f});
}

// Selects each card in turn, since a body takes its buff's shade only while it is selected. The
// offer runs in the same order as the expected bodies, so one index serves for both.
TEST_F(EndScreensTest, SelectedBarrelBodiesAreShadedCardColours) {
    a.barrelChoices() = {Buff::Fury, Buff::Haste, Buff::Leech};
    // Written out as numbers, so that a change of either the buff's colour or the shading factor
    // shows up here.
    const std::vector<kelvo::Color> bodies{
        {0.28f, 0.07f, 0.0896f, 1.0f}, {0.28f, 0.21839999f, 0.07f, 1.0f}, {0.20160002f, 0.0784f, 0.2296f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        a.barrelSelection() = i;
        expectColor(drawBarrels()[firstCardCall + 7 * static_cast<std::size_t>(i)].color,
                    bodies[static_cast<std::size_t>(i)]);
    }
}

// Reads the middle card, which is haste in this offer. The name shrinks from 0.01 to 0.008 and the
// effect from 0.0075 to 0.0065, while the duration keeps its size in both languages.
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

// A value outside the three buffs still gets a complete card, with the icon and name of leech.
TEST_F(EndScreensTest, UnknownBuffIsShownAsLeech) {
    a.barrelChoices() = {static_cast<Buff>(7), Buff::Fury, Buff::Haste};
    const DrawCall* card = &drawBarrels()[firstCardCall];
    EXPECT_EQ(card[3].texture, &a.healTexture());
    EXPECT_EQ(card[4].text, "LEECH");
}

// The time is cut to whole seconds: 125.9 is two minutes and 5.9 seconds, shown as 02:05, where
// rounding would give 02:06.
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

// Each revive already used adds 500 to the price: 500 * (1 + 1) = 1000 after the first. Gold equal
// to the price is enough, so 500 pays for a first revive and 499 does not.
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
    // A revive that can't be paid for is in the danger colour whether selected or not; the
    // brackets alone then mark the selection. The last case selects entry 5, which doesn't exist,
    // and no entry is marked.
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
        // Title, summary, three entries and the gold line; a victory has five texts, as it offers
        // no revive.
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
    // Gold and used revives remain from the last case, 1500 and 2, so the price is 1500 here too.
    a.russian() = true;
    a.endSelection() = 0;
    const std::vector<DrawCall> shown = endTexts();
    EXPECT_EQ(shown[2].text, "> ВОСКРЕСНУТЬ  1500 ЗОЛОТА <");
    EXPECT_EQ(shown[5].text, "ЗОЛОТО 1500");
}

// Without the revive entry the others move up one place: selection 1 is the main menu here, but
// playing again after a defeat.
TEST_F(EndScreensTest, VictoryShowsTheClearedWorld) {
    a.won() = true;
    a.runTime() = 612.0f;
    a.endSelection() = 1;
    a.world() = QuillfernGame::World::AshWastes;
    std::vector<DrawCall> shown = endTexts();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, "DAWN HAS COME");
    expectColor(shown[0].color, selected);
    // Level and kills are not set in this test, so only the ten characters of the time are
    // compared: 612 seconds make 10:12.
    EXPECT_EQ(shown[1].text.substr(0, 10), "TIME 10:12");
    EXPECT_EQ(shown[2].text, "PLAY AGAIN");
    EXPECT_EQ(shown[3].text, "> MAIN MENU <");
    EXPECT_FLOAT_EQ(shown[3].y, -0.28f);
    EXPECT_EQ(shown[4].text, "ASH WASTES CLEARED");
    EXPECT_FLOAT_EQ(shown[4].y, -0.58f);
    expectColor(shown[4].color, {0.25f, 0.86f, 1.0f, 1.0f});

    // The selection is still 1, so the main menu stays marked in Russian.
    a.world() = QuillfernGame::World::CursedForest;
    a.russian() = true;
    shown = endTexts();
    EXPECT_EQ(shown[0].text, "РАССВЕТ НАСТУПИЛ");
    EXPECT_EQ(shown[2].text, "ЕЩЕ РАЗ");
    EXPECT_EQ(shown[3].text, "> ГЛАВНОЕ МЕНЮ <");
    EXPECT_EQ(shown[4].text, "ПРОКЛЯТЫЙ ЛЕС ПРОЙДЕН");

    // Any world but the forest counts as the wastes.
    a.world() = static_cast<QuillfernGame::World>(2);
    EXPECT_EQ(endTexts()[4].text, "ПЕПЕЛЬНАЯ ПУСТОШЬ ПРОЙДЕНА");
}

TEST_F(EndScreensTest, EndScreenDimsTheWorld) {
    // Starts from an empty record, so that the first call is the one renderEnd() draws beneath all
    // the rest. Its alpha of 0.95 lets a little of what lies under it through, unlike the opaque
    // backdrop of the barrel choice.
    rec.clear();
    game.renderEnd(rec.renderer());
    const DrawCall& dimming = rec.calls().front();
    EXPECT_EQ(dimming.kind, DrawKind::Quad);
    EXPECT_FLOAT_EQ(dimming.width, 3.6f);
    EXPECT_FLOAT_EQ(dimming.height, 2.0f);
    expectColor(dimming.color, {0.025f, 0.035f, 0.06f, 0.95f});
}

} // namespace

namespace {

using recorded::quadCall;
using recorded::spriteCall;
using recorded::textCall;

// The body of an unselected card, the same for all three buffs.
constexpr kelvo::Color idleCard{0.08f, 0.12f, 0.19f, 1.0f};
constexpr kelvo::Color leechColor{0.72f, 0.28f, 0.82f, 1.0f};

// What one buff's card should show. The texts are indexed by language, 0 for English and 1 for
// Russian, and the icon points to a texture that the game keeps.
struct BuffCard {
    const kelvo::Texture2D* icon;
    kelvo::Color color;
    const char* name[2];
    const char* effect[2];
};

// Over the three cases each buff is selected once and each place is selected once, so a colour
// tied to the wrong buff or the wrong place can't pass unnoticed.
TEST_F(EndScreensTest, BarrelChoiceInPaintersOrder) {
    const BuffCard fury{&a.furyIcon(), danger, {"FURY", "ЯРОСТЬ"}, {"+60% DAMAGE", "+60% УРОНА"}};
    const BuffCard haste{&a.hasteIcon(), selected, {"HASTE", "УСКОРЕНИЕ"}, {"+35% RATE AND MOVE", "+35% ТЕМП И БЕГ"}};
    const BuffCard leech{&a.healTexture(), leechColor, {"LEECH", "ВАМПИРИЗМ"}, {"8% DAMAGE TO HP", "8% УРОНА В ЗД"}};
    // The offer is what the game is given and the cards are what it should draw, in the same
    // order; change them together.
    struct Case {
        bool russian;
        std::array<Buff, 3> offer;
        int selection;
        std::array<const BuffCard*, 3> cards;
    };
    const Case cases[] = {
        {false, {Buff::Leech, Buff::Fury, Buff::Haste}, 0, {&leech, &fury, &haste}},
        {true, {Buff::Haste, Buff::Leech, Buff::Fury}, 2, {&haste, &leech, &fury}},
        {false, {Buff::Fury, Buff::Haste, Buff::Leech}, 1, {&fury, &haste, &leech}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        a.russian() = c.russian;
        a.barrelChoices() = c.offer;
        a.barrelSelection() = c.selection;
        const std::size_t language = c.russian ? 1 : 0;
        std::vector<DrawCall> expected{
            quadCall(0.0f, 0.0f, 3.6f, 2.0f, {0.025f, 0.035f, 0.06f, 1.0f}),
            textCall(c.russian ? "БОНУС ИЗ БОЧКИ" : "BARREL BONUS", 0.0f, 0.76f, 0.03f, selected),
            textCall(c.russian ? "ВЫБЕРИТЕ ВРЕМЕННЫЙ ЭФФЕКТ" : "CHOOSE A TEMPORARY EFFECT", 0.0f, 0.55f, 0.01f, muted),
        };
        const float xs[] = {-0.68f, 0.0f, 0.68f};
        for (std::size_t i = 0; i < 3; ++i) {
            const BuffCard& card = *c.cards[i];
            // Being lit changes the body, the icon's tint and the text colours; the bars keep the
            // buff's colour either way.
            const bool lit = c.selection == static_cast<int>(i);
            const float x = xs[i];
            // Only red, green and blue are scaled. Alpha stays 1, or the backdrop would show
            // through the card.
            const kelvo::Color body{0.28f * card.color.r, 0.28f * card.color.g, 0.28f * card.color.b, 1.0f};
            expected.push_back(quadCall(x, -0.02f, 0.56f, 0.62f, lit ? body : idleCard));
            expected.push_back(quadCall(x, 0.28f, 0.56f, 0.018f, card.color));
            expected.push_back(quadCall(x, -0.36f, 0.56f, 0.018f, card.color));
            expected.push_back(spriteCall(*card.icon, x, 0.14f, 0.16f, 0.16f, lit ? recorded::white
                                                                                  : kelvo::Color{0.7f, 0.74f, 0.82f, 1.0f}));
            expected.push_back(textCall(card.name[language], x, -0.04f, c.russian ? 0.008f : 0.01f, lit ? text : muted));
            expected.push_back(
                textCall(card.effect[language], x, -0.17f, c.russian ? 0.0065f : 0.0075f, lit ? card.color : muted));
            expected.push_back(textCall(c.russian ? "35 СЕКУНД" : "35 SECONDS", x, -0.26f, 0.007f, lit ? card.color : muted));
        }
        // The hint comes after the cards and brings the list to 3 + 3 * 7 + 1 = 25 calls.
        expected.push_back(textCall(c.russian ? "СТРЕЛКИ ВЫБОР  ENTER ПОДТВЕРДИТЬ" : "ARROWS CHOOSE  ENTER CONFIRM", 0.0f,
                                    -0.72f, 0.009f, muted));
        recorded::expectSameCalls(drawBarrels(), expected);
    }
}

// Covers the three outcomes that change the layout or the colours: a victory, a defeat with enough
// gold and one without.
TEST_F(EndScreensTest, EndScreenInPaintersOrder) {
    // The last call depends on the outcome: the name of the cleared world after a victory, the
    // player's gold after a defeat.
    struct Case {
        const char* name;
        bool won;
        bool russian;
        int gold;
        int selection;
        std::vector<std::pair<std::string, kelvo::Color>> entries;
        DrawCall last;
    };
    const std::vector<Case> cases{
        {"victory in the forest",
         true,
         false,
         0,
         0,
         {{"> PLAY AGAIN <", selected}, {"MAIN MENU", text}},
         textCall("CURSED FOREST CLEARED", 0.0f, -0.58f, 0.011f, accent)},
        {"defeat, revive paid for",
         false,
         true,
         700,
         0,
         {{"> ВОСКРЕСНУТЬ  500 ЗОЛОТА <", selected}, {"ЕЩЕ РАЗ", text}, {"ГЛАВНОЕ МЕНЮ", text}},
         textCall("ЗОЛОТО 700", 0.0f, -0.72f, 0.011f, selected)},
        {"defeat, revive refused",
         false,
         false,
         120,
         2,
         {{"REVIVE  500 GOLD", danger}, {"PLAY AGAIN", text}, {"> MAIN MENU <", selected}},
         textCall("GOLD 120", 0.0f, -0.72f, 0.011f, danger)},
    };
    // Shared by all cases; 187.5 seconds show as 03:07. No revive is marked as used, so the price
    // stays at 500: 700 gold covers it and 120 does not.
    a.runTime() = 187.5f;
    a.level() = 4;
    a.kills() = 52;
    a.world() = QuillfernGame::World::CursedForest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.won() = c.won;
        a.russian() = c.russian;
        a.gold() = c.gold;
        a.endSelection() = c.selection;
        const char* title = c.won ? (c.russian ? "РАССВЕТ НАСТУПИЛ" : "DAWN HAS COME")
                                  : (c.russian ? "ИГРА ОКОНЧЕНА" : "GAME OVER");
        std::vector<DrawCall> expected{
            quadCall(0.0f, 0.0f, 3.6f, 2.0f, {0.025f, 0.035f, 0.06f, 0.95f}),
            textCall(title, 0.0f, 0.55f, 0.042f, c.won ? selected : danger),
            textCall(c.russian ? "ВРЕМЯ 03:07  УРОВЕНЬ 4  УБИТО 52" : "TIME 03:07  LEVEL 4  KILLS 52", 0.0f, 0.28f,
                     0.013f, text),
        };
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // Entries are 0.2 apart from -0.08 down, so a defeat's third is at -0.48 and a
            // victory's list ends at -0.28.
            const float y = -0.08f - 0.2f * static_cast<float>(i);
            expected.push_back(textCall(c.entries[i].first, 0.0f, y, 0.017f, c.entries[i].second));
        }
        expected.push_back(c.last);
        recorded::expectSameCalls(record(&QuillfernGame::renderEnd), expected);
    }
}

} // namespace
