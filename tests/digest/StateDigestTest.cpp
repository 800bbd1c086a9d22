// StateDigestTest.cpp — the guard for every change that must not alter the game: whole nights
// played by the soak bot in both worlds, and crowd fights at the enemy cap, digested after every
// second of play (the state with the sounds of that second, and the frame drawn then) and
// compared with the record in state_digests.txt. The record chains the digests of a case second
// by second and keeps the chain every ten seconds and at the end, so a difference in any second
// shows in the first line after it and the record stays small.
//
// A change that is meant to alter the game rewrites the record on purpose and says why in its
// commit:
//
//     QUILLFERN_WRITE_DIGESTS=1 build/tests/quillfern_digest_tests --gtest_filter='StateDigestRecord.*'
//
// run from the repository root; it plays every case and writes tests/digest/state_digests.txt.
// Floating-point results are the same in every build of this project (-ffp-contract=off, no
// fast-math), so the sanitizer build checks against the same record. The record also holds the
// results of the math library (sin, cos, exp, atan2 of the C library of Debian 12): another
// one may round them differently, and then the record is rewritten on it.
#include "digest/StateDigest.hpp"
#include "soak/SoakNight.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Game = QuillfernGame;
using World = Game::World;
using soak::Build;
using kelvo::Key;

constexpr const char* fixturePath = QUILLFERN_DIGEST_FIXTURE;
constexpr const char* rewriteVariable = "QUILLFERN_WRITE_DIGESTS";

// A night per seed and world, the builds in turn; long frames keep the whole set within
// seconds, longest for the siege, which plays all night at the enemy cap.
struct BuildPace {
    Build build;
    float frameTime;
};
constexpr std::uint32_t firstSeed = 1;
constexpr std::uint32_t nightSeeds = 20;
constexpr std::array builds{BuildPace{Build::Ordinary, 1.0f / 30.0f}, BuildPace{Build::Wealthy, 1.0f / 20.0f},
                            BuildPace{Build::Hardy, 1.0f / 15.0f}, BuildPace{Build::Mighty, 1.0f / 15.0f},
                            BuildPace{Build::Siege, 1.0f / 10.0f}};
constexpr float nightJitter = 0.3f;
constexpr int secondsPerLine = 10;

// A crowd fight: the enemy cap late in the night around a player with a wide, piercing volley
// that needs a few hits per kill, walking so the crowd follows.
constexpr std::size_t crowdEnemies = 1400;
constexpr float crowdRunTime = 530.0f;
constexpr int crowdLastBossWave = 12;
constexpr float crowdStep = 1.0f / 60.0f;
constexpr int crowdSteps = 1200;
constexpr int stepsPerSecond = 60;
constexpr int stepsPerWalk = 150;
constexpr float crowdRadius = 11.0f;
constexpr std::size_t crowdCrates = 6;
constexpr std::size_t crowdBarrels = 3;
constexpr float twoPi = 6.2831855f;

struct DigestCase {
    std::string name;
    bool crowd = false;
    soak::NightPlan plan;
};

std::vector<DigestCase> digestCases() {
    std::vector<DigestCase> cases;
    for (std::uint32_t seed = firstSeed; seed < firstSeed + nightSeeds; ++seed) {
        for (const World world : {World::CursedForest, World::AshWastes}) {
            const BuildPace pace = builds[seed % builds.size()];
            const soak::NightPlan plan{seed, world, pace.build, pace.frameTime, nightJitter};
            cases.push_back({"Night" + std::to_string(seed) + (world == World::AshWastes ? "Ash" : "Forest"), false,
                             plan});
        }
    }
    cases.push_back({"CrowdForest", true, {101, World::CursedForest}});
    cases.push_back({"CrowdAsh", true, {102, World::AshWastes}});
    return cases;
}

// The record of one case: a line (case, second, state chain, drawing chain) every ten seconds
// of play and one at the end. Each second's digests, of the state with the sounds since the
// second before and of the frame drawn then, are chained into the two running values.
class CaseRecord {
public:
    explicit CaseRecord(std::string name) : name_(std::move(name)) {}

    void second(int second, QuillfernGameTestAccess& a) {
        chain(a);
        if (second % secondsPerLine == 0) {
            line(std::to_string(second));
        }
    }

    std::vector<std::string> end(QuillfernGameTestAccess& a) {
        chain(a);
        line("end");
        return std::move(lines_);
    }

private:
    static std::uint64_t mix(std::uint64_t chain, std::uint64_t value) {
        return (chain ^ value) * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL;
    }

    void chain(QuillfernGameTestAccess& a) {
        state_ = mix(mix(state_, digest::stateDigest(a)), digest::soundDigest(a));
        drawing_ = mix(drawing_, digest::drawDigest(a));
    }

    void line(const std::string& second) {
        lines_.push_back(name_ + " " + second + " " + digest::hex(state_) + " " + digest::hex(drawing_));
    }

    std::string name_;
    std::uint64_t state_ = 0;
    std::uint64_t drawing_ = 0;
    std::vector<std::string> lines_;
};

std::vector<std::string> playNight(const DigestCase& c) {
    Game game;
    CaseRecord record(c.name);
    int lastSecond = 0;
    const soak::FrameObserver afterFrame = [&](QuillfernGameTestAccess& a) {
        const int second = static_cast<int>(std::floor(a.runTime()));
        if (second > lastSecond) {
            lastSecond = second;
            record.second(second, a);
        }
    };
    const soak::NightResult result = soak::playNight(game, c.plan, afterFrame);
    EXPECT_EQ(result.failure, "") << soak::describe(c.plan);
    QuillfernGameTestAccess a{game};
    return record.end(a);
}

void buildCrowd(Game& game, QuillfernGameTestAccess& a, std::uint32_t seed) {
    game.resetGame();
    a.screen() = Game::Screen::Playing;
    a.randomEngine().seed(seed);
    a.runTime() = crowdRunTime;
    a.lastBossWave() = crowdLastBossWave;
    game.updateProgression();
    a.maxHealth() = 1.0e9f;
    a.health() = 1.0e9f;
    a.damage() = 70.0f;
    a.attackRate() = 12.0f;
    a.attackRange() = 6.0f;
    a.accuracy() = 0.6f;
    a.critChance() = 0.3f;
    a.projectileCount() = 5;
    a.pierce() = 3;
    a.furyTimer() = 5.0f;
    a.leechTimer() = 8.0f;
    std::mt19937 layout(seed);
    const auto around = [&layout](float radius) {
        const float distance = radius * std::sqrt(std::uniform_real_distribution<float>(0.02f, 1.0f)(layout));
        const float angle = std::uniform_real_distribution<float>(0.0f, twoPi)(layout);
        return Game::Vec2{distance * std::cos(angle), distance * std::sin(angle)};
    };
    constexpr std::array kinds{Game::EnemyType::Basic, Game::EnemyType::Fast, Game::EnemyType::Basic,
                               Game::EnemyType::Heavy};
    game.spawnEnemy(Game::EnemyType::Boss);
    while (a.enemies().size() < crowdEnemies) {
        game.spawnEnemyAt(kinds[a.enemies().size() % kinds.size()], around(crowdRadius));
    }
    for (std::size_t i = 0; i < crowdCrates; ++i) {
        a.crates().push_back({around(4.0f), 60.0f, 60.0f, 0.38f, 0.0f, 0.0f});
    }
    for (std::size_t i = 0; i < crowdBarrels; ++i) {
        a.barrels().push_back({around(4.0f), 150.0f, 150.0f, 0.34f, 0.0f});
    }
}

// The world steps alone, whatever screen a break or a level-up asks for, so the fight goes on.
std::vector<std::string> playCrowd(const DigestCase& c) {
    constexpr std::array<std::array<Key, 2>, 4> walks{{{Key::W, Key::D}, {Key::A, Key::A}, {Key::S, Key::S},
                                                       {Key::D, Key::W}}};
    Game game;
    QuillfernGameTestAccess a{game};
    CaseRecord record(c.name);
    a.world() = c.plan.world;
    buildCrowd(game, a, c.plan.seed);
    kelvo::headless::clearRecords();
    for (int step = 1; step <= crowdSteps; ++step) {
        if (step % stepsPerWalk == 1) {
            kelvo::headless::releaseAllKeys();
            for (const Key key : walks[static_cast<std::size_t>(step / stepsPerWalk) % walks.size()]) {
                kelvo::headless::setKeyHeld(key, true);
            }
        }
        game.updateWorld(crowdStep);
        if (step % stepsPerSecond == 0) {
            record.second(step / stepsPerSecond, a);
        }
    }
    kelvo::headless::releaseAllKeys();
    return record.end(a);
}

std::vector<std::string> play(const DigestCase& c) {
    kelvo::headless::releaseAllKeys();
    kelvo::headless::clearRecords();
    return c.crowd ? playCrowd(c) : playNight(c);
}

// The recorded lines by case, comments and blank lines left out.
std::map<std::string, std::vector<std::string>> readRecord() {
    std::map<std::string, std::vector<std::string>> record;
    std::ifstream file(fixturePath);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        record[line.substr(0, line.find(' '))].push_back(line);
    }
    return record;
}

bool rewriting() {
    const char* value = std::getenv(rewriteVariable);
    return value != nullptr && std::string(value) == "1";
}

class StateDigest : public testing::TestWithParam<DigestCase> {};

TEST_P(StateDigest, EverySecondMatchesTheRecord) {
    if (rewriting()) {
        GTEST_SKIP() << "rewriting the record";
    }
    static const std::map<std::string, std::vector<std::string>> record = readRecord();
    const DigestCase& c = GetParam();
    const auto recorded = record.find(c.name);
    ASSERT_NE(recorded, record.end()) << "no record of " << c.name << " in " << fixturePath;

    const std::vector<std::string> lines = play(c);
    const std::vector<std::string>& expected = recorded->second;
    for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) {
        ASSERT_EQ(lines[i], expected[i]) << "first difference of " << c.name
                                         << " (line: case, second, state chain, drawing chain)";
    }
    EXPECT_EQ(lines.size(), expected.size()) << c.name << " lasted a different number of seconds";
}

INSTANTIATE_TEST_SUITE_P(Cases, StateDigest, testing::ValuesIn(digestCases()),
                         [](const testing::TestParamInfo<DigestCase>& row) { return row.param.name; });

TEST(StateDigestRecord, RewritesTheRecord) {
    if (!rewriting()) {
        GTEST_SKIP() << "set " << rewriteVariable << "=1 to rewrite " << fixturePath;
    }
    std::ostringstream text;
    text << "# State digests after every second of play, written by StateDigestTest.cpp with\n"
         << "# " << rewriteVariable << "=1; a line every ten seconds and at the end: case, second, state chain,\n"
         << "# drawing chain.\n";
    for (const DigestCase& c : digestCases()) {
        for (const std::string& line : play(c)) {
            text << line << '\n';
        }
    }
    std::ofstream file(fixturePath);
    file << text.str();
    ASSERT_TRUE(file.good()) << "could not write " << fixturePath;
}

} // namespace
