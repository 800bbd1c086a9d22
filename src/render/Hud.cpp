// Hud.cpp — the overlay of a running night: health, level, gold and the stat grid at the top
// left, the magnet and buff countdowns under them, the world, the night's countdown and the
// phase at the top right, and the experience bar along the bottom edge.
#include "QuillfernGame.hpp"
#include "render/Format.hpp"
#include "render/Palette.hpp"
#include "render/Phrase.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace {

using drawing::Phrase;

// Draws the HUD in one pass from the game's fields, changing none of them. Panels and bar
// backgrounds are drawn before the fills and texts that lie on them, so the order of the calls
// matters. Stat labels and values are two lists paired by position, and the buff lines share one
// running height that moves down only when a line is drawn. The top right shows a boss warning
// while a boss is among the enemies, and otherwise the phase found from the wave number.
constexpr kelvo::Color panelColor{0.025f, 0.045f, 0.055f, 0.82f};
constexpr kelvo::Color rightPanelColor{0.025f, 0.045f, 0.055f, 0.76f};
constexpr kelvo::Color healthBackColor{0.12f, 0.08f, 0.12f, 0.92f};
constexpr kelvo::Color experienceBackColor{0.08f, 0.12f, 0.18f, 1.0f};
constexpr kelvo::Color magnetColor{0.72f, 0.48f, 1.0f, 1.0f};

constexpr float textLeft = -0.95f;
constexpr float panelTextSize = 0.01f;
constexpr float statTextSize = 0.0055f;
constexpr float buffTextSize = 0.008f;
// The left edge of the health bar: its centre -0.7 minus half its width, 0.26.
constexpr float healthBarLeft = -0.96f;
constexpr float healthBarWidth = 0.52f;
// Half of experienceBarWidth; the fill's position relies on that relation.
constexpr float experienceBarHalfWidth = 1.775f;
constexpr float experienceBarWidth = 3.55f;
constexpr float firstBuffLine = 0.3f;
constexpr float buffLineStep = 0.055f;
// In seconds, so the countdown starts at 10:00.
constexpr float nightLength = 600.0f;
// This and regenerationCap are only printed after the slash. The limits that bind the stats are
// attackRangeCap and regenerationCap in UpgradeCaps.hpp, so the values must be kept equal.
constexpr float rangeCap = 6.0f;
constexpr float regenerationCap = 1.5f;

constexpr Phrase healthLabel{"HP ", "ЗД "};
constexpr Phrase levelLabel{"LV ", "УР "};
constexpr Phrase experienceLabel{"  XP ", "  ОПЫТ "};
constexpr Phrase goldLabel{"GOLD ", "ЗОЛОТО "};
constexpr Phrase magnetLabel{"MAGNET ", "МАГНИТ "};
constexpr Phrase secondsLabel{" SEC", " СЕК"};
constexpr Phrase forestWord{"FOREST  ", "ЛЕС  "};
constexpr Phrase wastesWord{"WASTES  ", "ПУСТОШЬ  "};
constexpr Phrase finalBossLabel{"FINAL DARKNESS", "ПОСЛЕДНЯЯ ТЬМА"};
constexpr Phrase bossLabel{"BOSS WAVE", "ВОЛНА БОССА"};
constexpr Phrase furyLabel{"FURY", "ЯРОСТЬ"};
constexpr Phrase hasteLabel{"HASTE", "УСКОРЕНИЕ"};
constexpr Phrase leechLabel{"LEECH", "ВАМПИРИЗМ"};

// Labels of the stat grid, row by row, left column before right.
constexpr std::array<Phrase, 10> statLabels{{
    {"DMG ", "УРОН "},
    {"RATE ", "ТЕМП "},
    {"RANGE ", "РАД "},
    {"SPEED ", "СКОР "},
    {"REGEN ", "РЕГ "},
    {"PICKUP ", "ПОДБ "},
    {"SHOTS ", "СНАР "},
    {"ACC ", "ТОЧН "},
    {"CRIT ", "КРИТ "},
    {"PIERCE ", "ПРОБ "},
}};

struct NightPhase {
    // Inclusive: wave 10 already belongs to the row that starts at 10.
    int firstWave;
    Phrase label;
    kelvo::Color color;
};

// Latest phase first: the first row whose wave has been reached names the phase.
constexpr std::array<NightPhase, 4> nightPhases{{
    {14, {"NIGHTMARE", "КОШМАР"}, drawing::selectedColor},
    {10, {"ELITES RISE", "ЭЛИТЫ ВОССТАЮТ"}, drawing::selectedColor},
    {6, {"HUNTERS ARRIVE", "ОХОТНИКИ ПРИШЛИ"}, drawing::mutedColor},
    {0, {"THE SWARM WAKES", "РОЙ ПРОСЫПАЕТСЯ"}, drawing::mutedColor},
}};

constexpr float phaseSizeEnglish = 0.0075f;
constexpr float phaseSizeRussian = 0.0065f;

const NightPhase& phaseOfWave(int wave) {
    // Wave 12 fails the test against 14 and passes the one against 10, giving ELITES RISE. In
    // ascending order the row for 0 would match first and hide the others.
    for (const NightPhase& phase : nightPhases) {
        if (wave >= phase.firstWave) {
            return phase;
        }
    }
    // Only a negative wave gets here, and it is given the opening phase.
    return nightPhases.back();
}

// Drops the fraction, so 99.9 health reads 99 and 0.6 reads 0.
std::string wholeText(float value) { return std::to_string(static_cast<int>(value)); }

// Rounds up so that a timer still running never reads 0: 0.2 seconds left shows as 1.
std::string ceilText(float value) { return std::to_string(static_cast<int>(std::ceil(value))); }

std::string percentText(float fraction) {
    const float percent = 100.0f * fraction;
    // Truncates rather than rounds: an accuracy of 0.875 reads 87%.
    return std::to_string(static_cast<int>(percent));
}

} // namespace

void QuillfernGame::renderHud(kelvo::Renderer2D& renderer) const {
    using namespace drawing;
    const auto pick = [this](const Phrase& phrase) { return phrase.in(russian); };

    // Both boss types count, and the search stops at the first one found.
    const bool bossAlive = std::any_of(enemies.begin(), enemies.end(), [](const Enemy& enemy) {
        return enemy.type == EnemyType::Boss || enemy.type == EnemyType::GreatBoss;
    });

    renderer.drawQuad(-0.7f, 0.65f, 1.08f, 0.68f, panelColor);
    renderer.drawQuad(-0.7f, 0.91f, healthBarWidth, 0.055f, healthBackColor);
    // Guards the division below; without a positive maximum the bar is drawn with zero width.
    if (maxHealth > 0.0f) {
        const float fill = health / maxHealth;
        // Quads are placed by their centre, so the centre moves with the width to hold the left
        // edge still. At half health the centre is -0.83 and the width 0.26, which puts the left
        // edge at -0.96.
        renderer.drawQuad(0.26f * fill - 0.96f, 0.91f, healthBarWidth * fill, 0.055f, dangerColor);
    } else {
        renderer.drawQuad(healthBarLeft, 0.91f, 0.0f, 0.055f, dangerColor);
    }
    renderer.drawText(std::string(pick(healthLabel)) + wholeText(health) + "/" + wholeText(maxHealth),
                      textLeft, 0.936f, panelTextSize, textColor, false);

    renderer.drawQuad(0.0f, -0.965f, experienceBarWidth, 0.04f, experienceBackColor);
    // The casts keep the fraction that an integer division would drop: 30 of 120 gives 0.25, not
    // 0.
    const float progress = static_cast<float>(experience) / static_cast<float>(experienceNeeded);
    // Anchored on the left like the health bar: at 0.5 the centre is -0.8875 and the width 1.775,
    // so the left edge stays at -1.775.
    renderer.drawQuad(experienceBarHalfWidth * progress - experienceBarHalfWidth, -0.965f,
                      experienceBarWidth * progress, 0.04f, accentColor);
    renderer.drawText(std::string(pick(levelLabel)) + std::to_string(level) + std::string(pick(experienceLabel)) +
                          std::to_string(experience) + "/" + std::to_string(experienceNeeded),
                      textLeft, 0.82f, panelTextSize, textColor, false);
    renderer.drawText(std::string(pick(goldLabel)) + std::to_string(gold), textLeft, 0.75f, panelTextSize,
                      selectedColor, false);

    // Must follow the order of statLabels, because the loop below pairs them by index; a value
    // moved here alone would appear under another stat's label.
    const std::array<std::string, 10> statValues{
        formatStat(damage),
        formatStat(attackRate),
        formatStat(attackRange) + "/" + formatStat(rangeCap),
        formatStat(moveSpeed),
        formatStat(regeneration) + "/" + formatStat(regenerationCap),
        formatStat(pickupRange),
        std::to_string(projectileCount),
        percentText(accuracy) + "%",
        percentText(critChance) + "% X" + formatStat(critMultiplier),
        std::to_string(pierce),
    };
    constexpr std::array<float, 2> statColumns{-0.95f, -0.64f};
    for (std::size_t cell = 0; cell < statValues.size(); ++cell) {
        // Integer division gives the row and the remainder gives the column. Cell 5, the pickup
        // range, goes to row 2 in the right column, at x -0.64 and y 0.66 - 0.116 = 0.544.
        const float row = static_cast<float>(cell / 2);
        renderer.drawText(std::string(pick(statLabels[cell])) + statValues[cell], statColumns[cell % 2],
                          0.66f - row * 0.058f, statTextSize, textColor, false);
    }

    if (magnetTimer > 0.0f) {
        renderer.drawText(std::string(pick(magnetLabel)) + ceilText(magnetTimer) + std::string(pick(secondsLabel)),
                          textLeft, 0.36f, panelTextSize, magnetColor, false);
    }

    // Active buffs stack downwards without gaps for the inactive ones.
    float buffLine = firstBuffLine;
    // Captures buffLine by reference so that each call starts where the last one ended. An idle
    // buff returns before the step: with only haste and leech running, haste is drawn at 0.3 and
    // leech at 0.245.
    const auto drawBuffLine = [&renderer, &buffLine](std::string_view label, float seconds, kelvo::Color color) {
        if (seconds <= 0.0f) {
            return;
        }
        renderer.drawText(std::string(label) + " " + ceilText(seconds), textLeft, buffLine, buffTextSize, color,
                          false);
        buffLine -= buffLineStep;
    };
    // The order of these calls is the order of the lines on the screen.
    drawBuffLine(pick(furyLabel), furyTimer, dangerColor);
    drawBuffLine(pick(hasteLabel), hasteTimer, selectedColor);
    drawBuffLine(pick(leechLabel), leechTimer, leechColor);

    renderer.drawQuad(0.76f, 0.84f, 0.76f, 0.22f, rightPanelColor);
    // Turns negative once the run passes 600 seconds; the clamp in the next call then holds the
    // clock at 00:00.
    const float nightLeft = nightLength - runTime;
    const Phrase& worldWord = world == World::CursedForest ? forestWord : wastesWord;
    renderer.drawText(std::string(pick(worldWord)) + formatTime(nightLeft > 0.0f ? nightLeft : 0.0f), 0.7f, 0.936f,
                      panelTextSize, textColor, true);

    // A living boss hides the phase text. finalBossActive only chooses between the two warnings
    // and shows nothing without a boss among the enemies.
    if (bossAlive) {
        renderer.drawText(pick(finalBossActive ? finalBossLabel : bossLabel), 0.7f, 0.82f, panelTextSize,
                          dangerColor, true);
    } else {
        const NightPhase& phase = phaseOfWave(wave);
        renderer.drawText(pick(phase.label), 0.7f, 0.82f, russian ? phaseSizeRussian : phaseSizeEnglish,
                          phase.color, true);
    }
}
