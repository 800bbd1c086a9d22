// QuillfernGame.hpp — the one game object: every piece of state of the program, the nested
// records of the world, and the operations that update and draw it.
//
// Entities are plain value records in growable arrays; removing one moves the last record
// into its slot. Every timer is a float of seconds advanced by the frame time. The engine
// calls update, render and shouldClose one at a time on its main loop.
#pragma once

#include "kelvo/Kelvo.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <random>
#include <string_view>
#include <vector>

// Holds the world's records and the rules that act on them as one shared state, public so that
// file-local helpers can call its methods and vector functions. Enemy steps and the automatic
// weapon both append to one projectile array; the projectile step then moves those shots, lowers
// health and hands broken enemies, crates and barrels to their removal methods by index. An index
// or reference into an array therefore holds only until that array grows or loses a record. Buffs
// and upgrades work through plain fields read at the moment of firing or hitting.
struct QuillfernGameTestAccess;

class QuillfernGame : public kelvo::Game {
public:
    enum class Screen : std::int32_t {
        MainMenu = 0,
        WorldSelect = 1,
        Playing = 2,
        LevelUp = 3,
        BarrelChoice = 4,
        Pause = 5,
        Settings = 6,
        End = 7,
    };

    // AshWastes shortens boss delays: at wave 1 a Boss waits 1.35 / 1.28, about 1.05 s, between
    // primary volleys. Ordinary shooters get no such bonus.
    enum class World : std::int32_t { CursedForest = 0, AshWastes = 1 };

    enum class Facing : std::int32_t { Down = 0, Left = 1, Right = 2, Up = 3 };

    // Boss and GreatBoss attack at any distance; the other three fire only with the shooter flag
    // set and the player within 8 units.
    enum class EnemyType : std::int32_t { Basic = 0, Fast = 1, Heavy = 2, Boss = 3, GreatBoss = 4 };

    enum class PickupKind : std::int32_t { Experience = 0, Gold = 1, Heal = 2, Item = 3, Magnet = 4 };

    enum class Upgrade : std::int32_t {
        Damage = 0,
        MaxHealth = 1,
        AttackSpeed = 2,
        MoveSpeed = 3,
        PickupRange = 4,
        AttackRange = 5,
        Accuracy = 6,
        ProjectileCount = 7,
        Pierce = 8,
        CritChance = 9,
        CritDamage = 10,
        Regeneration = 11,
    };

    enum class UpgradeRarity : std::int32_t { Common = 0, Rare = 1, Epic = 2 };

    // Buff b runs on furyTimer, hasteTimer or leechTimer, in this order.
    enum class BarrelBuff : std::int32_t { Fury = 0, Haste = 1, Leech = 2 };

    struct Vec2 {
        float x = 0.0f;
        float y = 0.0f;
    };

    struct Enemy {
        Vec2 position;
        EnemyType type = EnemyType::Basic;
        // Picks the volley: 1 takes the second table entry, every other value the first. A Boss of
        // the first variant has no special attack.
        int variant = 0;
        float health = 0.0f;
        float maxHealth = 0.0f;
        float speed = 0.0f;
        // Taken whole on contact, scaled for shots. A Basic shooter with damage 10 and variant 1
        // deals 10 × 0.55 × 0.42 = 2.31 with each shot of its fan.
        float damage = 0.0f;
        float radius = 0.0f;
        // Kept per enemy, so several enemies touching the player each hurt once a second,
        // independently of one another.
        float contactCooldown = 0.0f;
        // Runs below zero while a shooter is out of range, so it fires on the first step in range.
        // Firing assigns a fresh delay instead of adding one, so a long wait earns no burst.
        float shotTimer = 0.0f;
        float specialTimer = 0.0f;
        // Added to the angle of the Heavy ring, so two Heavies firing at the same run time send
        // their shots in different directions when their phases differ.
        float phase = 0.0f;
        // Also makes the enemy hold its ground within 5.2 units. It is tested before the type when
        // a shot's damage share and radius are chosen, so it would override a boss's own values.
        bool shooter = false;
        bool finalBoss = false;
        bool elite = false;
    };

    // The automatic weapon fills this record by position in a braced list, so the field order is
    // part of the contract.
    struct Projectile {
        Vec2 position;
        Vec2 velocity;
        float damage = 0.0f;
        float radius = 0.0f;
        // Lowered before the hit test: a shot that runs out in a step is removed without hitting.
        // The player's shots last 2 s at speed 8.5, about 17 units.
        float life = 0.0f;
        // Hits left after the next one: with 2, a shot strikes three targets and is used up on the
        // third. Enemies, then crates, then barrels draw on the same count.
        int pierce = 0;
        bool hostile = false;
    };

    struct Pickup {
        Vec2 position;
        PickupKind kind = PickupKind::Experience;
        int value = 0;
        float age = 0.0f;
    };

    // The targeting and hit templates read position and radius by name from enemies, crates and
    // barrels alike, so those names must stay common to all three.
    struct Crate {
        Vec2 position;
        float health = 0.0f;
        float maxHealth = 0.0f;
        float radius = 0.0f;
        float phase = 0.0f;
        float hitFlash = 0.0f;
    };

    struct Barrel {
        Vec2 position;
        float health = 0.0f;
        float maxHealth = 0.0f;
        float radius = 0.0f;
        float hitFlash = 0.0f;
    };

    struct UpgradeChoice {
        Upgrade upgrade = Upgrade::Damage;
        UpgradeRarity rarity = UpgradeRarity::Common;
    };

    struct MenuInput {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
        bool confirm = false;
        bool back = false;
    };

    QuillfernGame();
    ~QuillfernGame() override;
    QuillfernGame(const QuillfernGame&) = delete;
    QuillfernGame& operator=(const QuillfernGame&) = delete;

    void update(float dt) override;
    void render(kelvo::Renderer2D& renderer) override;
    bool shouldClose() const override;

    // Frame update, menu input and screen flow.
    MenuInput readMenuInput();
    void updateMainMenu(const MenuInput& input);
    void updateWorldSelect(const MenuInput& input);
    void updatePause(const MenuInput& input);
    void updateEnd(const MenuInput& input);
    void resetGame();

    // World step, player movement and camera.
    void updateWorld(float dt);
    void updatePlayer(float dt);
    void updateCamera(float dt);
    float randomFloat(float a, float b);
    Vec2 randomSpawnPosition(float distance);
    static Vec2 rotated(Vec2 v, float angle);
    static float lengthSquared(Vec2 v);
    // The weapon calls this only for a squared length above 1e-6; a target right on the player is
    // shot at along angle 0 instead.
    static Vec2 normalized(Vec2 v);
    static float distanceSquared(Vec2 a, Vec2 b);

    // Waves, bosses and spawning.
    void updateProgression();
    void updateSpawning(float dt);
    void spawnEnemy(EnemyType type);
    void spawnEnemyAt(EnemyType type, Vec2 position);

    // Upgrade catalogue.
    void applyUpgrade(UpgradeChoice choice);
    std::string_view upgradeName(Upgrade upgrade) const;
    std::string_view upgradeEffect(Upgrade upgrade) const;
    std::string_view upgradeLimit(Upgrade upgrade) const;
    std::string_view rarityName(UpgradeRarity rarity) const;
    const kelvo::Texture2D& upgradeIcon(Upgrade upgrade) const;
    static float rarityMultiplier(UpgradeRarity rarity);
    static kelvo::Color rarityColor(UpgradeRarity rarity);
    static kelvo::Color upgradeColor(Upgrade upgrade);

    // Enemy behaviour and hostile fire.
    void updateEnemies(float dt);
    // Serves ordinary shooters as well as bosses. The direction is multiplied by the speed as it
    // stands, so it should have unit length. It may reallocate the projectile array, so no
    // reference into that array may be held across the call.
    void spawnBossProjectile(const Enemy& enemy, Vec2 direction, float speed, float damageScale);

    // Automatic attack and projectiles.
    void updateAutoAttack(float dt);
    // A spent shot is replaced by the last one and the index stays put, so the moved shot still
    // gets its step. The enemy grid is built once the scans show it pays: with 80 enemies, no
    // pierce and 40 enemies passed per hit, that takes 20 shots left, as 40 × 20 = 10 × 80.
    void updateProjectiles(float dt);

    // Kills, crates, barrels and barrel buffs.
    void killEnemy(std::uint64_t index);
    // Must move the last crate into the freed slot, since the hit scan tests that same index
    // again, and must leave the projectiles alone, since the caller still holds a reference to the
    // current shot.
    void destroyCrate(std::uint64_t index);
    void destroyBarrel(std::uint64_t index);
    void generateBarrelChoices();
    void applyBarrelBuff(BarrelBuff buff);
    void updateBarrelChoice(const MenuInput& input);

    // Pickups, experience and level-up.
    void updatePickups(float dt);
    void collectPickup(const Pickup& pickup);
    void gainExperience(int amount);
    void beginLevelUp();
    void generateUpgradeChoices();
    void updateLevelUp(const MenuInput& input);

    // Drawing; none of these writes the game object.
    void renderVersion(kelvo::Renderer2D& renderer) const;
    void renderWorld(kelvo::Renderer2D& renderer) const;
    void renderHud(kelvo::Renderer2D& renderer) const;
    void renderLevelUp(kelvo::Renderer2D& renderer) const;
    void renderMainMenu(kelvo::Renderer2D& renderer) const;
    void renderWorldSelect(kelvo::Renderer2D& renderer) const;
    void renderPause(kelvo::Renderer2D& renderer) const;
    void renderMenuItems(kelvo::Renderer2D& renderer, std::string_view title,
                         const std::vector<std::string_view>& items, int selected) const;
    void renderBarrelChoice(kelvo::Renderer2D& renderer) const;
    void renderEnd(kelvo::Renderer2D& renderer) const;
    void renderSettings(kelvo::Renderer2D& renderer) const;
    void renderDebugOverlay(kelvo::Renderer2D& renderer) const;

    // Settings file and settings screen.
    void loadSettings();
    void saveSettings() const;
    void updateSettings(const MenuInput& input);

private:
    friend struct QuillfernGameTestAccess;

    Vec2 playerPosition{0.0f, 0.0f};
    // Contact and hostile shots subtract without a floor, so it can pass below zero within a step.
    // Leech adds 8% of the shot's damage per enemy hit, up to maxHealth.
    float health = 100.0f;
    float maxHealth = 100.0f;
    float moveSpeed = 3.1f;
    float pickupRange = 1.2f;
    // Measured to the target's centre. At 6, crates and barrels within 5 are chosen first, then
    // the nearest target of any kind within 6; at 1.8 both searches use 1.8.
    float attackRange = 1.8f;
    float damage = 18.0f;
    // Volleys per second, used as a divisor, so it must stay above zero: 1.8 gives 0.56 s between
    // volleys, or 0.41 s under Haste.
    float attackRate = 1.8f;
    // Chance that a shot keeps its line; otherwise it turns 0.38 to 0.7 radians to a random side.
    // Each shot of a volley rolls for itself.
    float accuracy = 0.75f;
    float regeneration = 0.0f;
    float critChance = 0.05f;
    float critMultiplier = 2.0f;
    // Shots fan out 0.13 radians apart around the aim: three leave at -0.13, 0 and 0.13, two at
    // -0.065 and 0.065.
    int projectileCount = 1;
    int pierce = 0;
    // The enemy step walks this with a range loop, so nothing called from there may add or remove
    // enemies.
    std::vector<Enemy> enemies;
    std::vector<Projectile> projectiles;
    std::vector<Pickup> pickups;
    std::vector<Crate> crates;
    std::vector<Barrel> barrels;
    Vec2 cameraPosition{0.0f, 0.0f};
    Screen screen = Screen::MainMenu;
    Screen returnScreen = Screen::MainMenu;
    int mainMenuSelection = 0;
    int worldSelection = 0;
    int pauseSelection = 0;
    int settingsSelection = 0;
    int endSelection = 0;
    int levelUpSelection = 0;
    int barrelSelection = 0;
    std::array<UpgradeChoice, 3> upgradeChoices{};
    std::array<BarrelBuff, 3> barrelChoices{BarrelBuff::Fury, BarrelBuff::Fury, BarrelBuff::Fury};
    float runTime = 0.0f;
    float spawnTimer = 0.0f;
    // Keeps falling while no target is in range, so the weapon fires on the first step that finds
    // one.
    float attackTimer = 0.0f;
    float magnetTimer = 0.0f;
    float crateTimer = 0.0f;
    float barrelTimer = 0.0f;
    // Fury is read when a shot is fired and stays in its damage: 18 becomes 28.8, or 57.6 with a
    // double critical. Leech is read when a shot hits, so it also works for shots fired before it
    // began.
    float furyTimer = 0.0f;
    float hasteTimer = 0.0f;
    float leechTimer = 0.0f;
    float fpsWindowTime = 0.0f;
    float fps = 60.0f;
    float frameMilliseconds = 16.67f;
    int fpsWindowFrames = 0;
    int level = 1;
    int experience = 0;
    int experienceNeeded = 10;
    int gold = 0;
    int rerollsUsed = 0;
    int revivesUsed = 0;
    int kills = 0;
    // Counts from 1, where it adds nothing to the attack pace. Shooters gain 0.018 per wave after
    // that and reach their cap of 2.2 at wave 68.
    int wave = 1;
    int lastBossWave = 0;
    bool finalBossActive = false;
    bool won = false;
    bool closeRequested = false;
    bool debugOverlay = false;
    bool playerMoving = false;
    Facing facing = Facing::Down;
    World world = World::CursedForest;
    float musicVolume = 0.35f;
    float effectsVolume = 0.65f;
    bool fullscreen = false;
    bool russian = false;
    bool settingsApplied = false;
    MenuInput menuButtonsHeld{};
    bool debugKeyHeld = false;
    std::mt19937 randomEngine;
    // The six clips, synthesised on threads of their own while the textures load; each is
    // taken once, into its member below.
    struct ClipsInMaking {
        std::future<kelvo::AudioClip> shot;
        std::future<kelvo::AudioClip> hurt;
        std::future<kelvo::AudioClip> reward;
        std::future<kelvo::AudioClip> pickup;
        std::future<kelvo::AudioClip> boss;
        std::future<kelvo::AudioClip> music;
    };
    static ClipsInMaking startClips();
    // Members are constructed in declaration order, so this stands above the textures; below them,
    // it would be constructed only after they were.
    ClipsInMaking clipsInMaking;
    std::vector<kelvo::Texture2D> playerFrames;
    kelvo::Texture2D basicTexture;
    kelvo::Texture2D basicVariantTexture;
    kelvo::Texture2D fastTexture;
    kelvo::Texture2D fastVariantTexture;
    kelvo::Texture2D heavyTexture;
    kelvo::Texture2D heavyVariantTexture;
    kelvo::Texture2D bossTexture;
    kelvo::Texture2D bossVariantTexture;
    kelvo::Texture2D greatBossTexture;
    kelvo::Texture2D greatBossVariantTexture;
    kelvo::Texture2D experienceTexture;
    kelvo::Texture2D goldTexture;
    kelvo::Texture2D healTexture;
    kelvo::Texture2D itemTexture;
    kelvo::Texture2D magnetTexture;
    kelvo::Texture2D crateTexture;
    kelvo::Texture2D barrelTexture;
    kelvo::Texture2D hasteIcon;
    kelvo::Texture2D furyIcon;
    kelvo::Texture2D damageIcon;
    kelvo::Texture2D maxHealthIcon;
    kelvo::Texture2D attackSpeedIcon;
    kelvo::Texture2D moveSpeedIcon;
    kelvo::Texture2D pickupRangeIcon;
    kelvo::Texture2D attackRangeIcon;
    kelvo::Texture2D accuracyIcon;
    kelvo::Texture2D projectileCountIcon;
    kelvo::Texture2D pierceIcon;
    kelvo::Texture2D critChanceIcon;
    kelvo::Texture2D critDamageIcon;
    kelvo::Texture2D regenerationIcon;
    kelvo::Texture2D selectionTexture;
    kelvo::Texture2D playerProjectileTexture;
    kelvo::Texture2D enemyProjectileTexture;
    kelvo::Texture2D grassTexture;
    kelvo::Texture2D grassDetailATexture;
    kelvo::Texture2D grassDetailBTexture;
    kelvo::Texture2D dirtTexture;
    kelvo::Texture2D decorationTexture;
    kelvo::Texture2D largeDecorationTexture;
    kelvo::Texture2D smallDecorationTexture;
    kelvo::AudioClip shotClip;
    kelvo::AudioClip hurtClip;
    kelvo::AudioClip rewardClip;
    kelvo::AudioClip pickupClip;
    kelvo::AudioClip bossClip;
    kelvo::AudioClip musicClip;
};

// The small vector helpers are inline, for every caller of the class.
#include "core/Vectors.hpp"
