// Combat.cpp — the player's automatic weapon and every projectile in flight. The weapon picks
// the nearest target in range (crates and barrels close by first) and fires a volley with
// spread, random deviation and critical rolls; the projectile step moves all shots and
// resolves their hits on the player, enemies, crates and barrels, with pierce and Leech.
#include "QuillfernGame.hpp"

#include "core/EnemyGrid.hpp"
#include "core/Removal.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Props within this distance are shot at before any enemy.
constexpr float propPriorityRange = 5.0f;
constexpr float hasteAttackFactor = 1.35f;
constexpr float volleySpread = 0.13f;
constexpr float deviationMin = 0.38f;
constexpr float deviationMax = 0.7f;
constexpr float furyDamageFactor = 1.6f;
constexpr float shotSpeed = 8.5f;
constexpr float shotRadius = 0.1f;
constexpr float shotLife = 2.0f;
constexpr float shotVolume = 0.35f;
// Hostile shots hit a player body of this radius.
constexpr float playerHitRadius = 0.25f;
constexpr float leechShare = 0.08f;
constexpr float hitFlashSeconds = 0.14f;

// Nearest record within the limit; the limit shrinks to each find, so among equally near
// records the one met last wins.
template <typename Record>
void considerTargets(const std::vector<Record>& records, QuillfernGame::Vec2 from, float& limit,
                     std::optional<QuillfernGame::Vec2>& target) {
    for (const Record& record : records) {
        const float squared = QuillfernGame::distanceSquared(record.position, from);
        if (squared <= limit) {
            limit = squared;
            target = record.position;
        }
    }
}

// A shot touches a record when the squared distance of the centres is not above the squared
// sum of the radii (written as "not above" so that a NaN counts as touching, as it always has).
template <typename Record>
bool touches(const QuillfernGame::Projectile& shot, const Record& record) {
    const float reach = shot.radius + record.radius;
    return !(QuillfernGame::distanceSquared(shot.position, record.position) > reach * reach);
}

// Walks the records from index 0 and hits every one the shot overlaps. hit(index) applies the
// damage and returns whether it removed the record, in which case the record moved into the
// slot is tested next. Returns whether the shot was used up.
template <typename Record, typename Hit>
bool scanHits(QuillfernGame::Projectile& shot, std::vector<Record>& records, Hit hit) {
    std::size_t index = 0;
    while (index < records.size()) {
        if (!touches(shot, records[index])) {
            ++index;
            continue;
        }
        const bool removed = hit(index);
        if (shot.pierce == 0) {
            return true;
        }
        shot.pierce -= 1;
        if (!removed) {
            ++index;
        }
    }
    return false;
}

// The walk of scanHits over the enemies, visiting only the grid's candidates, which are every
// enemy the shot may touch, in ascending index. When a kill moves the last enemy into the freed
// slot, that enemy is tested next if it is a candidate (then it is the last one of the list)
// and passed over otherwise, as the walk would find it out of reach. hit(index) tells the grid
// of a kill.
template <typename Hit>
bool scanEnemyHits(QuillfernGame::Projectile& shot, const std::vector<QuillfernGame::Enemy>& enemies,
                   const quillfern::EnemyGrid& grid, std::vector<std::uint32_t>& candidates, Hit hit) {
    grid.candidates(shot.position, shot.radius, candidates);
    std::size_t next = 0;
    while (next < candidates.size()) {
        const std::uint32_t index = candidates[next];
        if (!touches(shot, enemies[index])) {
            ++next;
            continue;
        }
        const bool removed = hit(index);
        if (shot.pierce == 0) {
            return true;
        }
        shot.pierce -= 1;
        const bool movedIn = removed && enemies.size() != index;
        if (movedIn && candidates.back() == enemies.size()) {
            candidates.pop_back();
        } else {
            ++next;
        }
    }
    return false;
}

} // namespace

void QuillfernGame::updateAutoAttack(float dt) {
    attackTimer -= dt;
    if (attackTimer > 0.0f) {
        return;
    }

    std::optional<Vec2> target;
    float limit = attackRange > propPriorityRange ? propPriorityRange * propPriorityRange
                                                  : attackRange * attackRange;
    considerTargets(crates, playerPosition, limit, target);
    considerTargets(barrels, playerPosition, limit, target);
    if (!target) {
        limit = attackRange * attackRange;
        considerTargets(enemies, playerPosition, limit, target);
        considerTargets(crates, playerPosition, limit, target);
        considerTargets(barrels, playerPosition, limit, target);
    }
    if (!target) {
        return;
    }

    attackTimer = hasteTimer > 0.0f ? 1.0f / (attackRate * hasteAttackFactor) : 1.0f / attackRate;

    const Vec2 aim{target->x - playerPosition.x, target->y - playerPosition.y};
    float baseAngle = 0.0f;
    if (lengthSquared(aim) > 1e-6f) {
        const Vec2 direction = normalized(aim);
        baseAngle = std::atan2(direction.y, direction.x);
    }

    for (int shot = 0; shot < projectileCount; ++shot) {
        const float spread =
            (static_cast<float>(shot) - static_cast<float>(projectileCount - 1) * 0.5f) * volleySpread;
        float deviation = 0.0f;
        if (randomFloat(0.0f, 1.0f) > accuracy) {
            const float sign = randomFloat(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
            deviation = sign * randomFloat(deviationMin, deviationMax);
        }
        float shotDamage = damage;
        if (furyTimer > 0.0f) {
            shotDamage *= furyDamageFactor;
        }
        if (critChance > randomFloat(0.0f, 1.0f)) {
            shotDamage *= critMultiplier;
        }
        const float angle = (spread + baseAngle) + deviation;
        projectiles.push_back({playerPosition,
                               {shotSpeed * std::cos(angle), shotSpeed * std::sin(angle)},
                               shotDamage,
                               shotRadius,
                               shotLife,
                               pierce,
                               false});
    }
    kelvo::AudioEngine::play(shotClip, shotVolume * effectsVolume);
}

void QuillfernGame::updateProjectiles(float dt) {
    // Enemies stand still during this step; the grid is filed once, at the first player shot.
    quillfern::EnemyGrid grid;
    bool gridFiled = false;
    std::vector<std::uint32_t> candidates;
    std::size_t index = 0;
    while (index < projectiles.size()) {
        Projectile& shot = projectiles[index];
        shot.position.x += shot.velocity.x * dt;
        shot.position.y += shot.velocity.y * dt;
        shot.life -= dt;

        bool spent = shot.life <= 0.0f;
        if (!spent && shot.hostile) {
            const float reach = shot.radius + playerHitRadius;
            if (reach * reach >= distanceSquared(shot.position, playerPosition)) {
                health -= shot.damage;
                kelvo::AudioEngine::play(hurtClip, effectsVolume);
                spent = true;
            }
        } else if (!spent) {
            // The break operations never touch the projectile array, so the reference holds.
            const auto hitEnemy = [this, &shot, &grid](std::uint32_t hit) {
                Enemy& enemy = enemies[hit];
                enemy.health -= shot.damage;
                if (leechTimer > 0.0f) {
                    health = std::min(health + leechShare * shot.damage, maxHealth);
                }
                if (enemy.health <= 0.0f) {
                    killEnemy(hit);
                    grid.removeSwappingLast(hit, static_cast<std::uint32_t>(enemies.size()));
                    return true;
                }
                return false;
            };
            const auto hitCrate = [this, &shot](std::size_t hit) {
                Crate& crate = crates[hit];
                crate.health -= shot.damage;
                crate.hitFlash = hitFlashSeconds;
                if (crate.health <= 0.0f) {
                    destroyCrate(hit);
                    return true;
                }
                return false;
            };
            const auto hitBarrel = [this, &shot](std::size_t hit) {
                Barrel& barrel = barrels[hit];
                barrel.health -= shot.damage;
                barrel.hitFlash = hitFlashSeconds;
                if (barrel.health <= 0.0f) {
                    destroyBarrel(hit);
                    return true;
                }
                return false;
            };
            if (!gridFiled) {
                grid.build(enemies, shotRadius);
                gridFiled = true;
            }
            spent = scanEnemyHits(shot, enemies, grid, candidates, hitEnemy) || scanHits(shot, crates, hitCrate) ||
                    scanHits(shot, barrels, hitBarrel);
        }

        if (spent) {
            removeSwappingLast(projectiles, index);
        } else {
            ++index;
        }
    }
}
