// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::updateMainMenu(const MenuInput&) {}
void QuillfernGame::updateWorldSelect(const MenuInput&) {}
void QuillfernGame::updatePause(const MenuInput&) {}
void QuillfernGame::updateEnd(const MenuInput&) {}
void QuillfernGame::resetGame() {}
