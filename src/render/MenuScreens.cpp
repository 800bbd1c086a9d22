// PLACEHOLDER: replaced by the real implementation of this concern.
#include "QuillfernGame.hpp"


void QuillfernGame::renderMenuItems(kelvo::Renderer2D&, std::string_view, const std::vector<std::string_view>&, int) const {}
void QuillfernGame::renderMainMenu(kelvo::Renderer2D&) const {}
void QuillfernGame::renderWorldSelect(kelvo::Renderer2D&) const {}
void QuillfernGame::renderPause(kelvo::Renderer2D&) const {}
