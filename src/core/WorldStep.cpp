// WorldStep.cpp — one step of a run: the run clock and timed effects, regeneration, the
// simulation's steps in their fixed order, player movement, the camera follow and death.
//
// The step uses the frame time as the engine gives it; a long frame advances everything by
// its whole length. Steps that change the screen mid-way (a level-up, a broken barrel, the
// final boss's death) do not stop the rest of the step; death at the end overrides them.
#include "QuillfernGame.hpp"

#include "core/Keys.hpp"
#include "core/Timers.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float noDirectionSquared = 0.000001f;
constexpr float hasteMoveFactor = 1.35f;
// The camera closes 1 - e^(-cameraFollowRate * dt) of its distance to the player each step.
constexpr float cameraFollowRate = 9.0f;

} // namespace

void QuillfernGame::updateWorld(float dt) {
    runTime += dt;

    magnetTimer = countDown(magnetTimer, dt);
    furyTimer = countDown(furyTimer, dt);
    hasteTimer = countDown(hasteTimer, dt);
    leechTimer = countDown(leechTimer, dt);

    health = std::min(health + regeneration * dt, maxHealth);

    updateProgression();
    updatePlayer(dt);
    if (!finalBossActive) {
        updateSpawning(dt);
    }
    updateEnemies(dt);
    updateAutoAttack(dt);
    updateProjectiles(dt);
    updatePickups(dt);
    updateCamera(dt);

    if (health <= 0.0f) {
        endSelection = 0;
        screen = Screen::End;
        health = 0.0f;
    }
}

void QuillfernGame::updatePlayer(float dt) {
    using kelvo::Key;
    Vec2 input{0.0f, 0.0f};
    if (eitherHeld(Key::A, Key::Left)) {
        input.x = -1.0f;
    }
    if (eitherHeld(Key::D, Key::Right)) {
        input.x += 1.0f;
    }
    if (eitherHeld(Key::W, Key::Up)) {
        input.y = 1.0f;
    }
    if (eitherHeld(Key::S, Key::Down)) {
        input.y -= 1.0f;
    }

    if (lengthSquared(input) <= noDirectionSquared) {
        playerMoving = false;
        return;
    }

    const Vec2 direction = normalized(input);
    playerMoving = true;
    if (std::abs(direction.x) > std::abs(direction.y)) {
        facing = direction.x >= 0.0f ? Facing::Right : Facing::Left;
    } else {
        facing = direction.y >= 0.0f ? Facing::Up : Facing::Down;
    }

    const float factor = hasteTimer > 0.0f ? hasteMoveFactor : 1.0f;
    playerPosition.x += ((moveSpeed * direction.x) * factor) * dt;
    playerPosition.y += ((moveSpeed * direction.y) * factor) * dt;
}

void QuillfernGame::updateCamera(float dt) {
    const float k = 1.0f - std::exp(-cameraFollowRate * dt);
    cameraPosition.x = (playerPosition.x - cameraPosition.x) * k + cameraPosition.x;
    cameraPosition.y = (playerPosition.y - cameraPosition.y) * k + cameraPosition.y;
}
