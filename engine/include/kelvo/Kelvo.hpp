// kelvo/Kelvo.hpp — the whole public API of the kelvo 2D engine.
#pragma once

#include "kelvo/Application.hpp"
#include "kelvo/Audio.hpp"
#include "kelvo/Color.hpp"
#include "kelvo/Game.hpp"
#include "kelvo/Input.hpp"
#include "kelvo/Key.hpp"
#include "kelvo/Renderer2D.hpp"
#include "kelvo/Texture2D.hpp"
#include "kelvo/Window.hpp"
