// GlyphTable.cpp — the pixels of the built-in font and the lookup from code point to glyph.
//
// Every glyph is drawn as seven rows of one to five cells, '#' for an inked pixel and '.' for
// a blank one, and converted to bit rows at compile time, so a malformed row fails the build.
// The widths are proportional: most capitals take four columns, those with a middle stroke or a
// diagonal five, I, the blank and the signs fewer, so long lines stay short without smaller
// glyphs. The digits all take four, so a centred count or clock keeps still as it changes.
// Cyrillic capitals that look like Latin ones reuse the Latin bitmaps. No state; any thread.
#include "common/Font.hpp"

#include <algorithm>
#include <string_view>

namespace kelvo::detail {

namespace {

// Turns drawn letter shapes into bit rows and a sorted table of code points, both at compile time,
// so that only a binary search and array reads remain at run time. buildGlyphs() packs glyphArt in
// its own order, so a position in one is the same position in the other. buildIndex() files these
// positions under their code points and adds the lookalikes, which point at a Latin entry.
// glyphIndex() searches that table and falls back to the last glyph, which the table leaves out.
struct GlyphArt {
    char32_t codepoint;
    // The strings must share one length, which becomes the glyph's width.
    std::array<std::string_view, glyphRows> rows;
};

// The array's size is deduced, so a new glyph needs just an entry before the box. The order of the
// others is free, because buildIndex() sorts its own table.
constexpr std::array glyphArt{
    GlyphArt{U' ', {"...", "...", "...", "...", "...", "...", "..."}},
    GlyphArt{U'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    GlyphArt{U'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    GlyphArt{U'-', {"....", "....", "....", "####", "....", "....", "...."}},
    GlyphArt{U'.', {"..", "..", "..", "..", "..", "##", "##"}},
    GlyphArt{U'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    GlyphArt{U':', {"..", "##", "##", "..", "##", "##", ".."}},
    GlyphArt{U'<', {"...#", "..#.", ".#..", "#...", ".#..", "..#.", "...#"}},
    GlyphArt{U'>', {"#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."}},

    GlyphArt{U'0', {".##.", "#..#", "#..#", "#.##", "##.#", "#..#", ".##."}},
    GlyphArt{U'1', {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"}},
    GlyphArt{U'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    GlyphArt{U'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    GlyphArt{U'4', {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}},
    GlyphArt{U'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
    GlyphArt{U'6', {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
    GlyphArt{U'7', {"####", "...#", "...#", "..#.", ".#..", ".#..", ".#.."}},
    GlyphArt{U'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
    GlyphArt{U'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},

    GlyphArt{U'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    GlyphArt{U'B', {"###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."}},
    GlyphArt{U'C', {".##.", "#..#", "#...", "#...", "#...", "#..#", ".##."}},
    GlyphArt{U'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
    GlyphArt{U'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
    GlyphArt{U'F', {"####", "#...", "#...", "###.", "#...", "#...", "#..."}},
    GlyphArt{U'G', {".##.", "#..#", "#...", "#.##", "#..#", "#..#", ".###"}},
    GlyphArt{U'H', {"#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    GlyphArt{U'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    GlyphArt{U'J', {"..##", "...#", "...#", "...#", "...#", "#..#", ".##."}},
    GlyphArt{U'K', {"#..#", "#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"}},
    GlyphArt{U'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    GlyphArt{U'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    GlyphArt{U'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    GlyphArt{U'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    GlyphArt{U'P', {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."}},
    GlyphArt{U'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    GlyphArt{U'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
    GlyphArt{U'S', {".###", "#...", "#...", ".##.", "...#", "...#", "###."}},
    GlyphArt{U'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    GlyphArt{U'U', {"#..#", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    GlyphArt{U'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    GlyphArt{U'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    GlyphArt{U'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    GlyphArt{U'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    GlyphArt{U'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    GlyphArt{U'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},

    GlyphArt{U'Б', {"####", "#...", "#...", "###.", "#..#", "#..#", "###."}},
    GlyphArt{U'Г', {"####", "#...", "#...", "#...", "#...", "#...", "#..."}},
    GlyphArt{U'Д', {"..###", ".#..#", ".#..#", ".#..#", ".#..#", "#####", "#...#"}},
    GlyphArt{U'Ж', {"#.#.#", "#.#.#", ".###.", "..#..", ".###.", "#.#.#", "#.#.#"}},
    GlyphArt{U'З', {".##.", "#..#", "...#", ".##.", "...#", "#..#", ".##."}},
    GlyphArt{U'И', {"#...#", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#"}},
    GlyphArt{U'Й', {".#.#.", "..#..", "#...#", "#..##", "#.#.#", "##..#", "#...#"}},
    GlyphArt{U'Л', {"..###", ".#..#", ".#..#", ".#..#", ".#..#", ".#..#", "#...#"}},
    GlyphArt{U'П', {"####", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#"}},
    GlyphArt{U'У', {"#..#", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    GlyphArt{U'Ф', {"..#..", ".###.", "#.#.#", "#.#.#", "#.#.#", ".###.", "..#.."}},
    GlyphArt{U'Ц', {"#..#.", "#..#.", "#..#.", "#..#.", "#..#.", "#####", "....#"}},
    GlyphArt{U'Ч', {"#..#", "#..#", "#..#", ".###", "...#", "...#", "...#"}},
    GlyphArt{U'Ш', {"#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#####"}},
    GlyphArt{U'Щ', {"#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#####", "....#"}},
    GlyphArt{U'Ъ', {"##...", ".#...", ".#...", ".###.", ".#..#", ".#..#", ".###."}},
    GlyphArt{U'Ы', {"#...#", "#...#", "#...#", "###.#", "#.#.#", "#.#.#", "###.#"}},
    GlyphArt{U'Ь', {"#...", "#...", "#...", "###.", "#..#", "#..#", "###."}},
    GlyphArt{U'Э', {".##.", "#..#", "...#", ".###", "...#", "#..#", ".##."}},
    GlyphArt{U'Ю', {"#..#.", "#.#.#", "#.#.#", "###.#", "#.#.#", "#.#.#", "#..#."}},
    GlyphArt{U'Я', {".####", "#...#", "#...#", ".####", "..#.#", ".#..#", "#...#"}},
    GlyphArt{U'Ё', {"#..#", "....", "####", "#...", "###.", "#...", "####"}},

    // The replacement box stays last: code points the font lacks draw it.
    GlyphArt{0, {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
};

// The code point gets no bitmap of its own: its index entry holds the position of the Latin one,
// so both look and advance alike.
struct Lookalike {
    char32_t codepoint;
    char32_t latin;
};

// Cyrillic capitals drawn exactly like a Latin capital.
constexpr std::array lookalikes{
    Lookalike{U'А', U'A'}, Lookalike{U'В', U'B'}, Lookalike{U'Е', U'E'}, Lookalike{U'К', U'K'},
    Lookalike{U'М', U'M'}, Lookalike{U'Н', U'H'}, Lookalike{U'О', U'O'}, Lookalike{U'Р', U'P'},
    Lookalike{U'С', U'C'}, Lookalike{U'Т', U'T'}, Lookalike{U'Х', U'X'},
};

// Both the box's position and the number of drawn glyphs before it, so loops that stop here pass
// over the box and its code point 0 stays out of the index.
constexpr std::size_t replacementIndex = glyphArt.size() - 1;

// A row's cells as bits, the first cell in bit 4: narrow glyphs keep to the left columns.
consteval std::uint8_t rowBits(std::string_view row) {
    std::uint8_t bits = 0;
    for (const char cell : row) {
        if (cell != '#' && cell != '.') {
            // A throw cannot be part of a constant expression, so reaching one stops the build;
            // the same holds for the other throws here.
            throw "a glyph cell must be '#' or '.'";
        }
        bits = static_cast<std::uint8_t>((bits << 1) | (cell == '#' ? 1 : 0));
    }
    // ".##." leaves the loop as 0b0110 and moves by 5 - 4 = 1 to 0b01100, while a five-cell row
    // does not move. A longer row would wrap the unsigned difference into a huge shift, which
    // artColumns() rules out beforehand.
    return static_cast<std::uint8_t>(bits << (glyphColumns - row.size()));
}

// Takes the first row's length as the glyph's width and holds the other rows to it.
consteval std::uint8_t artColumns(const GlyphArt& art) {
    const std::size_t columns = art.rows[0].size();
    if (columns == 0 || columns > glyphColumns) {
        throw "a glyph must be one to five cells wide";
    }
    for (const std::string_view row : art.rows) {
        // An entry with fewer than seven strings has empty views for the rest, so a forgotten row
        // is caught here too.
        if (row.size() != columns) {
            throw "every row of a glyph must be equally wide";
        }
    }
    return static_cast<std::uint8_t>(columns);
}

consteval std::array<Glyph, glyphArt.size()> buildGlyphs() {
    std::array<Glyph, glyphArt.size()> built{};
    for (std::size_t i = 0; i < glyphArt.size(); ++i) {
        built[i].codepoint = glyphArt[i].codepoint;
        // Checking the widths comes before packing, since rowBits() relies on rows of at most five
        // cells.
        built[i].columns = artColumns(glyphArt[i]);
        for (std::size_t row = 0; row < glyphRows; ++row) {
            built[i].rows[row] = rowBits(glyphArt[i].rows[row]);
        }
    }
    return built;
}

constexpr std::array<Glyph, glyphArt.size()> glyphs = buildGlyphs();

// The glyph is a position in glyphs; a Latin letter and its lookalike share the same one.
struct IndexEntry {
    char32_t codepoint;
    std::size_t glyph;
};

// Finds a lookalike's Latin letter among the drawn glyphs by a plain scan, which costs nothing at
// run time. Lookalikes are not searched, so one cannot refer to another.
consteval std::size_t artIndex(char32_t codepoint) {
    for (std::size_t i = 0; i < replacementIndex; ++i) {
        if (glyphArt[i].codepoint == codepoint) {
            return i;
        }
    }
    throw "a lookalike must name a drawn glyph";
}

// Every supported code point with its glyph, sorted by code point for binary search.
consteval auto buildIndex() {
    // One slot for each drawn glyph except the box, then one for each lookalike; the two loops
    // fill them all, so no zero entry is left to be found.
    std::array<IndexEntry, replacementIndex + lookalikes.size()> index{};
    for (std::size_t i = 0; i < replacementIndex; ++i) {
        index[i] = {glyphArt[i].codepoint, i};
    }
    for (std::size_t i = 0; i < lookalikes.size(); ++i) {
        // Cyrillic А, for example, gets 19, the position of Latin A after nine signs and ten
        // digits.
        index[replacementIndex + i] = {lookalikes[i].codepoint, artIndex(lookalikes[i].latin)};
    }
    // The binary search needs this order, and the entries do not arrive in it: Ё (U+0401) is drawn
    // after Я (U+042F), and the lookalikes come last.
    std::sort(index.begin(), index.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return a.codepoint < b.codepoint; });
    // Sorting puts equal code points side by side, so comparing neighbours finds every duplicate,
    // including a letter that is both drawn and listed as a lookalike. With a duplicate, the glyph
    // found would depend on how the sort left the pair.
    for (std::size_t i = 1; i < index.size(); ++i) {
        if (index[i - 1].codepoint == index[i].codepoint) {
            throw "a code point must have one glyph";
        }
    }
    return index;
}

constexpr auto codepointIndex = buildIndex();

// Returns the entry for exactly this code point, or nullptr when the font lacks it.
const IndexEntry* findEntry(char32_t codepoint) {
    const auto* it = std::lower_bound(codepointIndex.begin(), codepointIndex.end(), codepoint,
                                      [](const IndexEntry& entry, char32_t cp) { return entry.codepoint < cp; });
    // The search stops at the first entry not below the code point, which may be a different one:
    // '&' (U+0026) lands on '+' (U+002B). Anything above the largest entry gives end(), which must
    // be ruled out before it is read.
    return it != codepointIndex.end() && it->codepoint == codepoint ? it : nullptr;
}

} // namespace

// The span views a constant with static storage, so it stays valid for the whole run and its
// positions never change.
std::span<const Glyph> fontGlyphs() {
    return glyphs;
}

// The result is a valid position in fontGlyphs() for any input, so callers may index without a
// check. Lowercase 'a' gives the box, while 'v' has a glyph of its own.
std::size_t glyphIndex(char32_t codepoint) {
    const IndexEntry* entry = findEntry(codepoint);
    return entry != nullptr ? entry->glyph : replacementIndex;
}

// Tells a real glyph from the fallback, which glyphIndex() alone does not say. Code point 0 gives
// false, although the box carries it.
bool hasGlyph(char32_t codepoint) {
    return findEntry(codepoint) != nullptr;
}

} // namespace kelvo::detail
