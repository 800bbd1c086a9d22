// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::loadSettings() {}
void QuillfernGame::saveSettings() const {}
