// EnemyGridTest.cpp — the broad phase of the shots' enemy scan must name every enemy that the
// scan's own test touches, in ascending index and once each, after any kills, for crowds,
// bosses, records on the very edge of reach, enemies on the cells' edges, enemies spread far
// apart, shots so large that their squared reach overflows and numbers that are not finite;
// a kill in mid-scan must hand the freed slot the name of the enemy moved into it; and the
// projectile step must keep the grid up to date through the kills of its shots.
#include "core/EnemyGrid.hpp"
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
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

// What a shot learns from the grid: the names in the order taken, or every index when the grid
// sends it on the walk of the whole array.
struct Names {
    bool walk = false;
    std::vector<std::uint32_t> indices;
};

// A shot that walks the whole array, as one with pierce to spare does.
double wholeWalk(std::size_t enemies) {
    return static_cast<double>(enemies);
}

Names namesFor(quillfern::EnemyGrid& grid, std::size_t enemies, Vec2 centre, float radius) {
    Names names;
    if (!grid.nameCandidates(centre, radius, wholeWalk(enemies))) {
        names.walk = true;
        names.indices.resize(enemies);
        std::iota(names.indices.begin(), names.indices.end(), 0u);
        return names;
    }
    std::uint32_t index = 0;
    while (grid.nextCandidate(index)) {
        names.indices.push_back(index);
    }
    return names;
}

// Returns whether the grid named the enemies itself rather than sending the shot on the walk.
bool expectComplete(quillfern::EnemyGrid& grid, const std::vector<Enemy>& enemies, Vec2 centre, float radius) {
    const Names names = namesFor(grid, enemies.size(), centre, radius);
    const std::vector<std::uint32_t>& found = names.indices;
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "an index named twice";
    for (const std::uint32_t index : found) {
        EXPECT_LT(index, enemies.size());
    }
    for (std::uint32_t i = 0; i < enemies.size(); ++i) {
        if (touches(centre, radius, enemies[i])) {
            EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i))
                << "enemy " << i << " at (" << enemies[i].position.x << ", " << enemies[i].position.y << ") radius "
                << enemies[i].radius << " missed by a shot at (" << centre.x << ", " << centre.y << ") radius "
                << radius;
        }
    }
    return !names.walk;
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

// Small enemies every 4 units from -20 to 20 on both axes: cells of side 4 from -20 on, with
// the crowd on their edges, and few enemies near any one shot.
constexpr float latticeStep = 4.0f;
constexpr int latticeSteps = 10;
constexpr float latticeLow = -20.0f;

std::vector<Enemy> lattice() {
    std::vector<Enemy> enemies;
    for (int row = 0; row <= latticeSteps; ++row) {
        for (int column = 0; column <= latticeSteps; ++column) {
            enemies.push_back(enemyAt({latticeLow + latticeStep * static_cast<float>(column),
                                       latticeLow + latticeStep * static_cast<float>(row)},
                                      0.25f));
        }
    }
    return enemies;
}

TEST(EnemyGrid, NamesEveryTouchedEnemyInACrowdAndAfterEveryKill) {
    std::mt19937 random(5);
    for (const float spread : {0.5f, 4.0f, 12.0f, 300.0f}) {
        SCOPED_TRACE(spread);
        std::vector<Enemy> enemies = crowd(random, 600, spread);
        quillfern::EnemyGrid grid;
        grid.build(enemies);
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
        for (const float radius : {0.19f, 0.25f, 0.46f, 0.5f}) {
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
            for (int k = 0; k < 80; ++k) {
                enemies.push_back(enemyAt({centre.x + 40.0f + static_cast<float>(k), centre.y - 35.0f}, 0.25f));
            }
            quillfern::EnemyGrid grid;
            grid.build(enemies);
            EXPECT_TRUE(expectComplete(grid, enemies, centre, shotRadius));
        }
    }
}

// The planted faults that a walk of random layouts finds only now and then, each on a layout
// that shows it every time: cells reaching one short at an exact edge, the reach made exactly
// the radii's sum, the huge-shot limit moved past where a squared reach overflows, a boss
// filed under the cell of its centre as if it were small.
struct EdgeCase {
    const char* name;
    std::vector<Enemy> extra; // joins the lattice
    std::vector<Vec2> shots;
    float radius;
    bool walk; // whether every shot walks the whole array
};

// The float sum of a shot's and a 0.5 enemy's radii rounds up, past the exact sum.
const float roundedUpReach = shotRadius + 0.5f;

TEST(EnemyGrid, NamesEveryTouchedEnemyAtTheCellsEdgesAndTheReachsLimits) {
    std::vector<Vec2> everyLatticePoint;
    for (const Enemy& enemy : lattice()) {
        everyLatticePoint.push_back(enemy.position);
    }
    const std::vector<Enemy> farRow = [] {
        std::vector<Enemy> row;
        for (int k = 1; k <= 600; ++k) {
            row.push_back(enemyAt({1e20f * static_cast<float>(k), 0.0f}, 0.25f));
        }
        return row;
    }();
    const EdgeCase cases[] = {
        // The lattice's last column and row lie exactly on a cell edge.
        {"ShotsOnTheLatticeUpToItsLastColumnAndRow", {}, everyLatticePoint, shotRadius, false},
        // A 0.5 enemy exactly on the cell edge at 0, and shots whose exact reach ends just short.
        {"EnemyOnTheEdgeJustBeyondTheExactSumOfTheRadii",
         {enemyAt({0.0f, 0.0f}, 0.5f)},
         {{-roundedUpReach, 0.0f}, {0.0f, -roundedUpReach}},
         shotRadius,
         false},
        // Squared reaches that overflow to infinity touch the far row as well.
        {"ShotsWhoseSquaredReachOverflows", farRow, {{0.0f, 0.0f}}, 2e19f, true},
        {"ShotsOfTheLargestFiniteRadius", farRow, {{0.0f, 0.0f}}, std::numeric_limits<float>::max(), true},
        {"ShotsAtTheHugeShotLimit", farRow, {{0.0f, 0.0f}}, 1e18f, true},
        {"ShotsJustBelowTheHugeShotLimit", farRow, {{0.0f, 0.0f}, {1e20f, 0.0f}}, std::nextafter(1e18f, 0.0f), false},
        // Cells so wide that a shot's reach vanishes in the rounding: both edges at one cell edge.
        {"ShotsInCellsFarWiderThanTheirReach", farRow, {{0.0f, 0.0f}, {-20.0f, -20.0f}, {20.0f, 20.0f}}, shotRadius,
         false},
        // A boss whose body reaches from the cell of its centre into the next one.
        {"BossReachingIntoTheNextCell",
         {enemyAt({0.45f, 0.45f}, 1.08f), enemyAt({2.0f, 2.0f}, 0.5f), enemyAt({2.0f, -2.0f}, 0.50000006f)},
         {{-0.65f, 0.45f}, {0.45f, -0.65f}, {1.4f, 2.0f}, {1.4f, -2.0f}},
         shotRadius,
         false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Enemy> enemies = lattice();
        enemies.insert(enemies.end(), c.extra.begin(), c.extra.end());
        quillfern::EnemyGrid grid;
        grid.build(enemies);
        if (c.extra.empty()) {
            ASSERT_EQ(grid.cellSide(), latticeStep) << "the lattice no longer lies on the cells' edges";
        }
        for (const Vec2 shot : c.shots) {
            EXPECT_EQ(expectComplete(grid, enemies, shot, c.radius), !c.walk)
                << "a shot at (" << shot.x << ", " << shot.y << ") radius " << c.radius;
        }
    }
}

TEST(EnemyGrid, NumbersThatAreNotFiniteAreNamedWhereverTheTestWouldTouch) {
    std::vector<Enemy> enemies = lattice();
    for (const Enemy& odd : {enemyAt({1.0f, 1.0f}, 0.25f), enemyAt({nan, 0.0f}, 0.25f), enemyAt({0.0f, nan}, 0.25f),
                             enemyAt({5.0f, 5.0f}, nan), enemyAt({infinity, 2.0f}, 0.25f),
                             enemyAt({-3.0f, 8.0f}, -0.4f), enemyAt({9.0f, 9.0f}, infinity),
                             enemyAt({9.0f, 9.0f}, 1e30f)}) {
        enemies.push_back(odd);
    }
    quillfern::EnemyGrid grid;
    grid.build(enemies);
    for (const Vec2 centre : {Vec2{1.0f, 1.2f}, Vec2{-3.2f, 7.8f}, Vec2{50.0f, 50.0f}, Vec2{nan, 1.0f},
                              Vec2{1.0f, nan}, Vec2{infinity, 2.0f}, Vec2{2.0f, -infinity}}) {
        expectComplete(grid, enemies, centre, shotRadius);
    }
    expectComplete(grid, enemies, {9.0f, 9.0f}, nan);
    expectComplete(grid, enemies, {9.0f, 9.0f}, -infinity);
    expectComplete(grid, enemies, {9.0f, 9.0f}, -0.3f);
}

// Taking names in mid-scan: a kill moves the last enemy into the freed slot, and when that
// enemy was named the slot is named again and taken next, as the walk tests the slot again.
TEST(EnemyGrid, AKillInMidScanHandsTheFreedSlotTheNameOfTheEnemyMovedIntoIt) {
    for (const bool lastIsNear : {true, false}) {
        SCOPED_TRACE(lastIsNear);
        std::vector<Enemy> enemies = lattice();
        const std::uint32_t first = 3;
        enemies[first].position = {1.0f, 1.0f};
        enemies.push_back(enemyAt(lastIsNear ? Vec2{1.2f, 1.0f} : Vec2{-10.0f, 10.0f}, 0.25f));
        const auto last = static_cast<std::uint32_t>(enemies.size() - 1);
        quillfern::EnemyGrid grid;
        grid.build(enemies);

        ASSERT_TRUE(grid.nameCandidates({1.0f, 1.0f}, shotRadius, wholeWalk(enemies.size())));
        std::uint32_t index = 0;
        do {
            ASSERT_TRUE(grid.nextCandidate(index));
        } while (index != first);
        grid.removeSwappingLast(first, last);
        enemies[first] = enemies.back();
        enemies.pop_back();
        std::vector<std::uint32_t> rest;
        while (grid.nextCandidate(index)) {
            rest.push_back(index);
        }
        EXPECT_EQ(!rest.empty() && rest.front() == first, lastIsNear);
        EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
        for (const std::uint32_t named : rest) {
            EXPECT_LT(named, enemies.size());
        }
        // The next shot sees the array as it is now.
        const Names again = namesFor(grid, enemies.size(), {1.0f, 1.0f}, shotRadius);
        EXPECT_EQ(std::count(again.indices.begin(), again.indices.end(), first), lastIsNear ? 1 : 0);
        expectComplete(grid, enemies, enemies[first].position, shotRadius);
    }
}

// A shot used up in mid-scan drops its remaining names; the next shot gets only its own.
TEST(EnemyGrid, DroppedNamesDoNotReachTheNextShot) {
    const std::vector<Enemy> enemies = lattice();
    quillfern::EnemyGrid grid;
    grid.build(enemies);
    ASSERT_TRUE(grid.nameCandidates({0.0f, 0.0f}, 5.0f, wholeWalk(enemies.size())));
    std::uint32_t index = 0;
    ASSERT_TRUE(grid.nextCandidate(index));
    grid.dropCandidates();
    EXPECT_FALSE(grid.nextCandidate(index));
    const Names names = namesFor(grid, enemies.size(), {20.0f, 20.0f}, shotRadius);
    ASSERT_FALSE(names.walk);
    for (const std::uint32_t named : names.indices) {
        EXPECT_GE(enemies[named].position.x, 16.0f);
        EXPECT_GE(enemies[named].position.y, 16.0f);
    }
}

// The grid names a shot's enemies itself while naming and taking them costs less than the walk:
// naming one about as much as a test in the walk, taking one and testing it about three times
// as much. A shot that walks the whole array gets names for fewer than a quarter of the enemies;
// one expected to be used up on the first 16 of 64, for fewer than 64 × 16 / (64 + 3 × 16).
TEST(EnemyGrid, AShotWhoseNamesWouldCostMoreThanTheWalkWalks) {
    std::vector<Enemy> enemies;
    for (int k = 0; k < 64; ++k) {
        enemies.push_back(enemyAt({static_cast<float>(k), 0.0f}, 0.25f));
    }
    quillfern::EnemyGrid grid;
    grid.build(enemies);
    struct Row {
        float radius; // reaching a little over radius + 0.5: one enemy per whole unit, and the one at 0
        double walkLength;
        bool named;
    };
    for (const Row row : {Row{14.0f, 64.0, true}, Row{15.0f, 64.0, false}, Row{8.0f, 16.0, true},
                          Row{9.0f, 16.0, false}, Row{0.0f, 1.0, false}, Row{infinity, 64.0, false}}) {
        SCOPED_TRACE(::testing::Message() << "radius " << row.radius << ", walk of " << row.walkLength);
        EXPECT_EQ(grid.nameCandidates({0.0f, 0.0f}, row.radius, row.walkLength), row.named);
        grid.dropCandidates();
    }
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
    grid.build({});
    const Names names = namesFor(grid, 0, {0.0f, 0.0f}, shotRadius);
    EXPECT_TRUE(names.indices.empty());
}

} // namespace
