// EndScreens.cpp — the two overlays over the frozen world without the HUD: the barrel choice
// with its three buff cards in the offered order, and the end screen of a won or lost night.
#include "QuillfernGame.hpp"
#include "render/Format.hpp"
#include "render/Palette.hpp"
#include "render/Phrase.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using drawing::Phrase;

// Draws the barrel choice and the end screen from the game's current state without changing it.
// renderBarrelChoice turns each offered buff into a card number with cardOfBuff, then uses that
// number for both the texts and the icon. renderEnd first builds its list of menu entries, because
// a lost night has one more than a won one, and then draws them in order. The highlight comes from
// barrelSelection and endSelection, which count positions on the screen from zero.
constexpr kelvo::Color backdropColor{0.025f, 0.035f, 0.06f, 1.0f};
constexpr kelvo::Color dimmingColor{0.025f, 0.035f, 0.06f, 0.95f};
constexpr kelvo::Color idleCardColor{0.08f, 0.12f, 0.19f, 1.0f};
constexpr kelvo::Color idleIconTint{0.7f, 0.74f, 0.82f, 1.0f};
constexpr kelvo::Color whiteTint{1.0f, 1.0f, 1.0f, 1.0f};

// Distance between card centres. With a width of 0.56 it leaves a gap of 0.12 between neighbours.
constexpr float cardSpacing = 0.68f;
constexpr float cardWidth = 0.56f;
constexpr float barHeight = 0.018f;
constexpr float highlightShade = 0.28f;


// The percentages are plain text, not computed from the buff's strength. The haste card's 35%
// matches hasteMoveFactor in WorldStep.cpp, and the two must be changed together.
struct BuffCard {
    kelvo::Color color;
    Phrase name;
    Phrase effect;
};

// In the order of BarrelBuff; the icons are the game's textures and are picked alongside.
constexpr std::array<BuffCard, 3> buffCards{{
    {drawing::dangerColor, {"FURY", "ЯРОСТЬ"}, {"+60% DAMAGE", "+60% УРОНА"}},
    {drawing::selectedColor, {"HASTE", "УСКОРЕНИЕ"}, {"+35% RATE AND MOVE", "+35% ТЕМП И БЕГ"}},
    {drawing::leechColor, {"LEECH", "ВАМПИРИЗМ"}, {"8% DAMAGE TO HP", "8% УРОНА В ЗД"}},
}};

// Must stay the position of the Leech row in buffCards and of its icon in renderBarrelChoice.
constexpr std::size_t leechCard = 2;

// A value outside the enumeration is shown as the Leech card.
std::size_t cardOfBuff(QuillfernGame::BarrelBuff buff) {
    switch (buff) {
    case QuillfernGame::BarrelBuff::Fury:
        return 0;
    case QuillfernGame::BarrelBuff::Haste:
        return 1;
    case QuillfernGame::BarrelBuff::Leech:
        return leechCard;
    }
    // Reached only when no case matches; the result is still a valid index into both card tables.
    return leechCard;
}

constexpr Phrase barrelTitle{"BARREL BONUS", "БОНУС ИЗ БОЧКИ"};
constexpr Phrase barrelSubtitle{"CHOOSE A TEMPORARY EFFECT", "ВЫБЕРИТЕ ВРЕМЕННЫЙ ЭФФЕКТ"};
constexpr Phrase barrelHint{"ARROWS CHOOSE  ENTER CONFIRM", "СТРЕЛКИ ВЫБОР  ENTER ПОДТВЕРДИТЬ"};
// Shown on every card whatever the buff, and written out rather than read from a timer.
constexpr Phrase duration{"35 SECONDS", "35 СЕКУНД"};

constexpr Phrase victoryTitle{"DAWN HAS COME", "РАССВЕТ НАСТУПИЛ"};
constexpr Phrase defeatTitle{"GAME OVER", "ИГРА ОКОНЧЕНА"};
// The labels carry their own spaces, since renderEnd joins them directly: "TIME 05:07  LEVEL 12
// KILLS 340".
constexpr Phrase timeLabel{"TIME ", "ВРЕМЯ "};
constexpr Phrase levelLabel{"  LEVEL ", "  УРОВЕНЬ "};
constexpr Phrase killsLabel{"  KILLS ", "  УБИТО "};
constexpr Phrase reviveLabel{"REVIVE  ", "ВОСКРЕСНУТЬ  "};
constexpr Phrase reviveUnit{" GOLD", " ЗОЛОТА"};
constexpr Phrase playAgain{"PLAY AGAIN", "ЕЩЕ РАЗ"};
constexpr Phrase mainMenu{"MAIN MENU", "ГЛАВНОЕ МЕНЮ"};
constexpr Phrase forestCleared{"CURSED FOREST CLEARED", "ПРОКЛЯТЫЙ ЛЕС ПРОЙДЕН"};
constexpr Phrase wastesCleared{"ASH WASTES CLEARED", "ПЕПЕЛЬНАЯ ПУСТОШЬ ПРОЙДЕНА"};
constexpr Phrase goldLabel{"GOLD ", "ЗОЛОТО "};

constexpr int revivePriceStep = 500;
constexpr float entryTop = -0.08f;
constexpr float entryStep = 0.2f;

// The text is owned because the revive line is put together at run time with its price. The flag
// lets the drawing loop recognise that line without relying on its position.
struct EndEntry {
    std::string text;
    bool revive;
};

} // namespace

void QuillfernGame::renderBarrelChoice(kelvo::Renderer2D& renderer) const {
    using namespace drawing;
    const auto pick = [this](const Phrase& phrase) { return phrase.in(russian); };
    // Same order as buffCards, because one card number indexes both. The table is built here since
    // the textures belong to the game object; Leech uses the heal texture.
    const std::array<const kelvo::Texture2D*, 3> icons{&furyIcon, &hasteIcon, &healTexture};

    renderer.drawQuad(0.0f, 0.0f, 3.6f, 2.0f, backdropColor);
    renderer.drawText(pick(barrelTitle), 0.0f, 0.76f, 0.03f, selectedColor, true);
    renderer.drawText(pick(barrelSubtitle), 0.0f, 0.55f, 0.01f, mutedColor, true);

    for (std::size_t i = 0; i < barrelChoices.size(); ++i) {
        // The slot sets the position and the highlight, the buff sets the content. An offer of
        // Leech, Fury, Haste reads cards 2, 0, 1 from left to right.
        const std::size_t card = cardOfBuff(barrelChoices[i]);
        const BuffCard& buff = buffCards[card];
        // Slots 0, 1 and 2 land at -0.68, 0 and 0.68, which centres a row of three.
        const float x = cardSpacing * static_cast<float>(i) - cardSpacing;
        const bool selected = barrelSelection == static_cast<int>(i);
        const kelvo::Color detail = selected ? buff.color : mutedColor;

        renderer.drawQuad(x, -0.02f, cardWidth, 0.62f, selected ? shaded(buff.color, highlightShade) : idleCardColor);
        // Both bars keep the buff's colour when the card is idle, so the cards can be told apart
        // before they are selected.
        renderer.drawQuad(x, 0.28f, cardWidth, barHeight, buff.color);
        renderer.drawQuad(x, -0.36f, cardWidth, barHeight, buff.color);
        renderer.drawSprite(*icons[card], x, 0.14f, 0.16f, 0.16f, selected ? whiteTint : idleIconTint);
        // The Russian words tend to be longer, so they are drawn smaller to fit the same card
        // width.
        renderer.drawText(pick(buff.name), x, -0.04f, russian ? 0.008f : 0.01f, selected ? textColor : mutedColor,
                          true);
        renderer.drawText(pick(buff.effect), x, -0.17f, russian ? 0.0065f : 0.0075f, detail, true);
        renderer.drawText(pick(duration), x, -0.26f, 0.007f, detail, true);
    }

    renderer.drawText(pick(barrelHint), 0.0f, -0.72f, 0.009f, mutedColor, true);
}

void QuillfernGame::renderEnd(kelvo::Renderer2D& renderer) const {
    using namespace drawing;
    // The copy into std::string lets the pieces below be joined with +.
    const auto pick = [this](const Phrase& phrase) { return std::string(phrase.in(russian)); };

    renderer.drawQuad(0.0f, 0.0f, 3.6f, 2.0f, dimmingColor);
    renderer.drawText(pick(won ? victoryTitle : defeatTitle), 0.0f, 0.55f, 0.042f, won ? selectedColor : dangerColor,
                      true);
    renderer.drawText(pick(timeLabel) + formatTime(runTime) + pick(levelLabel) + std::to_string(level) +
                          pick(killsLabel) + std::to_string(kills),
                      0.0f, 0.28f, 0.013f, textColor, true);

    // The price rises by 500 with each revive used: 500 for the first, 1000 for the second, 1500
    // for the third.
    const int reviveCost = revivePriceStep * (revivesUsed + 1);
    const bool reviveAffordable = gold >= reviveCost;
    std::vector<EndEntry> entries;
    // Revive takes position 0 after a defeat and moves the other two down by one. Code that acts
    // on endSelection must count the same way: 0 means play again after a victory, but revive
    // after a defeat.
    if (!won) {
        entries.push_back({pick(reviveLabel) + std::to_string(reviveCost) + pick(reviveUnit), true});
    }
    entries.push_back({pick(playAgain), false});
    entries.push_back({pick(mainMenu), false});

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool selected = endSelection == static_cast<int>(i);
        const bool refused = entries[i].revive && !reviveAffordable;
        // The refusal colour wins over the selection colour, so a revive the player cannot pay for
        // stays in dangerColor even when chosen; only the "> <" marks then show the selection.
        const kelvo::Color color = refused ? dangerColor : (selected ? selectedColor : textColor);
        renderer.drawText(selected ? "> " + entries[i].text + " <" : entries[i].text, 0.0f,
                          entryTop - entryStep * static_cast<float>(i), 0.017f, color, true);
    }

    if (won) {
        renderer.drawText(pick(world == World::CursedForest ? forestCleared : wastesCleared), 0.0f, -0.58f, 0.011f,
                          accentColor, true);
    } else {
        // The gold line follows the same test as the revive entry. With 700 gold and one revive
        // used the price is 1000, so both appear in dangerColor.
        renderer.drawText(pick(goldLabel) + std::to_string(gold), 0.0f, -0.72f, 0.011f,
                          reviveAffordable ? selectedColor : dangerColor, true);
    }
}
