// ScreenChecks.cpp — comparing screenshots with the layouts of the game's screens.
#include "ScreenChecks.hpp"

#include "common/Font.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

// Rounding of the colour conversion and of blending in an 8-bit framebuffer.
constexpr int channelTolerance = 3;
// Sleep between two attempts; the time taken by the screenshot itself comes on top.
constexpr auto pollInterval = 100ms;
// The same scale serves both axes; the view's height of 2 units makes 720 pixels.
constexpr float pixelsPerUnit = 360.0f;

// Rounds to the nearest level: 0.025 gives 6.375 and so 6.
int channel(float value) { return static_cast<int>(std::lround(value * 255.0f)); }

std::string describe(const Rgb& colour) {
    std::ostringstream text;
    text << "(" << colour[0] << ", " << colour[1] << ", " << colour[2] << ")";
    return text.str();
}

// Both bounds count as inside, and one channel out of range is enough to fail.
bool inside(const Rgb& colour, const ColourRange& range) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (colour[i] < range.low[i] || colour[i] > range.high[i]) {
            return false;
        }
    }
    return true;
}

// Prints a single colour when the bounds coincide, as they do for around with distance 0.
std::string describe(const ColourRange& range) {
    return range.low == range.high ? describe(range.low) : describe(range.low) + " to " + describe(range.high);
}

using Coverage = std::map<std::array<int, 2>, float>;

// The share of the pixel cell [cell, cell + 1) that the span [from, to) covers.
float share(float from, float to, int cell) {
    // Valid only for a cell that the span touches; for others the result would be negative. The
    // span 2.25 to 4.5 gives 0.75, 1 and 0.5 for cells 2, 3 and 4.
    return std::min(to, static_cast<float>(cell + 1)) - std::max(from, static_cast<float>(cell));
}

// Adds a rectangle of the screen, in pixels from the top left corner, to the pixels it covers.
void addCoverage(Coverage& coverage, float left, float right, float top, float bottom) {
    // The far edge is exclusive: a rectangle ending exactly at 4.0 does not touch cell 4, so share
    // never sees a cell outside the span.
    for (int row = static_cast<int>(std::floor(top)); static_cast<float>(row) < bottom; ++row) {
        for (int column = static_cast<int>(std::floor(left)); static_cast<float>(column) < right; ++column) {
            // Shares add up, so a screen pixel split between two neighbouring lit font pixels,
            // half each, still counts as whole. A new map entry starts at zero.
            coverage[{column, row}] += share(top, bottom, row) * share(left, right, column);
        }
    }
}

// The screen pixels that the lit font pixels of a line cover whole, as (column, row). The
// engine shades a glyph's edge by its coverage of each pixel, so only these pixels show the
// text's colour exactly.
std::vector<std::array<int, 2>> coveredPixels(const TextProbe& probe) {
    using namespace kelvo::detail;
    // A digit stands in for each '#' so the line is laid out as wide as the game draws it
    // (every digit is as wide as the others); the glyphs in those places are not checked.
    std::string laidOut = probe.text;
    // One flag per glyph other than a space, in text order; the callback below consumes them in
    // the same order, so the two must stay in step.
    std::vector<bool> checked;
    for (char& c : laidOut) {
        // UTF-8 continuation bytes have the form 10xxxxxx. A two-byte Cyrillic letter therefore
        // adds one flag, at its first byte.
        const bool startsAGlyph = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (startsAGlyph && c != ' ') {
            checked.push_back(c != '#');
        }
        // Must follow the flag above, which needs to see the '#' before it is replaced.
        if (c == '#') {
            c = '0';
        }
    }
    std::size_t glyphNumber = 0;
    Coverage coverage;
    const auto toColumn = [](float x) { return static_cast<float>(screenWidth) / 2.0f + x * pixelsPerUnit; };
    // View y grows upwards and pixel rows grow downwards, hence the minus: y 0.5 lies 180 pixels
    // above the centre.
    const auto toRow = [](float y) { return static_cast<float>(screenHeight) / 2.0f - y * pixelsPerUnit; };
    layoutText(laidOut, probe.x, probe.y, probe.size, probe.centred,
               [&](std::size_t glyph, float left, float bottom, float width, float height) {
                   // The counter advances for skipped glyphs too; otherwise later glyphs would
                   // read the wrong flag.
                   if (!checked[glyphNumber++]) {
                       return;
                   }
                   const auto& rows = fontGlyphs()[glyph].rows;
                   const float pixelWidth = width / glyphColumns;
                   const float pixelHeight = height / glyphRows;
                   for (int row = 0; row < glyphRows; ++row) {
                       for (int column = 0; column < glyphColumns; ++column) {
                           // The leftmost column is the highest bit, so column 0 tests bit
                           // glyphColumns - 1.
                           if ((rows[static_cast<std::size_t>(row)] >> (glyphColumns - 1 - column) & 1U) == 0) {
                               continue;
                           }
                           // Font rows are stored from the top down, while the layout gives the
                           // glyph's bottom edge, so row 0 starts at bottom + height.
                           const float top = bottom + height - static_cast<float>(row) * pixelHeight;
                           addCoverage(coverage, toColumn(left + static_cast<float>(column) * pixelWidth),
                                       toColumn(left + static_cast<float>(column + 1) * pixelWidth), toRow(top),
                                       toRow(top - pixelHeight));
                       }
                   }
               });
    std::vector<std::array<int, 2>> whole;
    for (const auto& [pixel, share] : coverage) {
        // Slightly below 1, because shares summed in floating point can fall just short of a
        // whole.
        if (share > 0.999f) {
            whole.push_back(pixel);
        }
    }
    return whole;
}

void checkText(const Screenshot& shot, const TextProbe& probe, std::vector<std::string>& out) {
    const ColourRange want = exactly(probe.colour);
    int wrong = 0;
    std::string first;
    const auto covered = coveredPixels(probe);
    // With nothing to compare the loop would find no error, so a text that cannot be checked is
    // reported as a failure instead of passing.
    if (covered.empty()) {
        out.push_back("text \"" + probe.text + "\": no screen pixel lies wholly under its glyphs to check");
        return;
    }
    for (const auto& [px, py] : covered) {
        const Rgb got = shot.pixel(px, py);
        if (!inside(got, want)) {
            // All wrong pixels are counted but only the first colour is kept, which gives one line
            // per text.
            if (wrong++ == 0) {
                first = describe(got);
            }
        }
    }
    if (wrong > 0) {
        out.push_back("text \"" + probe.text + "\": " + std::to_string(wrong) + " of " + std::to_string(covered.size()) +
                      " pixels wholly under its glyphs are not " + describe(want) + ", the first is " + first);
    }
}

} // namespace

// Alpha is ignored. A channel of 0.25 becomes 64 and accepts 61 to 67.
ColourRange exactly(kelvo::Color colour) {
    const Rgb centre{channel(colour.r), channel(colour.g), channel(colour.b)};
    return around(centre, channelTolerance);
}

// Ordinary alpha blending, rounded once at the end. The colour beneath is taken as opaque, so its
// alpha is not used.
ColourRange layerOver(kelvo::Color layer, kelvo::Color beneath) {
    const float keep = 1.0f - layer.a;
    return exactly({layer.r * layer.a + beneath.r * keep, layer.g * layer.a + beneath.g * keep,
                    layer.b * layer.a + beneath.b * keep, 1.0f});
}

// The blend rises steadily with the colour beneath, so black and white give the two extremes, and
// each end keeps its rounding tolerance.
ColourRange layerOverAnything(kelvo::Color layer) {
    const ColourRange overBlack = layerOver(layer, {0.0f, 0.0f, 0.0f, 1.0f});
    const ColourRange overWhite = layerOver(layer, {1.0f, 1.0f, 1.0f, 1.0f});
    return {overBlack.low, overWhite.high};
}

ColourRange around(Rgb colour, int distance) {
    ColourRange range{colour, colour};
    for (std::size_t i = 0; i < 3; ++i) {
        // Clamped to what a channel can hold: 250 with distance 14 gives 236 to 255.
        range.low[i] = std::max(0, colour[i] - distance);
        range.high[i] = std::min(255, colour[i] + distance);
    }
    return range;
}

// An invalid screenshot ends the check at once with a single message. Otherwise all probes run
// even after a failure, so the report shows everything that differs.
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

// The screen is checked at least once, even with a zero timeout, and the first match ends the
// wait. The call can overrun the timeout by one sleep and one screenshot, as the deadline is
// tested only between attempts.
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
        // The line break comes first, so the result can follow a heading directly, and an empty
        // list adds nothing.
        text += "\n  " + line;
    }
    return text;
}

} // namespace e2e
