// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::render(kelvo::Renderer2D&) {}
void QuillfernGame::renderVersion(kelvo::Renderer2D&) const {}
