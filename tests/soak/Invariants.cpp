// Invariants.cpp — the checks behind InvariantWatch. Every check is cheap when it holds; the
// description of a broken one is built only then, so a frame of 1400 enemies stays fast.
#include "soak/Invariants.hpp"

#include "kelvo/Color.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace soak {

namespace {

using Game = QuillfernGame;
using Screen = Game::Screen;
using EnemyType = Game::EnemyType;

constexpr std::size_t enemyCap = 1400;
constexpr std::size_t crateLimit = 4;
constexpr std::size_t barrelLimit = 2;
constexpr float nightLength = 600.0f;
constexpr float waveLength = 40.0f;
constexpr int finalBossWave = 16;
constexpr int bossWaveEvery = 3;

constexpr float attackRangeCap = 6.0f;
constexpr float accuracyCap = 1.0f;
constexpr int pierceCap = 8;
constexpr float critChanceCap = 0.75f;
constexpr float regenerationCap = 1.5f;

constexpr float longestGroupInterval = 1.05f;
constexpr float longestCrateWait = 40.0f;
constexpr float longestBarrelWait = 80.0f;
constexpr float magnetSeconds = 4.0f;
constexpr float buffSeconds = 35.0f;
constexpr float reviveContactGrace = 2.0f;
constexpr float hostileShotLife = 7.0f;
constexpr float playerShotLife = 2.0f;
constexpr float playerShotRadius = 0.1f;
constexpr float hitFlashSeconds = 0.14f;

constexpr int upgradeKinds = 12;
constexpr int rarityKinds = 3;
constexpr int pickupKinds = 5;
constexpr int enemyKinds = 5;

// Collects the first broken invariant of a frame.
class Findings {
public:
    void require(bool holds, std::string_view what) {
        if (!holds && first_.empty()) {
            first_ = what;
        }
    }
    void require(bool holds, std::string_view what, std::size_t index) {
        if (!holds && first_.empty()) {
            first_ = std::string(what) + " (record " + std::to_string(index) + ")";
        }
    }
    void finite(float value, std::string_view what) { require(std::isfinite(value), what); }
    void finite(float value, std::string_view what, std::size_t index) { require(std::isfinite(value), what, index); }
    void finite(Game::Vec2 value, std::string_view what) { require(std::isfinite(value.x) && std::isfinite(value.y), what); }
    void finite(Game::Vec2 value, std::string_view what, std::size_t index) {
        require(std::isfinite(value.x) && std::isfinite(value.y), what, index);
    }
    void within(float value, float low, float high, std::string_view what) {
        require(value >= low && value <= high, what);
    }

    std::string take() { return std::move(first_); }

private:
    std::string first_;
};

bool isBoss(EnemyType type) {
    return type == EnemyType::Boss || type == EnemyType::GreatBoss;
}

bool isCapped(QuillfernGameTestAccess& a, Game::Upgrade upgrade) {
    switch (upgrade) {
    case Game::Upgrade::AttackRange: return a.attackRange() >= attackRangeCap;
    case Game::Upgrade::Accuracy: return a.accuracy() >= accuracyCap;
    case Game::Upgrade::Pierce: return a.pierce() >= pierceCap;
    case Game::Upgrade::CritChance: return a.critChance() >= critChanceCap;
    case Game::Upgrade::Regeneration: return a.regeneration() >= regenerationCap;
    case Game::Upgrade::Damage:
    case Game::Upgrade::MaxHealth:
    case Game::Upgrade::AttackSpeed:
    case Game::Upgrade::MoveSpeed:
    case Game::Upgrade::PickupRange:
    case Game::Upgrade::ProjectileCount:
    case Game::Upgrade::CritDamage: return false;
    }
    return false;
}

void checkPlayer(QuillfernGameTestAccess& a, Findings& f) {
    f.finite(a.playerPosition(), "player position finite");
    f.finite(a.cameraPosition(), "camera position finite");
    f.finite(a.health(), "health finite");
    f.finite(a.maxHealth(), "maxHealth finite");
    f.require(a.health() <= a.maxHealth(), "health at most maxHealth");
    f.require(a.health() >= 0.0f, "health not negative");
    const Screen screen = a.screen();
    const bool alive = screen == Screen::Playing || screen == Screen::LevelUp || screen == Screen::BarrelChoice ||
                       screen == Screen::Pause;
    f.require(!alive || a.health() > 0.0f, "health above 0 while the run goes on");

    for (const float stat : {a.moveSpeed(), a.pickupRange(), a.damage(), a.attackRate(), a.critMultiplier()}) {
        f.finite(stat, "player stat finite");
        f.require(stat > 0.0f, "player stat above 0");
    }
    f.finite(a.attackRange(), "attackRange finite");
    f.within(a.attackRange(), 0.0f, attackRangeCap, "attackRange within its cap");
    f.finite(a.accuracy(), "accuracy finite");
    f.require(a.accuracy() <= accuracyCap, "accuracy within its cap");
    f.finite(a.critChance(), "critChance finite");
    f.require(a.critChance() <= critChanceCap, "critChance within its cap");
    f.finite(a.regeneration(), "regeneration finite");
    f.within(a.regeneration(), 0.0f, regenerationCap, "regeneration within its cap");
    f.require(a.pierce() >= 0 && a.pierce() <= pierceCap, "pierce within its cap");
    f.require(a.projectileCount() >= 1, "at least one projectile per volley");
}

void checkTimers(QuillfernGameTestAccess& a, Findings& f) {
    for (const float timer : {a.runTime(), a.spawnTimer(), a.attackTimer(), a.magnetTimer(), a.crateTimer(),
                              a.barrelTimer(), a.furyTimer(), a.hasteTimer(), a.leechTimer(), a.fpsWindowTime(),
                              a.fps(), a.frameMilliseconds(), a.musicVolume(), a.effectsVolume()}) {
        f.finite(timer, "timer or counter finite");
    }
    f.require(a.spawnTimer() <= longestGroupInterval, "spawn timer at most the longest group interval");
    f.require(a.crateTimer() <= longestCrateWait, "crate timer at most the longest wait");
    f.require(a.barrelTimer() <= longestBarrelWait, "barrel timer at most the longest wait");
    f.within(a.magnetTimer(), 0.0f, magnetSeconds, "magnet timer within 0..4");
    f.within(a.furyTimer(), 0.0f, buffSeconds, "fury timer within 0..35");
    f.within(a.hasteTimer(), 0.0f, buffSeconds, "haste timer within 0..35");
    f.within(a.leechTimer(), 0.0f, buffSeconds, "leech timer within 0..35");
    f.require(a.fps() > 0.0f, "fps above 0");
}

void checkClock(QuillfernGameTestAccess& a, Findings& f) {
    f.require(a.lastBossWave() >= 0 && a.lastBossWave() % bossWaveEvery == 0 && a.lastBossWave() <= a.wave(),
              "last boss wave a passed multiple of 3");
    if (a.finalBossActive()) {
        f.require(a.wave() == finalBossWave, "wave 16 once the final boss is here");
        f.require(a.runTime() >= nightLength, "run clock at dawn or later once the final boss is here");
        return;
    }
    f.require(a.runTime() >= 0.0f && a.runTime() < nightLength, "run clock within the night before dawn");
    f.require(a.wave() == static_cast<int>(a.runTime() / waveLength) + 1, "wave follows the run clock");
}

void checkEnemies(QuillfernGameTestAccess& a, Findings& f) {
    const auto& enemies = a.enemies();
    std::size_t bosses = 0;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Game::Enemy& e = enemies[i];
        f.finite(e.position, "enemy position finite", i);
        for (const float value : {e.health, e.maxHealth, e.speed, e.damage, e.radius, e.contactCooldown, e.shotTimer,
                                  e.specialTimer, e.phase}) {
            f.finite(value, "enemy field finite", i);
        }
        const int type = static_cast<int>(e.type);
        f.require(type >= 0 && type < enemyKinds, "enemy kind known", i);
        f.require(e.variant == 0 || e.variant == 1, "enemy variant 0 or 1", i);
        f.require(e.health > 0.0f && e.health <= e.maxHealth, "enemy health within 0..maxHealth", i);
        f.require(e.speed > 0.0f && e.damage > 0.0f && e.radius > 0.0f, "enemy speed, damage, radius above 0", i);
        f.require(e.contactCooldown >= 0.0f && e.contactCooldown <= reviveContactGrace,
                  "enemy contact cooldown within 0..2", i);
        f.require(!e.finalBoss || e.type == EnemyType::GreatBoss, "final boss is a great boss", i);
        f.require(!isBoss(e.type) || (!e.elite && !e.shooter), "bosses are neither elite nor shooters", i);
        f.require(e.finalBoss == a.finalBossActive(), "final boss flag only after dawn, and on every enemy then", i);
        bosses += isBoss(e.type) ? 1 : 0;
    }

    if (a.finalBossActive()) {
        if (a.won()) {
            f.require(enemies.empty(), "no enemy left after the final boss died");
        } else {
            f.require(enemies.size() == 1, "the final boss alone after dawn");
        }
        return;
    }
    f.require(enemies.size() - bosses <= enemyCap, "at most 1400 enemies besides the bosses");
    f.require(bosses <= static_cast<std::size_t>(a.lastBossWave() / bossWaveEvery), "no more bosses than arrived");
}

void checkProjectiles(QuillfernGameTestAccess& a, Findings& f) {
    const auto& projectiles = a.projectiles();
    for (std::size_t i = 0; i < projectiles.size(); ++i) {
        const Game::Projectile& p = projectiles[i];
        f.finite(p.position, "projectile position finite", i);
        f.finite(p.velocity, "projectile velocity finite", i);
        f.finite(p.damage, "projectile damage finite", i);
        f.finite(p.radius, "projectile radius finite", i);
        f.finite(p.life, "projectile life finite", i);
        f.require(p.damage > 0.0f && p.radius > 0.0f, "projectile damage and radius above 0", i);
        if (p.hostile) {
            f.require(p.life > 0.0f && p.life <= hostileShotLife, "hostile shot life within 0..7", i);
            f.require(p.pierce == 0, "hostile shot does not pierce", i);
        } else {
            f.require(p.life > 0.0f && p.life <= playerShotLife, "player shot life within 0..2", i);
            f.require(p.pierce >= 0 && p.pierce <= pierceCap, "player shot pierce within 0..8", i);
            f.require(p.radius == playerShotRadius, "player shot radius 0.1", i);
        }
    }
}

void checkPickups(QuillfernGameTestAccess& a, Findings& f) {
    const auto& pickups = a.pickups();
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        const Game::Pickup& p = pickups[i];
        f.finite(p.position, "pickup position finite", i);
        f.finite(p.age, "pickup age finite", i);
        const int kind = static_cast<int>(p.kind);
        f.require(kind >= 0 && kind < pickupKinds, "pickup kind known", i);
        f.require(p.value > 0, "pickup value above 0", i);
        f.require(p.age >= 0.0f, "pickup age not negative", i);
    }
}

template <typename Prop>
void checkProp(const Prop& prop, std::size_t index, Findings& f) {
    f.finite(prop.position, "prop position finite", index);
    for (const float value : {prop.health, prop.maxHealth, prop.radius, prop.hitFlash}) {
        f.finite(value, "prop field finite", index);
    }
    f.require(prop.health > 0.0f && prop.health <= prop.maxHealth, "prop health within 0..maxHealth", index);
    f.require(prop.hitFlash >= 0.0f && prop.hitFlash <= hitFlashSeconds, "prop hit flash within 0..0.14", index);
}

void checkProps(QuillfernGameTestAccess& a, Findings& f) {
    const auto& crates = a.crates();
    const auto& barrels = a.barrels();
    f.require(crates.size() <= crateLimit, "at most 4 crates");
    f.require(barrels.size() <= barrelLimit, "at most 2 barrels");
    if (a.finalBossActive()) {
        f.require(crates.empty() && barrels.empty(), "no crate or barrel after dawn");
    }
    for (std::size_t i = 0; i < crates.size(); ++i) {
        checkProp(crates[i], i, f);
        f.finite(crates[i].phase, "crate phase finite", i);
    }
    for (std::size_t i = 0; i < barrels.size(); ++i) {
        checkProp(barrels[i], i, f);
    }
}

void checkProgress(QuillfernGameTestAccess& a, Findings& f) {
    f.require(a.level() >= 1, "level at least 1");
    f.require(a.experienceNeeded() == (a.level() == 1 ? 10 : 7 * a.level() + 10), "experience needed follows the level");
    f.require(a.experience() >= 0, "experience not negative");
    f.require(a.gold() >= 0, "gold not negative");
    f.require(a.kills() >= 0 && a.revivesUsed() >= 0 && a.rerollsUsed() >= 0, "counters not negative");
    f.require(a.screen() == Screen::LevelUp || a.rerollsUsed() == 0, "rerolls counted only during an offer");
}

void checkScreens(QuillfernGameTestAccess& a, Findings& f) {
    const int screen = static_cast<int>(a.screen());
    f.require(screen >= 0 && screen <= static_cast<int>(Screen::End), "screen known");
    f.require(a.returnScreen() == Screen::MainMenu || a.returnScreen() == Screen::Pause, "settings return screen");
    f.require(a.mainMenuSelection() >= 0 && a.mainMenuSelection() < 3, "main menu selection in range");
    f.require(a.worldSelection() >= 0 && a.worldSelection() < 2, "world selection in range");
    f.require(a.pauseSelection() >= 0 && a.pauseSelection() < 5, "pause selection in range");
    f.require(a.settingsSelection() >= 0 && a.settingsSelection() < 5, "settings selection in range");
    f.require(a.endSelection() >= 0 && a.endSelection() < (a.won() ? 2 : 3), "end selection in range");
    f.require(a.levelUpSelection() >= 0 && a.levelUpSelection() <= 3, "level-up selection in range");
    f.require(a.barrelSelection() >= 0 && a.barrelSelection() < 3, "barrel selection in range");

    if (a.screen() == Screen::End) {
        f.require(a.won() || a.health() == 0.0f, "a defeat leaves health at 0");
        f.require(!a.won() || a.finalBossActive(), "a victory only after dawn");
    }
    if (a.screen() == Screen::LevelUp) {
        const auto& cards = a.upgradeChoices();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const int kind = static_cast<int>(cards[i].upgrade);
            const int rarity = static_cast<int>(cards[i].rarity);
            f.require(kind >= 0 && kind < upgradeKinds && rarity >= 0 && rarity < rarityKinds, "card known", i);
            f.require(kind < 0 || kind >= upgradeKinds || !isCapped(a, cards[i].upgrade), "no capped card offered", i);
        }
        f.require(cards[0].upgrade != cards[1].upgrade && cards[0].upgrade != cards[2].upgrade &&
                      cards[1].upgrade != cards[2].upgrade,
                  "three different cards");
    }
    if (a.screen() == Screen::BarrelChoice) {
        std::array<Game::BarrelBuff, 3> buffs = a.barrelChoices();
        std::sort(buffs.begin(), buffs.end());
        f.require(buffs == std::array{Game::BarrelBuff::Fury, Game::BarrelBuff::Haste, Game::BarrelBuff::Leech},
                  "the three buffs offered");
    }
}

} // namespace

std::string InvariantWatch::check(QuillfernGameTestAccess& a) {
    Findings f;
    checkPlayer(a, f);
    checkTimers(a, f);
    checkClock(a, f);
    checkEnemies(a, f);
    checkProjectiles(a, f);
    checkPickups(a, f);
    checkProps(a, f);
    checkProgress(a, f);
    checkScreens(a, f);
    if (seen_) {
        f.require(a.kills() >= kills_, "kills never fall within a run");
        f.require(a.level() >= level_, "level never falls within a run");
        f.require(a.revivesUsed() >= revivesUsed_, "revives never fall within a run");
        f.require(a.runTime() >= runTime_ || (a.finalBossActive() && a.runTime() == nightLength),
                  "run clock never falls within a run, except onto dawn");
    }
    seen_ = true;
    kills_ = a.kills();
    level_ = a.level();
    revivesUsed_ = a.revivesUsed();
    runTime_ = a.runTime();
    return f.take();
}

std::string checkDrawCalls(const std::vector<kelvo::headless::DrawCall>& calls) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const kelvo::headless::DrawCall& c = calls[i];
        for (const float value : {c.x, c.y, c.width, c.height, c.size, c.color.r, c.color.g, c.color.b, c.color.a}) {
            if (!std::isfinite(value)) {
                return "draw call " + std::to_string(i) + " has a number that is not finite";
            }
        }
    }
    return {};
}

} // namespace soak
