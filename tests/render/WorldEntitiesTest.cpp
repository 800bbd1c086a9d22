// WorldEntitiesTest.cpp — crates, barrels, pickups, enemies, projectiles, the range ring, the
// player and the boss pointer, as the renderer records them after the ground.
#include "RecordedCalls.hpp"
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;
using recorded::white;
using EnemyType = QuillfernGame::EnemyType;
using PickupKind = QuillfernGame::PickupKind;
using Vec2 = QuillfernGame::Vec2;

using recorded::palette::danger;
using recorded::palette::selected;

// Health starts equal to maxHealth, so a test that wants a partly filled bar must lower it
// afterwards. Fields not assigned here, such as phase, elite, shooter and finalBoss, keep the
// defaults of Enemy. The default radius of 0.25 gives a sprite size of 2.2 * 0.25 * 0.15 = 0.0825,
// which is under the 0.09 floor the sprites keep.
QuillfernGame::Enemy enemy(EnemyType type, Vec2 position, float radius = 0.25f, int variant = 0) {
    QuillfernGame::Enemy e;
    e.type = type;
    e.variant = variant;
    e.position = position;
    e.radius = radius;
    e.health = e.maxHealth = 100.0f;
    return e;
}

// The world coordinate that lands exactly on the given screen coordinate, with the camera at 0.
float worldAt(float screen) {
    // The rounded quotient need not multiply back to the wanted screen value, so the search starts
    // one float nearer zero and walks outward. Starting there prefers the smaller of two
    // neighbours that share a product, which matters to the callers that then step inward and
    // expect to be inside the bound.
    float x = std::nextafter(screen / 0.15f, 0.0f);
    for (int step = 0; step < 4 && x * 0.15f != screen; ++step) {
        // Twice x lies farther from zero on the same side, so the step goes outward for negative
        // coordinates too.
        x = std::nextafter(x, 2.0f * x);
    }
    // Not every float is a product of some x and 0.15f. A bound that cannot be hit is reported
    // here, because a test built on it would no longer stand exactly on the edge.
    EXPECT_EQ(x * 0.15f, screen);
    return x;
}

// Just past the given screen coordinate, away from the centre.
float worldBeyond(float screen) {
    // One float farther out in world units. The bounds tested with it, 1.68 and 0.9, come from
    // about 11.2 and 6, where a single step in the world also moves the rounded screen value.
    return std::nextafter(worldAt(screen), 2.0f * worldAt(screen));
}

// The flag picks the type as well, so a great boss that is not the final one cannot be made here
// and has to go through enemy(). The radius is 0.9 for both types, which makes the sprite 2.2 *
// 0.9 * 0.15 = 0.297 across.
QuillfernGame::Enemy boss(Vec2 position, bool finalBoss = false) {
    QuillfernGame::Enemy e = enemy(finalBoss ? EnemyType::GreatBoss : EnemyType::Boss, position, 0.9f);
    e.finalBoss = finalBoss;
    return e;
}

// Each helper renders the world afresh and slices the recorded list by position. A frame is read
// as ground, entities, 40 ring strokes, one shadow, one player sprite, then the pointer, so the
// numbers 40, 41 and 42 in this class must change together if the renderer adds or drops a call in
// that tail.
class WorldEntitiesTest : public ::testing::Test {
protected:
    // The calls after the ground: the entity passes, then ring, shadow, player and pointer.
    std::vector<DrawCall> draw() {
        kelvo::headless::RecordingRenderer rec;
        game.renderWorld(rec.renderer());
        const std::vector<DrawCall>& calls = rec.calls();
        // The length of the ground comes from a second, empty game, because the number of tiles
        // and decorations changes with the camera. Cutting it off lets tests index entity calls
        // from 0.
        return {calls.begin() + static_cast<std::ptrdiff_t>(groundCalls()), calls.end()};
    }

    // The entity passes alone: everything before the ring (40), the shadow and the player.
    std::vector<DrawCall> entities() {
        std::vector<DrawCall> calls = draw();
        // The player's index less 41 is the first ring stroke, so the resize drops the ring, the
        // shadow, the player and any pointer quads at once. The result is a prefix of what draw()
        // returns, and indices agree between the two.
        calls.resize(playerIndex(calls) - 41);
        return calls;
    }

    // Whatever follows the player: the boss pointer's quads, if any.
    std::vector<DrawCall> pointer() {
        const std::vector<DrawCall> calls = draw();
        return {calls.begin() + static_cast<std::ptrdiff_t>(playerIndex(calls) + 1), calls.end()};
    }

    // The accessor holds on to this game, so the game has to be declared first and thereby
    // constructed first.
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

private:
    // Only the camera is copied into the empty game. With no entities and no boss, everything
    // after its ground is the fixed tail of 40 + 1 + 1 = 42 calls.
    std::size_t groundCalls() {
        QuillfernGame empty;
        QuillfernGameTestAccess e{empty};
        e.cameraPosition() = a.cameraPosition();
        kelvo::headless::RecordingRenderer rec;
        empty.renderWorld(rec.renderer());
        return rec.calls().size() - 42;
    }

    // The player's sprite is known by its texture address lying inside the contiguous frames
    // vector, so any facing or step of the walk is found. The search runs from the back because
    // only pointer quads can follow the player. The condition tests i before decrementing it,
    // which lets the unsigned index reach 0 without wrapping.
    std::size_t playerIndex(const std::vector<DrawCall>& calls) {
        const std::vector<kelvo::Texture2D>& frames = a.playerFrames();
        for (std::size_t i = calls.size(); i-- > 0;) {
            if (calls[i].texture >= frames.data() && calls[i].texture < frames.data() + frames.size()) {
                EXPECT_GE(i, 41u);
                return i;
            }
        }
        ADD_FAILURE() << "no player sprite";
        // With this fallback entities() computes 41 - 41 = 0 and returns an empty list, where a
        // smaller index would wrap around in the unsigned subtraction.
        return 41;
    }
};

// Enemies and pickups are added in an order unlike the expected one, so the result can only come
// from the renderer's passes: by kind first, and then by type and variant inside a kind.
TEST_F(WorldEntitiesTest, PassesDrawInPainterOrder) {
    a.projectiles().push_back({{1.0f, 0.0f}, {}, 1.0f, 0.1f, 2.0f, 0, false});
    a.enemies().push_back(boss({-2.0f, 2.0f}, true));
    a.enemies().push_back(boss({2.0f, 2.0f}));
    a.enemies().push_back(enemy(EnemyType::Heavy, {-1.0f, 1.0f}, 0.36f, 1));
    a.enemies().push_back(enemy(EnemyType::Basic, {1.0f, 1.0f}, 0.25f, 1));
    a.enemies().push_back(enemy(EnemyType::Heavy, {-2.0f, 1.0f}, 0.36f, 0));
    a.enemies().push_back(enemy(EnemyType::Fast, {-3.0f, 1.0f}, 0.19f, 0));
    a.enemies().push_back(enemy(EnemyType::Basic, {3.0f, 1.0f}));
    // Eight enemies are added but seven enemy sprites are expected: a Fast with variant 2 belongs
    // to neither the plain nor the variant group and draws nothing.
    a.enemies().push_back(enemy(EnemyType::Fast, {0.5f, 1.0f}, 0.19f, 2));
    a.pickups().push_back({{1.0f, -1.0f}, PickupKind::Magnet, 10, 0.0f});
    a.pickups().push_back({{1.5f, -1.0f}, PickupKind::Item, 1, 0.0f});
    a.pickups().push_back({{2.0f, -1.0f}, PickupKind::Experience, 1, 0.0f});
    a.pickups().push_back({{2.5f, -1.0f}, PickupKind::Heal, 1, 0.0f});
    a.pickups().push_back({{3.0f, -1.0f}, PickupKind::Gold, 1, 0.0f});
    // A kind outside the enumeration is skipped without a call, so six pickups give five sprites.
    a.pickups().push_back({{4.0f, -1.0f}, static_cast<PickupKind>(9), 1, 0.0f});
    a.barrels().push_back({{-3.0f, 0.0f}, 30.0f, 30.0f, 0.34f, 0.0f});
    a.crates().push_back({{3.0f, 0.0f}, 20.0f, 20.0f, 0.38f, 0.0f, 0.0f});

    const std::vector<DrawCall> calls = entities();
    // A null texture stands for a plain quad. The one after the barrel is its accent. The four
    // before the projectile are the track and fill of two boss bars, at indices 15 to 18. Crate
    // and barrel are at full health and add no bar.
    const std::vector<const kelvo::Texture2D*> expected{
        &a.crateTexture(),          &a.barrelTexture(),       nullptr,
        &a.experienceTexture(),     &a.goldTexture(),         &a.healTexture(),
        &a.itemTexture(),           &a.magnetTexture(),       &a.basicTexture(),
        &a.basicVariantTexture(),   &a.fastTexture(),         &a.heavyTexture(),
        &a.heavyVariantTexture(),   &a.bossTexture(),         &a.greatBossTexture(),
        nullptr,                    nullptr,                  nullptr,
        nullptr,                    &a.playerProjectileTexture(),
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].texture, expected[i]) << i;
    }
    // Within a group, array order: the two Basic variant-0 enemies never swap.
    EXPECT_EQ(calls[8].x, 3.0f * 0.15f);
    // The bosses' bars follow the enemy array, the great boss's first, after every enemy.
    EXPECT_EQ(calls[15].x, -2.0f * 0.15f);
    EXPECT_EQ(calls[17].x, 2.0f * 0.15f);

    // After the entities: 40 ring strokes, the shadow, then the player on top.
    const std::vector<DrawCall> all = draw();
    // The entities are a prefix of the whole list, so their count is the index of the first ring
    // stroke. That stroke lies at angle 0, at 1.8 * 0.15 = 0.27 to the right of a player standing
    // at the centre.
    const std::size_t ring = calls.size();
    recorded::expectQuad(all[ring], 1.8f * 0.15f, 0.0f, 0.044444446f, 0.013f, {0.16f, 0.56f, 0.9f, 0.3f});
    recorded::expectQuad(all[ring + 40], 0.0f, -0.068f, 0.13f, 0.028f, {0.01f, 0.015f, 0.025f, 0.55f});
    EXPECT_EQ(all[ring + 41].texture, &a.playerFrames()[1]);
}

// Covers the size floor, the tints and the peak of the breathing motion. Radii 0.25 and 0.19 give
// 0.0825 and 0.0627, both raised to 0.09, while 0.36 gives 0.1188 and is used as it is. The fourth
// row is both elite and shooter and keeps the elite tint, so elite takes precedence.
TEST_F(WorldEntitiesTest, EnemySizesTintsAndHop) {
    struct EnemyCase {
        EnemyType type;
        const kelvo::Texture2D* texture;
        float radius;
        bool elite;
        bool shooter;
        float base;
        kelvo::Color tint;
    };
    const EnemyCase cases[] = {
        {EnemyType::Basic, &a.basicTexture(), 0.25f, false, false, 0.09f, white},
        {EnemyType::Fast, &a.fastTexture(), 0.19f, false, true, 0.09f, {0.82f, 0.48f, 1.0f, 1.0f}},
        {EnemyType::Heavy, &a.heavyTexture(), 0.36f, true, false, 0.118800014f, {1.0f, 0.48f, 0.16f, 1.0f}},
        {EnemyType::Heavy, &a.heavyTexture(), 0.36f, true, true, 0.118800014f, {1.0f, 0.48f, 0.16f, 1.0f}},
    };
    for (const EnemyCase& c : cases) {
        a.enemies().clear();
        QuillfernGame::Enemy e = enemy(c.type, {2.0f, -1.0f}, c.radius);
        e.elite = c.elite;
        e.shooter = c.shooter;
        a.enemies().push_back(e);
        const std::vector<DrawCall> calls = entities();
        ASSERT_EQ(calls.size(), 1u);
        recorded::expectSprite(calls[0], *c.texture, 0.3f, -0.15f, c.base, c.base, c.tint);
    }
    // A quarter cycle into a Basic's breath: widest, flattest and highest.
    a.enemies()[0] = enemy(EnemyType::Basic, {0.0f, 0.0f});
    // A phase of a quarter turn makes the sine about 1 with the clock at its start, so the width
    // is about 0.0963, the height 0.0837 and the lift 0.012.
    a.enemies()[0].phase = 1.5707964f;
    const DrawCall sprite = entities()[0];
    // The expected values go through the same single-precision sine because they are compared
    // exactly; writing 1 in its place could differ in the last bit.
    const float s = std::sin(1.5707964f);
    EXPECT_EQ(sprite.width, 0.09f * (1.0f + 0.07f * s));
    EXPECT_EQ(sprite.height, 0.09f * (1.0f - 0.07f * s));
    EXPECT_EQ(sprite.y, 0.012f * s);
}

// Quads are placed by their centre, so a shorter fill has to move left by half of what is missing
// to keep its left edge on the track's. The crate at 25 of 100 has a track of 0.2 and a fill of
// 0.05 centred at -0.075; both start at -0.1.
TEST_F(WorldEntitiesTest, BarsFillFromTheLeft) {
    a.crates().push_back({{0.0f, 0.0f}, 25.0f, 100.0f, 0.38f, 0.0f, 0.0f});
    a.barrels().push_back({{2.0f, 0.0f}, 30.0f, 30.0f, 0.34f, 0.0f});
    a.enemies().push_back(boss({-4.0f, 2.0f}));
    a.enemies()[0].health = 250.0f;
    a.enemies()[0].maxHealth = 1000.0f;
    const std::vector<DrawCall> calls = entities();
    // crate sprite, crate bar (2), barrel sprite and accent (no bar at full health), boss, boss bar (2)
    ASSERT_EQ(calls.size(), 8u);
    recorded::expectQuad(calls[1], 0.0f, 0.14f, 0.2f, 0.016f, {0.12f, 0.08f, 0.06f, 1.0f});
    recorded::expectQuad(calls[2], 0.0f - (1.0f - 0.25f) * 0.2f * 0.5f, 0.14f, 0.2f * 0.25f, 0.016f, selected);
    EXPECT_EQ(calls[3].texture, &a.barrelTexture());
    recorded::expectQuad(calls[4], 0.3f, 0.005f, 0.03911111f, 0.03f, selected);
    // The boss's bar scales with its sprite size e = 0.297: it is about 0.401 wide and sits 0.214
    // above the boss. Its thickness of 0.018 stays fixed.
    const float e = 2.2f * 0.9f * 0.15f;
    const float sx = -4.0f * 0.15f;
    const float sy = 2.0f * 0.15f;
    recorded::expectQuad(calls[6], sx, sy + 0.72f * e, 1.35f * e, 0.018f, {0.12f, 0.08f, 0.12f, 1.0f});
    recorded::expectQuad(calls[7], sx - (1.0f - 0.25f) * (1.35f * e) * 0.5f, sy + 0.72f * e, 1.35f * e * 0.25f,
                         0.018f, selected);
}

// Seven calls are expected: sprite and bar for the crate, then sprite, accent and bar for the
// barrel, each bar being two quads. The crate's last field of 0.1 drives both the warm tint and
// the sideways shake, 0.018 * sin(18), about -0.0135. The bar is checked at the undisturbed 0.3.
TEST_F(WorldEntitiesTest, HitCrateShakesAndFlashesWhileItsBarStaysStill) {
    // At time 0 and with its own phase at 0 the crate does not breathe, so its size stays at 0.19
    // and only the hit effects show.
    a.runTime() = 0.0f;
    a.crates().push_back({{2.0f, 1.0f}, 10.0f, 20.0f, 0.38f, 0.0f, 0.1f});
    a.barrels().push_back({{-2.0f, 1.0f}, 10.0f, 20.0f, 0.34f, 0.1f});
    const std::vector<DrawCall> calls = entities();
    ASSERT_EQ(calls.size(), 7u);
    recorded::expectSprite(calls[0], a.crateTexture(), 0.3f + 0.018f * std::sin(180.0f * 0.1f), 0.15f + 0.02f,
                           0.19f, 0.19f, {1.0f, 0.58f, 0.3f, 1.0f});
    EXPECT_EQ(calls[1].x, 0.3f);
    // A barrel only flashes; its world x is the phase of its sway.
    const float scale = 1.0f + 0.025f * std::sin(-2.0f);
    recorded::expectSprite(calls[3], a.barrelTexture(), -0.3f, 0.15f + 0.015f, 0.16f * scale, 0.17f * scale,
                           {1.0f, 0.62f, 0.3f, 1.0f});
}

// The five kinds are expected in the order of their enumerator values, 0 to 4, after which come
// the projectiles. A projectile's size is 0.72 times its fourth value, so 0.1, 0.13 and 0.16 give
// 0.072, 0.0936 and 0.1152. The final flag picks the enemy's texture.
TEST_F(WorldEntitiesTest, PickupAndProjectileSizes) {
    struct PickupCase {
        PickupKind kind;
        const kelvo::Texture2D* texture;
        float size;
    };
    const PickupCase kinds[] = {
        {PickupKind::Experience, &a.experienceTexture(), 0.115f}, {PickupKind::Gold, &a.goldTexture(), 0.125f},
        {PickupKind::Heal, &a.healTexture(), 0.12f},              {PickupKind::Item, &a.itemTexture(), 0.14f},
        {PickupKind::Magnet, &a.magnetTexture(), 0.16f},
    };
    // At world x 0 and age 0 a pickup's pulse is at rest, so it shows its kind's own size.
    for (const PickupCase& c : kinds) {
        // The kind's value doubles as the world row, so a sprite's index and its height both tell
        // which kind it is. Kind 3 must be call 3, at 3 * 0.15 + 0.015 = 0.465.
        a.pickups().push_back({{0.0f, static_cast<float>(c.kind)}, c.kind, 5, 0.0f});
    }
    a.projectiles().push_back({{1.0f, 0.0f}, {}, 1.0f, 0.1f, 2.0f, 0, false});
    a.projectiles().push_back({{2.0f, 0.0f}, {}, 1.0f, 0.13f, 7.0f, 0, true});
    a.projectiles().push_back({{3.0f, 0.0f}, {}, 1.0f, 0.16f, 7.0f, 0, true});
    const std::vector<DrawCall> calls = entities();
    ASSERT_EQ(calls.size(), 8u);
    for (const PickupCase& c : kinds) {
        const auto k = static_cast<std::size_t>(c.kind);
        recorded::expectSprite(calls[k], *c.texture, 0.0f, static_cast<float>(k) * 0.15f + 0.015f, c.size, c.size,
                               white);
    }
    recorded::expectSprite(calls[5], a.playerProjectileTexture(), 0.15f, 0.0f, 0.072000004f, 0.072000004f, white);
    recorded::expectSprite(calls[6], a.enemyProjectileTexture(), 2.0f * 0.15f, 0.0f, 0.093600005f, 0.093600005f, white);
    recorded::expectSprite(calls[7], a.enemyProjectileTexture(), 3.0f * 0.15f, 0.0f, 0.115200005f, 0.115200005f, white);
}

// The camera is away from 0 to tell world from screen coordinates: the sway takes its phase from
// the world x of 2.0, though the barrel appears at 0.075. Accent and bar keep their sizes while
// the sprite sways.
TEST_F(WorldEntitiesTest, DamagedBarrelSwaysOnTheClockAndShowsItsBar) {
    a.cameraPosition() = {1.5f, -0.5f};
    a.barrels().push_back({{2.0f, -1.0f}, 5.0f, 20.0f, 0.34f, 0.0f});
    const float sx = (2.0f - 1.5f) * 0.15f;
    const float sy = (-1.0f + 0.5f) * 0.15f;
    const float f = 0.25f;
    // Two times pin down the rate of the sway. The sine's argument is 5.25 at 1.3 and 12 at 4.0,
    // giving scales of about 0.979 and 0.987.
    for (const float t : {1.3f, 4.0f}) {
        SCOPED_TRACE(t);
        a.runTime() = t;
        const float scale = 1.0f + 0.025f * std::sin(2.5f * t + 2.0f);
        recorded::expectCallsInOrder(
            entities(), {
                            recorded::spriteCall(a.barrelTexture(), sx, sy + 0.015f, 0.16f * scale, 0.17f * scale, white),
                            recorded::quadCall(sx, sy + 0.005f, 0.03911111f, 0.03f, selected),
                            recorded::quadCall(sx, sy + 0.14f, 0.18f, 0.014f, {0.12f, 0.08f, 0.06f, 1.0f}),
                            recorded::quadCall(sx - (1.0f - f) * 0.18f * 0.5f, sy + 0.14f, 0.18f * f, 0.014f, selected),
                        });
    }
}

TEST_F(WorldEntitiesTest, CullingBoundsByKind) {
    a.cameraPosition() = {0.0f, 0.0f};
    // x = 13.1 is 1.965 on screen, 13.3 is 1.995; y = 7.2 is 1.08, 7.4 is 1.11; 8.2 is 1.23, 8.4 is 1.26.
    a.crates().push_back({{13.1f, 0.0f}, 1.0f, 1.0f, 0.38f, 0.0f, 0.0f});
    a.crates().push_back({{13.3f, 0.0f}, 1.0f, 1.0f, 0.38f, 0.0f, 0.0f});
    // These are at -1.185 and -1.215 on screen, on either side of the vertical bound of 1.2 for
    // props.
    a.barrels().push_back({{0.0f, -7.9f}, 1.0f, 1.0f, 0.34f, 0.0f});
    a.barrels().push_back({{0.0f, -8.1f}, 1.0f, 1.0f, 0.34f, 0.0f});
    a.pickups().push_back({{12.4f, 0.0f}, PickupKind::Gold, 1, 0.0f});
    a.pickups().push_back({{12.6f, 0.0f}, PickupKind::Gold, 1, 0.0f});
    a.pickups().push_back({{0.0f, 7.2f}, PickupKind::Gold, 1, 0.0f});
    a.pickups().push_back({{0.0f, 7.4f}, PickupKind::Gold, 1, 0.0f});
    a.projectiles().push_back({{-12.4f, 0.0f}, {}, 1.0f, 0.1f, 2.0f, 0, false});
    a.projectiles().push_back({{-12.6f, 0.0f}, {}, 1.0f, 0.1f, 2.0f, 0, false});
    a.enemies().push_back(enemy(EnemyType::Fast, {13.4f, 0.0f}));
    a.enemies().push_back(enemy(EnemyType::Fast, {13.6f, 0.0f}));
    a.enemies().push_back(enemy(EnemyType::Fast, {0.0f, 8.2f}));
    a.enemies().push_back(enemy(EnemyType::Fast, {0.0f, 8.4f}));
    const std::vector<DrawCall> calls = entities();
    std::vector<float> xs;
    std::vector<float> ys;
    for (const DrawCall& c : calls) {
        // Skipping quads removes the barrel's accent, so the indices below count sprites alone:
        // crate 0, barrel 1, pickups 2 and 3, enemies 4 and 5, projectile 6.
        if (c.kind == DrawKind::Sprite) {
            xs.push_back(c.x);
            ys.push_back(c.y);
        }
    }
    // Crate, barrel (and its accent quad), two pickups, two enemies, one projectile.
    ASSERT_EQ(xs.size(), 7u);
    EXPECT_EQ(xs[0], 13.1f * 0.15f);
    EXPECT_EQ(ys[1], -7.9f * 0.15f + 0.015f);
    EXPECT_EQ(xs[2], 12.4f * 0.15f);
    EXPECT_EQ(ys[3], 7.2f * 0.15f + 0.015f);
    EXPECT_EQ(xs[4], 13.4f * 0.15f);
    EXPECT_EQ(ys[5], 8.2f * 0.15f);
    EXPECT_EQ(xs[6], -12.4f * 0.15f);
}

// Stepping toward 0.0f moves inward from either side, so the same call serves the positive and the
// negative bounds. Each kind contributes one object on its bound and one a single float inside it,
// and only the second may appear.
TEST_F(WorldEntitiesTest, CullingBoundsAreStrict) {
    // On each bound exactly: not drawn; one step inside it: drawn.
    const float crateX = worldAt(1.98f);
    const float barrelY = worldAt(1.2f);
    const float pickupX = worldAt(1.88f);
    const float shotY = worldAt(1.1f);
    const float enemyX = worldAt(2.03f);
    const float enemyY = worldAt(1.25f);
    a.crates().push_back({{crateX, 0.0f}, 1.0f, 1.0f, 0.38f, 0.0f, 0.0f});
    a.crates().push_back({{std::nextafter(crateX, 0.0f), 0.0f}, 1.0f, 1.0f, 0.38f, 0.0f, 0.0f});
    // The bound is taken on the barrel's own position and not on its drawn one. Lifted by 0.015, a
    // barrel at -1.2 would be at -1.185 and pass, yet it is expected to be missing.
    a.barrels().push_back({{0.0f, -barrelY}, 1.0f, 1.0f, 0.34f, 0.0f});
    a.barrels().push_back({{0.0f, std::nextafter(-barrelY, 0.0f)}, 1.0f, 1.0f, 0.34f, 0.0f});
    a.pickups().push_back({{-pickupX, 0.0f}, PickupKind::Gold, 1, 0.0f});
    a.pickups().push_back({{std::nextafter(-pickupX, 0.0f), 0.0f}, PickupKind::Gold, 1, 0.0f});
    a.projectiles().push_back({{0.0f, shotY}, {}, 1.0f, 0.1f, 2.0f, 0, false});
    a.projectiles().push_back({{0.0f, std::nextafter(shotY, 0.0f)}, {}, 1.0f, 0.1f, 2.0f, 0, false});
    a.enemies().push_back(enemy(EnemyType::Fast, {enemyX, 0.0f}));
    a.enemies().push_back(enemy(EnemyType::Fast, {std::nextafter(enemyX, 0.0f), 0.0f}));
    a.enemies().push_back(enemy(EnemyType::Fast, {0.0f, -enemyY}));
    a.enemies().push_back(enemy(EnemyType::Fast, {0.0f, std::nextafter(-enemyY, 0.0f)}));
    const std::vector<DrawCall> calls = entities();
    // Crate, barrel and its accent, pickup, two enemies, projectile.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].x, std::nextafter(crateX, 0.0f) * 0.15f);
    EXPECT_EQ(calls[1].y, std::nextafter(-barrelY, 0.0f) * 0.15f + 0.015f);
    EXPECT_EQ(calls[3].x, std::nextafter(-pickupX, 0.0f) * 0.15f);
    EXPECT_EQ(calls[4].x, std::nextafter(enemyX, 0.0f) * 0.15f);
    EXPECT_EQ(calls[5].x, 0.0f);
    EXPECT_EQ(calls[6].y, std::nextafter(shotY, 0.0f) * 0.15f);
}

// Four bosses are added and two survive, each with a sprite and a two-quad bar, which makes six
// calls. Sprites come before bars, so calls 2 and 3 belong to the boss at the right edge and 4 and
// 5 to the small one below.
TEST_F(WorldEntitiesTest, BossBarsAreCulledWithTheirBoss) {
    // Inside the enemy bounds though outside the props' (x 2.0, y 1.22): sprite and bar. On the
    // bounds exactly: neither.
    a.enemies().push_back(boss({worldAt(2.0f), 0.0f}));
    a.enemies().push_back(boss({worldAt(2.03f), 0.0f}));
    a.enemies().push_back(boss({0.0f, -worldAt(1.25f)}));
    a.enemies().push_back(enemy(EnemyType::Boss, {0.0f, -worldAt(1.22f)}, 0.2f));
    const std::vector<DrawCall> calls = entities();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].x, 2.0f);
    // A small boss keeps the sprite's floor size, but its bar is sized from its radius alone.
    recorded::expectSprite(calls[1], a.bossTexture(), 0.0f, -1.22f, 0.09f, 0.09f, white);
    // For radius 0.2 this is 0.066, so the bar is about 0.0891 wide while the sprite is raised to
    // 0.09. At full health the fill is as wide as the track: unlike crates and barrels, a boss
    // shows its bar undamaged.
    const float e = 2.2f * 0.2f * 0.15f;
    EXPECT_EQ(calls[2].x, 2.0f);
    EXPECT_EQ(calls[3].kind, DrawKind::Quad);
    recorded::expectQuad(calls[4], 0.0f, -1.22f + 0.72f * e, 1.35f * e, 0.018f, {0.12f, 0.08f, 0.12f, 1.0f});
    EXPECT_EQ(calls[5].width, 1.35f * e);
}

// The boss stands at 20 * 0.15 = 3.0 on screen, well outside the inner rectangle, so a pointer of
// 11 quads is drawn each time. The second row shares its type with the third and its colour with
// the first, which shows that the flag decides and not the type.
TEST_F(WorldEntitiesTest, PointerColourFollowsTheFinalBossFlag) {
    struct ColourCase {
        EnemyType type;
        bool finalBoss;
        kelvo::Color colour;
    };
    // The great bosses of waves 6 and 12 are not the final one.
    const ColourCase cases[] = {
        {EnemyType::Boss, false, selected},
        {EnemyType::GreatBoss, false, selected},
        {EnemyType::GreatBoss, true, danger},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.finalBoss);
        QuillfernGame::Enemy e = enemy(c.type, {0.0f, 20.0f}, 1.2f);
        e.finalBoss = c.finalBoss;
        a.enemies().assign(1, e);
        const std::vector<DrawCall> quads = pointer();
        ASSERT_EQ(quads.size(), 11u);
        for (const DrawCall& q : quads) {
            recorded::expectColor(q.color, c.colour);
        }
    }
}

// On screen the two bosses are at 3.0 and -3.75, so both qualify for the pointer. Measuring from
// the camera would choose the right one, measuring from the player chooses the left.
TEST_F(WorldEntitiesTest, PointerTargetsTheBossNearestThePlayerNotTheCamera) {
    a.cameraPosition() = {10.0f, 2.0f};
    a.playerPosition() = {0.0f, 0.0f};
    // 15 from the player and 25 from the camera; the other 30 from the player and 20 from the camera.
    a.enemies().push_back(boss({30.0f, 2.0f}));
    a.enemies().push_back(boss({-15.0f, 2.0f}));
    const std::vector<DrawCall> quads = pointer();
    ASSERT_EQ(quads.size(), 11u);
    // Straight to the left of the camera: the tip on the left edge, the shaft toward the centre.
    recorded::expectQuad(quads[0], -1.55f + 0.025f, 0.0f, 0.026f * 1.7777778f, 0.026f, selected);
}

// The rectangle reaches 1.68 across and 0.9 up and down, and its edge counts as inside. One float
// beyond either edge brings the pointer back.
TEST_F(WorldEntitiesTest, ABossOnTheInnerRectangleGetsNoPointer) {
    a.enemies().push_back(boss({worldAt(1.68f), 0.0f}));
    a.enemies().push_back(boss({0.0f, -worldAt(0.9f)}));
    EXPECT_TRUE(pointer().empty());
    a.enemies().push_back(boss({worldBeyond(1.68f), 0.0f}));
    EXPECT_EQ(pointer().size(), 11u);
    // This moves the third boss only; the first two stay on the edge and still attract no pointer.
    a.enemies().back().position = {0.0f, -worldBeyond(0.9f)};
    EXPECT_EQ(pointer().size(), 11u);
}

// Crates and enemies move with the run time plus a phase of their own, while a pickup pulses with
// its own age and world x. For the item the argument is 0.7 * 1.3 + 5 * 0.6 = 3.91, which shrinks
// it to about 0.132 whatever the clock says.
TEST_F(WorldEntitiesTest, AnimationsRunOnTheClock) {
    const float t = 0.37f;
    a.runTime() = t;
    a.crates().push_back({{1.0f, 1.0f}, 20.0f, 20.0f, 0.38f, 0.4f, 0.0f});
    a.pickups().push_back({{1.3f, -1.0f}, PickupKind::Item, 1, 0.6f});
    const std::vector<DrawCall> props = entities();
    ASSERT_EQ(props.size(), 2u);
    const float crate = (1.0f + 0.04f * std::sin(2.8f * t + 0.4f)) * 0.19f;
    recorded::expectSprite(props[0], a.crateTexture(), 0.15f, 0.15f + 0.02f, crate, crate, white);
    const float item = (1.0f + 0.08f * std::sin(0.7f * 1.3f + 5.0f * 0.6f)) * 0.14f;
    recorded::expectSprite(props[1], a.itemTexture(), 1.3f * 0.15f, -0.15f + 0.015f, item, item, white);

    struct MotionCase {
        EnemyType type;
        const kelvo::Texture2D* texture;
        float radius;
        float omega;
        float squash;
        float hop;
    };
    const MotionCase cases[] = {
        {EnemyType::Basic, &a.basicVariantTexture(), 0.25f, 7.0f, 0.07f, 0.012f},
        {EnemyType::Fast, &a.fastVariantTexture(), 0.19f, 11.0f, 0.07f, 0.012f},
        {EnemyType::Heavy, &a.heavyVariantTexture(), 0.36f, 5.0f, 0.07f, 0.012f},
        {EnemyType::Boss, &a.bossVariantTexture(), 0.9f, 3.2f, 0.035f, 0.008f},
        {EnemyType::GreatBoss, &a.greatBossVariantTexture(), 1.2f, 3.2f, 0.035f, 0.008f},
    };
    // With the props gone, call 0 is the enemy's sprite.
    a.crates().clear();
    a.pickups().clear();
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        QuillfernGame::Enemy e = enemy(c.type, {-2.0f, 1.0f}, c.radius, 1);
        e.phase = 0.5f;
        a.enemies().assign(1, e);
        const float s = std::sin(c.omega * t + 0.5f);
        // The hop uses the sine's absolute value, so an enemy never sinks below its position,
        // while the squash keeps the sign. For Fast the argument is 11 * 0.37 + 0.5 = 4.57 and the
        // sine about -0.99: it turns narrow and tall, about 0.0838 by 0.0962, and is still lifted
        // by about 0.0119.
        const float base = std::max(2.2f * c.radius * 0.15f, 0.09f);
        recorded::expectSprite(entities()[0], *c.texture, -0.3f, 0.15f + c.hop * std::fabs(s), base * (1.0f + c.squash * s),
                               base * (1.0f - c.squash * s), white);
    }
}

// With no entities the ring begins at call 0. Its centre is (0.075, -0.375) and its radius 0.375.
TEST_F(WorldEntitiesTest, RangeRingHasFortyStrokesAroundThePlayer) {
    a.cameraPosition() = {0.5f, 0.5f};
    a.playerPosition() = {1.0f, -2.0f};
    a.attackRange() = 2.5f;
    const std::vector<DrawCall> calls = draw();
    ASSERT_EQ(calls.size(), 42u);
    const float px = (1.0f - 0.5f) * 0.15f;
    const float py = (-2.0f - 0.5f) * 0.15f;
    const float radius = 2.5f * 0.15f;
    for (int k = 0; k < 40; ++k) {
        // Strokes take every second one of 80 steps around the circle. For k = 10 this is 20 / 80
        // of a turn, the top of the ring at (0.075, 0).
        const float theta = static_cast<float>(2 * k) / 80.0f * 6.2831855f;
        recorded::expectQuad(calls[static_cast<std::size_t>(k)], px + radius * std::cos(theta),
                             py + radius * std::sin(theta), 0.044444446f, 0.013f, {0.16f, 0.56f, 0.9f, 0.3f});
    }
}

// Each facing has three consecutive frames, and a standing player uses the middle one with no hop
// whatever the time, hence 1 for Down and 10 for Up. When moving, the clock steps through the
// three: Right shows 8 at 0.25 and has wrapped to 6 at 0.34.
TEST_F(WorldEntitiesTest, PlayerFrameFollowsFacingAndClock) {
    struct PlayerCase {
        QuillfernGame::Facing facing;
        bool moving;
        float runTime;
        std::size_t frame;
        float hop;
    };
    const PlayerCase cases[] = {
        {QuillfernGame::Facing::Down, false, 3.7f, 1, 0.0f},
        {QuillfernGame::Facing::Up, false, 0.0f, 10, 0.0f},
        {QuillfernGame::Facing::Left, true, 0.0f, 3, 0.0f},
        {QuillfernGame::Facing::Left, true, 0.12f, 4, 0.008f * std::fabs(std::sin(9.0f * 0.12f))},
        {QuillfernGame::Facing::Right, true, 0.25f, 8, 0.008f * std::fabs(std::sin(9.0f * 0.25f))},
        {QuillfernGame::Facing::Right, true, 0.34f, 6, 0.008f * std::fabs(std::sin(9.0f * 0.34f))},
    };
    a.playerPosition() = {1.0f, -2.0f};
    for (const PlayerCase& c : cases) {
        a.facing() = c.facing;
        a.playerMoving() = c.moving;
        a.runTime() = c.runTime;
        // No boss is present, so no pointer follows and the last call is the player.
        const DrawCall player = draw().back();
        recorded::expectSprite(player, a.playerFrames()[c.frame], 0.15f, -0.3f + 0.014f + c.hop, 0.16f, 0.18f, white);
    }
}

// The tip lies where the ray from the centre to the boss meets a rectangle of 1.55 by 0.76. The
// diagonal boss is at (-3, 3) on screen; the vertical limit is met first, at a factor of 0.76 / 3,
// which gives (-0.76, 0.76).
TEST_F(WorldEntitiesTest, PointerTipsSitOnTheInnerRectangle) {
    struct TipCase {
        Vec2 bossAt;
        float tipX;
        float tipY;
    };
    const TipCase cases[] = {
        {{20.0f, 0.0f}, 1.55f, 0.0f},
        {{0.0f, -10.0f}, 0.0f, -0.76f},
        {{-20.0f, 20.0f}, -0.76f, 0.76f},
    };
    for (const TipCase& c : cases) {
        a.enemies().assign(1, boss(c.bossAt));
        const std::vector<DrawCall> quads = pointer();
        ASSERT_EQ(quads.size(), 11u);
        // Adding back the first quad's distance of 0.025 along the direction recovers the tip.
        // Normalising rounds, so these comparisons allow a small tolerance.
        const Vec2 d = QuillfernGame::normalized({c.bossAt.x * 0.15f, c.bossAt.y * 0.15f});
        // The first shaft quad sits just behind the tip.
        EXPECT_NEAR(quads[0].x + d.x * 0.025f, c.tipX, 1e-6f);
        EXPECT_NEAR(quads[0].y + d.y * 0.025f, c.tipY, 1e-6f);
        for (const DrawCall& q : quads) {
            EXPECT_EQ(q.kind, DrawKind::Quad);
            EXPECT_EQ(q.width, 0.026f * 1.7777778f);
            EXPECT_EQ(q.height, 0.026f);
            recorded::expectColor(q.color, selected);
        }
    }
}

TEST_F(WorldEntitiesTest, PointerShaftAndHeadGeometry) {
    a.runTime() = 0.3f;
    a.enemies().assign(1, boss({20.0f, 0.0f}, true));
    const std::vector<DrawCall> quads = pointer();
    ASSERT_EQ(quads.size(), 11u);
    const float size = 0.026f * (1.0f + 0.12f * std::sin(6.0f * 0.3f));
    // Five shaft quads run back from the tip toward the centre, from 1.525 to 1.389 in steps of
    // 0.034.
    for (int i = 0; i < 5; ++i) {
        recorded::expectQuad(quads[static_cast<std::size_t>(i)], 1.55f - (0.025f + 0.034f * static_cast<float>(i)),
                             0.0f, size * 1.7777778f, size, danger);
    }
    std::size_t k = 5;
    // The head's two arms have three quads each and open backwards, the lower arm first here:
    // (1.52, -0.026), (1.49, -0.052), (1.46, -0.078), then the same above.
    for (const float side : {-1.0f, 1.0f}) {
        for (int j = 1; j <= 3; ++j) {
            const float fj = static_cast<float>(j);
            recorded::expectQuad(quads[k++], 1.55f - 0.03f * fj, 0.026f * fj * side, size * 1.7777778f, size, danger);
        }
    }
}

// A boss inside the rectangle is left out before distances are compared; otherwise the one at 5
// would win and hide the pointer. On a tie the first found stays, so the array order of the two at
// distance 20 decides both side and colour.
TEST_F(WorldEntitiesTest, PointerPicksTheNearestBossOutsideTheInnerRectangle) {
    a.playerPosition() = {0.0f, 0.0f};
    // Inside the rectangle and nearest, so never the target.
    a.enemies().push_back(boss({5.0f, 0.0f}));
    a.enemies().push_back(boss({0.0f, 30.0f}, true));
    a.enemies().push_back(boss({-20.0f, 0.0f}));
    a.enemies().push_back(boss({20.0f, 0.0f}, true));
    const std::vector<DrawCall> quads = pointer();
    ASSERT_EQ(quads.size(), 11u);
    // Two at distance 20: the earlier in the array, to the left, in the ordinary colour.
    EXPECT_LT(quads[0].x, 0.0f);
    recorded::expectColor(quads[0].color, selected);

    a.enemies().assign(1, boss({5.0f, 0.0f}));
    // A Heavy far outside the view is no boss and attracts no pointer, so the frame is just the
    // entities and the fixed 42 calls.
    a.enemies().push_back(enemy(EnemyType::Heavy, {30.0f, 0.0f}));
    EXPECT_TRUE(pointer().empty());
    EXPECT_EQ(draw().size(), entities().size() + 42);
}

} // namespace
