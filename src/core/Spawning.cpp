// Spawning.cpp — the night's clock and its waves, the boss arrivals, and the placing of
// enemy groups, crates and barrels around the player. spawnEnemyAt builds every enemy of the
// game: its stats come from its kind, the wave and the world, then the elite and shooter rolls.
//
// The order of the random draws is part of the behaviour: a run replays from its seed.
#include "QuillfernGame.hpp"

#include "core/Timers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

using EnemyType = QuillfernGame::EnemyType;

constexpr float twoPi = 6.2831855f;

constexpr float nightLength = 600.0f;
constexpr float waveLength = 40.0f;
constexpr int finalBossWave = 16;
constexpr int bossWaveEvery = 3;
constexpr int greatBossWaveEvery = 6;
constexpr float finalBossRadiusFactor = 1.22f;

// Enemies appear on a ring this far from the player, out of view.
constexpr float enemyDistanceMin = 12.0f;
constexpr float enemyDistanceMax = 14.0f;
// With more live enemies than this no group spawns; bosses ignore it.
constexpr std::size_t groupSpawnLimit = 1399;

// Waves from which groups grow by one enemy and their kinds and pace get harder.
constexpr std::array<int, 3> stageStartWaves{6, 10, 14};
constexpr int ashExtraEnemyWave = 12;

constexpr float groupIntervalBase = 1.05f;
constexpr float groupGrowthPerWave = 1.022f;
// The ash wastes speed spawning up further over the first 432 seconds.
constexpr float ashRampSeconds = 2400.0f;
constexpr float ashRampLimit = 0.18f;
constexpr float ashRampFull = 1.18f;

constexpr std::size_t crateLimit = 4;
constexpr float crateRadius = 0.38f;
constexpr std::size_t barrelLimit = 2;
constexpr float barrelRadius = 0.34f;

constexpr int eliteFirstWave = 9;
constexpr int shooterFirstWave = 5;
constexpr float eliteDamageFactor = 1.55f;
constexpr float eliteSpeedFactor = 1.08f;
constexpr float eliteRadiusFactor = 1.28f;
constexpr float shooterSpeedFactor = 0.82f;

struct WorldTuning {
    float healthFactor;
    float speedFactor;
    float damageFactor;
    float eliteChanceCap;
    float eliteHealthFactor;
    float shooterChanceCap;
    float finalBossHealthFactor;
    float finalBossDamageFactor;
    float groupIntervalFloor;
};

constexpr WorldTuning cursedForest{1.0f, 1.0f, 1.0f, 0.2f, 2.5f, 0.52f, 2.0f, 1.25f, 0.14f};
constexpr WorldTuning ashWastes{1.45f, 1.16f, 1.3f, 0.3f, 3.0f, 0.62f, 2.4f, 1.45f, 0.11f};

const WorldTuning& tuningOf(QuillfernGame::World world) {
    return world == QuillfernGame::World::AshWastes ? ashWastes : cursedForest;
}

// Base values of a kind before the wave and world scales; damage grows with the wave itself.
struct KindStats {
    float health;
    float speed;
    float damagePerWave;
    float damage;
    float radius;
    float shotTimer;
    float specialTimer;
    bool common; // may roll elite and shooter
};

// Indexed by EnemyType.
constexpr std::array<KindStats, 5> kindStats{{
    {28.0f, 1.05f, 0.35f, 6.0f, 0.25f, 0.0f, 0.0f, true},
    {18.0f, 1.8f, 0.25f, 5.0f, 0.19f, 0.0f, 0.0f, true},
    {85.0f, 0.62f, 0.65f, 11.0f, 0.36f, 0.0f, 0.0f, true},
    {1050.0f, 0.74f, 0.9f, 18.0f, 0.78f, 0.7f, 1.8f, false},
    {4200.0f, 0.58f, 1.25f, 24.0f, 1.08f, 0.35f, 1.3f, false},
}};

// A kind value outside the enumeration: a plain enemy that no wave or world scales.
constexpr KindStats strayKind{10.0f, 1.0f, 0.0f, 8.0f, 0.24f, 0.0f, 0.0f, false};

bool isEnemyKind(EnemyType type) {
    switch (type) {
    case EnemyType::Basic:
    case EnemyType::Fast:
    case EnemyType::Heavy:
    case EnemyType::Boss:
    case EnemyType::GreatBoss:
        return true;
    }
    return false;
}

struct Scales {
    float health;
    float speed;
    float damage;
};

constexpr Scales unscaled{1.0f, 1.0f, 1.0f};

// p is the wave minus one.
Scales waveScales(float p, const WorldTuning& tuning) {
    return {((0.12f * p + 1.0f) * tuning.healthFactor) * std::pow(1.035f, p),
            tuning.speedFactor * std::min(0.014f * p + 1.0f, 1.85f),
            std::pow(1.018f, p) * ((0.035f * p + 1.0f) * tuning.damageFactor)};
}

float eliteChance(int wave, const WorldTuning& tuning) {
    if (wave < eliteFirstWave) {
        return 0.0f;
    }
    return std::min(0.025f * static_cast<float>(wave - eliteFirstWave) + 0.04f, tuning.eliteChanceCap);
}

float shooterChance(int wave, const WorldTuning& tuning) {
    return std::min(0.04f * static_cast<float>(wave - 4) + 0.02f, tuning.shooterChanceCap);
}

float shooterPace(float p) {
    return std::min(0.018f * p + 1.0f, 2.2f);
}

int spawnStage(int wave) {
    return static_cast<int>(std::count_if(stageStartWaves.begin(), stageStartWaves.end(),
                                          [wave](int start) { return wave >= start; }));
}

float ashRamp(float runTime) {
    const float progress = runTime / ashRampSeconds;
    return progress < ashRampLimit ? 1.0f + progress : ashRampFull;
}

// Seconds between groups; t is the spawn stage. Without the ramp, growth × 1 × pace is the
// same product as pace × growth.
float groupInterval(const WorldTuning& tuning, bool ash, float p, float t, float runTime) {
    const float pace = 1.0f + 0.12f * t;
    const float growth = std::pow(groupGrowthPerWave, p);
    const float ramp = ash ? ashRamp(runTime) : 1.0f;
    return std::max(groupIntervalBase / ((growth * ramp) * pace), tuning.groupIntervalFloor);
}

} // namespace

void QuillfernGame::updateProgression() {
    if (finalBossActive) {
        return;
    }
    if (runTime >= nightLength) {
        const WorldTuning& tuning = tuningOf(world);
        runTime = nightLength;
        finalBossActive = true;
        wave = finalBossWave;
        enemies.clear();
        projectiles.clear();
        crates.clear();
        barrels.clear();
        spawnEnemy(EnemyType::GreatBoss);
        Enemy& boss = enemies.back();
        boss.finalBoss = true;
        boss.health = boss.health * tuning.finalBossHealthFactor;
        boss.maxHealth = boss.health;
        boss.damage *= tuning.finalBossDamageFactor;
        boss.radius *= finalBossRadiusFactor;
        kelvo::AudioEngine::play(bossClip, effectsVolume);
        return;
    }
    wave = static_cast<int>(runTime / waveLength) + 1;
    if (wave != lastBossWave && wave > 1 && wave % bossWaveEvery == 0) {
        lastBossWave = wave;
        spawnEnemy(wave % greatBossWaveEvery == 0 ? EnemyType::GreatBoss : EnemyType::Boss);
        kelvo::AudioEngine::play(bossClip, effectsVolume);
    }
}

void QuillfernGame::updateSpawning(float dt) {
    if (finalBossActive) {
        return;
    }
    crateTimer -= dt;
    barrelTimer -= dt;
    for (Crate& crate : crates) {
        crate.hitFlash = countDown(crate.hitFlash, dt);
    }
    for (Barrel& barrel : barrels) {
        barrel.hitFlash = countDown(barrel.hitFlash, dt);
    }

    // A full set of props lets its timer run on below zero: the next one comes as soon as
    // one is broken.
    if (crateTimer <= 0.0f && crates.size() < crateLimit) {
        const float crateHealth = 10.0f * static_cast<float>(wave - 1) + 45.0f;
        const float distance = randomFloat(7.0f, 10.0f);
        const Vec2 position = randomSpawnPosition(distance);
        const float phase = randomFloat(0.0f, twoPi);
        crates.push_back({position, crateHealth, crateHealth, crateRadius, phase, 0.0f});
        crateTimer = randomFloat(25.0f, 40.0f);
    }
    if (barrelTimer <= 0.0f && barrels.size() < barrelLimit) {
        const float barrelHealth = 16.0f * static_cast<float>(wave - 1) + 90.0f;
        const float distance = randomFloat(6.0f, 9.0f);
        const Vec2 position = randomSpawnPosition(distance);
        barrels.push_back({position, barrelHealth, barrelHealth, barrelRadius, 0.0f});
        barrelTimer = randomFloat(55.0f, 80.0f);
    }

    spawnTimer -= dt;
    const bool ash = world == World::AshWastes;
    const int stage = spawnStage(wave);
    const float p = static_cast<float>(wave - 1);
    const float t = static_cast<float>(stage);
    const float interval = groupInterval(tuningOf(world), ash, p, t, runTime);
    // At the cap the timer stays due, so the group comes on the first step with room.
    if (spawnTimer > 0.0f || enemies.size() > groupSpawnLimit) {
        return;
    }
    spawnTimer = interval;

    const int count = stage + 1 + (ash && wave >= ashExtraEnemyWave ? 1 : 0);
    const float heavyChance = std::min((0.075f * t + 0.02f) + 0.004f * p, 0.38f);
    const float fastChance = std::min((0.08f * t + 0.1f) + 0.005f * p, 0.48f);
    for (int i = 0; i < count && enemies.size() <= groupSpawnLimit; ++i) {
        const float r = randomFloat(0.0f, 1.0f);
        spawnEnemy(r < heavyChance                ? EnemyType::Heavy
                   : r < heavyChance + fastChance ? EnemyType::Fast
                                                  : EnemyType::Basic);
    }
}

void QuillfernGame::spawnEnemy(EnemyType type) {
    const float distance = randomFloat(enemyDistanceMin, enemyDistanceMax);
    spawnEnemyAt(type, randomSpawnPosition(distance));
}

void QuillfernGame::spawnEnemyAt(EnemyType type, Vec2 position) {
    const WorldTuning& tuning = tuningOf(world);
    const float p = static_cast<float>(wave - 1);
    const bool known = isEnemyKind(type);
    const KindStats& stats = known ? kindStats[static_cast<std::size_t>(type)] : strayKind;
    const Scales scales = known ? waveScales(p, tuning) : unscaled;

    Enemy enemy;
    enemy.position = position;
    enemy.type = type;
    enemy.variant = randomFloat(0.0f, 1.0f) >= 0.5f ? 1 : 0;
    enemy.health = stats.health * scales.health;
    enemy.speed = stats.speed * scales.speed;
    enemy.damage = (stats.damagePerWave * static_cast<float>(wave) + stats.damage) * scales.damage;
    enemy.radius = stats.radius;
    enemy.shotTimer = stats.shotTimer;
    enemy.specialTimer = stats.specialTimer;
    enemy.phase = randomFloat(0.0f, twoPi);

    if (stats.common) {
        enemy.elite = eliteChance(wave, tuning) > randomFloat(0.0f, 1.0f);
        if (enemy.elite) {
            enemy.health *= tuning.eliteHealthFactor;
            enemy.damage *= eliteDamageFactor;
            enemy.speed *= eliteSpeedFactor;
            enemy.radius *= eliteRadiusFactor;
        }
        if (wave >= shooterFirstWave) {
            enemy.shooter = shooterChance(wave, tuning) > randomFloat(0.0f, 1.0f);
            if (enemy.shooter) {
                enemy.shotTimer = randomFloat(0.6f, 1.8f) / shooterPace(p);
                enemy.speed *= shooterSpeedFactor;
            }
        }
    }

    enemy.maxHealth = enemy.health;
    enemies.push_back(enemy);
}
