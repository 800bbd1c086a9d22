// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::renderLevelUp(kelvo::Renderer2D&) const {}
