// Keys.hpp — held state of a pair of keys that do the same thing.
#pragma once

#include "kelvo/Input.hpp"

// The second key is asked only when the first is not held.
inline bool eitherHeld(kelvo::Key first, kelvo::Key second) {
    return kelvo::Input::isKeyPressed(first) || kelvo::Input::isKeyPressed(second);
}
