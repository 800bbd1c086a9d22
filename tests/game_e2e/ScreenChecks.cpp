// ScreenChecks.cpp — comparing screenshots with the layouts of the game's screens.
#include "ScreenChecks.hpp"

#include "common/Font.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

// Rounding of the colour conversion and of blending in an 8-bit framebuffer.
constexpr int channelTolerance = 3;
constexpr auto pollInterval = 100ms;

int channel(float value) { return static_cast<int>(std::lround(value * 255.0f)); }

std::string describe(const Rgb& colour) {
    std::ostringstream text;
    text << "(" << colour[0] << ", " << colour[1] << ", " << colour[2] << ")";
    return text.str();
}

bool inside(const Rgb& colour, const ColourRange& range) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (colour[i] < range.low[i] || colour[i] > range.high[i]) {
            return false;
        }
    }
    return true;
}

std::string describe(const ColourRange& range) {
    return range.low == range.high ? describe(range.low) : describe(range.low) + " to " + describe(range.high);
}

// The centres of the lit font pixels of a line, in view units.
std::vector<std::array<float, 2>> litPixels(const TextProbe& probe) {
    using namespace kelvo::detail;
    const std::size_t unchecked = glyphIndex(U'#');
    std::vector<std::array<float, 2>> result;
    layoutText(probe.text, probe.x, probe.y, probe.size, probe.centred,
               [&](std::size_t glyph, float left, float bottom, float width, float height) {
                   if (glyph == unchecked) {
                       return;
                   }
                   const auto& rows = fontGlyphs()[glyph].rows;
                   const float pixelWidth = width / glyphColumns;
                   const float pixelHeight = height / glyphRows;
                   for (int row = 0; row < glyphRows; ++row) {
                       for (int column = 0; column < glyphColumns; ++column) {
                           if ((rows[static_cast<std::size_t>(row)] >> (glyphColumns - 1 - column) & 1U) != 0) {
                               result.push_back({left + (static_cast<float>(column) + 0.5f) * pixelWidth,
                                                 bottom + height - (static_cast<float>(row) + 0.5f) * pixelHeight});
                           }
                       }
                   }
               });
    return result;
}

void checkText(const Screenshot& shot, const TextProbe& probe, std::vector<std::string>& out) {
    const ColourRange want = exactly(probe.colour);
    int wrong = 0;
    std::string first;
    const auto lit = litPixels(probe);
    for (const auto& [x, y] : lit) {
        const Rgb got = shot.at(x, y);
        if (!inside(got, want)) {
            if (wrong++ == 0) {
                first = describe(got);
            }
        }
    }
    if (wrong > 0) {
        out.push_back("text \"" + probe.text + "\": " + std::to_string(wrong) + " of " + std::to_string(lit.size()) +
                      " glyph pixels are not " + describe(want) + ", the first is " + first);
    }
}

} // namespace

ColourRange exactly(kelvo::Color colour) {
    const Rgb centre{channel(colour.r), channel(colour.g), channel(colour.b)};
    return around(centre, channelTolerance);
}

ColourRange layerOver(kelvo::Color layer, kelvo::Color beneath) {
    const float keep = 1.0f - layer.a;
    return exactly({layer.r * layer.a + beneath.r * keep, layer.g * layer.a + beneath.g * keep,
                    layer.b * layer.a + beneath.b * keep, 1.0f});
}

ColourRange layerOverAnything(kelvo::Color layer) {
    const ColourRange overBlack = layerOver(layer, {0.0f, 0.0f, 0.0f, 1.0f});
    const ColourRange overWhite = layerOver(layer, {1.0f, 1.0f, 1.0f, 1.0f});
    return {overBlack.low, overWhite.high};
}

ColourRange around(Rgb colour, int distance) {
    ColourRange range{colour, colour};
    for (std::size_t i = 0; i < 3; ++i) {
        range.low[i] = std::max(0, colour[i] - distance);
        range.high[i] = std::min(255, colour[i] + distance);
    }
    return range;
}

std::vector<std::string> mismatches(const Screenshot& shot, const ScreenExpectation& screen) {
    if (!shot.valid()) {
        return {"the screenshot could not be read or has the wrong size"};
    }
    std::vector<std::string> out;
    for (const PixelProbe& probe : screen.pixels) {
        const Rgb got = shot.at(probe.x, probe.y);
        if (!inside(got, probe.want)) {
            out.push_back(probe.what + ": got " + describe(got) + ", want " + describe(probe.want));
        }
    }
    for (const AreaProbe& probe : screen.areas) {
        const Rgb got = shot.mean(probe.left, probe.bottom, probe.right, probe.top);
        if (!inside(got, probe.want)) {
            out.push_back(probe.what + ": mean " + describe(got) + ", want " + describe(probe.want));
        }
    }
    for (const TextProbe& probe : screen.texts) {
        checkText(shot, probe, out);
    }
    return out;
}

std::vector<std::string> awaitScreen(GameSession& session, const ScreenExpectation& screen,
                                     std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<std::string> last = mismatches(session.screenshot(screen.name), screen);
    while (!last.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pollInterval);
        last = mismatches(session.screenshot(screen.name), screen);
    }
    return last;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

} // namespace e2e
