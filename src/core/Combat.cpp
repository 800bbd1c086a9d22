// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::updateAutoAttack(float) {}
void QuillfernGame::updateProjectiles(float) {}
