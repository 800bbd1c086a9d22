// SoakNight.cpp — the bot that plays a night. It only holds keys and calls update and render,
// as the engine would; the accessor is used to read the state it decides on, to seed the
// generator when a run starts and to give the night's build its stats.
#include "soak/SoakNight.hpp"

#include "soak/Invariants.hpp"

#include "kelvo/headless/Headless.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <sstream>
#include <string_view>
#include <vector>

namespace soak {

namespace {

using Game = QuillfernGame;
using Screen = Game::Screen;
using kelvo::Key;

// A night that has not ended by this run time never will.
constexpr float runTimeLimit = 1500.0f;
// Drawn every this many frames, and whenever the screen changes.
constexpr std::int64_t renderEvery = 30;
// The engine never hands the game a longer frame.
constexpr float longestFrame = 0.25f;
// Rolled once a frame in nextFrameTime, and only for plans with jitter: about one frame in a
// thousand lasts longestFrame.
constexpr float hitchChance = 0.001f;
// Rolled on each walk step, so about one walking frame in 2500 opens the pause menu.
constexpr float pauseChance = 0.0004f;
constexpr float debugKeyChance = 0.0003f;
constexpr float rerollChance = 0.35f;
constexpr int rerollsPerOffer = 3;
constexpr float reviveChance = 0.8f;
constexpr float playAgainChance = 0.5f;
constexpr float resumeByEscapeChance = 0.5f;
constexpr float standChance = 0.15f;
constexpr float fleeChance = 0.4f;
constexpr float fleeRadius = 7.0f;
constexpr float octantAngle = 3.14159265f / 4.0f;
constexpr float shortestWalk = 0.4f;
constexpr float longestWalk = 2.5f;
// The price rises with each revive used: 500, then 1000, then 1500. The 3000 gold of the Wealthy
// build covers exactly those three if none goes on rerolls.
constexpr int reviveCostStep = 500;
constexpr int rerollPriceStep = 10;
// The level-up selection counts the cards as 0 to 2 and the reroll button as 3.
constexpr int rerollButton = 3;

// Eight directions, counter-clockwise from east, as held keys.
const std::array<std::vector<Key>, 8> compass{{
    {Key::D},
    {Key::D, Key::W},
    {Key::W},
    {Key::W, Key::A},
    {Key::A},
    {Key::A, Key::S},
    {Key::S},
    {Key::S, Key::D},
}};

constexpr std::string_view worldName(Game::World world) {
    return world == Game::World::AshWastes ? "ash wastes" : "cursed forest";
}

constexpr std::string_view buildName(Build build) {
    switch (build) {
    case Build::Ordinary: return "ordinary";
    case Build::Wealthy: return "wealthy";
    case Build::Hardy: return "hardy";
    case Build::Mighty: return "mighty";
    case Build::Siege: return "siege";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators points at a
    // build added without a name.
    return "unknown";
}

// Plays a single night and is then spent: the result, the dice and the watch are never reset for
// another.
class Bot {
public:
    // The dice are a generator apart from the game's own, so the bot's choices draw nothing from
    // the sequence the game sees, yet still follow from the plan's seed.
    Bot(Game& game, const NightPlan& plan, const FrameObserver& afterFrame)
        : game_(game), a_{game}, plan_(plan), afterFrame_(afterFrame), dice_(plan.seed ^ 0x5eed5eedU) {}

    // Steps until a failure is recorded or finishOrRevive sets ended. The closing figures are read
    // on every path, so a failed night also reports how far it got.
    NightResult play() {
        if (startRun()) {
            while (result_.failure.empty() && !result_.ended) {
                step();
            }
        }
        // Held keys live outside the bot, so they would otherwise stay down after it is gone.
        kelvo::headless::releaseAllKeys();
        result_.runTime = a_.runTime();
        result_.kills = a_.kills();
        result_.level = a_.level();
        result_.wave = a_.wave();
        return result_;
    }

private:
    float roll() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(dice_); }
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(dice_); }

    // The jitter factor runs from 1 - jitter to 1 + jitter: a frame time of 0.1 with jitter 0.3
    // gives 0.07 to 0.13 s. The cap applies after the jitter.
    float nextFrameTime() {
        if (plan_.jitter > 0.0f && roll() < hitchChance) {
            return longestFrame;
        }
        return std::min(plan_.frameTime * (1.0f + plan_.jitter * (2.0f * roll() - 1.0f)), longestFrame);
    }

    // Keeps only the first failure, since later ones may just follow from it. The text is built
    // from the live state, so call it before running another frame.
    void fail(std::string_view what) {
        if (!result_.failure.empty()) {
            return;
        }
        std::ostringstream text;
        text << what << " at frame " << result_.frames << " (screen " << static_cast<int>(a_.screen())
             << ", run time " << a_.runTime() << ", wave " << a_.wave() << ", health " << a_.health() << " of "
             << a_.maxHealth() << ", " << a_.enemies().size() << " enemies, " << a_.projectiles().size()
             << " projectiles, " << a_.pickups().size() << " pickups)";
        result_.failure = text.str();
    }

    // One frame with exactly these keys held; false once an invariant broke.
    bool frame(const std::vector<Key>& keys) {
        kelvo::headless::releaseAllKeys();
        for (const Key key : keys) {
            kelvo::headless::setKeyHeld(key, true);
        }
        // press() reads this to tell whether a frame without keys must come first.
        held_ = keys;
        const Screen before = a_.screen();
        game_.update(nextFrameTime());
        ++result_.frames;
        result_.mostEnemies = std::max(result_.mostEnemies, a_.enemies().size());
        result_.mostProjectiles = std::max(result_.mostProjectiles, a_.projectiles().size());
        result_.mostPickups = std::max(result_.mostPickups, a_.pickups().size());

        // The check comes before the observer and the drawing, so neither is handed a state that
        // already broke an invariant.
        if (const std::string broken = watch_.check(a_); !broken.empty()) {
            fail(broken);
            return false;
        }
        if (afterFrame_) {
            afterFrame_(a_);
        }
        if (a_.screen() != before || result_.frames % renderEvery == 0) {
            // Without clearing, calls from earlier renders would pile up and be checked again.
            recorder_.clear();
            game_.render(recorder_.renderer());
            if (const std::string broken = checkDrawCalls(recorder_.calls()); !broken.empty()) {
                fail(broken);
                return false;
            }
        }
        if (a_.runTime() > runTimeLimit) {
            fail("the night did not end");
            return false;
        }
        return true;
    }

    // The key held for one frame after a frame with nothing held, so its button fires once;
    // the frame of the press is the last, and the screen it leads to has not run yet.
    bool press(Key key) { return (held_.empty() || frame({})) && frame({key}); }

    // Zero times runs no frame and succeeds, so callers can pass a computed distance without a
    // special case.
    bool pressTimes(Key key, int times) {
        for (int i = 0; i < times; ++i) {
            if (!press(key)) {
                return false;
            }
        }
        return true;
    }

    // From the main menu, the world select or the previous night's end screen into a new run.
    bool startRun() {
        // Keys may still be held from the last night; a frame with none makes the next press fire.
        if (!frame({})) {
            return false;
        }
        if (a_.screen() == Screen::End) {
            // After a defeat the revive entry comes first, so playing again is entry 1 of 3; after
            // a victory it is entry 0 of 2. The entry below it leads to the main menu, the only
            // way to change worlds.
            const int playAgain = a_.won() ? 0 : 1;
            const bool sameWorld = a_.world() == plan_.world;
            const int wanted = sameWorld && roll() < playAgainChance ? playAgain : playAgain + 1;
            const int items = a_.won() ? 2 : 3;
            // The selection wraps, so S alone reaches any entry: from 0 to 2 of 3 takes (2 - 0 +
            // 3) % 3 = 2 presses, from 1 to 0 of 2 takes (0 - 1 + 2) % 2 = 1.
            if (!pressTimes(Key::S, (wanted - a_.endSelection() + items) % items)) {
                return false;
            }
            if (wanted == playAgain) {
                return beginRun();
            }
            if (!press(Key::Confirm1)) {
                return false;
            }
        }
        if (a_.screen() == Screen::MainMenu) {
            // Wraps down to entry 0: selection 2 needs (3 - 2) % 3 = 1 press, selection 0 needs
            // none.
            if (!pressTimes(Key::Down, (3 - a_.mainMenuSelection()) % 3) || !press(Key::Confirm1)) {
                return false;
            }
        }
        if (a_.screen() != Screen::WorldSelect) {
            fail("the menus did not lead to the world select");
            return false;
        }
        if (a_.worldSelection() != static_cast<int>(plan_.world) && !press(Key::Right)) {
            return false;
        }
        return beginRun();
    }

    // Confirms the entry that starts the run, then seeds the night and gives it its build
    // before its first world step.
    bool beginRun() {
        // The confirming key must go down after a frame without it, and that frame still belongs
        // to the old state. It therefore runs before the watch forgets, or it would be remembered
        // as the new run's first frame.
        if (!held_.empty() && !frame({})) {
            return false;
        }
        watch_.startRun();
        if (!frame({Key::Confirm2})) {
            return false;
        }
        // A run time of exactly zero shows that the confirming frame did not step the world, so
        // seeding below still comes before the first step.
        if (a_.screen() != Screen::Playing || a_.world() != plan_.world || a_.runTime() != 0.0f) {
            fail("the run did not start in the planned world");
            return false;
        }
        // The frames in the menus counted whatever the previous night left in the arrays, so the
        // peaks start over here. The frame count does keep the menu frames.
        result_.mostEnemies = 0;
        result_.mostProjectiles = 0;
        result_.mostPickups = 0;
        a_.randomEngine().seed(plan_.seed);
        // Odd seeds play in Russian and even ones in English, so a range of seeds covers both sets
        // of texts.
        a_.russian() = plan_.seed % 2 == 1;
        applyBuild();
        return true;
    }

    void applyBuild() {
        switch (plan_.build) {
        case Build::Ordinary: break;
        case Build::Wealthy: a_.gold() = 3000; break;
        case Build::Hardy:
            a_.maxHealth() = 500.0f;
            a_.health() = 500.0f;
            a_.damage() = 45.0f;
            a_.attackRate() = 3.0f;
            a_.attackRange() = 3.0f;
            a_.regeneration() = 1.0f;
            break;
        case Build::Mighty:
            a_.maxHealth() = 1.0e6f;
            a_.health() = 1.0e6f;
            a_.damage() = 1.0e5f;
            a_.attackRange() = 6.0f;
            a_.attackRate() = 10.0f;
            a_.accuracy() = 1.0f;
            a_.projectileCount() = 4;
            a_.pierce() = 6;
            a_.pickupRange() = 2.5f;
            break;
        case Build::Siege:
            a_.maxHealth() = 1.0e9f;
            a_.health() = 1.0e9f;
            // The zero range is also the mark by which armAtDawn knows the player is still
            // unarmed.
            a_.attackRange() = 0.0f;
            break;
        }
    }

    // The siege lifts at dawn: the player takes up arms against the final boss.
    void armAtDawn() {
        // Setting the range to 6 makes this condition false, so the stats are given once and later
        // changes to them are not overwritten.
        if (plan_.build == Build::Siege && a_.finalBossActive() && a_.attackRange() == 0.0f) {
            a_.damage() = 1.0e7f;
            a_.attackRange() = 6.0f;
            a_.attackRate() = 10.0f;
            a_.accuracy() = 1.0f;
            a_.projectileCount() = 5;
        }
    }

    // Makes one decision for the screen now showing. A handler stops at the press that changes the
    // screen, so the new screen is handled by the next step. Only startRun passes through the
    // menus, so meeting them here is a failure.
    void step() {
        switch (a_.screen()) {
        case Screen::Playing: walk(); break;
        case Screen::LevelUp: chooseCard(); break;
        case Screen::BarrelChoice: chooseBuff(); break;
        case Screen::Pause: resume(); break;
        case Screen::End: finishOrRevive(); break;
        case Screen::MainMenu:
        case Screen::WorldSelect:
        case Screen::Settings: fail("the bot left the run"); break;
        }
    }

    // Picks keys for the next 0.4 to 2.5 s: 15% of walks stand still, 34% (0.85 × 0.4) try to
    // flee, and the rest take a random direction.
    std::vector<Key> nextWalk() {
        walkLeft_ = shortestWalk + (longestWalk - shortestWalk) * roll();
        if (roll() < standChance) {
            return {};
        }
        if (roll() < fleeChance) {
            const Game::Vec2 player = a_.playerPosition();
            float x = 0.0f;
            float y = 0.0f;
            for (const Game::Enemy& enemy : a_.enemies()) {
                const float dx = player.x - enemy.position.x;
                const float dy = player.y - enemy.position.y;
                if (dx * dx + dy * dy < fleeRadius * fleeRadius) {
                    x += dx;
                    y += dy;
                }
            }
            // The sum is zero when no enemy is near or their pulls cancel out; there is then no
            // direction to flee in, and the random one below is used.
            if (x != 0.0f || y != 0.0f) {
                // Rounding gives -4 to 4, and adding 8 modulo 8 turns that into a compass index.
                // Fleeing straight down gives atan2 = -π/2, octant -2, index 6, which is S; both
                // -4 and 4 become 4, west.
                const float octant = std::round(std::atan2(y, x) / octantAngle);
                return compass[static_cast<std::size_t>((static_cast<int>(octant) + 8) % 8)];
            }
        }
        return compass[static_cast<std::size_t>(pick(8))];
    }

    void walk() {
        armAtDawn();
        // No frame without keys first: it would step the world, and the night could end in it.
        if (roll() < pauseChance) {
            // The current walk and its remaining time are left alone, so the bot carries on with
            // it after the pause.
            frame({Key::Escape});
            return;
        }
        if (walkLeft_ <= 0.0f) {
            walking_ = nextWalk();
        }
        const float before = a_.runTime();
        std::vector<Key> keys = walking_;
        if (roll() < debugKeyChance) {
            // Added to the copy, so the key is held for this frame only and not for the rest of
            // the walk.
            keys.push_back(Key::F3);
        }
        frame(keys);
        // Counted in run time, so a frame that does not advance the run uses up none of the walk.
        walkLeft_ -= a_.runTime() - before;
    }

    // Either buys one reroll or takes one card. After a reroll the screen is still LevelUp, so the
    // next step decides again, at prices of 10, 20 and 30 for the three allowed.
    void chooseCard() {
        const int price = rerollPriceStep * (a_.rerollsUsed() + 1);
        if (a_.gold() >= price && a_.rerollsUsed() < rerollsPerOffer && roll() < rerollChance) {
            const int gold = a_.gold();
            if ((a_.levelUpSelection() != rerollButton && !press(Key::Down)) || !press(Key::Confirm1)) {
                return;
            }
            if (a_.gold() != gold - price || a_.screen() != Screen::LevelUp) {
                fail("a reroll the bot could pay for was not bought");
                return;
            }
            ++result_.rerolls;
            return;
        }
        // Right is used only among the cards, so the bot first leaves the reroll button; the
        // selection is read again afterwards.
        if (a_.levelUpSelection() == rerollButton && !press(Key::Up)) {
            return;
        }
        const int card = pick(3);
        if (!pressTimes(Key::Right, (card - a_.levelUpSelection() + 3) % 3)) {
            return;
        }
        const int level = a_.level();
        if (!press(Key::Confirm1)) {
            return;
        }
        // Enough experience for two levels opens another offer at once, which is accepted only if
        // the level rose by exactly one.
        if (a_.screen() != Screen::Playing && !(a_.screen() == Screen::LevelUp && a_.level() == level + 1)) {
            fail("taking a card neither resumed play nor chained a level-up");
        }
    }

    void chooseBuff() {
        if (pressTimes(Key::Right, pick(3)) && press(Key::Confirm2) && a_.screen() != Screen::Playing) {
            fail("taking a buff did not resume play");
        }
    }

    void resume() {
        if (roll() < resumeByEscapeChance) {
            press(Key::Escape);
        } else if (pressTimes(Key::W, a_.pauseSelection())) {
            press(Key::Confirm1);
        }
        if (result_.failure.empty() && a_.screen() != Screen::Playing) {
            fail("the pause menu did not resume play");
        }
    }

    // The roll is made only when a revive is affordable, and one in five such offers is declined,
    // which ends the night as a defeat.
    void finishOrRevive() {
        if (!endTitleShown()) {
            fail("the end screen does not show its title");
            return;
        }
        const int cost = reviveCostStep * (a_.revivesUsed() + 1);
        if (a_.won() || a_.gold() < cost || roll() >= reviveChance) {
            result_.ended = true;
            result_.won = a_.won();
            return;
        }
        if (!press(Key::Confirm1)) {
            return;
        }
        // The exact comparison works because the press is the last frame run, before the world has
        // stepped and could change the health.
        if (a_.screen() != Screen::Playing || a_.health() != 0.5f * a_.maxHealth()) {
            fail("a revive the bot could pay for did not bring it back");
            return;
        }
        ++result_.revives;
    }

    // Renders afresh and looks for a draw call whose whole text is the title in the current
    // language.
    bool endTitleShown() {
        recorder_.clear();
        game_.render(recorder_.renderer());
        const bool english = !a_.russian();
        const std::string_view title = a_.won() ? (english ? "DAWN HAS COME" : "РАССВЕТ НАСТУПИЛ")
                                                : (english ? "GAME OVER" : "ИГРА ОКОНЧЕНА");
        return std::any_of(recorder_.calls().begin(), recorder_.calls().end(),
                           [title](const kelvo::headless::DrawCall& call) { return call.text == title; });
    }

    Game& game_;
    QuillfernGameTestAccess a_;
    NightPlan plan_;
    // A reference, not a copy: the observer must outlive the bot, which holds in playNight because
    // the bot is gone before it returns.
    const FrameObserver& afterFrame_;
    std::mt19937 dice_;
    InvariantWatch watch_;
    kelvo::headless::RecordingRenderer recorder_;
    NightResult result_;
    std::vector<Key> held_;
    std::vector<Key> walking_;
    float walkLeft_ = 0.0f;
};

} // namespace

// Each night gets a new bot, so only the game object carries anything over from the night before.
NightResult playNight(Game& game, const NightPlan& plan, const FrameObserver& afterFrame) {
    return Bot(game, plan, afterFrame).play();
}

std::string describe(const NightPlan& plan) {
    std::ostringstream text;
    text << "seed " << plan.seed << ", " << worldName(plan.world) << ", " << buildName(plan.build) << ", frame time "
         << plan.frameTime << " ± " << plan.jitter * 100.0f << "%";
    return text.str();
}

} // namespace soak
