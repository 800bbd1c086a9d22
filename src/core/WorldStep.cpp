// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::updateWorld(float) {}
void QuillfernGame::updatePlayer(float) {}
void QuillfernGame::updateCamera(float) {}
