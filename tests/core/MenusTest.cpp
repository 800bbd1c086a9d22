// MenusTest.cpp — the main menu, world select, pause menu and end screen driven by held keys,
// the revive and the start of a new run.
#include "HeldKeys.hpp"

#include <gtest/gtest.h>

namespace {

using kelvo::Key;
using Screen = QuillfernGame::Screen;
using World = QuillfernGame::World;

// Returns a reference into the game, so the same call sets the selection before a case and reads
// it afterwards. Screens without a branch of their own fall back to the main menu's selection.
int& selectionOf(QuillfernGameTestAccess& a, Screen screen) {
    switch (screen) {
    case Screen::WorldSelect:
        return a.worldSelection();
    case Screen::Pause:
        return a.pauseSelection();
    case Screen::End:
        return a.endSelection();
    default:
        return a.mainMenuSelection();
    }
}

// What a case must cause besides the change of screen and selection: nothing, a fresh run, or a
// request to close the game.
enum class Also { Nothing, NewRun, Close };

// One row of the table: the state before, the keys held in each frame and the state expected after
// the last one. selectionAfter belongs to the start screen even when the case ends on another, so
// "MainPlay" checks the main menu's selection and not that of the world select.
struct FlowCase {
    const char* name;
    Screen start;
    // Decides which list the end screen shows: two items after a victory, three with the revive
    // first after a defeat.
    bool won;
    int selection;
    // Each entry holds all keys down in that frame. A key counts as pressed again only after a
    // frame without it, which is why "MainPressedTwice" has an empty frame in the middle.
    std::vector<Keys> frames;
    Screen screen;
    int selectionAfter;
    Also also = Also::Nothing;
    // The world expected at the end. Cases that do not confirm another one keep the forest that a
    // new game starts with.
    World world = World::CursedForest;
};

// Has to differ from 0, so that the reset of gold in a new run is seen, and has to stay below 500,
// the price of the first revive, or "DefeatReviveTooPoor" would succeed.
constexpr int markerGold = 77;

// The rows pin three rules. Two keys for one action count as one: adding the down arrow while S is
// held does not move again, and a confirm still held from the main menu picks no world. Moves come
// before the confirm, so S with a confirm on "PLAY" opens the settings. Back beats confirm in
// world select and pause, but confirm beats back on the end screen, where even a refused revive
// keeps the player there.
const FlowCase flowCases[] = {
    // Main menu: 0 "PLAY", 1 "SETTINGS", 2 "EXIT".
    {"MainS", Screen::MainMenu, false, 0, {{Key::S}}, Screen::MainMenu, 1},
    {"MainDownArrow", Screen::MainMenu, false, 0, {{Key::Down}}, Screen::MainMenu, 1},
    {"MainWWraps", Screen::MainMenu, false, 0, {{Key::W}}, Screen::MainMenu, 2},
    {"MainUpArrowWraps", Screen::MainMenu, false, 0, {{Key::Up}}, Screen::MainMenu, 2},
    {"MainSWraps", Screen::MainMenu, false, 2, {{Key::S}}, Screen::MainMenu, 0},
    {"MainHeldSMovesOnce", Screen::MainMenu, false, 0, {{Key::S}, {Key::S}, {Key::S}}, Screen::MainMenu, 1},
    {"MainDownArrowWhileSHeld", Screen::MainMenu, false, 0, {{Key::S}, {Key::S, Key::Down}}, Screen::MainMenu, 1},
    {"MainPressedTwice", Screen::MainMenu, false, 0, {{Key::S}, {}, {Key::S}}, Screen::MainMenu, 2},
    {"MainUpAndDownTogether", Screen::MainMenu, false, 1, {{Key::W, Key::S}}, Screen::MainMenu, 1},
    {"MainUpArrowAndSTogether", Screen::MainMenu, false, 1, {{Key::Up, Key::S}}, Screen::MainMenu, 1},
    {"MainIgnoresLeftAndRight", Screen::MainMenu, false, 0, {{Key::A}, {}, {Key::D}}, Screen::MainMenu, 0},
    {"MainHasNoBack", Screen::MainMenu, false, 1, {{Key::Escape}}, Screen::MainMenu, 1},
    {"MainPlay", Screen::MainMenu, false, 0, {{Key::Confirm1}}, Screen::WorldSelect, 0},
    {"MainPlaySecondConfirmKey", Screen::MainMenu, false, 0, {{Key::Confirm2}}, Screen::WorldSelect, 0},
    {"MainPlayConfirmHeldPicksNoWorld", Screen::MainMenu, false, 0,
     {{Key::Confirm1}, {Key::Confirm1}, {Key::Confirm1, Key::Confirm2}}, Screen::WorldSelect, 0},
    {"MainSettings", Screen::MainMenu, false, 1, {{Key::Confirm1}}, Screen::Settings, 1},
    {"MainMoveAndConfirmInOneFrame", Screen::MainMenu, false, 0, {{Key::S, Key::Confirm1}}, Screen::Settings, 1},
    {"MainExit", Screen::MainMenu, false, 2, {{Key::Confirm1}}, Screen::MainMenu, 2, Also::Close},
    {"MainOutOfListExits", Screen::MainMenu, false, 7, {{Key::Confirm2}}, Screen::MainMenu, 7, Also::Close},

    // World select: 0 the cursed forest, 1 the ash wastes.
    {"WorldA", Screen::WorldSelect, false, 0, {{Key::A}}, Screen::WorldSelect, 1},
    {"WorldLeftArrow", Screen::WorldSelect, false, 0, {{Key::Left}}, Screen::WorldSelect, 1},
    {"WorldW", Screen::WorldSelect, false, 0, {{Key::W}}, Screen::WorldSelect, 1},
    {"WorldUpArrow", Screen::WorldSelect, false, 0, {{Key::Up}}, Screen::WorldSelect, 1},
    {"WorldD", Screen::WorldSelect, false, 1, {{Key::D}}, Screen::WorldSelect, 0},
    {"WorldRightArrow", Screen::WorldSelect, false, 1, {{Key::Right}}, Screen::WorldSelect, 0},
    {"WorldS", Screen::WorldSelect, false, 1, {{Key::S}}, Screen::WorldSelect, 0},
    {"WorldDownArrow", Screen::WorldSelect, false, 1, {{Key::Down}}, Screen::WorldSelect, 0},
    {"WorldLeftAndUpMoveOnce", Screen::WorldSelect, false, 0, {{Key::A, Key::W}}, Screen::WorldSelect, 1},
    {"WorldLeftAndRightCancel", Screen::WorldSelect, false, 0, {{Key::A, Key::D}}, Screen::WorldSelect, 0},
    {"WorldUpAndDownCancel", Screen::WorldSelect, false, 1, {{Key::Up, Key::Down}}, Screen::WorldSelect, 1},
    {"WorldHeldMovesOnce", Screen::WorldSelect, false, 0, {{Key::D}, {Key::D}}, Screen::WorldSelect, 1},
    {"WorldBack", Screen::WorldSelect, false, 1, {{Key::Escape}}, Screen::MainMenu, 1},
    {"WorldBackBeatsConfirm", Screen::WorldSelect, false, 1, {{Key::Escape, Key::Confirm1}}, Screen::MainMenu, 1},
    {"WorldConfirmForest", Screen::WorldSelect, false, 0, {{Key::Confirm1}}, Screen::Playing, 0, Also::NewRun},
    {"WorldConfirmWastes", Screen::WorldSelect, false, 1, {{Key::Confirm2}}, Screen::Playing, 1, Also::NewRun,
     World::AshWastes},
    {"WorldMoveAndConfirmInOneFrame", Screen::WorldSelect, false, 0, {{Key::D, Key::Confirm1}}, Screen::Playing, 1,
     Also::NewRun, World::AshWastes},

    // Pause: 0 "CONTINUE", 1 "RESTART", 2 "SETTINGS", 3 "MAIN MENU", 4 "EXIT".
    {"PauseWWraps", Screen::Pause, false, 0, {{Key::W}}, Screen::Pause, 4},
    {"PauseS", Screen::Pause, false, 0, {{Key::S}}, Screen::Pause, 1},
    {"PauseSWraps", Screen::Pause, false, 4, {{Key::Down}}, Screen::Pause, 0},
    {"PauseUpAndDownTogether", Screen::Pause, false, 2, {{Key::W, Key::Down}}, Screen::Pause, 2},
    {"PauseHeldMovesOnce", Screen::Pause, false, 0, {{Key::S}, {Key::S, Key::Down}}, Screen::Pause, 1},
    {"PauseIgnoresLeftAndRight", Screen::Pause, false, 2, {{Key::A}, {Key::D}}, Screen::Pause, 2},
    {"PauseBackResumes", Screen::Pause, false, 3, {{Key::Escape}}, Screen::Playing, 3},
    {"PauseBackBeatsConfirm", Screen::Pause, false, 3, {{Key::Escape, Key::Confirm1}}, Screen::Playing, 3},
    {"PauseContinue", Screen::Pause, false, 0, {{Key::Confirm1}}, Screen::Playing, 0},
    {"PauseRestart", Screen::Pause, false, 1, {{Key::Confirm1}}, Screen::Playing, 1, Also::NewRun},
    {"PauseMoveAndRestart", Screen::Pause, false, 0, {{Key::S, Key::Confirm2}}, Screen::Playing, 1, Also::NewRun},
    {"PauseSettings", Screen::Pause, false, 2, {{Key::Confirm1}}, Screen::Settings, 2},
    {"PauseMainMenu", Screen::Pause, false, 3, {{Key::Confirm1}}, Screen::MainMenu, 3},
    {"PauseExit", Screen::Pause, false, 4, {{Key::Confirm1}}, Screen::Pause, 4, Also::Close},
    {"PauseOutOfListConfirmsNothing", Screen::Pause, false, 9, {{Key::Confirm1}}, Screen::Pause, 9},

    // End after a victory: 0 "PLAY AGAIN", 1 "MAIN MENU".
    {"VictoryW", Screen::End, true, 0, {{Key::W}}, Screen::End, 1},
    {"VictoryS", Screen::End, true, 0, {{Key::S}}, Screen::End, 1},
    {"VictorySWraps", Screen::End, true, 1, {{Key::S}}, Screen::End, 0},
    {"VictoryUpAndDownTogether", Screen::End, true, 0, {{Key::Up, Key::S}}, Screen::End, 0},
    {"VictoryPlayAgain", Screen::End, true, 0, {{Key::Confirm1}}, Screen::Playing, 0, Also::NewRun},
    {"VictoryMainMenu", Screen::End, true, 1, {{Key::Confirm1}}, Screen::MainMenu, 1},
    {"VictoryBack", Screen::End, true, 0, {{Key::Escape}}, Screen::MainMenu, 0},
    {"VictoryConfirmBeatsBack", Screen::End, true, 0, {{Key::Escape, Key::Confirm2}}, Screen::Playing, 0,
     Also::NewRun},
    {"VictoryOutOfListGoesToMainMenu", Screen::End, true, 5, {{Key::Confirm1}}, Screen::MainMenu, 5},
    {"VictoryNegativeGoesToMainMenu", Screen::End, true, -1, {{Key::Confirm1}}, Screen::MainMenu, -1},

    // End after a defeat: 0 the revive, 1 "PLAY AGAIN", 2 "MAIN MENU".
    {"DefeatWWraps", Screen::End, false, 0, {{Key::W}}, Screen::End, 2},
    {"DefeatS", Screen::End, false, 0, {{Key::S}}, Screen::End, 1},
    {"DefeatSWraps", Screen::End, false, 2, {{Key::Down}}, Screen::End, 0},
    {"DefeatUpAndDownTogether", Screen::End, false, 1, {{Key::W, Key::S}}, Screen::End, 1},
    {"DefeatReviveTooPoor", Screen::End, false, 0, {{Key::Confirm1}}, Screen::End, 0},
    {"DefeatPlayAgain", Screen::End, false, 1, {{Key::Confirm1}}, Screen::Playing, 1, Also::NewRun},
    {"DefeatMainMenu", Screen::End, false, 2, {{Key::Confirm1}}, Screen::MainMenu, 2},
    {"DefeatBack", Screen::End, false, 1, {{Key::Escape}}, Screen::MainMenu, 1},
    {"DefeatConfirmBeatsBack", Screen::End, false, 1, {{Key::Escape, Key::Confirm1}}, Screen::Playing, 1,
     Also::NewRun},
    {"DefeatRefusedReviveBeatsBack", Screen::End, false, 0, {{Key::Escape, Key::Confirm1}}, Screen::End, 0},
    {"DefeatOutOfListGoesToMainMenu", Screen::End, false, 3, {{Key::Confirm1}}, Screen::MainMenu, 3},
};

// Held keys and recorded sounds are kept outside the game object and would pass from one test to
// the next, so both are cleared before each test.
class Menus : public testing::Test {
protected:
    void SetUp() override {
        kelvo::headless::releaseAllKeys();
        kelvo::headless::clearRecords();
    }
    // Releases the keys again so that tests in other fixtures do not start with one held down.
    void TearDown() override { kelvo::headless::releaseAllKeys(); }
};

TEST_F(Menus, InputSequencesMoveTheSelectionAndChangeScreens) {
    for (const FlowCase& c : flowCases) {
        SCOPED_TRACE(c.name);
        // A new game for each row, so that no selection, screen or close request of the row before
        // can carry over.
        QuillfernGame game;
        QuillfernGameTestAccess a{game};
        a.screen() = c.start;
        a.won() = c.won;
        // Written after the screen and the result are set, and through the start screen, since
        // each screen keeps its own selection.
        selectionOf(a, c.start) = c.selection;
        // Set away from 0 so that the reset on entering the settings can be seen below.
        a.settingsSelection() = 3;
        a.gold() = markerGold;

        runFrames(game, c.frames);

        EXPECT_EQ(a.screen(), c.screen);
        EXPECT_EQ(selectionOf(a, c.start), c.selectionAfter);
        EXPECT_EQ(a.closeRequested(), c.also == Also::Close);
        // Gold shows whether a run was started: a new run sets it to 0, anything else leaves the
        // marker.
        EXPECT_EQ(a.gold(), c.also == Also::NewRun ? 0 : markerGold);
        EXPECT_EQ(a.world(), c.world);
        if (c.screen == Screen::Settings) {
            EXPECT_EQ(a.settingsSelection(), 0);
            // The settings are reached from two screens and must remember which one to go back to.
            EXPECT_EQ(a.returnScreen(), c.start);
        }
    }
}

TEST_F(Menus, PlayPreselectsTheWorldOfTheLastRun) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    // A new game stands on "PLAY" in the main menu, so one confirm is enough; the world select
    // then opens on the wastes, item 1, and not on the first world.
    a.world() = World::AshWastes;
    runFrames(game, {{Key::Confirm1}});
    EXPECT_EQ(a.screen(), Screen::WorldSelect);
    EXPECT_EQ(a.worldSelection(), 1);
}

TEST_F(Menus, MainMenuAfterAPauseKeepsTheAbandonedRun) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.screen() = Screen::Pause;
    a.pauseSelection() = 3;
    a.runTime() = 42.0f;
    a.kills() = 9;
    runFrames(game, {{Key::Confirm1}});
    // Going to the main menu only changes the screen. The values of the run stay until resetGame
    // clears them.
    EXPECT_EQ(a.screen(), Screen::MainMenu);
    EXPECT_EQ(a.runTime(), 42.0f);
    EXPECT_EQ(a.kills(), 9);
}

// The revive is confirmed on item 0 of the end screen after a defeat.
class Revive : public Menus {
protected:
    void SetUp() override {
        // The override hides the base version, so it has to be called for the keys and records to
        // be cleared.
        Menus::SetUp();
        a.screen() = Screen::End;
        a.won() = false;
        a.endSelection() = 0;
        // Not the starting 100, so that the health after a revive, 75, is clearly half of the
        // current maximum.
        a.maxHealth() = 150.0f;
        a.health() = 0.0f;
        // A running timer, so that the revive has something to clear.
        a.attackTimer() = 0.7f;
        a.effectsVolume() = 0.8f;
    }

    // Calls updateEnd directly with a ready input instead of holding a key. It can therefore be
    // repeated without a frame in which the key is released.
    void confirm() {
        QuillfernGame::MenuInput input;
        input.confirm = true;
        game.updateEnd(input);
    }

    QuillfernGame game;
    // Refers to the game above it, which must be constructed first.
    QuillfernGameTestAccess a{game};
};

// The count of revives already used sets the price; goldAfter equals gold when the revive is
// refused.
struct ReviveCase {
    int revivesUsed;
    int gold;
    bool revived;
    int goldAfter;
};

TEST_F(Revive, CostsFiveHundredTimesTheNextRevive) {
    // The price is 500 * (revives used + 1), so 500, 1000 and 1500 for the first three. The last
    // case has more than enough: 5000 - 1000 = 4000.
    const ReviveCase cases[] = {
        {0, 500, true, 0},   {0, 499, false, 499}, {1, 1000, true, 0},
        {2, 1500, true, 0},  {2, 1499, false, 1499}, {1, 5000, true, 4000},
    };
    for (const ReviveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.revivesUsed << " used, " << c.gold << " gold");
        kelvo::headless::clearRecords();
        // A successful revive changes the screen, the health and the timer, so the state of a
        // defeat is restored for each row. won and the selection are not touched by a revive and
        // keep the values from SetUp.
        a.screen() = Screen::End;
        a.health() = 0.0f;
        a.attackTimer() = 0.7f;
        a.revivesUsed() = c.revivesUsed;
        a.gold() = c.gold;

        confirm();

        EXPECT_EQ(a.gold(), c.goldAfter);
        const auto& sounds = kelvo::headless::playedSounds();
        // Both outcomes play exactly one sound. The check is fatal because sounds[0] is read
        // below.
        ASSERT_EQ(sounds.size(), 1u);
        if (c.revived) {
            EXPECT_EQ(a.screen(), Screen::Playing);
            EXPECT_EQ(a.revivesUsed(), c.revivesUsed + 1);
            // Half of the maximum of 150, not a full recovery.
            EXPECT_EQ(a.health(), 75.0f);
            EXPECT_EQ(a.attackTimer(), 0.0f);
            EXPECT_EQ(sounds[0].clip, &a.rewardClip());
            EXPECT_EQ(sounds[0].volume, 0.8f);
        } else {
            EXPECT_EQ(a.screen(), Screen::End);
            EXPECT_EQ(a.revivesUsed(), c.revivesUsed);
            // A refusal must leave the player as he was, health and attack timer included; only
            // the sound answers the key.
            EXPECT_EQ(a.health(), 0.0f);
            EXPECT_EQ(a.attackTimer(), 0.7f);
            EXPECT_EQ(sounds[0].clip, &a.hurtClip());
            // The refusal plays at half the effects volume: 0.8 * 0.5 = 0.4.
            EXPECT_EQ(sounds[0].volume, 0.4f);
        }
    }
}

// The damage serves as a label by which the tests recognise a shot after others have been removed.
QuillfernGame::Projectile shot(float damage, bool hostile) {
    QuillfernGame::Projectile projectile;
    projectile.damage = damage;
    projectile.hostile = hostile;
    return projectile;
}

// An enemy with only the contact cooldown set, the one field of an enemy that these tests compare.
QuillfernGame::Enemy enemyWithCooldown(float cooldown) {
    QuillfernGame::Enemy enemy;
    enemy.contactCooldown = cooldown;
    return enemy;
}

TEST_F(Revive, ClearsHostileShotsInOrderAndShieldsFromContact) {
    // Exactly the price of the first revive, so the confirm below goes through.
    a.gold() = 500;
    // A hostile shot before two player shots: moving the last record into its slot would
    // swap the order of the player shots.
    a.projectiles() = {shot(1, false), shot(2, true), shot(3, false), shot(4, false), shot(5, true), shot(6, true)};
    // Values below, at and above the 2 seconds that a revive grants, to tell a lower limit from a
    // plain assignment.
    a.enemies() = {enemyWithCooldown(0.0f), enemyWithCooldown(1.5f), enemyWithCooldown(2.0f),
                   enemyWithCooldown(3.5f)};
    // Only the numbers matter here: default records are enough to show that a revive removes none
    // of them.
    a.pickups().resize(3);
    a.crates().resize(2);
    a.barrels().resize(1);
    a.runTime() = 321.0f;
    a.magnetTimer() = 4.0f;
    a.furyTimer() = 5.0f;

    confirm();

    // The three player shots stay in the order 1, 3, 4. Filling each gap with the last shot would
    // bring 6, then 5 and then 4 into the second slot and end in 1, 4, 3.
    ASSERT_EQ(a.projectiles().size(), 3u);
    EXPECT_EQ(a.projectiles()[0].damage, 1.0f);
    EXPECT_EQ(a.projectiles()[1].damage, 3.0f);
    EXPECT_EQ(a.projectiles()[2].damage, 4.0f);
    ASSERT_EQ(a.enemies().size(), 4u);
    // Each cooldown becomes the greater of its own value and 2: 0 and 1.5 are raised, 2 stays, and
    // 3.5 is not cut short.
    EXPECT_EQ(a.enemies()[0].contactCooldown, 2.0f);
    EXPECT_EQ(a.enemies()[1].contactCooldown, 2.0f);
    EXPECT_EQ(a.enemies()[2].contactCooldown, 2.0f);
    EXPECT_EQ(a.enemies()[3].contactCooldown, 3.5f);
    // Pickups, crates, barrels, the run time and the buffs all outlast the revive: the run goes on
    // where it stopped.
    EXPECT_EQ(a.pickups().size(), 3u);
    EXPECT_EQ(a.crates().size(), 2u);
    EXPECT_EQ(a.barrels().size(), 1u);
    EXPECT_EQ(a.runTime(), 321.0f);
    EXPECT_EQ(a.magnetTimer(), 4.0f);
    EXPECT_EQ(a.furyTimer(), 5.0f);
    EXPECT_EQ(a.endSelection(), 0);
    EXPECT_FALSE(a.won());
}

TEST_F(Revive, RefusalLeavesTheWorldAlone) {
    // One gold short. The price has to be checked before anything is changed, so the hostile shot
    // stays and the cooldown is still 0.
    a.gold() = 499;
    a.projectiles() = {shot(1, false), shot(2, true)};
    a.enemies() = {enemyWithCooldown(0.0f)};
    confirm();
    EXPECT_EQ(a.projectiles().size(), 2u);
    EXPECT_EQ(a.enemies()[0].contactCooldown, 0.0f);
}

TEST(ResetGame, StartsARunAndKeepsWhatOutlivesRuns) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    // The values of the run are set to something other than what resetGame gives, so a field it
    // forgets would fail its check below.
    a.playerPosition() = {5.0f, -2.0f};
    a.cameraPosition() = {4.0f, -1.0f};
    a.health() = 3.0f;
    a.maxHealth() = 180.0f;
    a.moveSpeed() = 5.0f;
    a.pickupRange() = 2.5f;
    a.attackRange() = 6.0f;
    a.damage() = 40.0f;
    a.attackRate() = 3.0f;
    a.accuracy() = 1.0f;
    a.regeneration() = 1.5f;
    a.critChance() = 0.5f;
    a.critMultiplier() = 3.0f;
    a.projectileCount() = 4;
    a.pierce() = 3;
    a.runTime() = 250.0f;
    a.magnetTimer() = 7.0f;
    a.furyTimer() = 8.0f;
    a.hasteTimer() = 9.0f;
    a.leechTimer() = 10.0f;
    a.level() = 12;
    a.experience() = 50;
    a.experienceNeeded() = 94;
    a.gold() = 800;
    a.rerollsUsed() = 2;
    a.revivesUsed() = 2;
    a.kills() = 300;
    a.wave() = 7;
    a.lastBossWave() = 6;
    a.finalBossActive() = true;
    a.won() = true;
    a.playerMoving() = true;
    a.facing() = QuillfernGame::Facing::Left;
    a.enemies().resize(30);
    a.projectiles().resize(300);
    // Filled lists show that the reset empties them, not merely that they start empty.
    a.pickups().resize(10);
    a.crates().resize(2);
    a.barrels().resize(1);
    // From here on come values that are not part of a run and must come through the reset
    // unchanged: the world, the volume, a menu selection, the frame rate and the random engine.
    a.world() = World::AshWastes;
    a.musicVolume() = 0.1f;
    a.pauseSelection() = 1;
    a.fps() = 58.0f;
    a.randomEngine().seed(7);
    // A twin of the game's engine. The two stay equal only if resetGame neither draws from the
    // engine nor seeds it again.
    std::mt19937 expectedEngine(7);

    game.resetGame();

    EXPECT_EQ(a.playerPosition().x, 0.0f);
    EXPECT_EQ(a.playerPosition().y, 0.0f);
    EXPECT_EQ(a.cameraPosition().x, 0.0f);
    EXPECT_EQ(a.cameraPosition().y, 0.0f);
    // Health returns to the starting maximum of 100 and not to the 180 reached in the run before.
    EXPECT_EQ(a.health(), 100.0f);
    EXPECT_EQ(a.maxHealth(), 100.0f);
    EXPECT_EQ(a.moveSpeed(), 3.1f);
    EXPECT_EQ(a.pickupRange(), 1.2f);
    EXPECT_EQ(a.attackRange(), 1.8f);
    EXPECT_EQ(a.damage(), 18.0f);
    EXPECT_EQ(a.attackRate(), 1.8f);
    EXPECT_EQ(a.accuracy(), 0.75f);
    EXPECT_EQ(a.regeneration(), 0.0f);
    EXPECT_EQ(a.critChance(), 0.05f);
    EXPECT_EQ(a.critMultiplier(), 2.0f);
    EXPECT_EQ(a.projectileCount(), 1);
    EXPECT_EQ(a.pierce(), 0);
    EXPECT_EQ(a.runTime(), 0.0f);
    // Some timers start above zero: 0.4 for spawning, 0.2 for the attack, and below them 12 for
    // crates and 38 for barrels. The buff and magnet timers start at zero, meaning not active.
    EXPECT_EQ(a.spawnTimer(), 0.4f);
    EXPECT_EQ(a.attackTimer(), 0.2f);
    EXPECT_EQ(a.magnetTimer(), 0.0f);
    EXPECT_EQ(a.crateTimer(), 12.0f);
    EXPECT_EQ(a.barrelTimer(), 38.0f);
    EXPECT_EQ(a.furyTimer(), 0.0f);
    EXPECT_EQ(a.hasteTimer(), 0.0f);
    EXPECT_EQ(a.leechTimer(), 0.0f);
    EXPECT_EQ(a.level(), 1);
    EXPECT_EQ(a.experience(), 0);
    EXPECT_EQ(a.experienceNeeded(), 10);
    EXPECT_EQ(a.gold(), 0);
    EXPECT_EQ(a.rerollsUsed(), 0);
    EXPECT_EQ(a.revivesUsed(), 0);
    EXPECT_EQ(a.kills(), 0);
    // Waves count from 1, whereas a last boss wave of 0 means that no boss wave has come yet.
    EXPECT_EQ(a.wave(), 1);
    EXPECT_EQ(a.lastBossWave(), 0);
    EXPECT_FALSE(a.finalBossActive());
    EXPECT_FALSE(a.won());
    EXPECT_FALSE(a.playerMoving());
    EXPECT_EQ(a.facing(), QuillfernGame::Facing::Down);
    EXPECT_TRUE(a.enemies().empty());
    EXPECT_TRUE(a.projectiles().empty());
    EXPECT_TRUE(a.pickups().empty());
    EXPECT_TRUE(a.crates().empty());
    EXPECT_TRUE(a.barrels().empty());
    // The lists are empty but keep their storage. The 30 enemies and 10 pickups above do not by
    // themselves call for 1400 and 2048 places, so the room has to be reserved ahead of use.
    EXPECT_GE(a.enemies().capacity(), 1400u);
    EXPECT_GE(a.projectiles().capacity(), 300u);
    EXPECT_GE(a.pickups().capacity(), 2048u);

    // The reset does not switch screens; whoever starts the run has to set the screen to Playing.
    // The game still shows the main menu it began with.
    EXPECT_EQ(a.screen(), Screen::MainMenu);
    // The world must survive, because it is chosen before the run and a restart does not ask for
    // it again.
    EXPECT_EQ(a.world(), World::AshWastes);
    EXPECT_EQ(a.musicVolume(), 0.1f);
    EXPECT_EQ(a.pauseSelection(), 1);
    EXPECT_EQ(a.fps(), 58.0f);
    // The random sequence runs on from one run to the next, so a reset does not repeat the last
    // run's draws.
    EXPECT_EQ(a.randomEngine(), expectedEngine);
}

} // namespace
