// kelvo/Key.hpp — the keys the engine reports. The numeric values are part of the API.
#pragma once

namespace kelvo {

enum class Key : int {
    W = 0,
    A = 1,
    S = 2,
    D = 3,
    Up = 5,
    Left = 6,
    Down = 7,
    Right = 8,
    Confirm1 = 9,  // Enter, and the keypad's Enter
    Confirm2 = 10, // Space
    Escape = 11,
    F3 = 12,
};

} // namespace kelvo
