// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::renderBarrelChoice(kelvo::Renderer2D&) const {}
void QuillfernGame::renderEnd(kelvo::Renderer2D&) const {}
