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
// The enemy grid is filed once the shots are expected to get past 1 / longScanShare of the
// enemies, and all the shots left past filingCost times as many enemies as there are.
constexpr double longScanShare = 8.0;
constexpr double filingCost = 10.0;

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

// The first record from `index` on that the shot touches, or the end of the array. Nothing
// changes while it looks, so it reads the shot and the array's extent once.
template <typename Record>
std::size_t nextTouched(const QuillfernGame::Projectile& shot, const std::vector<Record>& records,
                        std::size_t index) {
    const QuillfernGame::Projectile probe = shot;
    const Record* const data = records.data();
    const std::size_t size = records.size();
    while (index < size && !touches(probe, data[index])) {
        ++index;
    }
    return index;
}

// How a scan of one array ended: whether the shot was used up, how many records lay up to
// where it stopped, and how many it hit.
struct ScanEnd {
    bool usedUp = false;
    std::size_t passed = 0;
    std::size_t hits = 0;
};

// Walks the records from index 0 and hits every one the shot overlaps. hit(index) applies the
// damage and returns whether it removed the record, in which case the record moved into the
// slot is tested next.
template <typename Record, typename Hit>
ScanEnd scanHits(QuillfernGame::Projectile& shot, const std::vector<Record>& records, Hit hit) {
    ScanEnd end;
    std::size_t index = nextTouched(shot, records, 0);
    while (index < records.size()) {
        const bool removed = hit(index);
        ++end.hits;
        if (shot.pierce == 0) {
            end.usedUp = true;
            end.passed = index + 1;
            return end;
        }
        shot.pierce -= 1;
        index = nextTouched(shot, records, removed ? index : index + 1);
    }
    end.passed = records.size();
    return end;
}

// The walk of scanHits over the enemies, visiting only those the grid names, in ascending
// index: every enemy the shot may touch. hit(index) tells the grid of a kill, and the grid names
// the freed slot again when the enemy moved into it was named, as the walk tests that slot
// again; an enemy it does not name is out of reach, and the walk would pass over it. Without a
// grid, or when its names would cost more than a walk expected to pass `walkLength` enemies,
// the shot walks.
template <typename Hit>
ScanEnd scanEnemyHits(QuillfernGame::Projectile& shot, const std::vector<QuillfernGame::Enemy>& enemies,
                      quillfern::EnemyGrid* grid, double walkLength, Hit hit) {
    if (grid == nullptr || !grid->nameCandidates(shot.position, shot.radius, walkLength)) {
        return scanHits(shot, enemies, hit);
    }
    ScanEnd end;
    std::uint32_t index = 0;
    while (grid->nextCandidate(index)) {
        if (!touches(shot, enemies[index])) {
            continue;
        }
        hit(index);
        ++end.hits;
        if (shot.pierce == 0) {
            grid->dropCandidates();
            end.usedUp = true;
            end.passed = index + 1;
            return end;
        }
        shot.pierce -= 1;
    }
    end.passed = enemies.size();
    return end;
}

// What the step's enemy scans have met so far: the enemies up to where they stopped and the
// hits they made. At that rate of hits a shot is expected to get as far as its pierce allows,
// and through the whole array at most. The counts are kept as doubles, which hold them exactly.
class ScanRecord {
public:
    void add(const ScanEnd& scan) {
        passed_ += static_cast<double>(scan.passed);
        hits_ += static_cast<double>(scan.hits);
    }

    double expectedPass(int pierce, std::size_t enemies) const {
        const auto all = static_cast<double>(enemies);
        if (hits_ == 0.0 || pierce < 0) {
            return all;
        }
        return std::min(all, (static_cast<double>(pierce) + 1.0) * passed_ / hits_);
    }

    // Filing the enemies costs about as much as testing each a few times; it pays once the
    // scans have shown that the shots left get far into the array. Until then, and in a crowd
    // where the shots are used up on the first enemies, the plain walk is the cheaper scan.
    // Written without a division, as it is asked for every shot until the grid is filed.
    bool gridPays(int pierce, std::size_t enemies, std::size_t shotsLeft) const {
        const auto left = static_cast<double>(shotsLeft);
        if (passed_ == 0.0 || left < filingCost) {
            return false;
        }
        if (hits_ == 0.0 || pierce < 0) {
            return true;
        }
        // The expected pass, and the whole array, times the hits.
        const double pass = (static_cast<double>(pierce) + 1.0) * passed_;
        const double all = static_cast<double>(enemies) * hits_;
        return pass * longScanShare >= all && std::min(pass, all) * left >= filingCost * all;
    }

private:
    double passed_ = 0.0;
    double hits_ = 0.0;
};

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
    // Enemies stand still during this step; the grid is filed once, when it pays.
    quillfern::EnemyGrid grid;
    bool gridFiled = false;
    ScanRecord record;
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
            if (!gridFiled && record.gridPays(shot.pierce, enemies.size(), projectiles.size() - index)) {
                grid.build(enemies);
                gridFiled = true;
            }
            // The break operations never touch the projectile array, so the reference holds.
            const auto hitEnemy = [this, &shot, &grid, gridFiled](std::size_t hit) {
                Enemy& enemy = enemies[hit];
                enemy.health -= shot.damage;
                if (leechTimer > 0.0f) {
                    health = std::min(health + leechShare * shot.damage, maxHealth);
                }
                if (enemy.health <= 0.0f) {
                    killEnemy(hit);
                    if (gridFiled) {
                        grid.removeSwappingLast(static_cast<std::uint32_t>(hit),
                                                static_cast<std::uint32_t>(enemies.size()));
                    }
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
            const ScanEnd scan =
                scanEnemyHits(shot, enemies, gridFiled ? &grid : nullptr,
                              gridFiled ? record.expectedPass(shot.pierce, enemies.size()) : 0.0, hitEnemy);
            record.add(scan);
            spent = scan.usedUp || scanHits(shot, crates, hitCrate).usedUp || scanHits(shot, barrels, hitBarrel).usedUp;
        }

        if (spent) {
            removeSwappingLast(projectiles, index);
        } else {
            ++index;
        }
    }
}
