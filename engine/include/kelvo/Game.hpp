// kelvo/Game.hpp — the base class the application drives: update, then render, once per frame.
#pragma once

namespace kelvo {

class Renderer2D;

class Game {
public:
    virtual ~Game() = default;
    virtual void update(float dt) = 0;
    virtual void render(Renderer2D& renderer) = 0;
    virtual bool shouldClose() const = 0;
};

} // namespace kelvo
