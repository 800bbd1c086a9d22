// UpgradeCatalogueTest.cpp — the twelve upgrades and three rarities: their texts in both
// languages, icons, colours, multipliers, and what applying each does to the player.
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace {

using Upgrade = QuillfernGame::Upgrade;
using Rarity = QuillfernGame::UpgradeRarity;

// Compares the four channels separately, each within the few units of rounding that
// EXPECT_FLOAT_EQ allows.
void expectColor(kelvo::Color actual, kelvo::Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

constexpr kelvo::Color orange{1.0f, 0.42f, 0.24f, 1.0f};
constexpr kelvo::Color green{0.35f, 1.0f, 0.48f, 1.0f};
constexpr kelvo::Color blue{0.32f, 0.82f, 1.0f, 1.0f};
constexpr kelvo::Color violet{0.75f, 0.46f, 1.0f, 1.0f};
constexpr kelvo::Color gold{1.0f, 0.78f, 0.24f, 1.0f};

using IconGetter = kelvo::Texture2D& (QuillfernGameTestAccess::*)();

// The kind is a plain int so that a row can also hold a value outside the enumeration. The icon is
// a pointer to an accessor because the textures belong to a particular game, which doesn't exist
// yet when the table is built.
struct KindRow {
    int kind;
    std::string_view name, russianName, effect, russianEffect, limit, russianLimit;
    IconGetter icon;
    kelvo::Color color;
};

using A = QuillfernGameTestAccess;

// Rows 0 to 11 are the real kinds. Row 12 lies just past them and pins the fallback: the name
// UPGRADE in both languages, empty effect and limit, the damage icon and a colour of its own.
const std::array<KindRow, 13> kindRows{{
    {0, "DAMAGE", "УРОН", "+15 PERCENT", "+15%", "", "", &A::damageIcon, orange},
    {1, "MAX HEALTH", "ЗДОРОВЬЕ", "+20 HP", "+20 ЗД", "", "", &A::maxHealthIcon, green},
    {2, "ATTACK SPEED", "ТЕМП АТАКИ", "+15 PERCENT", "+15%", "", "", &A::attackSpeedIcon, orange},
    {3, "MOVE SPEED", "СКОРОСТЬ", "+10 PERCENT", "+10%", "", "", &A::moveSpeedIcon, blue},
    {4, "PICKUP RANGE", "ПОДБОР", "+20 PERCENT", "+20%", "", "", &A::pickupRangeIcon, blue},
    {5, "ATTACK RANGE", "РАДИУС АТАКИ", "+20 PERCENT", "+20%", "MAX 6", "МАКС 6", &A::attackRangeIcon, blue},
    {6, "ACCURACY", "ТОЧНОСТЬ", "+5 PERCENT", "+5%", "MAX 100", "МАКС 100", &A::accuracyIcon, blue},
    {7, "PROJECTILE", "СНАРЯД", "+1 SHOT", "+1 СНАРЯД", "", "", &A::projectileCountIcon, violet},
    {8, "PIERCE", "ПРОБИТИЕ", "+1 ENEMY", "+1 ВРАГ", "", "", &A::pierceIcon, orange},
    {9, "CRIT CHANCE", "ШАНС КРИТА", "+8 PERCENT", "+8%", "", "", &A::critChanceIcon, gold},
    {10, "CRIT DAMAGE", "УРОН КРИТА", "+35 PERCENT", "+35%", "", "", &A::critDamageIcon, gold},
    {11, "REGENERATION", "РЕГЕНЕРАЦИЯ", "+0.25 HP/S", "+0.25 ЗД СЕК", "MAX 1.5", "МАКС 1.5", &A::regenerationIcon,
     green},
    {12, "UPGRADE", "UPGRADE", "", "", "", "", &A::damageIcon, {1.0f, 0.78f, 0.25f, 1.0f}},
}};

struct RarityRow {
    int rarity;
    std::string_view name, russianName;
    float multiplier;
    kelvo::Color color;
};

// Row 3 is past the last rarity and pins the fallback: COMMON even in Russian, the multiplier 1
// and a colour that differs from the real Common one.
const std::array<RarityRow, 4> rarityRows{{
    {0, "COMMON", "ОБЫЧНОЕ", 1.0f, {0.68f, 0.74f, 0.82f, 1.0f}},
    {1, "RARE", "РЕДКОЕ", 1.5f, {0.25f, 0.62f, 1.0f, 1.0f}},
    {2, "EPIC", "ЭПИЧЕСКОЕ", 2.0f, {0.76f, 0.36f, 1.0f, 1.0f}},
    {3, "COMMON", "COMMON", 1.0f, {0.82f, 0.88f, 0.96f, 1.0f}},
}};

} // namespace

TEST(UpgradeCatalogue, EveryKindHasItsTextsIconAndColourInBothLanguages) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (const KindRow& row : kindRows) {
        SCOPED_TRACE(row.kind);
        const auto kind = static_cast<Upgrade>(row.kind);
        a.russian() = false;
        EXPECT_EQ(game.upgradeName(kind), row.name);
        EXPECT_EQ(game.upgradeEffect(kind), row.effect);
        EXPECT_EQ(game.upgradeLimit(kind), row.limit);
        a.russian() = true;
        EXPECT_EQ(game.upgradeName(kind), row.russianName);
        EXPECT_EQ(game.upgradeEffect(kind), row.russianEffect);
        EXPECT_EQ(game.upgradeLimit(kind), row.russianLimit);
        // Compares addresses, so the getter must return the very same texture object and not an
        // equal one. The parentheses around a.*row.icon are needed because a call binds tighter
        // than the member pointer operator.
        EXPECT_EQ(&game.upgradeIcon(kind), &(a.*row.icon)());
        expectColor(QuillfernGame::upgradeColor(kind), row.color);
    }
}

TEST(UpgradeCatalogue, EveryRarityHasItsNameMultiplierAndColour) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (const RarityRow& row : rarityRows) {
        SCOPED_TRACE(row.rarity);
        const auto rarity = static_cast<Rarity>(row.rarity);
        a.russian() = false;
        EXPECT_EQ(game.rarityName(rarity), row.name);
        a.russian() = true;
        EXPECT_EQ(game.rarityName(rarity), row.russianName);
        EXPECT_EQ(QuillfernGame::rarityMultiplier(rarity), row.multiplier);
        expectColor(QuillfernGame::rarityColor(rarity), row.color);
    }
}

namespace {

// One stat as a float, whichever type the field has.
float stat(QuillfernGameTestAccess& a, Upgrade kind) {
    // The switch has no default; a value outside the twelve kinds falls through to the 0 after it.
    switch (kind) {
    case Upgrade::Damage: return a.damage();
    case Upgrade::MaxHealth: return a.maxHealth();
    case Upgrade::AttackSpeed: return a.attackRate();
    case Upgrade::MoveSpeed: return a.moveSpeed();
    case Upgrade::PickupRange: return a.pickupRange();
    case Upgrade::AttackRange: return a.attackRange();
    case Upgrade::Accuracy: return a.accuracy();
    case Upgrade::ProjectileCount: return static_cast<float>(a.projectileCount());
    case Upgrade::Pierce: return static_cast<float>(a.pierce());
    case Upgrade::CritChance: return a.critChance();
    case Upgrade::CritDamage: return a.critMultiplier();
    case Upgrade::Regeneration: return a.regeneration();
    }
    return 0.0f;
}

// Counterpart of stat() that writes the same field for each kind. The two whole-number stats drop
// the fraction, so 0.5 is stored as 0; a value outside the twelve kinds writes nothing.
void setStat(QuillfernGameTestAccess& a, Upgrade kind, float value) {
    switch (kind) {
    case Upgrade::Damage: a.damage() = value; return;
    case Upgrade::MaxHealth: a.maxHealth() = value; return;
    case Upgrade::AttackSpeed: a.attackRate() = value; return;
    case Upgrade::MoveSpeed: a.moveSpeed() = value; return;
    case Upgrade::PickupRange: a.pickupRange() = value; return;
    case Upgrade::AttackRange: a.attackRange() = value; return;
    case Upgrade::Accuracy: a.accuracy() = value; return;
    case Upgrade::ProjectileCount: a.projectileCount() = static_cast<int>(value); return;
    case Upgrade::Pierce: a.pierce() = static_cast<int>(value); return;
    case Upgrade::CritChance: a.critChance() = value; return;
    case Upgrade::CritDamage: a.critMultiplier() = value; return;
    case Upgrade::Regeneration: a.regeneration() = value; return;
    }
}

// One starting value and the results expected from it; the array index is the numeric value of the
// rarity.
struct EffectRow {
    Upgrade kind;
    float start;
    std::array<float, 3> expected; // Common, Rare, Epic
};

// The rarity multiplies the bonus, not the stat: Rare damage gains 15% * 1.5 = 22.5%, so 18
// becomes 22.05. Whole-number stats round the Rare bonus of 1.5 up to 2, taking one projectile to
// three. The second rows for a kind start near its cap: range 5 * 1.3 = 6.5 stops at 6, accuracy
// 0.95 + 0.075 at 1, pierce 7 + 2 at 8, crit chance 0.7 + 0.08 at 0.75 and regeneration 1.25 +
// 0.375 at 1.5.
const std::array<EffectRow, 17> effectRows{{
    {Upgrade::Damage, 18.0f, {18.0f * 1.15f, 18.0f * 1.225f, 18.0f * 1.3f}},
    {Upgrade::MaxHealth, 100.0f, {120.0f, 130.0f, 140.0f}},
    {Upgrade::AttackSpeed, 1.8f, {1.8f * 1.15f, 1.8f * 1.225f, 1.8f * 1.3f}},
    {Upgrade::MoveSpeed, 3.1f, {3.1f * 1.1f, 3.1f * 1.15f, 3.1f * 1.2f}},
    {Upgrade::PickupRange, 1.2f, {1.2f * 1.2f, 1.2f * 1.3f, 1.2f * 1.4f}},
    {Upgrade::AttackRange, 1.8f, {1.8f * 1.2f, 1.8f * 1.3f, 1.8f * 1.4f}},
    {Upgrade::AttackRange, 5.0f, {6.0f, 6.0f, 6.0f}},
    {Upgrade::Accuracy, 0.75f, {0.75f + 0.05f, 0.75f + 0.075f, 0.75f + 0.1f}},
    {Upgrade::Accuracy, 0.95f, {0.95f + 0.05f, 1.0f, 1.0f}},
    {Upgrade::ProjectileCount, 1.0f, {2.0f, 3.0f, 4.0f}},
    {Upgrade::Pierce, 0.0f, {1.0f, 2.0f, 3.0f}},
    {Upgrade::Pierce, 7.0f, {8.0f, 8.0f, 8.0f}},
    {Upgrade::CritChance, 0.05f, {0.05f + 0.08f, 0.05f + 0.12f, 0.05f + 0.16f}},
    {Upgrade::CritChance, 0.7f, {0.75f, 0.75f, 0.75f}},
    {Upgrade::CritDamage, 2.0f, {2.35f, 2.525f, 2.7f}},
    {Upgrade::Regeneration, 0.0f, {0.25f, 0.375f, 0.5f}},
    {Upgrade::Regeneration, 1.25f, {1.5f, 1.5f, 1.5f}},
}};

} // namespace

TEST(UpgradeCatalogue, EachKindAndRarityChangesItsStatUpToTheCap) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (const EffectRow& row : effectRows) {
        for (int rarity = 0; rarity < 3; ++rarity) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.kind) << " at " << row.start
                                            << ", rarity " << rarity);
            // One game serves all 51 combinations, so the stat is set back to its start each time;
            // otherwise the upgrades would build on each other.
            setStat(a, row.kind, row.start);
            game.applyUpgrade({row.kind, static_cast<Rarity>(rarity)});
            EXPECT_FLOAT_EQ(stat(a, row.kind), row.expected[static_cast<std::size_t>(rarity)]);
        }
    }
}

// Rare turns the bonus of 20 into 30, which is added to both values: health goes from 50 to 80 and
// the maximum from 100 to 130. Health isn't refilled to the new maximum.
TEST(UpgradeCatalogue, MaxHealthRaisesHealthByTheSameAmount) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.health() = 50.0f;
    game.applyUpgrade({Upgrade::MaxHealth, Rarity::Rare});
    EXPECT_EQ(a.health(), 80.0f);
    EXPECT_EQ(a.maxHealth(), 130.0f);
}

TEST(UpgradeCatalogue, UpgradesCompoundOnTheCurrentValue) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    game.applyUpgrade({Upgrade::Damage, Rarity::Common});
    game.applyUpgrade({Upgrade::Damage, Rarity::Common});
    // The second upgrade works on the 20.7 left by the first and gives 23.805; adding 15% of the
    // base twice would give only 23.4. The exact comparison also depends on multiplying in this
    // order.
    EXPECT_EQ(a.damage(), 18.0f * 1.15f * 1.15f);
    EXPECT_NEAR(a.damage(), 23.805f, 1e-4f);
}

TEST(UpgradeCatalogue, UnknownKindChangesNothingAndUnknownRarityAppliesCommon) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (int kind = 0; kind < 12; ++kind) {
        // Puts the same recognisable value in every stat, so a change to one of them by an unknown
        // kind would show.
        setStat(a, static_cast<Upgrade>(kind), 0.5f);
    }
    // Tries a value just past each end of the enumeration, with the strongest rarity so that an
    // effect would be large.
    game.applyUpgrade({static_cast<Upgrade>(12), Rarity::Epic});
    game.applyUpgrade({static_cast<Upgrade>(-1), Rarity::Epic});
    for (int kind = 0; kind < 12; ++kind) {
        // Projectile count (7) and pierce (8) are integers, so setStat stored 0 for them and not
        // 0.5.
        EXPECT_EQ(stat(a, static_cast<Upgrade>(kind)), kind == 7 || kind == 8 ? 0.0f : 0.5f) << kind;
    }
    // Current health isn't covered by stat(), yet the max health upgrade changes it, so it needs a
    // check of its own.
    EXPECT_EQ(a.health(), 100.0f);

    // An unknown rarity uses the multiplier 1, so accuracy goes from 0.5 to 0.55; Epic would have
    // made it 0.6.
    game.applyUpgrade({Upgrade::Accuracy, static_cast<Rarity>(3)});
    EXPECT_EQ(a.accuracy(), 0.5f + 0.05f);
}

TEST(UpgradeCatalogue, LanguageSwitchTakesEffectOnTheNextCall) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_EQ(game.upgradeName(Upgrade::Pierce), "PIERCE");
    // The flag changes on a live game between two calls for the same kind, so a name kept from the
    // first call would fail the next check.
    a.russian() = true;
    EXPECT_EQ(game.upgradeName(Upgrade::Pierce), "ПРОБИТИЕ");
    EXPECT_EQ(game.rarityName(Rarity::Rare), "РЕДКОЕ");
}
