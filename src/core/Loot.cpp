// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::killEnemy(std::uint64_t) {}
void QuillfernGame::destroyCrate(std::uint64_t) {}
void QuillfernGame::destroyBarrel(std::uint64_t) {}
void QuillfernGame::generateBarrelChoices() {}
void QuillfernGame::applyBarrelBuff(BarrelBuff) {}
void QuillfernGame::updateBarrelChoice(const MenuInput&) {}
