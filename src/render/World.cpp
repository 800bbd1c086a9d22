// World.cpp — the world of a run: the ground first, then everything that lives on it.
#include "QuillfernGame.hpp"
#include "render/WorldPasses.hpp"

// Draws one frame of the run by gathering the game's textures and state into plain bundles and
// handing them to two passes. The ground must go first, since the entities are painted over it.
// The game itself is not changed, and both passes use the same camera position, which keeps the
// entities in place on the ground.
void QuillfernGame::renderWorld(kelvo::Renderer2D& renderer) const {
    const drawing::GroundArt groundArt{grassTexture,    grassDetailATexture,    grassDetailBTexture,
                                       dirtTexture,     decorationTexture,      largeDecorationTexture,
                                       smallDecorationTexture};
    drawing::drawGround(renderer, cameraPosition, world, groundArt);

    // drawEntities looks textures up by enumeration value, so the pickups here must follow
    // PickupKind and the enemy rows EnemyType, with variant 0 before variant 1 in each row.
    const drawing::EntityArt entityArt{
        .crate = crateTexture,
        .barrel = barrelTexture,
        .pickups = {&experienceTexture, &goldTexture, &healTexture, &itemTexture, &magnetTexture},
        .enemies = {{{&basicTexture, &basicVariantTexture},
                     {&fastTexture, &fastVariantTexture},
                     {&heavyTexture, &heavyVariantTexture},
                     {&bossTexture, &bossVariantTexture},
                     {&greatBossTexture, &greatBossVariantTexture}}},
        .playerProjectile = playerProjectileTexture,
        .enemyProjectile = enemyProjectileTexture,
        .playerFrames = playerFrames,
    };
    const drawing::EntityScene scene{
        .camera = cameraPosition,
        .runTime = runTime,
        .playerPosition = playerPosition,
        .attackRange = attackRange,
        .playerMoving = playerMoving,
        .facing = facing,
        .enemies = enemies,
        .projectiles = projectiles,
        .pickups = pickups,
        .crates = crates,
        .barrels = barrels,
    };
    drawing::drawEntities(renderer, scene, entityArt);
}
