// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::updateEnemies(float) {}
void QuillfernGame::spawnBossProjectile(const Enemy&, Vec2, float, float) {}
