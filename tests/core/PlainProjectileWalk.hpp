// PlainProjectileWalk.hpp — the projectile step with no broad phase, as the game's rules state
// it: every player shot tests every enemy, then every crate, then every barrel, walking each
// array by index from 0, and every removal moves the last record into the freed slot, which is
// handled again. The game's own step asks a grid which enemies are near; it must leave the game
// exactly as this walk leaves it. The differential test and the scan benchmark hold the two
// side by side.
#pragma once

#include "support/GameAccess.hpp"

#include "kelvo/Kelvo.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace plainwalk {

using Game = QuillfernGame;

constexpr float playerHitRadius = 0.25f;
constexpr float leechShare = 0.08f;
constexpr float hitFlashSeconds = 0.14f;

// A record is hit unless the squared distance of the centres is above the squared sum of the
// radii; the game has always counted a NaN distance as a hit.
inline bool hits(const Game::Projectile& shot, Game::Vec2 position, float radius) {
    const float reach = shot.radius + radius;
    return !(Game::distanceSquared(shot.position, position) > reach * reach);
}

template <typename Record>
void removeSwappingLast(std::vector<Record>& records, std::size_t index) {
    records[index] = records.back();
    records.pop_back();
}

// The enemy scan; returns whether the shot was used up.
inline bool scanEnemies(QuillfernGameTestAccess& a, Game::Projectile& shot) {
    std::size_t index = 0;
    while (index < a.enemies().size()) {
        Game::Enemy& enemy = a.enemies()[index];
        if (!hits(shot, enemy.position, enemy.radius)) {
            ++index;
            continue;
        }
        enemy.health -= shot.damage;
        if (a.leechTimer() > 0.0f) {
            a.health() = std::min(a.health() + leechShare * shot.damage, a.maxHealth());
        }
        const bool killed = enemy.health <= 0.0f;
        if (killed) {
            a.game.killEnemy(index);
        }
        if (shot.pierce == 0) {
            return true;
        }
        shot.pierce -= 1;
        if (!killed) {
            ++index;
        }
    }
    return false;
}

// The crate or barrel scan, breaking a record with `destroy`; returns whether the shot was
// used up.
template <typename Record, typename Destroy>
bool scanProps(std::vector<Record>& records, Game::Projectile& shot, Destroy destroy) {
    std::size_t index = 0;
    while (index < records.size()) {
        Record& record = records[index];
        if (!hits(shot, record.position, record.radius)) {
            ++index;
            continue;
        }
        record.health -= shot.damage;
        record.hitFlash = hitFlashSeconds;
        const bool broken = record.health <= 0.0f;
        if (broken) {
            destroy(index);
        }
        if (shot.pierce == 0) {
            return true;
        }
        shot.pierce -= 1;
        if (!broken) {
            ++index;
        }
    }
    return false;
}

inline void updateProjectiles(QuillfernGameTestAccess& a, float dt) {
    std::vector<Game::Projectile>& projectiles = a.projectiles();
    std::size_t index = 0;
    while (index < projectiles.size()) {
        Game::Projectile& shot = projectiles[index];
        shot.position.x += shot.velocity.x * dt;
        shot.position.y += shot.velocity.y * dt;
        shot.life -= dt;

        bool removed = shot.life <= 0.0f;
        if (!removed && shot.hostile) {
            const float reach = shot.radius + playerHitRadius;
            if (reach * reach >= Game::distanceSquared(shot.position, a.playerPosition())) {
                a.health() -= shot.damage;
                kelvo::AudioEngine::play(a.hurtClip(), a.effectsVolume());
                removed = true;
            }
        } else if (!removed) {
            removed = scanEnemies(a, shot) ||
                      scanProps(a.crates(), shot, [&a](std::size_t hit) { a.game.destroyCrate(hit); }) ||
                      scanProps(a.barrels(), shot, [&a](std::size_t hit) { a.game.destroyBarrel(hit); });
        }

        if (removed) {
            removeSwappingLast(projectiles, index);
        } else {
            ++index;
        }
    }
}

} // namespace plainwalk
