// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::update(float) {}
QuillfernGame::MenuInput QuillfernGame::readMenuInput() { return {}; }
