// EnemyGridTest.cpp — the broad phase of the shots' enemy scan must name every enemy that the
// scan's own test touches, in ascending index and once each, after any kills, for crowds,
// bosses, records on the very edge of reach, enemies spread far apart and numbers that are not
// finite; and the projectile step must keep it up to date through the kills of its shots.
#include "core/EnemyGrid.hpp"
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using Game = QuillfernGame;
using Enemy = Game::Enemy;
using Vec2 = Game::Vec2;

constexpr float shotRadius = 0.1f;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

Enemy enemyAt(Vec2 position, float radius) {
    Enemy enemy;
    enemy.position = position;
    enemy.radius = radius;
    return enemy;
}

// The projectile step's test: the squared distance is not above the squared sum of the radii.
bool touches(Vec2 centre, float radius, const Enemy& enemy) {
    const float reach = radius + enemy.radius;
    return !(Game::distanceSquared(centre, enemy.position) > reach * reach);
}

void expectComplete(const quillfern::EnemyGrid& grid, const std::vector<Enemy>& enemies, Vec2 centre, float radius) {
    std::vector<std::uint32_t> found;
    grid.candidates(centre, radius, found);
    ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
    ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "an index named twice";
    for (const std::uint32_t index : found) {
        ASSERT_LT(index, enemies.size());
    }
    for (std::uint32_t i = 0; i < enemies.size(); ++i) {
        if (touches(centre, radius, enemies[i])) {
            EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i))
                << "enemy " << i << " at (" << enemies[i].position.x << ", " << enemies[i].position.y << ") radius "
                << enemies[i].radius << " missed by a shot at (" << centre.x << ", " << centre.y << ") radius "
                << radius;
        }
    }
}

// A crowd like the late waves': small enemies packed around the player, some elites, a few bosses.
std::vector<Enemy> crowd(std::mt19937& random, std::size_t count, float spread) {
    std::uniform_real_distribution<float> place(-spread, spread);
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<Enemy> enemies;
    for (std::size_t i = 0; i < count; ++i) {
        const int k = kind(random);
        const float radius = k == 0 ? 1.08f : k == 1 ? 0.78f : k < 5 ? 0.46f : k < 12 ? 0.25f : 0.19f;
        enemies.push_back(enemyAt({place(random), place(random)}, radius));
    }
    return enemies;
}

TEST(EnemyGrid, NamesEveryTouchedEnemyInACrowdAndAfterEveryKill) {
    std::mt19937 random(5);
    for (const float spread : {0.5f, 4.0f, 12.0f, 300.0f}) {
        SCOPED_TRACE(spread);
        std::vector<Enemy> enemies = crowd(random, 600, spread);
        quillfern::EnemyGrid grid;
        grid.build(enemies, shotRadius);
        std::uniform_real_distribution<float> aim(-spread - 1.0f, spread + 1.0f);
        while (!enemies.empty()) {
            for (int shot = 0; shot < 8; ++shot) {
                const Vec2 centre{aim(random), aim(random)};
                expectComplete(grid, enemies, centre, shotRadius);
                expectComplete(grid, enemies, enemies[random() % enemies.size()].position, shotRadius);
            }
            // A kill: the last enemy moves into the slot.
            const auto index = static_cast<std::uint32_t>(random() % enemies.size());
            enemies[index] = enemies.back();
            enemies.pop_back();
            grid.removeSwappingLast(index, static_cast<std::uint32_t>(enemies.size()));
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Enemies exactly at the reach, along the axes and the diagonals, near the origin and far out
// where floats are coarse; the test still touches them, so they must be named.
TEST(EnemyGrid, NamesEnemiesOnTheVeryEdgeOfReach) {
    for (const Vec2 centre : {Vec2{0.0f, 0.0f}, Vec2{3.3f, -7.1f}, Vec2{-20000.5f, 15000.25f}}) {
        for (const float radius : {0.19f, 0.25f, 0.46f}) {
            std::vector<Enemy> enemies;
            const float reach = shotRadius + radius;
            for (int k = 0; k < 16; ++k) {
                const float angle = 0.39269908f * static_cast<float>(k);
                Vec2 p{centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle)};
                // Step outwards while the test still touches, to stand on the last touching float.
                for (int n = 0; n < 64; ++n) {
                    const Vec2 out{std::nextafter(p.x, p.x > centre.x ? infinity : -infinity),
                                   std::nextafter(p.y, p.y > centre.y ? infinity : -infinity)};
                    if (!touches(centre, shotRadius, enemyAt(out, radius))) {
                        break;
                    }
                    p = out;
                }
                enemies.push_back(enemyAt(p, radius));
            }
            // Far-off company stretches the grid's bounds.
            enemies.push_back(enemyAt({centre.x + 40.0f, centre.y - 35.0f}, 0.25f));
            quillfern::EnemyGrid grid;
            grid.build(enemies, shotRadius);
            expectComplete(grid, enemies, centre, shotRadius);
        }
    }
}

TEST(EnemyGrid, NumbersThatAreNotFiniteAreNamedWhereverTheTestWouldTouch) {
    const std::vector<Enemy> enemies{
        enemyAt({1.0f, 1.0f}, 0.25f),      enemyAt({nan, 0.0f}, 0.25f),    enemyAt({5.0f, 5.0f}, nan),
        enemyAt({infinity, 2.0f}, 0.25f), enemyAt({-3.0f, 8.0f}, -0.4f), enemyAt({9.0f, 9.0f}, 0.19f),
    };
    quillfern::EnemyGrid grid;
    grid.build(enemies, shotRadius);
    for (const Vec2 centre : {Vec2{1.0f, 1.2f}, Vec2{-3.2f, 7.8f}, Vec2{50.0f, 50.0f}, Vec2{nan, 1.0f},
                              Vec2{infinity, 2.0f}}) {
        expectComplete(grid, enemies, centre, shotRadius);
    }
    expectComplete(grid, enemies, {9.0f, 9.0f}, nan);
    expectComplete(grid, enemies, {9.0f, 9.0f}, 3.0e19f);
}

// The first shot's kill moves the last enemy into slot 0; the later shots find it there, the
// second and the third both, since each one's kill moves another enemy.
TEST(EnemyGridInTheProjectileStep, LaterShotsHitTheEnemiesThatKillsMovedIntoFreedSlots) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.screen() = Game::Screen::Playing;
    a.playerPosition() = {-30.0f, -30.0f};
    const std::vector<Vec2> places{{0.0f, 0.0f}, {4.0f, 0.0f}, {8.0f, 0.0f}, {12.0f, 0.0f}};
    for (const Vec2 place : places) {
        Enemy enemy = enemyAt(place, 0.3f);
        enemy.health = 10.0f;
        enemy.maxHealth = 10.0f;
        a.enemies().push_back(enemy);
    }
    // Shots at the first, then the last, then the one that became last, each killing.
    for (const Vec2 place : {places[0], places[3], places[2]}) {
        a.projectiles().push_back({place, {0.0f, 0.0f}, 25.0f, 0.1f, 2.0f, 0, false});
    }
    game.updateProjectiles(1.0f / 60.0f);

    ASSERT_EQ(a.enemies().size(), 1u);
    EXPECT_EQ(a.enemies()[0].position.x, places[1].x);
    EXPECT_EQ(a.kills(), 3);
    EXPECT_TRUE(a.projectiles().empty());
}

TEST(EnemyGrid, NoEnemiesNameNone) {
    quillfern::EnemyGrid grid;
    grid.build({}, shotRadius);
    std::vector<std::uint32_t> found{7};
    grid.candidates({0.0f, 0.0f}, shotRadius, found);
    EXPECT_TRUE(found.empty());
}

} // namespace
