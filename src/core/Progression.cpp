// Progression.cpp — the loop of a run's growth: pickups drawn in and collected, experience and
// level-ups, the offer of three upgrade cards and the level-up screen with its rerolls.
#include "QuillfernGame.hpp"

#include "core/Removal.hpp"
#include "core/Shuffle.hpp"
#include "core/UpgradeCaps.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace {

// The ordinary pull reaches this many pickup ranges out.
constexpr float pullReachFactor = 1.7f;
constexpr float pullEdgeSpeed = 3.0f;
constexpr float pullExtraSpeed = 8.0f;
constexpr float magnetSpeed = 8.0f;
constexpr float magnetReach = 6.0f;
// Closer than this a pickup has no direction to be pulled in.
constexpr float pullDeadZone = 0.001f;
constexpr float itemDamageStep = 0.08f;
constexpr float itemHealthStep = 10.0f;
constexpr float pickupVolume = 0.45f;
constexpr float refusedVolume = 0.5f;

constexpr float epicChance = 0.05f;
constexpr float rareChance = 0.3f;
constexpr int rerollPriceStep = 10;
constexpr int rerollButton = 3;
constexpr int middleCard = 1;

} // namespace

void QuillfernGame::updatePickups(float dt) {
    std::size_t index = 0;
    while (index < pickups.size()) {
        // The reference holds through collectPickup because nothing that it reaches in this class
        // adds or removes pickups. It must not be used after the removal below.
        Pickup& pickup = pickups[index];
        pickup.age += dt;

        const Vec2 offset{playerPosition.x - pickup.position.x, playerPosition.y - pickup.position.y};
        const float distance = std::sqrt(lengthSquared(offset));
        float speed = 0.0f;
        // An active magnet replaces the ordinary pull with one flat speed. A magnet collected
        // during this walk already acts on the pickups examined after it.
        if (magnetTimer > 0.0f) {
            if (distance > pullDeadZone && distance < magnetReach) {
                speed = magnetSpeed;
            }
        } else {
            const float reach = pickupRange * pullReachFactor;
            if (distance > pullDeadZone && distance < reach) {
                // The pull grows from 3 at the edge of the reach towards 11 at the player. With a
                // pickup range of 1.2 the reach is 2.04, so at distance 1.5 the speed is 3 + 8 *
                // (1 - 1.5 / 2.04), about 5.1.
                speed = pullEdgeSpeed + pullExtraSpeed * (1.0f - distance / reach);
            }
        }
        if (speed > 0.0f) {
            // Dividing by distance gives a unit direction. Speed is above zero only outside the
            // dead zone, so the divisor cannot be zero here.
            pickup.position.x += offset.x / distance * speed * dt;
            pickup.position.y += offset.y / distance * speed * dt;
        }

        // Measured again after the move, so a pickup drawn into range is collected in the same
        // step.
        if (pickupRange * pickupRange >= distanceSquared(playerPosition, pickup.position)) {
            collectPickup(pickup);
            removeSwappingLast(pickups, index);
        } else {
            ++index;
        }
    }
}

void QuillfernGame::collectPickup(const Pickup& pickup) {
    const int value = pickup.value;
    switch (pickup.kind) {
    case PickupKind::Experience: gainExperience(value); break;
    case PickupKind::Gold: gold += value; break;
    case PickupKind::Heal: health = std::min(health + static_cast<float>(value), maxHealth); break;
    case PickupKind::Item:
        // Gains compound from item to item: a value of 2 multiplies the current damage by 1.16.
        // Health and its maximum both rise by 20, so the missing health stays the same.
        damage *= 1.0f + itemDamageStep * static_cast<float>(value);
        health += itemHealthStep * static_cast<float>(value);
        maxHealth += itemHealthStep * static_cast<float>(value);
        break;
    case PickupKind::Magnet: magnetTimer = std::max(magnetTimer, static_cast<float>(value)); break;
    }
    kelvo::AudioEngine::play(pickupClip, pickupVolume * effectsVolume);
}

void QuillfernGame::gainExperience(int amount) {
    experience += amount;
    // One walk over the pickups may collect several orbs. Once the first level-up has left the
    // Playing screen, later orbs only add experience, so they cannot replace the open offer;
    // updateLevelUp deals with the surplus.
    if (experience >= experienceNeeded && screen == Screen::Playing) {
        beginLevelUp();
    }
}

void QuillfernGame::beginLevelUp() {
    levelUpSelection = 0;
    level += 1;
    // The old threshold must be paid before the next one is computed from the raised level. At
    // level 1 with 12 of 10 experience, 2 carry over and level 2 asks for 7 * 2 + 10 = 24.
    experience -= experienceNeeded;
    experienceNeeded = 7 * level + 10;
    generateUpgradeChoices();
    screen = Screen::LevelUp;
    kelvo::AudioEngine::play(rewardClip, effectsVolume);
}

void QuillfernGame::generateUpgradeChoices() {
    const auto capped = [this](Upgrade upgrade) {
        switch (upgrade) {
        case Upgrade::AttackRange: return attackRange >= quillfern::attackRangeCap;
        case Upgrade::Accuracy: return accuracy >= quillfern::accuracyCap;
        case Upgrade::Pierce: return pierce >= quillfern::pierceCap;
        case Upgrade::CritChance: return critChance >= quillfern::critChanceCap;
        case Upgrade::Regeneration: return regeneration >= quillfern::regenerationCap;
        case Upgrade::Damage:
        case Upgrade::MaxHealth:
        case Upgrade::AttackSpeed:
        case Upgrade::MoveSpeed:
        case Upgrade::PickupRange:
        case Upgrade::ProjectileCount:
        case Upgrade::CritDamage: return false;
        }
        return false;
    };

    // The loop casts 0 to 11 to Upgrade, so the enumeration has to stay numbered without gaps and
    // match this size. Five kinds can be capped, which leaves at least seven candidates for the
    // three cards.
    std::array<Upgrade, 12> candidates{};
    std::size_t count = 0;
    for (int kind = 0; kind < static_cast<int>(candidates.size()); ++kind) {
        const auto upgrade = static_cast<Upgrade>(kind);
        if (!capped(upgrade)) {
            candidates[count] = upgrade;
            ++count;
        }
    }
    // Only the filled part is shuffled; the unused tail holds value-initialised entries that would
    // otherwise turn up as false candidates.
    quillfern::shuffleUniformly(std::span<Upgrade>(candidates.data(), count), randomEngine);

    for (std::size_t card = 0; card < upgradeChoices.size(); ++card) {
        const float roll = randomFloat(0.0f, 1.0f);
        // One roll decides: below 0.05 is epic, from there to below 0.3 rare, the rest common, or
        // 5, 25 and 70 percent. Kinds are distinct within an offer, but rarities may repeat.
        const UpgradeRarity rarity = roll < epicChance  ? UpgradeRarity::Epic
                                     : roll < rareChance ? UpgradeRarity::Rare
                                                         : UpgradeRarity::Common;
        upgradeChoices[card] = {candidates[card], rarity};
    }
}

void QuillfernGame::updateLevelUp(const MenuInput& input) {
    if (input.up) {
        // Up matters only on the reroll button and leads to the middle card, while down reaches
        // the button from whichever card is selected.
        if (levelUpSelection == rerollButton) {
            levelUpSelection = middleCard;
        }
    } else if (input.down) {
        levelUpSelection = rerollButton;
    }

    if (levelUpSelection != rerollButton) {
        if (input.left) {
            levelUpSelection = (levelUpSelection + 2) % 3;
        }
        if (input.right) {
            levelUpSelection = (levelUpSelection + 1) % 3;
        }
        if (input.confirm) {
            applyUpgrade(upgradeChoices[static_cast<std::size_t>(levelUpSelection)]);
            // The reroll price starts over with each card taken, even when another level-up
            // follows at once.
            rerollsUsed = 0;
            screen = Screen::Playing;
            // Surplus experience opens the next level-up without waiting for another orb. This
            // must follow the switch to Playing, since beginLevelUp sets the screen back to
            // LevelUp.
            if (experience >= experienceNeeded) {
                beginLevelUp();
            }
        }
        return;
    }

    if (input.confirm) {
        // Rerolls within one offer cost 10, 20, 30 and so on. A refused one changes neither gold
        // nor cards.
        const int price = rerollPriceStep * (rerollsUsed + 1);
        if (price > gold) {
            kelvo::AudioEngine::play(hurtClip, refusedVolume * effectsVolume);
            return;
        }
        gold -= price;
        rerollsUsed += 1;
        // The selection stays on the button, so a further confirm rerolls again at the higher
        // price.
        generateUpgradeChoices();
        kelvo::AudioEngine::play(pickupClip, effectsVolume);
    }
}
