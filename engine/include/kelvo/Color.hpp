// kelvo/Color.hpp — the engine's colour value: straight (non-premultiplied) RGBA floats in 0..1.
#pragma once

namespace kelvo {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

} // namespace kelvo
