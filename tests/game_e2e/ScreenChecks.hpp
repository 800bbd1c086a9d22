// ScreenChecks.hpp — what a screenshot of the game should show at places its layout fixes:
// pixels of a known colour (opaque, or a translucent layer over something known or unknown)
// and lines of text, checked at the screen pixels that their glyphs cover whole, found with
// the engine's own font layout.
#pragma once

#include "Desktop.hpp"

#include "kelvo/Color.hpp"

#include <string>
#include <vector>

namespace e2e {

// Per channel, inclusive.
struct ColourRange {
    Rgb low;
    Rgb high;
};

// An opaque colour, give or take rounding.
ColourRange exactly(kelvo::Color colour);
// A translucent layer over an opaque colour that is known.
ColourRange layerOver(kelvo::Color layer, kelvo::Color beneath);
// A translucent layer over anything at all: only the layer's own share is known.
ColourRange layerOverAnything(kelvo::Color layer);
// Within a distance of a colour, for textured areas compared by their mean.
ColourRange around(Rgb colour, int distance);

struct PixelProbe {
    std::string what;
    float x = 0.0f;
    float y = 0.0f;
    ColourRange want;
};

// The mean colour of a rectangle of the view.
struct AreaProbe {
    std::string what;
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    ColourRange want;
};

// A line of text as the game draws it; glyphs given as '#' are laid out but not checked,
// for digits that change from frame to frame.
struct TextProbe {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    kelvo::Color colour;
    bool centred = true;
};

// One screen the game should be showing.
struct ScreenExpectation {
    std::string name;
    std::vector<PixelProbe> pixels;
    std::vector<AreaProbe> areas;
    std::vector<TextProbe> texts;
};

// Every probe of the screen that the screenshot fails, as readable lines; empty when it shows
// the screen.
std::vector<std::string> mismatches(const Screenshot& shot, const ScreenExpectation& screen);

// Takes screenshots until one shows the screen or the timeout passes; returns the mismatches
// of the last one (empty on success). The last screenshot stays as <name>.png.
std::vector<std::string> awaitScreen(GameSession& session, const ScreenExpectation& screen,
                                     std::chrono::milliseconds timeout);

std::string joined(const std::vector<std::string>& lines);

} // namespace e2e
