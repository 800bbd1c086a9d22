// projectile_scan.cpp — CPU cost of one projectile step at the peak counts, 1400 enemies and 300
// player shots, with the game's grid-backed enemy scan and with the plain walk of every enemy
// (the tests' reference), side by side on each layout: small enemies spread over 24 × 24 (the
// grid's best case), every enemy a boss of radius 1.08 (every enemy near every shot), the
// spread crowd with one enemy far off at x = 1e30 (the crowd in one cell), and a packed crowd
// whose shots are used up on the first enemies they meet. No shot kills, so the step sees the
// same load every iteration; the world is put back outside the timing.
#include "core/PlainProjectileWalk.hpp"
#include "support/GameAccess.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

using Game = QuillfernGame;

constexpr float frameTime = 1.0f / 60.0f;
constexpr std::size_t enemyCount = 1400;
constexpr std::size_t shotCount = 300;
constexpr float halfSide = 12.0f;
constexpr float bossRadius = 1.08f;
constexpr float farOff = 1e30f;
constexpr float twoPi = 6.2831855f;
constexpr std::array smallRadii{0.19f, 0.25f, 0.25f, 0.36f, 0.46f};

// Where the enemies stand: in a square of the given half side, every one of the given radius
// (0: a mix of the small kinds), one of them moved far off or not; and the shots' pierce.
struct Layout {
    float halfSide;
    float radius;
    bool farOutlier;
    int pierce;
};

constexpr int peakPierce = 2;
constexpr Layout spread{halfSide, 0.0f, false, peakPierce};
constexpr Layout bosses{halfSide, bossRadius, false, peakPierce};
constexpr Layout farOutlier{halfSide, 0.0f, true, peakPierce};
// A crowd packed into 1.6 × 1.6 with the shots among it, each used up on its first hit: the
// walk stops after a few enemies, and a grid could only cost more.
constexpr Layout packedCrowd{0.8f, 0.0f, false, 0};

enum class Scan { Grid, PlainWalk };

class ScanScene {
public:
    explicit ScanScene(const Layout& layout) {
        a.screen() = Game::Screen::Playing;
        a.playerPosition() = {0.0f, -40.0f};
        std::mt19937 random(11);
        std::uniform_real_distribution<float> place(-layout.halfSide, layout.halfSide);
        std::uniform_real_distribution<float> turn(0.0f, twoPi);
        for (std::size_t i = 0; i < enemyCount; ++i) {
            Game::Enemy enemy;
            enemy.position = {place(random), place(random)};
            enemy.radius = layout.radius > 0.0f ? layout.radius : smallRadii[i % smallRadii.size()];
            enemy.health = 1e9f;
            enemy.maxHealth = 1e9f;
            enemies.push_back(enemy);
        }
        if (layout.farOutlier) {
            enemies[enemyCount / 2].position.x = farOff;
        }
        for (std::size_t i = 0; i < shotCount; ++i) {
            const float angle = turn(random);
            projectiles.push_back({{place(random), place(random)},
                                   {8.5f * std::cos(angle), 8.5f * std::sin(angle)},
                                   18.0f,
                                   0.1f,
                                   1.0f,
                                   layout.pierce,
                                   false});
        }
        restore();
    }

    void restore() {
        a.enemies() = enemies;
        a.projectiles() = projectiles;
    }

    Game game;
    QuillfernGameTestAccess a{game};

private:
    std::vector<Game::Enemy> enemies;
    std::vector<Game::Projectile> projectiles;
};

// Out of line, so that callgrind can count the instructions of one walk.
[[gnu::noinline]] void plainWalkStep(QuillfernGameTestAccess& a, float dt) {
    plainwalk::updateProjectiles(a, dt);
}

void projectileStep(benchmark::State& state, Layout layout, Scan scan) {
    ScanScene scene(layout);
    for (auto _ : state) {
        if (scan == Scan::Grid) {
            scene.game.updateProjectiles(frameTime);
        } else {
            plainWalkStep(scene.a, frameTime);
        }
        benchmark::ClobberMemory();

        state.PauseTiming();
        scene.restore();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(projectileStep, spread_grid, spread, Scan::Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(projectileStep, spread_plainWalk, spread, Scan::PlainWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(projectileStep, bosses_grid, bosses, Scan::Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(projectileStep, bosses_plainWalk, bosses, Scan::PlainWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(projectileStep, farOutlier_grid, farOutlier, Scan::Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(projectileStep, farOutlier_plainWalk, farOutlier, Scan::PlainWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(projectileStep, packedCrowd_grid, packedCrowd, Scan::Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(projectileStep, packedCrowd_plainWalk, packedCrowd, Scan::PlainWalk)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
