// WorldPasses.hpp — the two halves of the world's drawing: the procedural ground beneath, and
// the entities, range ring, player and boss pointer above it. renderWorld hands each half
// read-only views of exactly the state and art it draws.
#pragma once

#include "QuillfernGame.hpp"

#include <array>
#include <vector>

namespace drawing {

// One world unit on screen.
constexpr float worldScale = 0.15f;

struct GroundArt {
    const kelvo::Texture2D& grass;
    const kelvo::Texture2D& grassDetailA;
    const kelvo::Texture2D& grassDetailB;
    const kelvo::Texture2D& dirt;
    const kelvo::Texture2D& decoration;
    const kelvo::Texture2D& largeDecoration;
    const kelvo::Texture2D& smallDecoration;
};

void drawGround(kelvo::Renderer2D& renderer, QuillfernGame::Vec2 camera, QuillfernGame::World world,
                const GroundArt& art);

// Indexed by EnemyType, then by variant.
using EnemyArt = std::array<std::array<const kelvo::Texture2D*, 2>, 5>;
// Indexed by PickupKind.
using PickupArt = std::array<const kelvo::Texture2D*, 5>;

struct EntityArt {
    const kelvo::Texture2D& crate;
    const kelvo::Texture2D& barrel;
    PickupArt pickups;
    EnemyArt enemies;
    const kelvo::Texture2D& playerProjectile;
    const kelvo::Texture2D& enemyProjectile;
    const std::vector<kelvo::Texture2D>& playerFrames;
};

struct EntityScene {
    QuillfernGame::Vec2 camera;
    float runTime;
    QuillfernGame::Vec2 playerPosition;
    float attackRange;
    bool playerMoving;
    QuillfernGame::Facing facing;
    const std::vector<QuillfernGame::Enemy>& enemies;
    const std::vector<QuillfernGame::Projectile>& projectiles;
    const std::vector<QuillfernGame::Pickup>& pickups;
    const std::vector<QuillfernGame::Crate>& crates;
    const std::vector<QuillfernGame::Barrel>& barrels;
};

void drawEntities(kelvo::Renderer2D& renderer, const EntityScene& scene, const EntityArt& art);

} // namespace drawing
