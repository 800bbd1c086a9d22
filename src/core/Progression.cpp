// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::updatePickups(float) {}
void QuillfernGame::collectPickup(const Pickup&) {}
void QuillfernGame::gainExperience(int) {}
void QuillfernGame::beginLevelUp() {}
void QuillfernGame::generateUpgradeChoices() {}
void QuillfernGame::updateLevelUp(const MenuInput&) {}
