// WorldEntities.cpp — everything that lives on the ground, in painter's order: crates,
// barrels, pickups, enemies, the bosses' bars, projectiles, the range ring, the player with
// its shadow, and the pointer toward the nearest boss out of view. The run clock drives every
// bob and pulse, so all of it stands still while the world is frozen.
#include "render/Palette.hpp"
#include "render/WorldPasses.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace drawing {

namespace {

using Vec2 = QuillfernGame::Vec2;
using Enemy = QuillfernGame::Enemy;
using EnemyType = QuillfernGame::EnemyType;
using PickupKind = QuillfernGame::PickupKind;

constexpr kelvo::Color white{1.0f, 1.0f, 1.0f, 1.0f};

// A box around the screen's centre that decides whether something is drawn. Only the centre point
// is tested, so the box has to be larger than the view, which is 1.8 by 1.0 from centre to edge;
// otherwise sprites would vanish while still partly visible.
struct Bounds {
    float halfWidth;
    float halfHeight;

    bool contains(Vec2 s) const { return std::fabs(s.x) < halfWidth && std::fabs(s.y) < halfHeight; }
};

constexpr Bounds propBounds{1.98f, 1.2f};
constexpr Bounds smallBounds{1.88f, 1.1f};
constexpr Bounds enemyBounds{2.03f, 1.25f};

struct BarLook {
    float yOffset;
    float width;
    float height;
    kelvo::Color back;
};

constexpr BarLook crateBar{0.14f, 0.2f, 0.016f, {0.12f, 0.08f, 0.06f, 1.0f}};
constexpr BarLook barrelBar{0.14f, 0.18f, 0.014f, {0.12f, 0.08f, 0.06f, 1.0f}};
constexpr kelvo::Color bossBarBack{0.12f, 0.08f, 0.12f, 1.0f};

constexpr kelvo::Color crateFlash{1.0f, 0.58f, 0.3f, 1.0f};
constexpr kelvo::Color barrelFlash{1.0f, 0.62f, 0.3f, 1.0f};
constexpr kelvo::Color eliteTint{1.0f, 0.48f, 0.16f, 1.0f};
constexpr kelvo::Color shooterTint{0.82f, 0.48f, 1.0f, 1.0f};
constexpr kelvo::Color ringColour{0.16f, 0.56f, 0.9f, 0.3f};
constexpr kelvo::Color shadowColour{0.01f, 0.015f, 0.025f, 0.55f};

// Indexed by the kind's enumeration value, as the textures are, so the entries must keep the order
// of pickupOrder.
constexpr std::array<float, 5> pickupSizes{0.115f, 0.125f, 0.12f, 0.14f, 0.16f};
constexpr std::array<PickupKind, 5> pickupOrder{PickupKind::Experience, PickupKind::Gold, PickupKind::Heal,
                                                PickupKind::Item, PickupKind::Magnet};

// How an enemy breathes: angular speed of its cycle, squash amount and hop height.
struct EnemyMotion {
    float omega;
    float squash;
    float hop;
};

// Indexed by enemy type. At 7.0 a full cycle takes 2 pi / 7, about 0.9 seconds of run time; the
// two boss types breathe at less than half that speed and with half the squash.
constexpr std::array<EnemyMotion, 5> enemyMotions{{
    {7.0f, 0.07f, 0.012f},
    {11.0f, 0.07f, 0.012f},
    {5.0f, 0.07f, 0.012f},
    {3.2f, 0.035f, 0.008f},
    {3.2f, 0.035f, 0.008f},
}};
constexpr std::array<EnemyType, 5> enemyOrder{EnemyType::Basic, EnemyType::Fast, EnemyType::Heavy,
                                              EnemyType::Boss, EnemyType::GreatBoss};

// The passes are the kinds in their enumeration's order, so a record's kind is its pass.
static_assert(std::ranges::equal(pickupOrder, std::array{PickupKind::Experience, PickupKind::Gold, PickupKind::Heal,
                                                         PickupKind::Item, PickupKind::Magnet}));
static_assert(std::ranges::equal(enemyOrder, std::array{EnemyType::Basic, EnemyType::Fast, EnemyType::Heavy,
                                                        EnemyType::Boss, EnemyType::GreatBoss}));

constexpr std::size_t pickupPasses = pickupOrder.size();
// One pass per kind and variant, variant 0 first.
constexpr std::size_t enemyPasses = enemyOrder.size() * 2;

constexpr float twoPi = 6.2831855f;
constexpr int ringSteps = 80;
constexpr float sixteenNinths = 1.7777778f;

// The records each drawing pass draws, found in one walk of the array rather than one walk per
// pass: pass p draws the records indexed by order[begin[p]] up to order[begin[p + 1]], in
// array order, as a walk of its own would meet them.
template <std::size_t Passes>
struct PassOrder {
    // One entry more than there are passes, so that the last pass has an end too. begin[0] is 0,
    // and an empty pass has two equal neighbours here.
    std::array<std::uint32_t, Passes + 1> begin{};
    std::vector<std::uint32_t> order;

    std::span<const std::uint32_t> pass(std::size_t p) const {
        // The span looks into order, so it is valid only while this object lives and order keeps
        // its size.
        return std::span(order).subspan(begin[p], begin[p + 1] - begin[p]);
    }
};

// passOf(record) is the pass that draws the record, or Passes when none does.
template <std::size_t Passes, typename Record, typename PassOf>
PassOrder<Passes> sortIntoPasses(const std::vector<Record>& records, PassOf passOf) {
    // A stable counting sort. With two passes and records that belong to passes 1, 0 and 1, the
    // counts are 1 and 2, begin becomes 0, 1, 3 and order becomes 1, 0, 2. passOf runs once per
    // record and its answer is kept here for the second walk. It must not return more than Passes,
    // and the number must fit in a byte.
    std::vector<std::uint8_t> passes(records.size());
    std::array<std::uint32_t, Passes + 1> counts{};
    for (std::size_t i = 0; i < records.size(); ++i) {
        passes[i] = static_cast<std::uint8_t>(passOf(records[i]));
        // Records that no pass draws are counted in the extra last slot, which the sums below
        // leave out.
        ++counts[passes[i]];
    }
    PassOrder<Passes> sorted;
    for (std::size_t p = 0; p < Passes; ++p) {
        sorted.begin[p + 1] = sorted.begin[p] + counts[p];
    }
    sorted.order.resize(sorted.begin[Passes]);
    // A separate copy moves forward as the slots fill, because begin itself must still mark where
    // each pass starts.
    std::array<std::uint32_t, Passes + 1> next = sorted.begin;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Walking the records in array order and filling each pass from its front is what keeps
        // array order within a pass.
        if (passes[i] < Passes) {
            sorted.order[next[passes[i]]++] = static_cast<std::uint32_t>(i);
        }
    }
    return sorted;
}

bool isBoss(const Enemy& enemy) {
    return enemy.type == EnemyType::Boss || enemy.type == EnemyType::GreatBoss;
}

std::size_t indexOf(auto value) {
    return static_cast<std::size_t>(value);
}

// Holds references to the renderer, scene and art for the length of one drawEntities call, so it
// must not outlive them. Each draw method paints one layer in full; the caller's order of calls
// decides what covers what.
class Entities {
public:
    Entities(kelvo::Renderer2D& renderer, const EntityScene& scene, const EntityArt& art)
        : renderer_(renderer), scene_(scene), art_(art), player_(toScreen(scene.playerPosition)) {}

    void drawCrates() const {
        for (const QuillfernGame::Crate& crate : scene_.crates) {
            const Vec2 s = toScreen(crate.position);
            if (!propBounds.contains(s)) {
                continue;
            }
            // The side swings 4 percent around 0.19, and the crate's own phase keeps crates from
            // pulsing in step.
            const float size = (1.0f + 0.04f * std::sin(2.8f * scene_.runTime + crate.phase)) * 0.19f;
            const bool flashing = crate.hitFlash > 0.0f;
            // The shake is driven by the remaining flash time rather than the run clock, and moves
            // the sprite by at most 0.018 to either side. The health bar below uses s.x and stays
            // steady.
            const float x = flashing ? s.x + 0.018f * std::sin(180.0f * crate.hitFlash) : s.x;
            renderer_.drawSprite(art_.crate, x, s.y + 0.02f, size, size, flashing ? crateFlash : white);
            // An undamaged crate shows no bar. A positive maxHealth is needed for the division to
            // give a sensible share.
            if (crate.health < crate.maxHealth) {
                drawBar(s.x, s.y + crateBar.yOffset, crateBar.width, crateBar.height, crateBar.back,
                        crate.health / crate.maxHealth);
            }
        }
    }

    void drawBarrels() const {
        for (const QuillfernGame::Barrel& barrel : scene_.barrels) {
            const Vec2 s = toScreen(barrel.position);
            if (!propBounds.contains(s)) {
                continue;
            }
            // The barrel's x position serves as its phase, so barrels standing at different x
            // pulse out of step.
            const float scale = 1.0f + 0.025f * std::sin(2.5f * scene_.runTime + barrel.position.x);
            renderer_.drawSprite(art_.barrel, s.x, s.y + 0.015f, 0.16f * scale, 0.17f * scale,
                                 barrel.hitFlash > 0.0f ? barrelFlash : white);
            // Drawn after the sprite so that it lies on the barrel; its size stays fixed while the
            // barrel pulses.
            renderer_.drawQuad(s.x, s.y + 0.005f, 0.03911111f, 0.03f, selectedColor);
            if (barrel.health < barrel.maxHealth) {
                drawBar(s.x, s.y + barrelBar.yOffset, barrelBar.width, barrelBar.height, barrelBar.back,
                        barrel.health / barrel.maxHealth);
            }
        }
    }

    // Kind by kind, each in array order.
    void drawPickups() const {
        const PassOrder<pickupPasses> passes =
            sortIntoPasses<pickupPasses>(scene_.pickups, [this](const QuillfernGame::Pickup& pickup) {
                const std::size_t kind = indexOf(pickup.kind);
                // The kind is checked first, so a value outside the known five goes to the undrawn
                // slot instead of serving as an index. The same slot takes the pickups out of
                // view.
                return kind < pickupPasses && smallBounds.contains(toScreen(pickup.position)) ? kind : pickupPasses;
            });
        for (const PickupKind kind : pickupOrder) {
            const kelvo::Texture2D& texture = *art_.pickups[indexOf(kind)];
            const float size = pickupSizes[indexOf(kind)];
            for (const std::uint32_t index : passes.pass(indexOf(kind))) {
                const QuillfernGame::Pickup& pickup = scene_.pickups[index];
                const Vec2 s = toScreen(pickup.position);
                // The pulse runs on the pickup's own age, and its x position shifts the phase so
                // that neighbours don't swell together.
                const float side = (1.0f + 0.08f * std::sin(0.7f * pickup.position.x + 5.0f * pickup.age)) * size;
                renderer_.drawSprite(texture, s.x, s.y + 0.015f, side, side, white);
            }
        }
    }

    // Kind by kind and, within a kind, variant 0 before variant 1, each in array order.
    void drawEnemies() const {
        const PassOrder<enemyPasses> passes = sortIntoPasses<enemyPasses>(scene_.enemies, [this](const Enemy& enemy) {
            const std::size_t type = indexOf(enemy.type);
            const bool drawn = type < enemyOrder.size() && (enemy.variant == 0 || enemy.variant == 1) &&
                               enemyBounds.contains(toScreen(enemy.position));
            // Each type owns two adjacent passes: type 2 with variant 1 goes to 2 * 2 + 1 = 5. The
            // loops below compute the same number to fetch the group, so both formulas must change
            // together.
            return drawn ? type * 2 + static_cast<std::size_t>(enemy.variant) : enemyPasses;
        });
        for (const EnemyType type : enemyOrder) {
            for (int variant = 0; variant < 2; ++variant) {
                drawEnemyGroup(type, variant, passes.pass(indexOf(type) * 2 + static_cast<std::size_t>(variant)));
            }
        }
    }

    // A walk of its own after all enemies, so that no enemy sprite covers a boss's bar. Unlike the
    // crates' bars, these show at full health too.
    void drawBossBars() const {
        for (const Enemy& enemy : scene_.enemies) {
            const Vec2 s = toScreen(enemy.position);
            if (!isBoss(enemy) || !enemyBounds.contains(s)) {
                continue;
            }
            // The same size formula as the sprite's in drawEnemyGroup, so the bar's height above
            // the boss and its width grow with the boss's radius.
            const float e = 2.2f * enemy.radius * worldScale;
            drawBar(s.x, s.y + 0.72f * e, 1.35f * e, 0.018f, bossBarBack, enemy.health / enemy.maxHealth);
        }
    }

    void drawProjectiles() const {
        for (const QuillfernGame::Projectile& projectile : scene_.projectiles) {
            const Vec2 s = toScreen(projectile.position);
            if (!smallBounds.contains(s)) {
                continue;
            }
            // The sprite is 2.4 times as wide as the projectile's diameter on screen.
            const float side = projectile.radius * 2.0f * worldScale * 2.4f;
            renderer_.drawSprite(projectile.hostile ? art_.enemyProjectile : art_.playerProjectile, s.x, s.y, side,
                                 side, white);
        }
    }

    // A dashed circle of 40 strokes, one every 9 degrees.
    void drawRangeRing() const {
        const float radius = scene_.attackRange * worldScale;
        // Steps by two, so each second position on the circle stays empty and makes the gaps. The
        // strokes are not turned along the circle; they all lie flat.
        for (int k = 0; k < ringSteps; k += 2) {
            const float theta = static_cast<float>(k) / static_cast<float>(ringSteps) * twoPi;
            renderer_.drawQuad(player_.x + radius * std::cos(theta), player_.y + radius * std::sin(theta),
                               0.044444446f, 0.013f, ringColour);
        }
    }

    void drawShadow() const { renderer_.drawQuad(player_.x, player_.y - 0.068f, 0.13f, 0.028f, shadowColour); }

    // A standing player shows the middle frame of its facing; a moving one steps through all
    // three nine times a second with a small hop.
    void drawPlayer() const {
        const float t = scene_.runTime;
        int frame = 1;
        float hop = 0.0f;
        if (scene_.playerMoving) {
            // At t = 0.5 the product is 4.5, cut to 4, and 4 % 3 gives frame 1. The run time must
            // not be negative, or the remainder could be negative as well.
            frame = static_cast<int>(9.0f * t) % 3;
            // The absolute value makes the hop go upward only, so the feet don't sink below the
            // standing height.
            hop = 0.008f * std::fabs(std::sin(9.0f * t));
        }
        // The frames lie in threes, one group per facing: facing value 2 with frame 1 is entry 7.
        const auto index = static_cast<std::size_t>(static_cast<int>(scene_.facing) * 3 + frame);
        renderer_.drawSprite(art_.playerFrames[index], player_.x, player_.y + 0.014f + hop, 0.16f, 0.18f, white);
    }

    void drawBossPointer() const {
        const Enemy* target = pointerTarget();
        if (target == nullptr) {
            return;
        }
        const Vec2 s = toScreen(target->position);
        // Shrinks the boss's offset from the screen centre until it meets a frame of 1.55 by 0.76.
        // For an offset of (3.1, 0.5) the factors are 0.5 and 1.52; the smaller wins and the tip
        // lands at (1.55, 0.25). The floor of 0.001 avoids dividing by zero when the boss is
        // straight above, below or beside the centre.
        const float k = std::min(1.55f / std::max(std::fabs(s.x), 0.001f), 0.76f / std::max(std::fabs(s.y), 0.001f));
        const Vec2 tip{k * s.x, k * s.y};
        const Vec2 d = QuillfernGame::normalized(s);
        // The direction turned by a quarter, used to spread the arrowhead to both sides.
        const Vec2 n{-d.y, d.x};
        const float size = 0.026f * (1.0f + 0.12f * std::sin(6.0f * scene_.runTime));
        const float width = size * sixteenNinths;
        const kelvo::Color colour = target->finalBoss ? dangerColor : selectedColor;
        // The shaft: five quads trailing from the tip toward the screen centre, the first 0.025
        // behind it and the last 0.161.
        for (int i = 0; i < 5; ++i) {
            const float back = 0.025f + 0.034f * static_cast<float>(i);
            renderer_.drawQuad(tip.x - d.x * back, tip.y - d.y * back, width, size, colour);
        }
        // The head: one arm per side, each of three quads that go back and outward together,
        // ending 0.09 behind the tip and 0.078 to the side.
        for (const float side : {-1.0f, 1.0f}) {
            for (int j = 1; j <= 3; ++j) {
                const float back = 0.03f * static_cast<float>(j);
                const float spread = 0.026f * static_cast<float>(j) * side;
                renderer_.drawQuad(tip.x - d.x * back + n.x * spread, tip.y - d.y * back + n.y * spread, width, size,
                                   colour);
            }
        }
    }

private:
    Vec2 toScreen(Vec2 world) const {
        // The camera's position becomes the screen's centre, so the results can be compared
        // directly with the bounds above.
        return {(world.x - scene_.camera.x) * worldScale, (world.y - scene_.camera.y) * worldScale};
    }

    // A back bar with its fill grown from the left end; f is not clamped.
    void drawBar(float x, float y, float width, float height, kelvo::Color back, float f) const {
        renderer_.drawQuad(x, y, width, height, back);
        // Quads are placed by their centre, so a shorter fill must also shift left. With a width
        // of 0.2 and f = 0.25 the fill is 0.05 wide and centred 0.075 left of x, which puts its
        // left end at x - 0.1, the end of the back bar.
        renderer_.drawQuad(x - (1.0f - f) * width * 0.5f, y, width * f, height, selectedColor);
    }

    // Culling and the checks of type and variant were done when the passes were sorted, so the
    // indices here are used as they come.
    void drawEnemyGroup(EnemyType type, int variant, std::span<const std::uint32_t> group) const {
        const kelvo::Texture2D& texture = *art_.enemies[indexOf(type)][static_cast<std::size_t>(variant)];
        const EnemyMotion& motion = enemyMotions[indexOf(type)];
        for (const std::uint32_t index : group) {
            const Enemy& enemy = scene_.enemies[index];
            const Vec2 s = toScreen(enemy.position);
            const float wave = std::sin(motion.omega * scene_.runTime + enemy.phase);
            // The lower limit keeps enemies with a small radius large enough to see.
            const float base = std::max(2.2f * enemy.radius * worldScale, 0.09f);
            // Elite goes before shooter: an enemy that is both gets the elite tint.
            const kelvo::Color tint = enemy.elite ? eliteTint : enemy.shooter ? shooterTint : white;
            // Width and height change in opposite directions: with a squash of 0.07 and the wave
            // at 1, the sprite is 7 percent wider and 7 percent lower. The hop uses the wave's
            // absolute value and so peaks twice per cycle.
            renderer_.drawSprite(texture, s.x, s.y + motion.hop * std::fabs(wave), base * (1.0f + motion.squash * wave),
                                 base * (1.0f - motion.squash * wave), tint);
        }
    }

    // The boss nearest the player among those outside the central part of the view; the
    // earlier one wins a tie.
    const Enemy* pointerTarget() const {
        const Enemy* target = nullptr;
        float nearest = 0.0f;
        for (const Enemy& enemy : scene_.enemies) {
            const Vec2 s = toScreen(enemy.position);
            // These limits are tighter than enemyBounds and the visible screen, so a boss close to
            // the edge can be drawn and pointed at together. They also exceed the pointer's frame
            // of 1.55 by 0.76, so the pointer's tip lies nearer the centre than the boss.
            if (!isBoss(enemy) || (std::fabs(s.x) <= 1.68f && std::fabs(s.y) <= 0.9f)) {
                continue;
            }
            // Measured from the player, while the arrow's direction is taken from the screen
            // centre. Squared distances order the bosses just as real ones would, without a square
            // root.
            const float distance = QuillfernGame::distanceSquared(enemy.position, scene_.playerPosition);
            // nearest means nothing until a target is set, so the null test comes first. The
            // strict comparison is what lets the earlier boss keep a tie.
            if (target == nullptr || distance < nearest) {
                target = &enemy;
                nearest = distance;
            }
        }
        return target;
    }

    kelvo::Renderer2D& renderer_;
    const EntityScene& scene_;
    const EntityArt& art_;
    // Worked out once in the constructor through toScreen, which reads scene_. Members are
    // initialised in the order they are declared, so this one has to stay below scene_.
    Vec2 player_;
};

} // namespace

// The sequence of calls is the painter's order: enemies cover crates and pickups, the shadow lies
// under the player, and the boss pointer goes last so that nothing in the world hides it.
void drawEntities(kelvo::Renderer2D& renderer, const EntityScene& scene, const EntityArt& art) {
    const Entities entities(renderer, scene, art);
    entities.drawCrates();
    entities.drawBarrels();
    entities.drawPickups();
    entities.drawEnemies();
    entities.drawBossBars();
    entities.drawProjectiles();
    entities.drawRangeRing();
    entities.drawShadow();
    entities.drawPlayer();
    entities.drawBossPointer();
}

} // namespace drawing
