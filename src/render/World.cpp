// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::renderWorld(kelvo::Renderer2D&) const {}
