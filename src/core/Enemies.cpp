// Enemies.cpp — one step of every live enemy: its timers run down, it walks toward the player,
// it hurts the player on contact, and shooters and bosses fire their volleys of hostile shots.
//
// Every volley is a row of the tables below, walked by fireVolley: aimed shots turn the aim
// toward the player, ring shots fly in fixed world directions wherever the player stands.
#include "QuillfernGame.hpp"

#include "core/Timers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace {

using Enemy = QuillfernGame::Enemy;
using EnemyType = QuillfernGame::EnemyType;
using Vec2 = QuillfernGame::Vec2;

constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.14159265f;

// A shooter stops walking within 5.2 units (5.2 × 5.2 in single precision) and fires within 8.
constexpr float shooterHoldDistanceSquared = 27.039997f;
constexpr float shooterRangeSquared = 64.0f;
// The player's body adds this much to an enemy's radius for contact.
constexpr float contactReach = 0.28f;
constexpr float contactCooldownSeconds = 1.0f;

constexpr float hostileShotLife = 7.0f;

// A group of shots of one volley: an aimed shot per turn of the aim, then a ring of ringCount
// shots spread evenly from an offset angle that may spin with the run clock and follow the
// enemy's own phase.
struct ShotGroup {
    std::span<const float> turns = {};
    int ringCount = 0;
    float ringOffset = 0.0f;
    float ringSpin = 0.0f;
    bool ringFollowsPhase = false;
    float speed = 0.0f;
    float damageScale = 0.0f;
};

using Volley = std::span<const ShotGroup>;

constexpr std::array straightTurns{0.0f};
constexpr std::array basicFanTurns{-0.18f, 0.0f, 0.18f};
constexpr std::array fastPairTurns{-0.12f, 0.12f};
constexpr std::array bossFanTurns{-0.15f, 0.0f, 0.15f};
constexpr std::array greatBossFanTurns{-0.34f, -0.17f, 0.0f, 0.17f, 0.34f};
constexpr std::array greatBossFlankTurns{-0.52f, -0.26f, 0.26f, 0.52f};

constexpr std::array basicSingleVolley{ShotGroup{.turns = straightTurns, .speed = 2.8f, .damageScale = 1.0f}};
constexpr std::array basicFanVolley{ShotGroup{.turns = basicFanTurns, .speed = 2.55f, .damageScale = 0.42f}};
constexpr std::array fastPairVolley{ShotGroup{.turns = fastPairTurns, .speed = 3.5f, .damageScale = 0.38f}};
constexpr std::array heavyRingVolley{
    ShotGroup{.ringCount = 6, .ringSpin = 0.2f, .ringFollowsPhase = true, .speed = 1.75f, .damageScale = 0.32f}};
constexpr std::array bossFanVolley{ShotGroup{.turns = bossFanTurns, .speed = 2.5f, .damageScale = 0.48f}};
constexpr std::array bossRingVolley{ShotGroup{.ringCount = 8, .ringSpin = 0.75f, .speed = 2.0f, .damageScale = 0.58f}};
constexpr std::array greatBossSingleVolley{
    ShotGroup{.turns = straightTurns, .speed = 3.0f, .damageScale = 1.0f}};
constexpr std::array greatBossFanVolley{
    ShotGroup{.turns = greatBossFanTurns, .speed = 3.15f, .damageScale = 0.32f}};
constexpr std::array greatBossStarVolley{
    ShotGroup{.ringCount = 12, .speed = 2.2f, .damageScale = 1.0f},
    ShotGroup{.ringCount = 6, .ringOffset = pi / 6.0f, .speed = 1.45f, .damageScale = 0.38f}};
constexpr std::array greatBossSweepVolley{
    ShotGroup{.ringCount = 8, .ringSpin = 0.45f, .speed = 2.55f, .damageScale = 0.75f},
    ShotGroup{.turns = greatBossFlankTurns, .speed = 3.6f, .damageScale = 0.34f}};

// Attack timers divide by a pace that grows with the wave (and in the ash wastes), up to a cap.
struct Pace {
    float perWave;
    float ashBonus;
    float cap;
};

constexpr Pace shooterPace{0.018f, 0.0f, 2.2f};
constexpr Pace bossShotPace{0.025f, 0.28f, 2.5f};
constexpr Pace steadyPace{0.0f, 0.0f, 1.0f};
constexpr Pace greatBossSpecialPace{0.018f, 0.22f, 2.2f};

// Volleys are indexed by variant.
struct ShooterAttack {
    std::array<Volley, 2> volleys;
    float delayMin;
    float delayMax;
};

constexpr ShooterAttack basicShooter{{basicSingleVolley, basicFanVolley}, 1.8f, 2.5f};
constexpr ShooterAttack fastShooter{{fastPairVolley, fastPairVolley}, 1.25f, 1.7f};
constexpr ShooterAttack heavyShooter{{heavyRingVolley, heavyRingVolley}, 2.8f, 3.5f};

// An empty special volley means that variant has no special attack.
struct BossAttack {
    std::array<Volley, 2> primary;
    float primaryDelay;
    std::array<Volley, 2> special;
    float specialDelay;
    float specialDelayAsh;
    Pace specialPace;
};

constexpr BossAttack bossAttack{{bossFanVolley, bossFanVolley}, 1.35f, {Volley{}, bossRingVolley}, 3.1f, 2.5f, steadyPace};
constexpr BossAttack greatBossAttack{{greatBossSingleVolley, greatBossFanVolley},
                                     0.86f,
                                     {greatBossStarVolley, greatBossSweepVolley},
                                     3.6f,
                                     3.6f,
                                     greatBossSpecialPace};

// The damage share and size of a hostile shot by what fired it.
struct HostileShot {
    float damageFactor;
    float radius;
};

constexpr HostileShot shooterShot{0.55f, 0.1f};
constexpr HostileShot greatBossShot{0.24f, 0.16f};
constexpr HostileShot bossShot{0.28f, 0.13f};

const ShooterAttack* shooterAttackOf(EnemyType type) {
    switch (type) {
    case EnemyType::Basic:
        return &basicShooter;
    case EnemyType::Fast:
        return &fastShooter;
    case EnemyType::Heavy:
        return &heavyShooter;
    case EnemyType::Boss:
    case EnemyType::GreatBoss:
        return nullptr;
    }
    return nullptr;
}

const BossAttack* bossAttackOf(EnemyType type) {
    switch (type) {
    case EnemyType::Boss:
        return &bossAttack;
    case EnemyType::GreatBoss:
        return &greatBossAttack;
    case EnemyType::Basic:
    case EnemyType::Fast:
    case EnemyType::Heavy:
        return nullptr;
    }
    return nullptr;
}

std::size_t variantIndex(int variant) {
    return variant == 1 ? 1 : 0;
}

struct Battle {
    float runTime;
    int wave;
    bool ash;
};

float paceDivisor(Pace pace, const Battle& battle) {
    return std::min(1.0f + pace.perWave * static_cast<float>(battle.wave - 1) + (battle.ash ? pace.ashBonus : 0.0f),
                    pace.cap);
}

void fireVolley(QuillfernGame& game, const Enemy& enemy, Vec2 aim, const Battle& battle, Volley volley) {
    for (const ShotGroup& group : volley) {
        for (const float turn : group.turns) {
            game.spawnBossProjectile(enemy, QuillfernGame::rotated(aim, turn), group.speed, group.damageScale);
        }
        float offset = group.ringSpin * battle.runTime;
        if (group.ringFollowsPhase) {
            offset += enemy.phase;
        }
        offset += group.ringOffset;
        for (int i = 0; i < group.ringCount; ++i) {
            const float theta = twoPi * static_cast<float>(i) / static_cast<float>(group.ringCount) + offset;
            game.spawnBossProjectile(enemy, {std::cos(theta), std::sin(theta)}, group.speed, group.damageScale);
        }
    }
}

// A shooter fires only within range; its timer keeps running below zero while it waits.
void fireShooterVolley(QuillfernGame& game, Enemy& enemy, Vec2 aim, float distanceSquared, const Battle& battle) {
    if (!enemy.shooter || distanceSquared > shooterRangeSquared || enemy.shotTimer > 0.0f) {
        return;
    }
    const ShooterAttack* attack = shooterAttackOf(enemy.type);
    if (attack == nullptr) {
        return;
    }
    fireVolley(game, enemy, aim, battle, attack->volleys[variantIndex(enemy.variant)]);
    enemy.shotTimer = game.randomFloat(attack->delayMin, attack->delayMax) / paceDivisor(shooterPace, battle);
}

// Bosses fire at any distance: the primary volley first, then the special attack when due.
void fireBossAttacks(QuillfernGame& game, Enemy& enemy, Vec2 aim, const Battle& battle) {
    const BossAttack* attack = bossAttackOf(enemy.type);
    if (attack == nullptr) {
        return;
    }
    const std::size_t variant = variantIndex(enemy.variant);
    if (enemy.shotTimer <= 0.0f) {
        fireVolley(game, enemy, aim, battle, attack->primary[variant]);
        enemy.shotTimer = attack->primaryDelay / paceDivisor(bossShotPace, battle);
    }
    const Volley special = attack->special[variant];
    if (!special.empty() && enemy.specialTimer <= 0.0f) {
        fireVolley(game, enemy, aim, battle, special);
        const float delay = battle.ash ? attack->specialDelayAsh : attack->specialDelay;
        enemy.specialTimer = delay / paceDivisor(attack->specialPace, battle);
    }
}

// The offset to the player divided by its length; nothing when the enemy stands on the player.
Vec2 aimAlong(Vec2 offset, float distanceSquared) {
    if (distanceSquared <= 1e-6f) {
        return {0.0f, 0.0f};
    }
    const float length = std::sqrt(distanceSquared);
    return {offset.x / length, offset.y / length};
}

} // namespace

void QuillfernGame::updateEnemies(float dt) {
    const Battle battle{runTime, wave, world == World::AshWastes};
    for (Enemy& enemy : enemies) {
        enemy.contactCooldown = countDown(enemy.contactCooldown, dt);
        enemy.shotTimer -= dt;
        enemy.specialTimer -= dt;

        // Aim and contact both use the distance from before this step's move.
        const Vec2 offset{playerPosition.x - enemy.position.x, playerPosition.y - enemy.position.y};
        const float distanceSquared = lengthSquared(offset);
        const Vec2 aim = aimAlong(offset, distanceSquared);

        if (!enemy.shooter || distanceSquared >= shooterHoldDistanceSquared) {
            enemy.position.x += aim.x * enemy.speed * dt;
            enemy.position.y += aim.y * enemy.speed * dt;
        }

        const float reach = enemy.radius + contactReach;
        if (reach * reach >= distanceSquared && enemy.contactCooldown <= 0.0f) {
            health -= enemy.damage;
            enemy.contactCooldown = contactCooldownSeconds;
            kelvo::AudioEngine::play(hurtClip, effectsVolume);
        }

        fireShooterVolley(*this, enemy, aim, distanceSquared, battle);
        fireBossAttacks(*this, enemy, aim, battle);
    }
}

void QuillfernGame::spawnBossProjectile(const Enemy& enemy, Vec2 direction, float speed, float damageScale) {
    const HostileShot& shot = enemy.shooter                        ? shooterShot
                              : enemy.type == EnemyType::GreatBoss ? greatBossShot
                                                                   : bossShot;
    Projectile projectile;
    projectile.position = enemy.position;
    projectile.velocity = {direction.x * speed, direction.y * speed};
    projectile.damage = (enemy.damage * shot.damageFactor) * damageScale;
    projectile.radius = shot.radius;
    projectile.life = hostileShotLife;
    projectile.pierce = 0;
    projectile.hostile = true;
    projectiles.push_back(projectile);
}
