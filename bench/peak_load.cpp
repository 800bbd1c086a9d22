// peak_load.cpp — CPU cost of one frame at the game's peak load: 1400 enemies, 300
// projectiles, 2048 pickups, 4 crates and 2 barrels on the Playing screen. A frame is one world
// step of 1/60 s, the drawing of the world and the HUD into the headless recording renderer,
// and the submission of every recorded quad, sprite and glyph to the real batcher, as the SDL
// renderer does it, with a sink that draws nothing. The world is put back between iterations,
// outside the timing, so every iteration sees the same load.
#include "common/Atlas.hpp"
#include "common/Batcher.hpp"
#include "common/Font.hpp"
#include "common/Image.hpp"
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace {

using Game = QuillfernGame;
using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;

constexpr float frameTime = 1.0f / 60.0f;
constexpr std::size_t peakEnemies = 1400;
constexpr std::size_t peakProjectiles = 300;
constexpr std::size_t peakPickups = 2048;
constexpr std::size_t peakCrates = 4;
constexpr std::size_t peakBarrels = 2;
// Late in the night, when elites and shooters are common.
constexpr float peakRunTime = 530.0f;
constexpr std::size_t batchQuads = 16384;
constexpr int atlasLimit = 16384;
constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;
constexpr float twoPi = 6.2831855f;
// The view spans 16/9 by 1 screen units either side of the camera, 0.15 screen units a world unit.
constexpr float viewHalfWidth = 11.5f;
constexpr float viewHalfHeight = 6.4f;

class DiscardingSink final : public kelvo::detail::BatchSink {
public:
    void drawBatch(std::span<const kelvo::detail::Vertex> vertices, kelvo::detail::BatchKind) override {
        benchmark::DoNotOptimize(vertices.data());
    }
};

// The entity arrays and the fields a world step changes, as the scene was built.
struct Snapshot {
    std::vector<Game::Enemy> enemies;
    std::vector<Game::Projectile> projectiles;
    std::vector<Game::Pickup> pickups;
    std::vector<Game::Crate> crates;
    std::vector<Game::Barrel> barrels;
    Game::Vec2 playerPosition;
    Game::Vec2 cameraPosition;
    float health = 0.0f;
    float maxHealth = 0.0f;
    float damage = 0.0f;
    float runTime = 0.0f;
    float spawnTimer = 0.0f;
    float attackTimer = 0.0f;
    float crateTimer = 0.0f;
    float barrelTimer = 0.0f;
    int level = 0;
    int experience = 0;
    int experienceNeeded = 0;
    int gold = 0;
    int kills = 0;
    int wave = 0;
    std::mt19937 randomEngine;
};

// A game on the Playing screen with the peak load built by the game's own spawn functions
// where it has them, and put back to it on restore().
class PeakScene {
public:
    PeakScene() {
        game.resetGame();
        a.screen() = Game::Screen::Playing;
        a.runTime() = peakRunTime;
        a.lastBossWave() = 12;
        a.randomEngine().seed(2024);
        game.updateProgression();
        a.projectileCount() = 3;
        a.pierce() = 2;
        a.attackRange() = 4.0f;
        a.regeneration() = 0.5f;
        spawnEnemies();
        spawnProjectiles();
        dropPickups();
        placeProps();
        save();
    }

    void restore() {
        a.enemies() = saved.enemies;
        a.projectiles() = saved.projectiles;
        a.pickups() = saved.pickups;
        a.crates() = saved.crates;
        a.barrels() = saved.barrels;
        a.playerPosition() = saved.playerPosition;
        a.cameraPosition() = saved.cameraPosition;
        a.health() = saved.health;
        a.maxHealth() = saved.maxHealth;
        a.damage() = saved.damage;
        a.runTime() = saved.runTime;
        a.spawnTimer() = saved.spawnTimer;
        a.attackTimer() = saved.attackTimer;
        a.crateTimer() = saved.crateTimer;
        a.barrelTimer() = saved.barrelTimer;
        a.level() = saved.level;
        a.experience() = saved.experience;
        a.experienceNeeded() = saved.experienceNeeded;
        a.gold() = saved.gold;
        a.kills() = saved.kills;
        a.wave() = saved.wave;
        a.randomEngine() = saved.randomEngine;
        a.screen() = Game::Screen::Playing;
    }

    Game game;
    QuillfernGameTestAccess a{game};

private:
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(layout); }

    Game::Vec2 around(float nearest, float farthest) {
        const float distance = std::sqrt(uniform(nearest * nearest, farthest * farthest));
        const float angle = uniform(0.0f, twoPi);
        return {distance * std::cos(angle), distance * std::sin(angle)};
    }

    // A point inside the view around the player, no nearer to it than the given distance:
    // the worst case for drawing, since everything outside the view is skipped.
    Game::Vec2 inView(float nearest) {
        for (;;) {
            const Game::Vec2 point{uniform(-viewHalfWidth, viewHalfWidth), uniform(-viewHalfHeight, viewHalfHeight)};
            if (point.x * point.x + point.y * point.y >= nearest * nearest) {
                return point;
            }
        }
    }

    // The crowd of a late wave all over the view, a great boss among them.
    void spawnEnemies() {
        constexpr std::array kinds{Game::EnemyType::Basic, Game::EnemyType::Basic, Game::EnemyType::Fast,
                                   Game::EnemyType::Heavy};
        game.spawnEnemy(Game::EnemyType::GreatBoss);
        while (a.enemies().size() < peakEnemies) {
            game.spawnEnemyAt(kinds[a.enemies().size() % kinds.size()], inView(1.5f));
        }
    }

    // Half the player's shots fanning out, half hostile shots from the crowd.
    void spawnProjectiles() {
        const auto& enemies = a.enemies();
        for (std::size_t i = 0; a.projectiles().size() < peakProjectiles; ++i) {
            const float angle = uniform(0.0f, twoPi);
            const Game::Vec2 direction{std::cos(angle), std::sin(angle)};
            if (i % 2 == 0) {
                const float flown = uniform(0.0f, 1.8f);
                a.projectiles().push_back({{direction.x * 8.5f * flown, direction.y * 8.5f * flown},
                                           {direction.x * 8.5f, direction.y * 8.5f},
                                           a.damage(),
                                           0.1f,
                                           2.0f - flown,
                                           a.pierce(),
                                           false});
            } else {
                game.spawnBossProjectile(enemies[i % enemies.size()], direction, 2.8f, 1.0f);
            }
        }
    }

    // Loot left lying where the fighting was, out of the pickup range.
    void dropPickups() {
        constexpr std::array kinds{Game::PickupKind::Experience, Game::PickupKind::Experience,
                                   Game::PickupKind::Experience, Game::PickupKind::Gold, Game::PickupKind::Heal};
        for (std::size_t i = 0; i < peakPickups; ++i) {
            a.pickups().push_back({inView(2.5f), kinds[i % kinds.size()], 3, uniform(0.0f, 30.0f)});
        }
    }

    void placeProps() {
        for (std::size_t i = 0; i < peakCrates; ++i) {
            const float health = 10.0f * static_cast<float>(a.wave() - 1) + 45.0f;
            a.crates().push_back({around(7.0f, 10.0f), health, health, 0.38f, uniform(0.0f, twoPi), 0.0f});
        }
        for (std::size_t i = 0; i < peakBarrels; ++i) {
            const float health = 16.0f * static_cast<float>(a.wave() - 1) + 90.0f;
            a.barrels().push_back({around(6.0f, 9.0f), health, health, 0.34f, 0.0f});
        }
    }

    void save() {
        saved = {a.enemies(),     a.projectiles(),    a.pickups(),     a.crates(),         a.barrels(),
                 a.playerPosition(), a.cameraPosition(), a.health(),  a.maxHealth(),      a.damage(),
                 a.runTime(),     a.spawnTimer(),     a.attackTimer(), a.crateTimer(),     a.barrelTimer(),
                 a.level(),       a.experience(),     a.experienceNeeded(), a.gold(),      a.kills(),
                 a.wave(),        a.randomEngine()};
    }

    std::mt19937 layout{7};
    Snapshot saved;
};

// What the SDL renderer does with each call: look up the atlas rectangle, pack the colour and
// append one quad, or one quad per glyph of a text.
class Submitter {
public:
    Submitter()
        : atlas_(kelvo::detail::Atlas::build(kelvo::detail::ImageTable::instance(), atlasLimit)),
          batcher_(sink_, batchQuads),
          transform_(kelvo::detail::viewTransform(kelvo::detail::letterbox(windowWidth, windowHeight), windowWidth,
                                                  windowHeight)) {}

    void submit(const std::vector<DrawCall>& calls) {
        batcher_.begin(transform_);
        for (const DrawCall& call : calls) {
            const kelvo::detail::PackedColor color = kelvo::detail::packColor(call.color);
            switch (call.kind) {
            case DrawKind::Quad:
                batcher_.quad(call.x, call.y, call.width, call.height, atlas_.white(), color);
                break;
            case DrawKind::Sprite:
                if (const kelvo::detail::AtlasRect* rect = atlas_.image(call.texture->handle())) {
                    batcher_.quad(call.x, call.y, call.width, call.height, *rect, color);
                }
                break;
            case DrawKind::Text:
                kelvo::detail::layoutText(call.text, call.x, call.y, call.size, call.centered,
                                          [&](std::size_t glyph, float left, float bottom, float width, float height) {
                                              batcher_.glyph(left, bottom, left + width, bottom + height,
                                                             atlas_.glyph(glyph), color);
                                          });
                break;
            }
        }
        batcher_.flush();
    }

    std::uint32_t drawCalls() const { return batcher_.drawCalls(); }

private:
    DiscardingSink sink_;
    kelvo::detail::Atlas atlas_;
    kelvo::detail::Batcher batcher_;
    kelvo::detail::ViewTransform transform_;
};

void countLoad(benchmark::State& state, QuillfernGameTestAccess& a, const kelvo::headless::RecordingRenderer& rec) {
    state.counters["enemies"] = static_cast<double>(a.enemies().size());
    state.counters["projectiles"] = static_cast<double>(a.projectiles().size());
    state.counters["pickups"] = static_cast<double>(a.pickups().size());
    state.counters["draws"] = static_cast<double>(rec.calls().size());
}

// The whole frame: world step, drawing and batching.
void peakLoadFrame(benchmark::State& state) {
    PeakScene scene;
    kelvo::headless::RecordingRenderer recorder;
    Submitter submitter;
    for (auto _ : state) {
        scene.game.updateWorld(frameTime);
        recorder.clear();
        scene.game.render(recorder.renderer());
        submitter.submit(recorder.calls());
        benchmark::DoNotOptimize(submitter.drawCalls());

        state.PauseTiming();
        scene.restore();
        state.ResumeTiming();
    }
    countLoad(state, scene.a, recorder);
    state.counters["batches"] = submitter.drawCalls();
}
BENCHMARK(peakLoadFrame)->Unit(benchmark::kMicrosecond);

// The world step alone.
void peakLoadWorldStep(benchmark::State& state) {
    PeakScene scene;
    for (auto _ : state) {
        scene.game.updateWorld(frameTime);
        benchmark::ClobberMemory();

        state.PauseTiming();
        scene.restore();
        state.ResumeTiming();
    }
}
BENCHMARK(peakLoadWorldStep)->Unit(benchmark::kMicrosecond);

// The drawing alone, into the recording renderer; drawing never changes the world.
void peakLoadRender(benchmark::State& state) {
    PeakScene scene;
    kelvo::headless::RecordingRenderer recorder;
    for (auto _ : state) {
        recorder.clear();
        scene.game.render(recorder.renderer());
        benchmark::DoNotOptimize(recorder.calls().data());
    }
    countLoad(state, scene.a, recorder);
}
BENCHMARK(peakLoadRender)->Unit(benchmark::kMicrosecond);

// The batching alone, of one recorded peak frame.
void peakLoadSubmit(benchmark::State& state) {
    PeakScene scene;
    kelvo::headless::RecordingRenderer recorder;
    scene.game.render(recorder.renderer());
    Submitter submitter;
    for (auto _ : state) {
        submitter.submit(recorder.calls());
        benchmark::DoNotOptimize(submitter.drawCalls());
    }
    state.counters["batches"] = submitter.drawCalls();
}
BENCHMARK(peakLoadSubmit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
