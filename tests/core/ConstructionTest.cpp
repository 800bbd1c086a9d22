// ConstructionTest.cpp — the game object as the constructor leaves it: its defaults, its
// reserved arrays, which image each texture holds, how each clip was synthesised and how the
// generator was seeded.
#include "support/GameAccess.hpp"

#include "common/Image.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

// The frame count is settled here because the checks that loop over the frames would pass without
// comparing anything on an empty list. The accessor is built from the game, so the game is
// declared first and outlives it.
TEST(Construction, StartsOnTheMainMenuWithRunTimersAtZero) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_EQ(a.screen(), QuillfernGame::Screen::MainMenu);
    EXPECT_EQ(a.level(), 1);
    EXPECT_EQ(a.experienceNeeded(), 10);
    EXPECT_EQ(a.spawnTimer(), 0.0f);
    EXPECT_EQ(a.playerFrames().size(), 12u);
}

TEST(Construction, GivesEveryFieldItsConstructedValue) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_EQ(a.returnScreen(), QuillfernGame::Screen::MainMenu);
    EXPECT_EQ(a.health(), 100.0f);
    EXPECT_EQ(a.moveSpeed(), 3.1f);
    EXPECT_EQ(a.wave(), 1);
    EXPECT_EQ(a.gold(), 0);
    EXPECT_EQ(a.fps(), 60.0f);
    // EXPECT_EQ on floats allows no tolerance, so the stored value must be the float nearest
    // 16.67. A constructor that worked out 1000 / 60 would store about 16.6667 and fail.
    EXPECT_EQ(a.frameMilliseconds(), 16.67f);
    EXPECT_EQ(a.attackTimer(), 0.0f);
    EXPECT_EQ(a.crateTimer(), 0.0f);
    EXPECT_EQ(a.barrelTimer(), 0.0f);
    EXPECT_EQ(a.facing(), QuillfernGame::Facing::Down);
    EXPECT_EQ(a.world(), QuillfernGame::World::CursedForest);
    EXPECT_FALSE(a.settingsApplied());
    EXPECT_FALSE(game.shouldClose());
    for (const QuillfernGame::UpgradeChoice& choice : a.upgradeChoices()) {
        EXPECT_EQ(choice.upgrade, QuillfernGame::Upgrade::Damage);
        EXPECT_EQ(choice.rarity, QuillfernGame::UpgradeRarity::Common);
    }
    for (QuillfernGame::BarrelBuff buff : a.barrelChoices()) {
        EXPECT_EQ(buff, QuillfernGame::BarrelBuff::Fury);
    }
}

// Empty and reserved are separate promises: size is 0 while capacity is already at its full
// figure. The capacities are compared for equality, yet the standard lets reserve allocate more
// than was asked, so these numbers also depend on the library's vector giving exactly the
// requested room.
TEST(Construction, ReservesRoomInEmptyEntityArrays) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_TRUE(a.enemies().empty());
    EXPECT_TRUE(a.projectiles().empty());
    EXPECT_TRUE(a.pickups().empty());
    EXPECT_TRUE(a.crates().empty());
    EXPECT_TRUE(a.barrels().empty());
    EXPECT_EQ(a.enemies().capacity(), 1400u);
    EXPECT_EQ(a.projectiles().capacity(), 256u);
    EXPECT_EQ(a.pickups().capacity(), 2048u);
    EXPECT_EQ(a.crates().capacity(), 8u);
    EXPECT_EQ(a.barrels().capacity(), 4u);
    // This array is already full, so capacity equals its size. Growth by doubling without a
    // reserve would have ended at 16 rather than 12, which is how a dropped reserve would show.
    EXPECT_EQ(a.playerFrames().capacity(), 12u);
}

TEST(Construction, PlayerFramesAreDistinctLoadedImages) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (std::size_t i = 0; i < a.playerFrames().size(); ++i) {
        EXPECT_NE(a.playerFrames()[i].handle(), 0u) << i;
        EXPECT_GT(a.playerFrames()[i].width(), 0) << i;
        // Starting j below i visits each pair once and never compares a frame with itself: twelve
        // frames give 66 comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(a.playerFrames()[i].handle(), a.playerFrames()[j].handle());
        }
    }
}

namespace {

namespace fs = std::filesystem;
using A = QuillfernGameTestAccess;
using TextureGetter = kelvo::Texture2D& (A::*)();

// One row ties an accessor to the file whose pixels it must return. The pointer to member is bound
// to a game only when it is called, so the table can be a constant built before there is any game.
// The member text serves failure messages alone and is not checked against the accessor.
struct TextureFile {
    const char* member;
    TextureGetter texture;
    const char* pack;
    const char* file;
};

// The size must be kept in step with the rows. An extra row does not compile, but a missing one
// does: the leftover element is zero-initialised, and the tests would then call through a null
// member pointer.
const std::array<TextureFile, 41> textureFiles{{
    {"basicTexture", &A::basicTexture, "tiny-dungeon", "tile_0109.png"},
    {"basicVariantTexture", &A::basicVariantTexture, "tiny-dungeon", "tile_0098.png"},
    {"fastTexture", &A::fastTexture, "tiny-dungeon", "tile_0108.png"},
    {"fastVariantTexture", &A::fastVariantTexture, "tiny-dungeon", "tile_0120.png"},
    {"heavyTexture", &A::heavyTexture, "tiny-dungeon", "tile_0096.png"},
    {"heavyVariantTexture", &A::heavyVariantTexture, "tiny-dungeon", "tile_0097.png"},
    {"bossTexture", &A::bossTexture, "tiny-dungeon", "tile_0110.png"},
    {"bossVariantTexture", &A::bossVariantTexture, "tiny-dungeon", "tile_0084.png"},
    {"greatBossTexture", &A::greatBossTexture, "tiny-dungeon", "tile_0122.png"},
    {"greatBossVariantTexture", &A::greatBossVariantTexture, "tiny-dungeon", "tile_0123.png"},
    {"experienceTexture", &A::experienceTexture, "tallowmere-items", "experience.png"},
    {"goldTexture", &A::goldTexture, "tallowmere-items", "gold.png"},
    {"healTexture", &A::healTexture, "tallowmere-items", "heal.png"},
    {"itemTexture", &A::itemTexture, "tallowmere-items", "item.png"},
    {"magnetTexture", &A::magnetTexture, "tallowmere-items", "magnet.png"},
    {"crateTexture", &A::crateTexture, "tallowmere-items", "crate.png"},
    {"barrelTexture", &A::barrelTexture, "brackwen-barrel", "barrel.png"},
    {"hasteIcon", &A::hasteIcon, "tiny-dungeon", "tile_0116.png"},
    {"furyIcon", &A::furyIcon, "tiny-dungeon", "tile_0117.png"},
    {"damageIcon", &A::damageIcon, "ability-icons", "damage.png"},
    {"maxHealthIcon", &A::maxHealthIcon, "ability-icons", "max-health.png"},
    {"attackSpeedIcon", &A::attackSpeedIcon, "ability-icons", "attack-speed.png"},
    {"moveSpeedIcon", &A::moveSpeedIcon, "ability-icons", "move-speed.png"},
    {"pickupRangeIcon", &A::pickupRangeIcon, "ability-icons", "pickup-radius.png"},
    {"attackRangeIcon", &A::attackRangeIcon, "ability-icons", "attack-range.png"},
    {"accuracyIcon", &A::accuracyIcon, "ability-icons", "accuracy.png"},
    {"projectileCountIcon", &A::projectileCountIcon, "ability-icons", "projectile.png"},
    {"pierceIcon", &A::pierceIcon, "ability-icons", "pierce.png"},
    {"critChanceIcon", &A::critChanceIcon, "ability-icons", "critical-chance.png"},
    {"critDamageIcon", &A::critDamageIcon, "ability-icons", "critical-damage.png"},
    {"regenerationIcon", &A::regenerationIcon, "ability-icons", "regeneration.png"},
    {"selectionTexture", &A::selectionTexture, "quinceworks-ui", "selection.png"},
    {"playerProjectileTexture", &A::playerProjectileTexture, "vexmoth-effects", "player-projectile.png"},
    {"enemyProjectileTexture", &A::enemyProjectileTexture, "vexmoth-effects", "enemy-projectile.png"},
    {"grassTexture", &A::grassTexture, "puny-world", "grass.png"},
    {"grassDetailATexture", &A::grassDetailATexture, "puny-world", "grass-detail-a.png"},
    {"grassDetailBTexture", &A::grassDetailBTexture, "puny-world", "grass-detail-b.png"},
    {"dirtTexture", &A::dirtTexture, "puny-world", "dirt.png"},
    {"decorationTexture", &A::decorationTexture, "tiny-town", "tile_0004.png"},
    {"largeDecorationTexture", &A::largeDecorationTexture, "tiny-town", "tile_0005.png"},
    {"smallDecorationTexture", &A::smallDecorationTexture, "tiny-town", "tile_0029.png"},
}};

// Whether the texture holds exactly the pixels of this image file.
bool holdsImage(const kelvo::Texture2D& texture, const fs::path& file) {
    // The path is relative, so the test has to run from the directory that contains assets.
    const kelvo::detail::Image expected = kelvo::detail::decodePng(file);
    // The lookup goes from the texture's handle to the image recorded for it. A handle without an
    // entry yields null, which the return below tests first and counts as not holding the file.
    const kelvo::detail::Image* actual = kelvo::detail::ImageTable::instance().find(texture.handle());
    // Width and height are compared as well as the bytes, because a plain 2 by 8 image and a plain
    // 4 by 4 image of the same colour have identical pixel data.
    return actual != nullptr && actual->width == expected.width && actual->height == expected.height &&
           actual->rgba == expected.rgba;
}

} // namespace

// Pixels, not handles or paths: a member that loads another member's file, or two members
// whose files are swapped, shows here even though every texture still loads.
TEST(Construction, EveryTextureMemberHoldsTheImageOfItsOwnFile) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (const TextureFile& row : textureFiles) {
        const fs::path file = fs::path("assets") / row.pack / row.file;
        // The parentheses around a.*row.texture are required, since a call binds tighter than the
        // member pointer operator. A mismatch is not fatal, so one run reports every wrong row.
        EXPECT_TRUE(holdsImage((a.*row.texture)(), file)) << row.member << " should hold " << file;
    }
    // No two of the files decode to the same pixels, so the table can tell every swap apart.
    for (std::size_t i = 0; i < textureFiles.size(); ++i) {
        // The loop above has matched texture i to file i, so texture i also matching file j would
        // mean that both files look alike. Equality works both ways, so the 820 pairs with j below
        // i are enough.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(holdsImage((a.*textureFiles[i].texture)(),
                                    fs::path("assets") / textureFiles[j].pack / textureFiles[j].file))
                << textureFiles[i].member << " and " << textureFiles[j].member;
        }
    }
}

TEST(Construction, PlayerFramesGoDownLeftRightUpThreeFramesEach) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    // The order of these names is the index order being tested: facing f owns the frames from 3 *
    // f to 3 * f + 2. Right is facing 2, so its frame 1 sits at index 7 and must hold
    // player_right_1.png.
    const std::array<const char*, 4> facings{"down", "left", "right", "up"};
    // This one is fatal, unlike the checks below it, because the loop indexes up to 11 and would
    // read past the end of a shorter list.
    ASSERT_EQ(a.playerFrames().size(), 12u);
    for (std::size_t facing = 0; facing < facings.size(); ++facing) {
        for (std::size_t frame = 0; frame < 3; ++frame) {
            const std::string file =
                std::string("player_") + facings[facing] + "_" + std::to_string(frame) + ".png";
            EXPECT_TRUE(holdsImage(a.playerFrames()[3 * facing + frame],
                                   fs::path("assets") / "green-cap-character" / file))
                << "index " << 3 * facing + frame << " should hold " << file;
        }
    }
    // The frames of one facing differ from those of another, so a swap of two facings shows.
    EXPECT_FALSE(holdsImage(a.playerFrames()[3], fs::path("assets") / "green-cap-character" / "player_right_0.png"));
}

namespace {

using ClipGetter = kelvo::AudioClip& (A::*)();

// The expected clip is built by the library's own tone and sequence calls, so a row pins the notes
// and arguments rather than describing the waveform itself.
struct ClipRow {
    const char* member;
    ClipGetter clip;
    kelvo::AudioClip expected;
};

} // namespace

TEST(Construction, SoundClipsAreSynthesisedWithTheirNotesAndParameters) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    const std::array<float, 3> reward{440.0f, 554.37f, 659.25f};
    const std::array<float, 3> boss{110.0f, 92.5f, 73.42f};
    const std::array<float, 12> music{146.83f, 174.61f, 220.0f, 174.61f, 130.81f, 164.81f,
                                      196.0f,  164.81f, 146.83f, 196.0f,  246.94f, 220.0f};
    const ClipRow rows[] = {
        {"shotClip", &A::shotClip, kelvo::AudioClip::tone(620.0f, 0.035f, 0.12f)},
        {"hurtClip", &A::hurtClip, kelvo::AudioClip::tone(110.0f, 0.06f, 0.18f)},
        {"rewardClip", &A::rewardClip, kelvo::AudioClip::sequence(reward, 0.09f, 0.22f)},
        {"pickupClip", &A::pickupClip, kelvo::AudioClip::tone(880.0f, 0.035f, 0.12f)},
        {"bossClip", &A::bossClip, kelvo::AudioClip::sequence(boss, 0.16f, 0.3f)},
        {"musicClip", &A::musicClip, kelvo::AudioClip::sequence(music, 0.22f, 0.07f)},
    };
    for (const ClipRow& row : rows) {
        // The samples are compared exactly, so a change to one argument, or two notes in a
        // different order, fails the row as soon as it alters a single sample.
        EXPECT_EQ((a.*row.clip)().samples(), row.expected.samples()) << row.member;
    }
}

// The generator is seeded from the clock in whole seconds: its state matches a generator
// seeded with one of the seconds that passed during construction.
TEST(Construction, SeedsTheGeneratorFromTheClock) {
    // The clock is read on both sides of the construction because a second may tick over in
    // between. With readings of 1000 and 1001 either seed is accepted; nearly always the two are
    // equal and the loop tries one value.
    const std::time_t before = std::time(nullptr);
    QuillfernGame game;
    const std::time_t after = std::time(nullptr);
    QuillfernGameTestAccess a{game};
    bool seededFromTheClock = false;
    for (std::time_t second = before; second <= after; ++second) {
        // Comparing engines compares their whole state, not just the seed. A draw made during
        // construction would advance the state and fail the test, so this also shows that the
        // constructor leaves the generator unused.
        seededFromTheClock = seededFromTheClock || a.randomEngine() == std::mt19937(static_cast<std::uint32_t>(second));
    }
    EXPECT_TRUE(seededFromTheClock);
}
