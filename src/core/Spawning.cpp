// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::updateProgression() {}
void QuillfernGame::updateSpawning(float) {}
void QuillfernGame::spawnEnemy(EnemyType) {}
void QuillfernGame::spawnEnemyAt(EnemyType, Vec2) {}
