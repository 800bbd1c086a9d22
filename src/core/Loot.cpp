// Loot.cpp — what happens when something breaks: a killed enemy drops its experience and, by
// chance or by rank, gold, healing, a magnet and an item; the final boss's death ends the night
// in victory; a crate scatters loot; a barrel opens the choice of one of three timed buffs.
#include "QuillfernGame.hpp"

#include "core/Removal.hpp"
#include "core/Shuffle.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using Pickup = QuillfernGame::Pickup;
using PickupKind = QuillfernGame::PickupKind;
using EnemyType = QuillfernGame::EnemyType;

struct EnemyLoot {
    int experience;
    int bossGold; // 0: gold only by chance, worth wave / 2 + 1
    int item;     // 0: no item
    bool magnet;  // a magnet whatever the roll
};

// Indexed by EnemyType.
constexpr std::array<EnemyLoot, 5> enemyLoot{{
    {3, 0, 0, false},
    {3, 0, 0, false},
    {6, 0, 0, false},
    {35, 25, 1, false},
    {100, 60, 2, true},
}};

// A kind outside the five drops what an ordinary enemy drops.
constexpr EnemyLoot ordinaryLoot = enemyLoot[0];

constexpr float goldChance = 0.2f;
constexpr float forestHealChance = 0.035f;
constexpr float wastesHealChance = 0.018f;
constexpr float magnetChance = 0.012f;
constexpr int enemyHealValue = 15;
constexpr int magnetSeconds = 4;

constexpr float fullTurn = 6.2831855f;
constexpr int crateOrbValue = 2;
constexpr float crateOrbSpreadMin = 0.15f;
constexpr float crateOrbSpreadMax = 0.55f;
constexpr float crateGoldSpreadMin = 0.2f;
constexpr float crateGoldSpreadMax = 0.6f;
constexpr float crateHealChance = 0.45f;
constexpr float crateMagnetChance = 0.2f;
constexpr float crateItemChance = 0.1f;
constexpr int crateHealValue = 20;
constexpr float crateVolume = 0.65f;
constexpr float barrelVolume = 0.8f;
constexpr float buffSeconds = 35.0f;

// A negative enum value would wrap to a large unsigned number, so the single bound check sends it
// to ordinaryLoot as well. Both branches refer to constants in this file, so the returned
// reference outlives the call.
const EnemyLoot& lootOf(EnemyType type) {
    const auto index = static_cast<std::uint32_t>(type);
    return index < enemyLoot.size() ? enemyLoot[index] : ordinaryLoot;
}

void dropPickup(std::vector<Pickup>& pickups, QuillfernGame::Vec2 position, PickupKind kind, int value) {
    pickups.push_back({position, kind, value, 0.0f});
}

} // namespace

void QuillfernGame::killEnemy(std::uint64_t index) {
    // A copy, not a reference: removeSwappingLast overwrites or drops this slot, yet finalBoss is
    // still read afterwards.
    const Enemy enemy = enemies[index];
    const EnemyLoot& loot = lootOf(enemy.type);
    const float x = enemy.position.x;
    const float y = enemy.position.y;
    kills += 1;

    dropPickup(pickups, enemy.position, PickupKind::Experience, loot.experience);
    // The roll stands before the boss test so that a boss's death uses up a draw too. With the
    // operands swapped, short-circuiting would skip it and shift the later random results of a
    // seeded run. An ordinary kill in wave 7 that wins the roll drops 7 / 2 + 1 = 4 gold.
    if (randomFloat(0.0f, 1.0f) < goldChance || loot.bossGold > 0) {
        const int value = loot.bossGold > 0 ? loot.bossGold : wave / 2 + 1;
        dropPickup(pickups, {x + 0.15f, y}, PickupKind::Gold, value);
    }
    const float healChance = world == World::CursedForest ? forestHealChance : wastesHealChance;
    if (randomFloat(0.0f, 1.0f) < healChance) {
        dropPickup(pickups, {x - 0.15f, y}, PickupKind::Heal, enemyHealValue);
    }
    // The roll comes first here for the same reason: a guaranteed magnet still takes its draw.
    if (randomFloat(0.0f, 1.0f) < magnetChance || loot.magnet) {
        dropPickup(pickups, {x, y - 0.25f}, PickupKind::Magnet, magnetSeconds);
    }
    if (loot.item > 0) {
        dropPickup(pickups, {x, y + 0.3f}, PickupKind::Item, loot.item);
    }

    // From here on index refers to another enemy or lies past the end, so only the copy may be
    // used.
    removeSwappingLast(enemies, index);

    if (enemy.finalBoss) {
        won = true;
        // Zero selects the first entry of the victory list, which starts a new run.
        endSelection = 0;
        screen = Screen::End;
        kelvo::AudioEngine::play(rewardClip, effectsVolume);
    }
}

void QuillfernGame::destroyCrate(std::uint64_t index) {
    // Copied before the crate is removed, and captured by value in scatter.
    const Vec2 centre = crates[index].position;
    const auto scatter = [this, centre](int count, PickupKind kind, int value, float spreadMin, float spreadMax) {
        for (int n = 0; n < count; ++n) {
            // Three separate statements fix the order of the draws. Written as function arguments
            // they could be evaluated in a different order by another compiler, and a seed would
            // scatter the loot differently.
            const float angle = randomFloat(0.0f, fullTurn);
            // Each axis gets its own radius, so a piece lands on a randomly stretched ellipse
            // around the crate rather than on a circle.
            const float rx = randomFloat(spreadMin, spreadMax);
            const float ry = randomFloat(spreadMin, spreadMax);
            dropPickup(pickups, {centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)}, kind, value);
        }
    };
    scatter(wave / 3 + 3, PickupKind::Experience, crateOrbValue, crateOrbSpreadMin, crateOrbSpreadMax);
    scatter(wave / 4 + 2, PickupKind::Gold, wave / 2 + 2, crateGoldSpreadMin, crateGoldSpreadMax);
    // The heal, magnet and item rolls are independent, so a crate may yield all three or none.
    if (randomFloat(0.0f, 1.0f) < crateHealChance) {
        dropPickup(pickups, {centre.x - 0.25f, centre.y}, PickupKind::Heal, crateHealValue);
    }
    if (randomFloat(0.0f, 1.0f) < crateMagnetChance) {
        dropPickup(pickups, {centre.x + 0.25f, centre.y}, PickupKind::Magnet, magnetSeconds);
    }
    if (randomFloat(0.0f, 1.0f) < crateItemChance) {
        dropPickup(pickups, {centre.x, centre.y + 0.25f}, PickupKind::Item, 1);
    }

    removeSwappingLast(crates, index);
    kelvo::AudioEngine::play(rewardClip, crateVolume * effectsVolume);
}

void QuillfernGame::destroyBarrel(std::uint64_t index) {
    removeSwappingLast(barrels, index);
    barrelSelection = 0;
    generateBarrelChoices();
    screen = Screen::BarrelChoice;
    kelvo::AudioEngine::play(rewardClip, barrelVolume * effectsVolume);
}

void QuillfernGame::generateBarrelChoices() {
    // Refilled in a fixed order before each shuffle, so the result depends on the generator alone
    // and not on the order left by the previous barrel. All three buffs are on offer; only their
    // places change.
    barrelChoices = {BarrelBuff::Fury, BarrelBuff::Haste, BarrelBuff::Leech};
    quillfern::shuffleUniformly(std::span<BarrelBuff>(barrelChoices), randomEngine);
}

void QuillfernGame::applyBarrelBuff(BarrelBuff buff) {
    switch (buff) {
    // The larger time wins, so buffs refresh instead of adding up: with 20 seconds left Fury
    // returns to 35, not 55.
    case BarrelBuff::Fury: furyTimer = std::max(furyTimer, buffSeconds); break;
    case BarrelBuff::Haste: hasteTimer = std::max(hasteTimer, buffSeconds); break;
    case BarrelBuff::Leech: leechTimer = std::max(leechTimer, buffSeconds); break;
    }
}

void QuillfernGame::updateBarrelChoice(const MenuInput& input) {
    if (input.left || input.up) {
        // Adding 2 modulo 3 steps back by one without going negative: 0 becomes 2.
        barrelSelection = (barrelSelection + 2) % 3;
    }
    if (input.right || input.down) {
        barrelSelection = (barrelSelection + 1) % 3;
    }
    if (input.confirm) {
        // Confirm acts on the selection as moved in this same frame. The modulo steps keep it
        // within 0 to 2, which makes the index valid.
        applyBarrelBuff(barrelChoices[static_cast<std::size_t>(barrelSelection)]);
        screen = Screen::Playing;
        kelvo::AudioEngine::play(rewardClip, effectsVolume);
    }
}
