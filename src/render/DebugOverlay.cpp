// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::renderDebugOverlay(kelvo::Renderer2D&) const {}
