// kelvo/Input.hpp — held state of the keyboard, sampled once per frame by the application.
// A key pressed and released between two frames still reads as held for the next frame.
#pragma once

#include "kelvo/Key.hpp"

namespace kelvo {

class Input {
public:
    static bool isKeyPressed(Key key);
};

} // namespace kelvo
