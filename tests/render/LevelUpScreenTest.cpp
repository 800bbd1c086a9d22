// LevelUpScreenTest.cpp — the level-up cards and the reroll button as the renderer records them.
#include "RecordedCalls.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;

using namespace recorded::palette;
using recorded::expectColor;
// Records the level-up screen and checks its cards, reroll button and gold line. Most tests set
// gold, choices and selection through the access object, then look items up by their exact
// coordinates. The last test instead builds the complete expected list of calls, card by card, and
// compares it in painting order. Selections 0 to 2 stand for the cards from left to right and 3
// for the reroll button.
constexpr kelvo::Color idleBody{0.08f, 0.12f, 0.19f, 1.0f};

// Looks items up by place rather than by index, because the limit line and the selection mark
// exist only on some cards and shift the calls after them.
class LevelUpScreenTest : public recorded::LayerTest {
protected:
    // Draws again on each call, so a lookup after a state change sees the new state.
    const std::vector<DrawCall>& draw() { return record(&QuillfernGame::renderLevelUp); }

    // The calls placed at (x, y), in drawing order.
    std::vector<DrawCall> callsAt(float x, float y) {
        std::vector<DrawCall> found;
        for (const DrawCall& call : draw()) {
            // Compares floats exactly, so callers must pass the very values the screen uses; a
            // rounding difference would find nothing. Several calls can share a place, such as the
            // icon and its backing.
            if (call.x == x && call.y == y) {
                found.push_back(call);
            }
        }
        return found;
    }

    // The panel, its text and the gold line have centres at different heights, -0.52, -0.49 and
    // -0.58, so each lookup expects exactly one call. On a miss an empty DrawCall is returned and
    // the test runs on.
    DrawCall rerollPanel() {
        const std::vector<DrawCall> found = callsAt(0.0f, -0.52f);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? DrawCall{} : found.front();
    }

    DrawCall rerollText() {
        const std::vector<DrawCall> found = callsAt(0.0f, -0.49f);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? DrawCall{} : found.front();
    }

    DrawCall goldLine() {
        const std::vector<DrawCall> found = callsAt(0.0f, -0.58f);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? DrawCall{} : found.front();
    }
};

TEST_F(LevelUpScreenTest, OpaqueBackdropTitleAndHint) {
    const std::vector<DrawCall>& calls = draw();
    // Guards the fixed indexes 0 to 2 below. Title and subtitle come directly after the backdrop,
    // before any card, so their indexes do not depend on the choices.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, DrawKind::Quad);
    EXPECT_FLOAT_EQ(calls[0].width, 3.6f);
    EXPECT_FLOAT_EQ(calls[0].height, 2.0f);
    // Alpha 1 matters: the world is drawn before this screen, and the backdrop has to cover it
    // completely.
    expectColor(calls[0].color, {0.025f, 0.035f, 0.06f, 1.0f});
    EXPECT_EQ(calls[1].text, "LEVEL UP");
    EXPECT_FLOAT_EQ(calls[1].size, 0.028f);
    EXPECT_EQ(calls[2].text, "WORLD PAUSED  TAKE YOUR TIME");
    EXPECT_EQ(calls.back().text, "ARROWS CHOOSE  DOWN REROLL  ENTER CONFIRM");
    EXPECT_FLOAT_EQ(calls.back().size, 0.008f);

    a.russian() = true;
    const std::vector<DrawCall>& russian = draw();
    EXPECT_EQ(russian[1].text, "НОВЫЙ УРОВЕНЬ");
    EXPECT_EQ(russian[2].text, "МИР НА ПАУЗЕ  ДУМАЙТЕ СПОКОЙНО");
    EXPECT_EQ(russian.back().text, "СТРЕЛКИ ВЫБОР  ВНИЗ ОБНОВИТЬ  ENTER ПОДТВЕРДИТЬ");
    // The longer Russian hint is drawn in a smaller font, 0.007 instead of 0.008.
    EXPECT_FLOAT_EQ(russian.back().size, 0.007f);
}

TEST_F(LevelUpScreenTest, RerollColourFollowsThePrice) {
    struct Case {
        int gold;
        int rerollsUsed;
        int selection;
        std::string text;
        kelvo::Color textColor;
        kelvo::Color panelColor;
        std::string goldText;
        kelvo::Color goldColor;
    };
    // The price is 10 times one more than the rerolls used: 10 at first, 30 after two. Having
    // exactly the price is enough, as the rows with 10 and 30 gold show. The button shows
    // affordability only while it is selected and is muted otherwise, whereas the gold line shows
    // it in all rows. The selected panel has the text colour at 0.24 strength.
    const std::vector<Case> cases{
        {9, 0, 0, "REROLL 10 GOLD", muted, idleBody, "YOU HAVE 9", danger},
        {9, 0, 3, "> REROLL 10 GOLD <", danger, {0.24f * 1.0f, 0.24f * 0.25f, 0.24f * 0.32f, 1.0f}, "YOU HAVE 9", danger},
        {10, 0, 1, "REROLL 10 GOLD", muted, idleBody, "YOU HAVE 10", selected},
        {10, 0, 3, "> REROLL 10 GOLD <", selected, {0.24f * 1.0f, 0.24f * 0.78f, 0.24f * 0.25f, 1.0f}, "YOU HAVE 10", selected},
        {25, 2, 3, "> REROLL 30 GOLD <", danger, {0.24f * 1.0f, 0.24f * 0.25f, 0.24f * 0.32f, 1.0f}, "YOU HAVE 25", danger},
        {30, 2, 2, "REROLL 30 GOLD", muted, idleBody, "YOU HAVE 30", selected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " with " + std::to_string(c.gold));
        a.gold() = c.gold;
        a.rerollsUsed() = c.rerollsUsed;
        a.levelUpSelection() = c.selection;
        const DrawCall panel = rerollPanel();
        EXPECT_FLOAT_EQ(panel.width, 0.94f);
        EXPECT_FLOAT_EQ(panel.height, 0.12f);
        expectColor(panel.color, c.panelColor);
        const DrawCall button = rerollText();
        EXPECT_EQ(button.text, c.text);
        EXPECT_FLOAT_EQ(button.size, 0.008f);
        expectColor(button.color, c.textColor);
        const DrawCall goldText = goldLine();
        EXPECT_EQ(goldText.text, c.goldText);
        EXPECT_FLOAT_EQ(goldText.size, 0.006f);
        expectColor(goldText.color, c.goldColor);
    }
    // Gold 30, two rerolls used and selection 2 remain from the last row, so the price is 30 and
    // the text has no arrows around it.
    a.russian() = true;
    EXPECT_EQ(rerollText().text, "ОБНОВИТЬ 30 ЗОЛОТА");
    EXPECT_FLOAT_EQ(rerollText().size, 0.0075f);
    EXPECT_EQ(goldLine().text, "У ВАС 30");
}

TEST_F(LevelUpScreenTest, CardsStandSideBySideWithTheirIcons) {
    a.upgradeChoices() = {{{QuillfernGame::Upgrade::Pierce, QuillfernGame::UpgradeRarity::Common},
                           {QuillfernGame::Upgrade::Regeneration, QuillfernGame::UpgradeRarity::Rare},
                           {QuillfernGame::Upgrade::MoveSpeed, QuillfernGame::UpgradeRarity::Epic}}};
    // Selects the reroll button, so that all three cards are drawn in their idle look.
    a.levelUpSelection() = 3;
    // Sprites are matched by the address of the texture, which proves that each card uses the icon
    // member of its own upgrade. The order follows the choices set above.
    const std::vector<const kelvo::Texture2D*> icons{&a.pierceIcon(), &a.regenerationIcon(), &a.moveSpeedIcon()};
    const std::vector<float> xs{-0.68f, 0.0f, 0.68f};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<DrawCall> body = callsAt(xs[i], -0.04f);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_FLOAT_EQ(body[0].width, 0.56f);
        EXPECT_FLOAT_EQ(body[0].height, 0.62f);
        expectColor(body[0].color, idleBody);
        const std::vector<DrawCall> icon = callsAt(xs[i], 0.15f);
        // Two calls share this place: the backing quad first, then the sprite painted over it.
        ASSERT_EQ(icon.size(), 2u);
        EXPECT_EQ(icon[0].kind, DrawKind::Quad);
        EXPECT_FLOAT_EQ(icon[0].width, 0.18f);
        EXPECT_EQ(icon[1].kind, DrawKind::Sprite);
        EXPECT_EQ(icon[1].texture, icons[i]);
        EXPECT_FLOAT_EQ(icon[1].width, 0.14f);
        expectColor(icon[1].color, {0.72f, 0.76f, 0.84f, 1.0f});
        // No selection mark may appear on a card while the button is selected.
        EXPECT_TRUE(callsAt(xs[i], -0.3f).empty());
    }
}

TEST_F(LevelUpScreenTest, SelectedCardCarriesTheMark) {
    a.levelUpSelection() = 1;
    const std::vector<DrawCall> mark = callsAt(0.0f, -0.3f);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].text, "> SELECT <");
    EXPECT_FLOAT_EQ(mark[0].size, 0.008f);
    // Index 1 is the sprite, as index 0 is its backing. The selected icon is drawn in plain white,
    // the idle ones with a grey tint.
    expectColor(callsAt(0.0f, 0.15f)[1].color, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(callsAt(-0.68f, -0.3f).empty());
    a.russian() = true;
    EXPECT_EQ(callsAt(0.0f, -0.3f)[0].text, "> ВЫБРАТЬ <");
}

TEST_F(LevelUpScreenTest, RarityLinesNameTheMultiplier) {
    // The same upgrade on all three cards leaves rarity as the only difference between them.
    a.upgradeChoices() = {{{QuillfernGame::Upgrade::Damage, QuillfernGame::UpgradeRarity::Common},
                           {QuillfernGame::Upgrade::Damage, QuillfernGame::UpgradeRarity::Rare},
                           {QuillfernGame::Upgrade::Damage, QuillfernGame::UpgradeRarity::Epic}}};
    struct Line {
        float x;
        std::string english;
        std::string russian;
        kelvo::Color color;
    };
    const std::vector<Line> lines{
        {-0.68f, "COMMON  X1.0", "ОБЫЧНОЕ  X1.0", {0.68f, 0.74f, 0.82f, 1.0f}},
        {0.0f, "RARE  X1.5", "РЕДКОЕ  X1.5", {0.25f, 0.62f, 1.0f, 1.0f}},
        {0.68f, "EPIC  X2.0", "ЭПИЧЕСКОЕ  X2.0", {0.76f, 0.36f, 1.0f, 1.0f}},
    };
    for (const bool russian : {false, true}) {
        a.russian() = russian;
        for (const Line& line : lines) {
            const std::vector<DrawCall> found = callsAt(line.x, 0.35f);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].text, russian ? line.russian : line.english);
            EXPECT_FLOAT_EQ(found[0].size, russian ? 0.0065f : 0.0075f);
            expectColor(found[0].color, line.color);
            // The bars at the top and bottom of a card share the colour of the rarity line.
            expectColor(callsAt(line.x, 0.28f)[0].color, line.color);
            expectColor(callsAt(line.x, -0.36f)[0].color, line.color);
        }
    }
}

TEST_F(LevelUpScreenTest, SelectedCardIsLitInItsColours) {
    const kelvo::Color reach{0.32f, 0.82f, 1.0f, 1.0f};
    // The rarity colours at 0.28 strength, in the order common, rare, epic. For rare, 0.25, 0.62
    // and 1.0 become 0.07, 0.1736 and 0.28.
    const std::vector<kelvo::Color> highlights{
        {0.1904f, 0.2072f, 0.2296f, 1.0f}, {0.07f, 0.1736f, 0.28f, 1.0f}, {0.2128f, 0.10080001f, 0.28f, 1.0f}};
    for (std::size_t rarity = 0; rarity < highlights.size(); ++rarity) {
        SCOPED_TRACE(rarity);
        const QuillfernGame::UpgradeChoice card{QuillfernGame::Upgrade::AttackRange,
                                                static_cast<QuillfernGame::UpgradeRarity>(rarity)};
        a.upgradeChoices() = {card, card, card};
        a.levelUpSelection() = 2;
        expectColor(callsAt(0.68f, -0.04f)[0].color, highlights[rarity]);
        // The icon backing takes the upgrade colour at 0.24 strength, independent of rarity.
        expectColor(callsAt(0.68f, 0.15f)[0].color, {0.24f * 0.32f, 0.24f * 0.82f, 0.24f * 1.0f, 1.0f});
        const DrawCall name = callsAt(0.68f, -0.02f)[0];
        EXPECT_EQ(name.text, "ATTACK RANGE");
        EXPECT_FLOAT_EQ(name.size, 0.009f);
        expectColor(name.color, {0.82f, 0.88f, 0.96f, 1.0f});
        const DrawCall effect = callsAt(0.68f, -0.15f)[0];
        // The same text is expected for all three rarities: the effect line gives the base amount,
        // and the multiplier stands on the rarity line.
        EXPECT_EQ(effect.text, "+20 PERCENT");
        expectColor(effect.color, reach);
        const DrawCall limit = callsAt(0.68f, -0.22f)[0];
        EXPECT_EQ(limit.text, "MAX 6");
        expectColor(limit.color, reach);

        // The middle card holds the same choice but is not selected, so its body falls back to the
        // idle colour and its texts to muted.
        expectColor(callsAt(0.0f, -0.04f)[0].color, idleBody);
        expectColor(callsAt(0.0f, -0.02f)[0].color, muted);
        expectColor(callsAt(0.0f, -0.15f)[0].color, muted);
        expectColor(callsAt(0.0f, -0.22f)[0].color, muted);
    }
    // Selection 2 still holds after the loop, so the right card also shows its mark, whose size is
    // the same in both languages.
    a.russian() = true;
    const DrawCall name = callsAt(0.68f, -0.02f)[0];
    EXPECT_EQ(name.text, "РАДИУС АТАКИ");
    EXPECT_FLOAT_EQ(name.size, 0.0075f);
    EXPECT_FLOAT_EQ(callsAt(0.68f, -0.15f)[0].size, 0.0065f);
    EXPECT_FLOAT_EQ(callsAt(0.68f, -0.3f)[0].size, 0.008f);
}

TEST_F(LevelUpScreenTest, OnlyCappedKindsWithALimitTextShowOne) {
    using Upgrade = QuillfernGame::Upgrade;
    struct Case {
        Upgrade upgrade;
        std::string english;
        std::string russian;
    };
    // An empty string means that no limit line is expected. The range limit of 6 and the
    // regeneration limit of 1.5 are the same numbers the HUD shows behind the slash.
    const std::vector<Case> cases{
        {Upgrade::Damage, "", ""},
        {Upgrade::MaxHealth, "", ""},
        {Upgrade::AttackSpeed, "", ""},
        {Upgrade::MoveSpeed, "", ""},
        {Upgrade::PickupRange, "", ""},
        {Upgrade::AttackRange, "MAX 6", "МАКС 6"},
        {Upgrade::Accuracy, "MAX 100", "МАКС 100"},
        {Upgrade::ProjectileCount, "", ""},
        {Upgrade::Pierce, "", ""},
        {Upgrade::CritChance, "", ""},
        {Upgrade::CritDamage, "", ""},
        {Upgrade::Regeneration, "MAX 1.5", "МАКС 1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.upgrade));
        const QuillfernGame::UpgradeChoice card{c.upgrade, QuillfernGame::UpgradeRarity::Common};
        // All three cards are alike, so checking the left one is enough.
        a.upgradeChoices() = {card, card, card};
        for (const bool russian : {false, true}) {
            a.russian() = russian;
            const std::vector<DrawCall> limit = callsAt(-0.68f, -0.22f);
            const std::string& expected = russian ? c.russian : c.english;
            if (expected.empty()) {
                // A kind without a limit must add no call at all; an empty text drawn at this
                // place would fail here.
                EXPECT_TRUE(limit.empty());
            } else {
                ASSERT_EQ(limit.size(), 1u);
                EXPECT_EQ(limit[0].text, expected);
            }
        }
    }
}

} // namespace

namespace {

using recorded::quadCall;
using recorded::spriteCall;
using recorded::textCall;
using Upgrade = QuillfernGame::Upgrade;
using Rarity = QuillfernGame::UpgradeRarity;

// Tint of the icon on a card that is not selected.
constexpr kelvo::Color idleIcon{0.72f, 0.76f, 0.84f, 1.0f};

// Darkens a colour without making it transparent: the three channels are scaled and alpha is set
// to 1, whatever it was before.
kelvo::Color times(kelvo::Color color, float factor) {
    return {factor * color.r, factor * color.g, factor * color.b, 1.0f};
}

// One card, element by element in the order it is painted: body, bars, icon backing and icon,
// then the texts from the top line down to the selection mark.
void appendCard(std::vector<DrawCall>& calls, const QuillfernGame& game, float x, QuillfernGame::UpgradeChoice card,
                bool selected, bool russian) {
    // Colours and names are taken from the game's own functions, so this helper checks where they
    // are used. The rarity colours themselves are pinned as numbers in
    // RarityLinesNameTheMultiplier.
    const kelvo::Color rarity = QuillfernGame::rarityColor(card.rarity);
    const kelvo::Color kind = QuillfernGame::upgradeColor(card.upgrade);
    // Only the selected body takes on the rarity colour. The bars below carry it at full strength
    // in both states, so rarity stays visible on idle cards.
    calls.push_back(quadCall(x, -0.04f, 0.56f, 0.62f, selected ? times(rarity, 0.28f) : idleBody));
    calls.push_back(quadCall(x, 0.28f, 0.56f, 0.018f, rarity));
    calls.push_back(quadCall(x, -0.36f, 0.56f, 0.018f, rarity));
    calls.push_back(quadCall(x, 0.15f, 0.18f, 0.18f, times(kind, 0.24f)));
    calls.push_back(spriteCall(game.upgradeIcon(card.upgrade), x, 0.15f, 0.14f, 0.14f,
                               selected ? recorded::white : idleIcon));
    const float detail = russian ? 0.0065f : 0.0075f;
    // Written out here instead of being asked from the game, so a changed multiplier shows up as a
    // difference. Anything other than Common or Rare counts as 2.0.
    const std::string multiplier = card.rarity == Rarity::Common ? "1.0" : card.rarity == Rarity::Rare ? "1.5" : "2.0";
    calls.push_back(textCall(std::string(game.rarityName(card.rarity)) + "  X" + multiplier, x, 0.35f, detail, rarity));
    calls.push_back(textCall(game.upgradeName(card.upgrade), x, -0.02f, russian ? 0.0075f : 0.009f,
                             selected ? text : muted));
    // A selected card shows its effect and limit in the upgrade colour but its name in the general
    // text colour; idle cards have all three muted.
    calls.push_back(textCall(game.upgradeEffect(card.upgrade), x, -0.15f, detail, selected ? kind : muted));
    // Mirrors the screen, which leaves the line out when there is no limit, so cards differ in
    // their number of calls.
    if (!game.upgradeLimit(card.upgrade).empty()) {
        calls.push_back(textCall(game.upgradeLimit(card.upgrade), x, -0.22f, detail, selected ? kind : muted));
    }
    if (selected) {
        calls.push_back(textCall(russian ? "> ВЫБРАТЬ <" : "> SELECT <", x, -0.3f, 0.008f, rarity));
    }
}

TEST_F(LevelUpScreenTest, WholeScreenInPaintersOrder) {
    struct Case {
        bool russian;
        int selection;
        int gold;
        int rerollsUsed;
        std::string reroll;
        kelvo::Color rerollColor;
        kelvo::Color panelColor;
        std::string goldLine;
        kelvo::Color goldColor;
    };
    // The rows cover each of the four selections. In the first, 20 gold meets the price of 20
    // exactly, yet the button is muted because the middle card is selected. In the third, 15 gold
    // is short of 20 with the button selected, so text, panel and gold line all use the danger
    // colour.
    const Case cases[] = {
        {false, 1, 20, 1, "REROLL 20 GOLD", muted, idleBody, "YOU HAVE 20", selected},
        {false, 0, 5, 0, "REROLL 10 GOLD", muted, idleBody, "YOU HAVE 5", danger},
        {true, 3, 15, 1, "> ОБНОВИТЬ 20 ЗОЛОТА <", danger, times(danger, 0.24f), "У ВАС 15", danger},
        {true, 2, 10, 0, "ОБНОВИТЬ 10 ЗОЛОТА", muted, idleBody, "У ВАС 10", selected},
    };
    // Three cards whose rarity and upgrade colours all differ, one without a limit line.
    const std::array<QuillfernGame::UpgradeChoice, 3> cards{{{Upgrade::AttackRange, Rarity::Rare},
                                                             {Upgrade::Pierce, Rarity::Epic},
                                                             {Upgrade::Regeneration, Rarity::Common}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reroll);
        a.russian() = c.russian;
        a.levelUpSelection() = c.selection;
        a.gold() = c.gold;
        a.rerollsUsed() = c.rerollsUsed;
        a.upgradeChoices() = cards;

        // The backdrop, title and subtitle come before the cards; the backdrop must be first or it
        // would hide them.
        std::vector<DrawCall> expected{
            quadCall(0.0f, 0.0f, 3.6f, 2.0f, {0.025f, 0.035f, 0.06f, 1.0f}),
            textCall(c.russian ? "НОВЫЙ УРОВЕНЬ" : "LEVEL UP", 0.0f, 0.78f, 0.028f, selected),
            textCall(c.russian ? "МИР НА ПАУЗЕ  ДУМАЙТЕ СПОКОЙНО" : "WORLD PAUSED  TAKE YOUR TIME", 0.0f, 0.49f, 0.01f,
                     muted),
        };
        const float xs[] = {-0.68f, 0.0f, 0.68f};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Selection 3 equals none of the card indexes, so in that row no card is lit or
            // marked.
            appendCard(expected, game, xs[i], cards[i], c.selection == static_cast<int>(i), c.russian);
        }
        // The reroll button follows the cards, panel before text so that the text stays visible;
        // the gold line and the hint close the frame.
        expected.push_back(quadCall(0.0f, -0.52f, 0.94f, 0.12f, c.panelColor));
        expected.push_back(textCall(c.reroll, 0.0f, -0.49f, c.russian ? 0.0075f : 0.008f, c.rerollColor));
        expected.push_back(textCall(c.goldLine, 0.0f, -0.58f, 0.006f, c.goldColor));
        expected.push_back(textCall(c.russian ? "СТРЕЛКИ ВЫБОР  ВНИЗ ОБНОВИТЬ  ENTER ПОДТВЕРДИТЬ"
                                              : "ARROWS CHOOSE  DOWN REROLL  ENTER CONFIRM",
                                    0.0f, -0.76f, c.russian ? 0.007f : 0.008f, muted));
        recorded::expectSameCalls(draw(), expected);
    }
}

} // namespace
