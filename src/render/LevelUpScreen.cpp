// LevelUpScreen.cpp — the three upgrade cards of a level-up, the reroll button with its price
// and the player's gold, on an opaque backdrop over the frozen world.
#include "QuillfernGame.hpp"
#include "render/Format.hpp"
#include "render/Palette.hpp"
#include "render/Phrase.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace {

using drawing::Phrase;

// Sizes that the language picks: the Russian words run longer.
struct TextSize {
    float english;
    float russian;
};

constexpr kelvo::Color backdropColor{0.025f, 0.035f, 0.06f, 1.0f};
constexpr kelvo::Color idleCardColor{0.08f, 0.12f, 0.19f, 1.0f};
constexpr kelvo::Color idleIconTint{0.72f, 0.76f, 0.84f, 1.0f};
constexpr kelvo::Color whiteTint{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Phrase title{"LEVEL UP", "НОВЫЙ УРОВЕНЬ"};
constexpr Phrase subtitle{"WORLD PAUSED  TAKE YOUR TIME", "МИР НА ПАУЗЕ  ДУМАЙТЕ СПОКОЙНО"};
constexpr Phrase selectMark{"> SELECT <", "> ВЫБРАТЬ <"};
constexpr Phrase rerollLabel{"REROLL ", "ОБНОВИТЬ "};
constexpr Phrase rerollUnit{" GOLD", " ЗОЛОТА"};
constexpr Phrase goldLabel{"YOU HAVE ", "У ВАС "};
constexpr Phrase hint{"ARROWS CHOOSE  DOWN REROLL  ENTER CONFIRM", "СТРЕЛКИ ВЫБОР  ВНИЗ ОБНОВИТЬ  ENTER ПОДТВЕРДИТЬ"};

constexpr TextSize hintSize{0.008f, 0.007f};
constexpr TextSize rarityLineSize{0.0075f, 0.0065f};
constexpr TextSize nameSize{0.009f, 0.0075f};
// The effect and limit lines share one size.
constexpr TextSize detailSize{0.0075f, 0.0065f};
constexpr TextSize rerollSize{0.008f, 0.0075f};

// The cards take selection values 0 to 2, so the reroll button is 3. This must stay above the last
// card's index, or a card and the button would light up together.
constexpr int rerollSelection = 3;
constexpr int rerollPriceStep = 10;
constexpr float cardSpacing = 0.68f;
constexpr float cardWidth = 0.56f;
constexpr float barHeight = 0.018f;
constexpr float highlightShade = 0.28f;
constexpr float backingShade = 0.24f;


} // namespace

void QuillfernGame::renderLevelUp(kelvo::Renderer2D& renderer) const {
    using namespace drawing;
    // Both helpers read the language setting whenever they are called, so a change of language
    // shows in the next frame drawn, with no stored text to refresh.
    const auto pick = [this](const Phrase& phrase) { return phrase.in(russian); };
    const auto sized = [this](const TextSize& size) { return russian ? size.russian : size.english; };

    renderer.drawQuad(0.0f, 0.0f, 3.6f, 2.0f, backdropColor);
    renderer.drawText(pick(title), 0.0f, 0.78f, 0.028f, selectedColor, true);
    renderer.drawText(pick(subtitle), 0.0f, 0.49f, 0.01f, mutedColor, true);

    for (std::size_t i = 0; i < upgradeChoices.size(); ++i) {
        const UpgradeChoice choice = upgradeChoices[i];
        // Indices 0, 1 and 2 land at -0.68, 0 and 0.68, which leaves 0.12 between cards 0.56 wide.
        // The subtraction centres a row of three; another count would sit off centre.
        const float x = cardSpacing * static_cast<float>(i) - cardSpacing;
        const bool selected = levelUpSelection == static_cast<int>(i);
        const kelvo::Color rarity = rarityColor(choice.rarity);
        const kelvo::Color kind = upgradeColor(choice.upgrade);

        // A selected card is filled with its rarity colour at 28 percent, so the bars and texts in
        // the full colour still stand out on it.
        renderer.drawQuad(x, -0.04f, cardWidth, 0.62f, selected ? shaded(rarity, highlightShade) : idleCardColor);
        // The body reaches from 0.27 down to -0.35; the two bars are centred 0.01 beyond those
        // edges and so cap it without covering it.
        renderer.drawQuad(x, 0.28f, cardWidth, barHeight, rarity);
        renderer.drawQuad(x, -0.36f, cardWidth, barHeight, rarity);
        renderer.drawQuad(x, 0.15f, 0.18f, 0.18f, shaded(kind, backingShade));
        renderer.drawSprite(upgradeIcon(choice.upgrade), x, 0.15f, 0.14f, 0.14f, selected ? whiteTint : idleIconTint);
        renderer.drawText(std::string(rarityName(choice.rarity)) + "  X" + formatStat(rarityMultiplier(choice.rarity)),
                          x, 0.35f, sized(rarityLineSize), rarity, true);
        renderer.drawText(upgradeName(choice.upgrade), x, -0.02f, sized(nameSize), selected ? textColor : mutedColor,
                          true);
        renderer.drawText(upgradeEffect(choice.upgrade), x, -0.15f, sized(detailSize), selected ? kind : mutedColor,
                          true);
        const std::string_view limit = upgradeLimit(choice.upgrade);
        // With no limit text the place at -0.22 stays blank, and the select mark below keeps its
        // position.
        if (!limit.empty()) {
            renderer.drawText(limit, x, -0.22f, sized(detailSize), selected ? kind : mutedColor, true);
        }
        if (selected) {
            renderer.drawText(pick(selectMark), x, -0.3f, 0.008f, rarity, true);
        }
    }

    // The first reroll costs 10 and each one already used adds 10: after two, 10 * (2 + 1) = 30.
    const int price = rerollPriceStep * (rerollsUsed + 1);
    // Gold equal to the price is enough. The gold line at the bottom takes this colour too, so it
    // turns red for a price out of reach even while a card is selected; the button's label shows
    // the colour only when selected.
    const kelvo::Color rerollColor = gold >= price ? selectedColor : dangerColor;
    const bool rerollSelected = levelUpSelection == rerollSelection;
    // The labels carry their own spaces, which gives "REROLL 30 GOLD". The views become strings
    // first so that they can be joined with +.
    const std::string rerollText = std::string(pick(rerollLabel)) + std::to_string(price) + std::string(pick(rerollUnit));
    renderer.drawQuad(0.0f, -0.52f, 0.94f, 0.12f, rerollSelected ? shaded(rerollColor, backingShade) : idleCardColor);
    if (rerollSelected) {
        renderer.drawText("> " + rerollText + " <", 0.0f, -0.49f, sized(rerollSize), rerollColor, true);
    } else {
        renderer.drawText(rerollText, 0.0f, -0.49f, sized(rerollSize), mutedColor, true);
    }
    renderer.drawText(std::string(pick(goldLabel)) + std::to_string(gold), 0.0f, -0.58f, 0.006f, rerollColor, true);

    renderer.drawText(pick(hint), 0.0f, -0.76f, sized(hintSize), mutedColor, true);
}
