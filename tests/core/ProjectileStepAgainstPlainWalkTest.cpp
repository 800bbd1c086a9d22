// ProjectileStepAgainstPlainWalkTest.cpp — the game's projectile step, whose enemy scan asks a
// grid which enemies are near, against the plain walk of every enemy, on thousands of random
// layouts made to find where a broad phase goes wrong: enemies and shots on the cells' exact
// edges (read from a grid built on the layout), shots whose reach ends exactly at an enemy on
// an edge, bosses and the radii at the cells' limit (0.5 and the float above it), radii of 0
// and huge, numbers that are not finite (a finite x beside a NaN y too), shots around the size
// where a squared reach overflows (with most of the crowd beyond their reach), large pierce, and
// chains of kills that move the last enemies into freed slots. After each step the two games
// must agree bit for bit: every field of every record, the rest of the game's state, and the
// sounds played.
#include "core/EnemyGrid.hpp"
#include "core/PlainProjectileWalk.hpp"
#include "digest/StateDigest.hpp"
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

namespace {

using Game = QuillfernGame;
using Enemy = Game::Enemy;
using Projectile = Game::Projectile;
using Vec2 = Game::Vec2;

constexpr int layoutCount = 3000;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float shotRadius = 0.1f;
constexpr float largestCellRadius = 0.5f;
constexpr int largePierce = 2000000000;

struct Layout {
    std::vector<Enemy> enemies;
    std::vector<Projectile> projectiles;
    std::vector<Game::Crate> crates;
    std::vector<Game::Barrel> barrels;
    Vec2 playerPosition;
    float health = 0.0f;
    float leechTimer = 0.0f;
    Game::World world = Game::World::CursedForest;
    int wave = 1;
    std::uint32_t seed = 0;
    float dt = 0.0f;
};

bool touches(Vec2 centre, float radius, const Enemy& enemy) {
    return plainwalk::hits({centre, {}, 0.0f, radius, 0.0f, 0, false}, enemy.position, enemy.radius);
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The next float from `value` in the direction of `sign`, or the value itself for sign 0.
float stepAway(float value, float sign) {
    return sign == 0.0f ? value : std::nextafter(value, sign > 0.0f ? infinity : -infinity);
}

class LayoutMaker {
public:
    explicit LayoutMaker(std::uint32_t seed) : random_(seed) {}

    Layout make() {
        Layout layout;
        layout.seed = static_cast<std::uint32_t>(random_());
        layout.dt = chance(0.2f) ? 0.0f : 1.0f / 60.0f;
        spread_ = pick({0.4f, 3.0f, 12.0f, 60.0f, 5000.0f});
        centre_ = chance(0.1f) ? Vec2{uniform(-1e6f, 1e6f), uniform(-1e6f, 1e6f)}
                               : Vec2{uniform(-50.0f, 50.0f), uniform(-50.0f, 50.0f)};
        const int enemies = chance(0.2f) ? whole(60, 200) : chance(0.6f) ? whole(16, 60) : whole(0, 16);
        // Numbers that are not finite, and places far off that stretch the cells, in some layouts.
        oddPlaces_ = chance(0.3f) ? 0.05f : 0.0f;
        // Now and then most of the crowd stands so far off that only shots whose squared reach
        // overflows can touch it.
        const float farShare = chance(0.08f) ? 0.8f : 0.0f;
        for (int i = 0; i < enemies; ++i) {
            const Vec2 place = chance(farShare) ? Vec2{centre_.x + pick({1.0f, -1.0f}) * uniform(1e20f, 1e22f),
                                                       centre_.y + uniform(-1e21f, 1e21f)}
                                                : around(spread_);
            layout.enemies.push_back(enemy(place));
        }
        placeOnCellEdges(layout.enemies);
        const int shots = chance(0.7f) ? whole(12, 40) : whole(0, 12);
        // Volleys that pierce everything get through the whole array, which is where the grid pays.
        allPierce_ = chance(0.4f);
        for (int i = 0; i < shots; ++i) {
            layout.projectiles.push_back(playerShot(layout.enemies, layout.dt));
        }
        chainKills(layout);
        layout.playerPosition = chance(0.5f) ? around(spread_) : Vec2{centre_.x + 1000.0f, centre_.y};
        for (int i = whole(0, 3); i > 0; --i) {
            layout.projectiles.push_back(hostileShot(layout.playerPosition, layout.dt));
        }
        for (int i = whole(0, 2); i > 0; --i) {
            const float health = pick({5.0f, 100.0f});
            layout.crates.push_back({around(spread_), health, health, 0.38f, 0.0f, 0.0f});
        }
        for (int i = whole(0, 2); i > 0; --i) {
            const float health = pick({5.0f, 100.0f});
            layout.barrels.push_back({around(spread_), health, health, 0.34f, 0.0f});
        }
        layout.health = uniform(40.0f, 100.0f);
        layout.leechTimer = chance(0.3f) ? 3.0f : 0.0f;
        layout.world = chance(0.5f) ? Game::World::CursedForest : Game::World::AshWastes;
        layout.wave = whole(1, 12);
        return layout;
    }

private:
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    int whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }
    template <typename T>
    T pick(std::initializer_list<T> values) {
        return values.begin()[whole(0, static_cast<int>(values.size()) - 1)];
    }

    Vec2 around(float spread) {
        return {centre_.x + uniform(-spread, spread), centre_.y + uniform(-spread, spread)};
    }

    float enemyRadius() {
        if (chance(0.9f)) {
            return pick({0.19f, 0.25f, 0.36f, 0.46f});
        }
        return pick({0.0f, -0.3f, largestCellRadius, std::nextafter(largestCellRadius, 1.0f), 0.78f, 1.08f, 1.3176f,
                     40.0f, 1e20f, std::numeric_limits<float>::max(), infinity, nan});
    }

    Enemy enemy(Vec2 position) {
        Enemy e;
        e.position = position;
        if (chance(oddPlaces_)) {
            e.position = pick({Vec2{nan, position.y}, Vec2{position.x, nan}, Vec2{infinity, position.y},
                               Vec2{position.x, -infinity}, Vec2{1e30f, position.y}, Vec2{position.x, -1e30f}});
        }
        e.type = static_cast<Game::EnemyType>(whole(0, 4));
        e.variant = whole(0, 1);
        e.health = pick({1.0f, 10.0f, 30.0f, 1000.0f});
        e.maxHealth = e.health;
        e.speed = uniform(0.5f, 2.0f);
        e.damage = uniform(1.0f, 20.0f);
        e.radius = enemyRadius();
        e.contactCooldown = uniform(0.0f, 1.0f);
        e.shotTimer = uniform(0.0f, 3.0f);
        e.specialTimer = uniform(0.0f, 3.0f);
        e.phase = uniform(0.0f, 6.0f);
        e.shooter = chance(0.2f);
        e.finalBoss = chance(0.02f);
        e.elite = chance(0.2f);
        return e;
    }

    // Moves some enemies onto the edges of the cells that a grid of this layout has, on one
    // axis or both; the cells may change with the bounds, so it looks again until they stay.
    void placeOnCellEdges(std::vector<Enemy>& enemies) {
        side_ = 0.0;
        if (enemies.empty() || chance(0.3f)) {
            return;
        }
        for (int round = 0; round < 3; ++round) {
            quillfern::EnemyGrid grid;
            grid.build(enemies);
            if (grid.cellSide() == side_) {
                return;
            }
            side_ = grid.cellSide();
            for (Enemy& e : enemies) {
                if (!finite(e.position) || !chance(0.4f)) {
                    continue;
                }
                const int axes = whole(0, 2);
                if (axes != 1) {
                    e.position.x = onEdge(e.position.x);
                }
                if (axes != 0) {
                    e.position.y = onEdge(e.position.y);
                }
                if (chance(0.3f)) {
                    e.radius = largestCellRadius;
                }
            }
        }
    }

    float onEdge(float value) const {
        const double edge = std::round(static_cast<double>(value) / side_) * side_;
        return static_cast<float>(edge) == edge ? static_cast<float>(edge) : value;
    }

    float shotRadiusFor() {
        if (chance(0.85f)) {
            return shotRadius;
        }
        return pick({0.0f, -0.2f, 0.35f, 3.0f, std::nextafter(1e18f, 0.0f), 1e18f, std::nextafter(1e18f, infinity),
                     1.9e19f, 1e30f, std::numeric_limits<float>::max(), infinity, nan});
    }

    // A shot whose reach ends at the enemy: on the line from it along an axis or a diagonal, at
    // the last float the test still touches (or the first past it, when none touches).
    Vec2 onTheEdgeOf(const Enemy& e, float radius) {
        const Vec2 direction = pick({Vec2{1.0f, 0.0f}, Vec2{-1.0f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{0.0f, -1.0f},
                                     Vec2{0.70710677f, 0.70710677f}, Vec2{-0.70710677f, 0.70710677f}});
        const float reach = radius + e.radius;
        Vec2 p{e.position.x - direction.x * reach, e.position.y - direction.y * reach};
        for (int n = 0; n < 64 && finite(p); ++n) {
            const Vec2 out{stepAway(p.x, -direction.x), stepAway(p.y, -direction.y)};
            if (!touches(out, radius, e)) {
                break;
            }
            p = out;
        }
        return p;
    }

    Vec2 shotPlace(const std::vector<Enemy>& enemies, float radius) {
        const int kind = whole(0, 9);
        if (!enemies.empty() && kind < 6) {
            const Enemy& e = enemies[static_cast<std::size_t>(whole(0, static_cast<int>(enemies.size()) - 1))];
            if (kind < 3 && finite(e.position) && std::isfinite(e.radius) && std::isfinite(radius)) {
                return onTheEdgeOf(e, radius);
            }
            return {e.position.x + uniform(-0.8f, 0.8f), e.position.y + uniform(-0.8f, 0.8f)};
        }
        if (kind < 8 && side_ > 0.0) {
            const Vec2 p = around(spread_);
            return {onEdge(p.x), onEdge(p.y)};
        }
        if (kind == 8 && chance(0.5f)) {
            return pick({Vec2{nan, centre_.y}, Vec2{centre_.x, nan}, Vec2{infinity, centre_.y}});
        }
        return around(spread_ + 1.0f);
    }

    Projectile playerShot(const std::vector<Enemy>& enemies, float dt) {
        Projectile shot;
        shot.radius = shotRadiusFor();
        shot.position = shotPlace(enemies, shot.radius);
        // Shots at rest keep their exact places through the step's move.
        if (chance(0.3f)) {
            shot.velocity = {uniform(-8.5f, 8.5f), uniform(-8.5f, 8.5f)};
        }
        if (allPierce_) {
            // Weak, so that the crowd is not gone after the first shots.
            shot.damage = pick({0.5f, 1.0f, 1.0f, 18.0f});
        } else {
            shot.damage = chance(0.97f) ? pick({1.0f, 18.0f, 60.0f, 1e9f}) : pick({nan, infinity, -5.0f});
        }
        shot.life = chance(0.1f) ? dt * uniform(0.0f, 1.0f) : 2.0f;
        shot.pierce = allPierce_ ? largePierce : pick({0, 0, 0, 1, 2, 5, largePierce});
        return shot;
    }

    Projectile hostileShot(Vec2 player, float dt) {
        const Vec2 offset{uniform(-0.4f, 0.4f), uniform(-0.4f, 0.4f)};
        return {{player.x + offset.x, player.y + offset.y}, {0.0f, 0.0f}, 7.0f, 0.1f, chance(0.1f) ? dt : 7.0f, 0,
                true};
    }

    // Weak enemies at the end of the array, on the shots: kills move them into freed slots,
    // where the walk meets them again.
    void chainKills(Layout& layout) {
        if (layout.projectiles.empty() || !chance(0.35f)) {
            return;
        }
        for (int k = whole(1, 6); k > 0; --k) {
            const Projectile& shot =
                layout.projectiles[static_cast<std::size_t>(whole(0, static_cast<int>(layout.projectiles.size()) - 1))];
            Enemy e = enemy({shot.position.x + uniform(-0.3f, 0.3f), shot.position.y + uniform(-0.3f, 0.3f)});
            e.radius = pick({0.25f, largestCellRadius, 1.08f});
            e.health = 1.0f;
            e.maxHealth = 1.0f;
            layout.enemies.push_back(e);
            layout.projectiles.push_back({shot.position, {0.0f, 0.0f}, 18.0f, shot.radius, 2.0f, largePierce, false});
        }
    }

    std::mt19937 random_;
    float spread_ = 1.0f;
    Vec2 centre_;
    double side_ = 0.0;
    bool allPierce_ = false;
    float oddPlaces_ = 0.0f;
};

void apply(const Layout& layout, QuillfernGameTestAccess& a) {
    a.screen() = Game::Screen::Playing;
    a.enemies() = layout.enemies;
    a.projectiles() = layout.projectiles;
    a.crates() = layout.crates;
    a.barrels() = layout.barrels;
    a.pickups().clear();
    a.playerPosition() = layout.playerPosition;
    a.health() = layout.health;
    a.maxHealth() = 100.0f;
    a.leechTimer() = layout.leechTimer;
    a.effectsVolume() = 0.7f;
    a.world() = layout.world;
    a.wave() = layout.wave;
    a.kills() = 0;
    a.won() = false;
    a.endSelection() = 1;
    a.barrelSelection() = 2;
    a.randomEngine().seed(layout.seed);
}

std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

auto fieldsOf(const Enemy& e) {
    return std::tuple{bits(e.position.x), bits(e.position.y), static_cast<int>(e.type), e.variant,
                      bits(e.health),     bits(e.maxHealth),  bits(e.speed),            bits(e.damage),
                      bits(e.radius),     bits(e.contactCooldown), bits(e.shotTimer),   bits(e.specialTimer),
                      bits(e.phase),      e.shooter,          e.finalBoss,              e.elite};
}

auto fieldsOf(const Projectile& p) {
    return std::tuple{bits(p.position.x), bits(p.position.y), bits(p.velocity.x), bits(p.velocity.y),
                      bits(p.damage),     bits(p.radius),     bits(p.life),       p.pierce,
                      p.hostile};
}

auto fieldsOf(const Game::Pickup& p) {
    return std::tuple{bits(p.position.x), bits(p.position.y), static_cast<int>(p.kind), p.value, bits(p.age)};
}

auto fieldsOf(const Game::Crate& c) {
    return std::tuple{bits(c.position.x), bits(c.position.y), bits(c.health), bits(c.maxHealth),
                      bits(c.radius),     bits(c.phase),      bits(c.hitFlash)};
}

auto fieldsOf(const Game::Barrel& b) {
    return std::tuple{bits(b.position.x), bits(b.position.y), bits(b.health), bits(b.maxHealth),
                      bits(b.radius),     bits(b.hitFlash)};
}

// Names the first record that differs, field by field.
template <typename Record>
bool sameRecords(const char* what, const std::vector<Record>& grid, const std::vector<Record>& walk) {
    EXPECT_EQ(grid.size(), walk.size()) << what;
    for (std::size_t i = 0; i < std::min(grid.size(), walk.size()); ++i) {
        if (fieldsOf(grid[i]) != fieldsOf(walk[i])) {
            ADD_FAILURE() << what << " " << i << " differs";
            return false;
        }
    }
    return grid.size() == walk.size();
}

TEST(ProjectileStepAgainstPlainWalk, LeavesTheGameBitForBitAsTheWalkOfEveryEnemyDoes) {
    Game gridGame;
    Game walkGame;
    QuillfernGameTestAccess grid{gridGame};
    QuillfernGameTestAccess walk{walkGame};
    LayoutMaker maker(20261219);
    for (int n = 0; n < layoutCount; ++n) {
        const Layout layout = maker.make();
        apply(layout, grid);
        apply(layout, walk);
        ASSERT_EQ(digest::stateDigest(grid), digest::stateDigest(walk)) << "layout " << n << " set up apart";
        kelvo::headless::clearRecords();

        gridGame.updateProjectiles(layout.dt);
        const std::uint64_t gridSounds = digest::soundDigest(grid);
        plainwalk::updateProjectiles(walk, layout.dt);
        const std::uint64_t walkSounds = digest::soundDigest(walk);

        SCOPED_TRACE(::testing::Message() << "layout " << n << ": " << layout.enemies.size() << " enemies, "
                                          << layout.projectiles.size() << " projectiles");
        const bool same = sameRecords("enemy", grid.enemies(), walk.enemies()) &&
                          sameRecords("projectile", grid.projectiles(), walk.projectiles()) &&
                          sameRecords("pickup", grid.pickups(), walk.pickups()) &&
                          sameRecords("crate", grid.crates(), walk.crates()) &&
                          sameRecords("barrel", grid.barrels(), walk.barrels());
        ASSERT_TRUE(same);
        ASSERT_EQ(digest::stateDigest(grid), digest::stateDigest(walk)) << "the rest of the state differs";
        ASSERT_EQ(gridSounds, walkSounds) << "the sounds differ";
    }
}

} // namespace
