// NightTest.cpp — whole runs played headless through the frame update, from the main menu to
// the end screen, with scripted key presses; the victory is played from twenty seeds, since the
// upgrades drawn must not decide it.
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using Screen = QuillfernGame::Screen;
using EnemyType = QuillfernGame::EnemyType;
using kelvo::Key;

constexpr float frameTime = 1.0f / 60.0f;
// Ten minutes of night plus ample time to find and kill the final boss.
constexpr int frameLimit = 60 * 60 * 12;

class Night : public testing::Test {
protected:
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

    void SetUp() override {
        kelvo::headless::releaseAllKeys();
        kelvo::headless::clearRecords();
        a.randomEngine().seed(20240601);
    }
    void TearDown() override { kelvo::headless::releaseAllKeys(); }

    // One frame with the key held and one with it released, so the press registers once.
    void press(Key key) {
        kelvo::headless::setKeyHeld(key, true);
        game.update(frameTime);
        kelvo::headless::setKeyHeld(key, false);
        game.update(frameTime);
    }

    void startRun() {
        press(Key::Confirm1);
        ASSERT_EQ(a.screen(), Screen::WorldSelect);
        press(Key::Confirm1);
        ASSERT_EQ(a.screen(), Screen::Playing);
    }

    // The keys that walk toward the final boss until it is well within reach; none before it
    // has come or once it is close.
    std::vector<Key> approachFinalBoss() {
        const auto boss = std::find_if(a.enemies().begin(), a.enemies().end(),
                                       [](const QuillfernGame::Enemy& enemy) { return enemy.finalBoss; });
        if (boss == a.enemies().end()) {
            return {};
        }
        const float dx = boss->position.x - a.playerPosition().x;
        const float dy = boss->position.y - a.playerPosition().y;
        if (dx * dx + dy * dy <= 3.0f * 3.0f) {
            return {};
        }
        std::vector<Key> keys;
        const auto along = [&keys](float offset, Key negative, Key positive) {
            if (offset > 0.5f) {
                keys.push_back(positive);
            } else if (offset < -0.5f) {
                keys.push_back(negative);
            }
        };
        along(dx, Key::A, Key::D);
        along(dy, Key::S, Key::W);
        return keys;
    }

    // Plays on, taking the first card of every level-up and the first buff of every barrel,
    // walking a slow square until the final boss comes and then straight at it, until the run
    // ends or the frame limit is reached.
    int playUntilTheEnd() {
        int frames = 0;
        while (a.screen() != Screen::End && frames < frameLimit) {
            if (a.screen() == Screen::LevelUp || a.screen() == Screen::BarrelChoice) {
                press(Key::Confirm2);
                frames += 2;
                continue;
            }
            const Key side = std::array<Key, 4>{Key::W, Key::D, Key::S, Key::A}[(frames / 240) % 4];
            const std::vector<Key> walk = a.finalBossActive() ? approachFinalBoss() : std::vector<Key>{side};
            for (Key key : walk) {
                kelvo::headless::setKeyHeld(key, true);
            }
            game.update(frameTime);
            kelvo::headless::releaseAllKeys();
            ++frames;
        }
        return frames;
    }

    bool endScreenShows(std::string_view title) {
        kelvo::headless::RecordingRenderer recorder;
        game.render(recorder.renderer());
        return std::any_of(recorder.calls().begin(), recorder.calls().end(),
                           [title](const kelvo::headless::DrawCall& call) { return call.text == title; });
    }
};

} // namespace

class WholeNight : public Night, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(WholeNight, StrongPlayerSurvivesTheNightAndKillsTheFinalBossAtDawn) {
    a.randomEngine().seed(GetParam());
    startRun();
    a.maxHealth() = 1.0e9f;
    a.health() = 1.0e9f;
    a.damage() = 1.0e7f;
    a.attackRange() = 6.0f;
    a.attackRate() = 12.0f;
    a.accuracy() = 1.0f;
    a.projectileCount() = 5;
    a.pierce() = 8;
    a.pickupRange() = 3.0f;

    playUntilTheEnd();

    ASSERT_EQ(a.screen(), Screen::End);
    EXPECT_TRUE(a.won());
    EXPECT_TRUE(a.finalBossActive());
    EXPECT_EQ(a.wave(), 16);
    EXPECT_GE(a.runTime(), 600.0f);
    EXPECT_EQ(a.endSelection(), 0);
    EXPECT_GT(a.health(), 0.0f);
    EXPECT_GT(a.kills(), 100);
    EXPECT_GT(a.level(), 5);
    EXPECT_TRUE(std::none_of(a.enemies().begin(), a.enemies().end(),
                             [](const QuillfernGame::Enemy& enemy) { return enemy.finalBoss; }));
    EXPECT_TRUE(endScreenShows("DAWN HAS COME"));

    // "PLAY AGAIN" starts a fresh night in the same world.
    press(Key::Confirm1);
    EXPECT_EQ(a.screen(), Screen::Playing);
    EXPECT_FALSE(a.won());
    EXPECT_EQ(a.kills(), 0);
    EXPECT_LT(a.runTime(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeNight, testing::Range<std::uint32_t>(1, 21));

TEST_F(Night, DefenselessPlayerFallsAndTheNightEndsInDefeat) {
    startRun();
    a.health() = 5.0f;
    a.attackRange() = 0.0f;

    playUntilTheEnd();

    ASSERT_EQ(a.screen(), Screen::End);
    EXPECT_FALSE(a.won());
    EXPECT_EQ(a.health(), 0.0f);
    EXPECT_EQ(a.endSelection(), 0);
    EXPECT_LT(a.runTime(), 600.0f);
    EXPECT_EQ(a.kills(), 0);
    EXPECT_TRUE(endScreenShows("GAME OVER"));
}

TEST_F(Night, FinalBossKilledInTheStepThePlayerDiesStillEndsInVictory) {
    a.screen() = Screen::Playing;
    a.runTime() = 610.0f;
    a.wave() = 16;
    a.finalBossActive() = true;
    a.attackTimer() = 5.0f;
    a.health() = 4.0f;
    QuillfernGame::Enemy boss;
    boss.type = EnemyType::GreatBoss;
    boss.position = {20.0f, 0.0f};
    boss.health = 1.0f;
    boss.maxHealth = 5000.0f;
    boss.radius = 1.0f;
    boss.shotTimer = 10.0f;
    boss.specialTimer = 10.0f;
    boss.finalBoss = true;
    a.enemies().push_back(boss);
    // A player shot resting in the boss, and after it a hostile shot on the player, which
    // still hits once the kill has ended the night.
    a.projectiles().push_back({{20.0f, 0.0f}, {0.0f, 0.0f}, 18.0f, 0.1f, 2.0f, 0, false});
    a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 10.0f, 0.1f, 7.0f, 0, true});

    game.update(frameTime);

    EXPECT_TRUE(a.enemies().empty());
    EXPECT_TRUE(a.won());
    EXPECT_EQ(a.screen(), Screen::End);
    EXPECT_EQ(a.endSelection(), 0);
    EXPECT_EQ(a.health(), 0.0f);
    EXPECT_TRUE(endScreenShows("DAWN HAS COME"));
}
