// Lifecycle.cpp — construction and destruction of the game object: defaults, the random
// generator, the 41 textures, the six sound clips, reserved entity room, the player frames,
// the stored settings and the background music.
#include "QuillfernGame.hpp"

#include <ctime>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>

namespace {

std::filesystem::path sandboxAssetPath(std::string_view pack, std::string_view file) {
    return std::filesystem::path("assets") / pack / file;
}

std::filesystem::path assetPath(std::string_view file) {
    return sandboxAssetPath("tiny-dungeon", file);
}

constexpr std::array<float, 12> musicNotes{146.83f, 174.61f, 220.0f,  174.61f, 130.81f, 164.81f,
                                           196.0f,  164.81f, 146.83f, 196.0f,  246.94f, 220.0f};

constexpr std::array<float, 3> rewardNotes{440.0f, 554.37f, 659.25f};
constexpr std::array<float, 3> bossNotes{110.0f, 92.5f, 73.42f};

constexpr std::array<std::string_view, 4> facingNames{"down", "left", "right", "up"};

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

// On a thread of its own, or on the thread that takes it when no thread can be had.
template <typename Make> std::future<kelvo::AudioClip> synthesiseAside(Make make) {
    return std::async(std::launch::async | std::launch::deferred, make);
}

} // namespace

QuillfernGame::ClipsInMaking QuillfernGame::startClips() {
    using kelvo::AudioClip;
    return {synthesiseAside([] { return AudioClip::tone(620.0f, 0.035f, 0.12f); }),
            synthesiseAside([] { return AudioClip::tone(110.0f, 0.06f, 0.18f); }),
            synthesiseAside([] { return AudioClip::sequence(rewardNotes, 0.09f, 0.22f); }),
            synthesiseAside([] { return AudioClip::tone(880.0f, 0.035f, 0.12f); }),
            synthesiseAside([] { return AudioClip::sequence(bossNotes, 0.16f, 0.3f); }),
            synthesiseAside([] { return AudioClip::sequence(musicNotes, 0.22f, 0.07f); })};
}

// Members are built in declaration order, which is the order of the start-up steps: the
// generator is seeded, then the textures load, then the clips are synthesised, started on
// threads of their own before the textures so that the two overlap. If any of them throws, the
// members built so far are released in reverse order, unfinished clips waited for, before main
// sees the error.
QuillfernGame::QuillfernGame()
    : randomEngine(clockSeed()),
      clipsInMaking(startClips()),
      basicTexture(assetPath("tile_0109.png")),
      basicVariantTexture(assetPath("tile_0098.png")),
      fastTexture(assetPath("tile_0108.png")),
      fastVariantTexture(assetPath("tile_0120.png")),
      heavyTexture(assetPath("tile_0096.png")),
      heavyVariantTexture(assetPath("tile_0097.png")),
      bossTexture(assetPath("tile_0110.png")),
      bossVariantTexture(assetPath("tile_0084.png")),
      greatBossTexture(assetPath("tile_0122.png")),
      greatBossVariantTexture(assetPath("tile_0123.png")),
      experienceTexture(sandboxAssetPath("tallowmere-items", "experience.png")),
      goldTexture(sandboxAssetPath("tallowmere-items", "gold.png")),
      healTexture(sandboxAssetPath("tallowmere-items", "heal.png")),
      itemTexture(sandboxAssetPath("tallowmere-items", "item.png")),
      magnetTexture(sandboxAssetPath("tallowmere-items", "magnet.png")),
      crateTexture(sandboxAssetPath("tallowmere-items", "crate.png")),
      barrelTexture(sandboxAssetPath("brackwen-barrel", "barrel.png")),
      hasteIcon(assetPath("tile_0116.png")),
      furyIcon(assetPath("tile_0117.png")),
      damageIcon(sandboxAssetPath("ability-icons", "damage.png")),
      maxHealthIcon(sandboxAssetPath("ability-icons", "max-health.png")),
      attackSpeedIcon(sandboxAssetPath("ability-icons", "attack-speed.png")),
      moveSpeedIcon(sandboxAssetPath("ability-icons", "move-speed.png")),
      pickupRangeIcon(sandboxAssetPath("ability-icons", "pickup-radius.png")),
      attackRangeIcon(sandboxAssetPath("ability-icons", "attack-range.png")),
      accuracyIcon(sandboxAssetPath("ability-icons", "accuracy.png")),
      projectileCountIcon(sandboxAssetPath("ability-icons", "projectile.png")),
      pierceIcon(sandboxAssetPath("ability-icons", "pierce.png")),
      critChanceIcon(sandboxAssetPath("ability-icons", "critical-chance.png")),
      critDamageIcon(sandboxAssetPath("ability-icons", "critical-damage.png")),
      regenerationIcon(sandboxAssetPath("ability-icons", "regeneration.png")),
      selectionTexture(sandboxAssetPath("quinceworks-ui", "selection.png")),
      playerProjectileTexture(sandboxAssetPath("vexmoth-effects", "player-projectile.png")),
      enemyProjectileTexture(sandboxAssetPath("vexmoth-effects", "enemy-projectile.png")),
      grassTexture(sandboxAssetPath("puny-world", "grass.png")),
      grassDetailATexture(sandboxAssetPath("puny-world", "grass-detail-a.png")),
      grassDetailBTexture(sandboxAssetPath("puny-world", "grass-detail-b.png")),
      dirtTexture(sandboxAssetPath("puny-world", "dirt.png")),
      decorationTexture(sandboxAssetPath("tiny-town", "tile_0004.png")),
      largeDecorationTexture(sandboxAssetPath("tiny-town", "tile_0005.png")),
      smallDecorationTexture(sandboxAssetPath("tiny-town", "tile_0029.png")),
      shotClip(clipsInMaking.shot.get()),
      hurtClip(clipsInMaking.hurt.get()),
      rewardClip(clipsInMaking.reward.get()),
      pickupClip(clipsInMaking.pickup.get()),
      bossClip(clipsInMaking.boss.get()),
      musicClip(clipsInMaking.music.get()) {
    enemies.reserve(1400);
    projectiles.reserve(256);
    pickups.reserve(2048);
    crates.reserve(8);
    barrels.reserve(4);
    playerFrames.reserve(12);
    for (std::string_view facingName : facingNames) {
        for (int frame = 0; frame < 3; ++frame) {
            const std::string file =
                "player_" + std::string(facingName) + "_" + std::to_string(frame) + ".png";
            playerFrames.emplace_back(sandboxAssetPath("green-cap-character", file));
        }
    }
    loadSettings();
    kelvo::AudioEngine::playMusic(musicClip, musicVolume);
}

// Members go in reverse declaration order: clips last to first, textures last to first, the
// player frames, then barrels, crates, pickups, projectiles and enemies.
QuillfernGame::~QuillfernGame() = default;

bool QuillfernGame::shouldClose() const {
    return closeRequested;
}
