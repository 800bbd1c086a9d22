// Upgrades.cpp — the upgrade catalogue: what each of the twelve upgrades does to the player at
// each rarity, and how its card names, describes, limits, colours and pictures it in English
// or Russian. Everything here is a fixed table; only the language is read from the game.
#include "QuillfernGame.hpp"

#include "core/UpgradeCaps.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using quillfern::accuracyCap;
using quillfern::attackRangeCap;
using quillfern::critChanceCap;
using quillfern::pierceCap;
using quillfern::regenerationCap;

// Turns an upgrade and its rarity into a change of the player's stats, and into the name, effect,
// limit, icon and colour of its card. Lookups by kind go through kindIndex, which uses the
// enumerator's number as the row of upgradeKinds and of the icon table; lookups by rarity go
// through rarityOf or amountColumn. The order of the tables must therefore follow the order of the
// enumerators. Values outside an enumeration are caught in those helpers, so they reach a fallback
// and never index past a table.
constexpr std::size_t upgradeKindCount = 12;
constexpr std::size_t rarityCount = 3;

// The views point at string literals, so nothing is owned or freed. An entry written as {} leaves
// both views empty, which stands for no text.
struct Texts {
    std::string_view english;
    std::string_view russian;
};

constexpr kelvo::Color strikeColor{1.0f, 0.42f, 0.24f, 1.0f};
constexpr kelvo::Color vitalityColor{0.35f, 1.0f, 0.48f, 1.0f};
constexpr kelvo::Color reachColor{0.32f, 0.82f, 1.0f, 1.0f};
constexpr kelvo::Color volleyColor{0.75f, 0.46f, 1.0f, 1.0f};
constexpr kelvo::Color criticalColor{1.0f, 0.78f, 0.24f, 1.0f};

// The effect text always names the Common amount. For the multiplying kinds the amounts are
// factors, for the others they are added; the Rare and Epic columns are written out, never
// derived from the rarity multiplier.
struct UpgradeKind {
    Texts name;
    Texts effect;
    // The number in the text is a literal: "MAX 6" does not follow attackRangeCap, so changing a
    // cap means changing its text here as well.
    Texts limit;
    // Columns are Common, Rare, Epic. Factors compound when an upgrade is taken again: two Common
    // damage upgrades give 1.15 * 1.15 = 1.3225 times the damage.
    std::array<float, rarityCount> amounts;
    kelvo::Color color;
};

// Each row must sit at its enumerator's number. A row moved here alone would give one upgrade the
// amounts and texts of another, while applyUpgrade still changed the stat named by the enumerator.
constexpr std::array<UpgradeKind, upgradeKindCount> upgradeKinds{{
    {{"DAMAGE", "УРОН"}, {"+15 PERCENT", "+15%"}, {}, {1.15f, 1.225f, 1.3f}, strikeColor},
    {{"MAX HEALTH", "ЗДОРОВЬЕ"}, {"+20 HP", "+20 ЗД"}, {}, {20.0f, 30.0f, 40.0f}, vitalityColor},
    {{"ATTACK SPEED", "ТЕМП АТАКИ"}, {"+15 PERCENT", "+15%"}, {}, {1.15f, 1.225f, 1.3f}, strikeColor},
    {{"MOVE SPEED", "СКОРОСТЬ"}, {"+10 PERCENT", "+10%"}, {}, {1.1f, 1.15f, 1.2f}, reachColor},
    {{"PICKUP RANGE", "ПОДБОР"}, {"+20 PERCENT", "+20%"}, {}, {1.2f, 1.3f, 1.4f}, reachColor},
    {{"ATTACK RANGE", "РАДИУС АТАКИ"}, {"+20 PERCENT", "+20%"}, {"MAX 6", "МАКС 6"}, {1.2f, 1.3f, 1.4f},
     reachColor},
    {{"ACCURACY", "ТОЧНОСТЬ"}, {"+5 PERCENT", "+5%"}, {"MAX 100", "МАКС 100"}, {0.05f, 0.075f, 0.1f},
     reachColor},
    {{"PROJECTILE", "СНАРЯД"}, {"+1 SHOT", "+1 СНАРЯД"}, {}, {1.0f, 2.0f, 3.0f}, volleyColor},
    {{"PIERCE", "ПРОБИТИЕ"}, {"+1 ENEMY", "+1 ВРАГ"}, {}, {1.0f, 2.0f, 3.0f}, strikeColor},
    {{"CRIT CHANCE", "ШАНС КРИТА"}, {"+8 PERCENT", "+8%"}, {}, {0.08f, 0.12f, 0.16f}, criticalColor},
    {{"CRIT DAMAGE", "УРОН КРИТА"}, {"+35 PERCENT", "+35%"}, {}, {0.35f, 0.525f, 0.7f}, criticalColor},
    {{"REGENERATION", "РЕГЕНЕРАЦИЯ"}, {"+0.25 HP/S", "+0.25 ЗД СЕК"}, {"MAX 1.5", "МАКС 1.5"},
     {0.25f, 0.375f, 0.5f}, vitalityColor},
}};

// A kind outside the enumeration still gets a card that reads sensibly.
constexpr Texts unknownUpgradeName{"UPGRADE", "UPGRADE"};
constexpr kelvo::Color unknownUpgradeColor{1.0f, 0.78f, 0.25f, 1.0f};

struct Rarity {
    Texts name;
    // Only reported through rarityMultiplier; applyUpgrade reads the amounts instead. The two can
    // differ: projectiles and pierce go 1, 2, 3, where this factor would give 1, 1.5, 2.
    float multiplier;
    kelvo::Color color;
};

constexpr std::array<Rarity, rarityCount> rarities{{
    {{"COMMON", "ОБЫЧНОЕ"}, 1.0f, {0.68f, 0.74f, 0.82f, 1.0f}},
    {{"RARE", "РЕДКОЕ"}, 1.5f, {0.25f, 0.62f, 1.0f, 1.0f}},
    {{"EPIC", "ЭПИЧЕСКОЕ"}, 2.0f, {0.76f, 0.36f, 1.0f, 1.0f}},
}};

// A rarity outside the enumeration is named, scaled and applied as Common, drawn in text colour.
constexpr Rarity unknownRarity{{"COMMON", "COMMON"}, 1.0f, {0.82f, 0.88f, 0.96f, 1.0f}};

std::optional<std::size_t> kindIndex(QuillfernGame::Upgrade upgrade) {
    // The unsigned cast makes a negative value wrap to a huge one, so the single comparison
    // rejects both ends of the range.
    const auto index = static_cast<std::uint32_t>(upgrade);
    if (index >= upgradeKindCount) {
        return std::nullopt;
    }
    return index;
}

// The reference is to a constant at namespace scope, so callers may keep it.
const Rarity& rarityOf(QuillfernGame::UpgradeRarity rarity) {
    const auto index = static_cast<std::uint32_t>(rarity);
    return index < rarityCount ? rarities[index] : unknownRarity;
}

std::size_t amountColumn(QuillfernGame::UpgradeRarity rarity) {
    const auto index = static_cast<std::uint32_t>(rarity);
    // Column 0 is Common, in step with the name and multiplier of unknownRarity.
    return index < rarityCount ? index : 0;
}

std::string_view pick(const Texts& texts, bool russian) {
    return russian ? texts.russian : texts.english;
}

} // namespace

void QuillfernGame::applyUpgrade(UpgradeChoice choice) {
    const std::optional<std::size_t> kind = kindIndex(choice.upgrade);
    // An unknown kind leaves the player unchanged, and the test must come before the row is read.
    if (!kind) {
        return;
    }
    const float amount = upgradeKinds[*kind].amounts[amountColumn(choice.rarity)];
    // Used only by the projectile and pierce cases, whose amounts are whole numbers, so the
    // truncation loses nothing there.
    const int count = static_cast<int>(amount);
    switch (choice.upgrade) {
    case Upgrade::Damage: damage = amount * damage; break;
    case Upgrade::MaxHealth:
        // Current health rises with the maximum, so the new room arrives filled: 70 of 100 with a
        // Common card becomes 90 of 120.
        health = amount + health;
        maxHealth = amount + maxHealth;
        break;
    case Upgrade::AttackSpeed: attackRate = amount * attackRate; break;
    case Upgrade::MoveSpeed: moveSpeed = amount * moveSpeed; break;
    case Upgrade::PickupRange: pickupRange = amount * pickupRange; break;
    // The cap applies after the multiplication: 5.5 * 1.2 = 6.6 is stored as 6.
    case Upgrade::AttackRange: attackRange = std::min(amount * attackRange, attackRangeCap); break;
    case Upgrade::Accuracy: accuracy = std::min(amount + accuracy, accuracyCap); break;
    case Upgrade::ProjectileCount: projectileCount = count + projectileCount; break;
    // An Epic card at pierce 7 gives 3 + 7 = 10, stored as 8; the excess is lost.
    case Upgrade::Pierce: pierce = std::min(count + pierce, pierceCap); break;
    case Upgrade::CritChance: critChance = std::min(amount + critChance, critChanceCap); break;
    // Added to the multiplier rather than scaling it, and not capped: 2.0 with a Common card
    // becomes 2.35.
    case Upgrade::CritDamage: critMultiplier = amount + critMultiplier; break;
    case Upgrade::Regeneration: regeneration = std::min(amount + regeneration, regenerationCap); break;
    }
}

std::string_view QuillfernGame::upgradeName(Upgrade upgrade) const {
    const std::optional<std::size_t> kind = kindIndex(upgrade);
    return pick(kind ? upgradeKinds[*kind].name : unknownUpgradeName, russian);
}

std::string_view QuillfernGame::upgradeEffect(Upgrade upgrade) const {
    const std::optional<std::size_t> kind = kindIndex(upgrade);
    return kind ? pick(upgradeKinds[*kind].effect, russian) : std::string_view{};
}

std::string_view QuillfernGame::upgradeLimit(Upgrade upgrade) const {
    const std::optional<std::size_t> kind = kindIndex(upgrade);
    return kind ? pick(upgradeKinds[*kind].limit, russian) : std::string_view{};
}

std::string_view QuillfernGame::rarityName(UpgradeRarity rarity) const {
    return pick(rarityOf(rarity).name, russian);
}

const kelvo::Texture2D& QuillfernGame::upgradeIcon(Upgrade upgrade) const {
    // Pointers to members let one static table serve every game object; this->* below picks the
    // texture of the current one. The order must match upgradeKinds, since both use the same
    // index.
    static constexpr std::array<kelvo::Texture2D QuillfernGame::*, upgradeKindCount> icons{
        &QuillfernGame::damageIcon,     &QuillfernGame::maxHealthIcon,       &QuillfernGame::attackSpeedIcon,
        &QuillfernGame::moveSpeedIcon,  &QuillfernGame::pickupRangeIcon,     &QuillfernGame::attackRangeIcon,
        &QuillfernGame::accuracyIcon,   &QuillfernGame::projectileCountIcon, &QuillfernGame::pierceIcon,
        &QuillfernGame::critChanceIcon, &QuillfernGame::critDamageIcon,      &QuillfernGame::regenerationIcon,
    };
    const std::optional<std::size_t> kind = kindIndex(upgrade);
    // An unknown kind borrows the damage icon, because a reference must always be returned. It
    // refers to a member, so it is valid only as long as the game object.
    return kind ? this->*icons[*kind] : damageIcon;
}

float QuillfernGame::rarityMultiplier(UpgradeRarity rarity) {
    return rarityOf(rarity).multiplier;
}

kelvo::Color QuillfernGame::rarityColor(UpgradeRarity rarity) {
    return rarityOf(rarity).color;
}

kelvo::Color QuillfernGame::upgradeColor(Upgrade upgrade) {
    const std::optional<std::size_t> kind = kindIndex(upgrade);
    return kind ? upgradeKinds[*kind].color : unknownUpgradeColor;
}
