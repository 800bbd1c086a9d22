// FontTest.cpp — the built-in font covers every text the game draws, lays lines out at the
// advertised metrics (proportional widths, lines hanging from y) and decodes UTF-8 safely.
#include "common/Font.hpp"

#include "kelvo/Renderer2D.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using kelvo::detail::fontGlyphs;
using kelvo::detail::glyphIndex;
using kelvo::detail::hasGlyph;
using kelvo::detail::layoutText;
using kelvo::detail::nextCodepoint;
using kelvo::detail::textWidth;

// Every fixed text that the game puts on screen, in both languages: menus, titles, hints,
// cards, HUD and debug labels, upgrade and rarity names, end-screen and settings rows.
constexpr std::string_view onScreenTexts[] = {
    // Main menu, world select, pause.
    "QUILLFERN", "THE NIGHT KNOWS YOUR NAME", "НОЧЬ ЗНАЕТ ТВОЕ ИМЯ", "PLAY", "ИГРАТЬ", "SETTINGS",
    "НАСТРОЙКИ", "EXIT", "ВЫХОД", "WASD OR ARROWS  ENTER TO SELECT  F3 DEBUG",
    "WASD ИЛИ СТРЕЛКИ  ENTER ВЫБОР  F3 ОТЛАДКА", "SELECT WORLD", "ВЫБЕРИТЕ МИР",
    "EACH NIGHT PLAYS BY ITS OWN RULES", "КАЖДАЯ НОЧЬ ИГРАЕТ ПО СВОИМ ПРАВИЛАМ", "CURSED", "ПРОКЛЯТЫЙ",
    "FOREST", "ЛЕС", "THE FIRST NIGHT", "БАЗОВАЯ НОЧЬ", "BALANCED", "СБАЛАНСИРОВАНО", "ASH", "ПЕПЕЛЬНАЯ",
    "WASTES", "ПУСТОШЬ", "+45% HEALTH", "+45% ЗДОРОВЬЯ", "+30% DAMAGE", "+30% УРОНА",
    "FASTER  LESS HEALING", "БЫСТРЕЕ  МЕНЬШЕ ЛЕЧЕНИЯ", "ARROWS  ENTER START  ESC BACK",
    "СТРЕЛКИ  ENTER НАЧАТЬ  ESC НАЗАД", "PAUSED", "ПАУЗА", "CONTINUE", "ПРОДОЛЖИТЬ", "RESTART", "ЗАНОВО",
    "MAIN MENU", "ГЛАВНОЕ МЕНЮ",
    // Level-up screen and the upgrade catalogue.
    "LEVEL UP", "НОВЫЙ УРОВЕНЬ", "WORLD PAUSED  TAKE YOUR TIME", "МИР НА ПАУЗЕ  ДУМАЙТЕ СПОКОЙНО",
    "> SELECT <", "> ВЫБРАТЬ <", "REROLL ", " GOLD", "ОБНОВИТЬ ", " ЗОЛОТА", "YOU HAVE ", "У ВАС ",
    "ARROWS CHOOSE  DOWN REROLL  ENTER CONFIRM", "СТРЕЛКИ ВЫБОР  ВНИЗ ОБНОВИТЬ  ENTER ПОДТВЕРДИТЬ",
    "DAMAGE", "УРОН", "MAX HEALTH", "ЗДОРОВЬЕ", "ATTACK SPEED", "ТЕМП АТАКИ", "MOVE SPEED", "СКОРОСТЬ",
    "PICKUP RANGE", "ПОДБОР", "ATTACK RANGE", "РАДИУС АТАКИ", "ACCURACY", "ТОЧНОСТЬ", "PROJECTILE",
    "СНАРЯД", "PIERCE", "ПРОБИТИЕ", "CRIT CHANCE", "ШАНС КРИТА", "CRIT DAMAGE", "УРОН КРИТА",
    "REGENERATION", "РЕГЕНЕРАЦИЯ", "UPGRADE", "+15 PERCENT", "+15%", "+20 HP", "+20 ЗД", "+10 PERCENT",
    "+10%", "+20 PERCENT", "+20%", "+5 PERCENT", "+5%", "+1 SHOT", "+1 СНАРЯД", "+1 ENEMY", "+1 ВРАГ",
    "+8 PERCENT", "+8%", "+35 PERCENT", "+35%", "+0.25 HP/S", "+0.25 ЗД СЕК", "MAX 6", "МАКС 6",
    "MAX 100", "МАКС 100", "MAX 1.5", "МАКС 1.5", "COMMON", "ОБЫЧНОЕ", "RARE", "РЕДКОЕ", "EPIC",
    "ЭПИЧЕСКОЕ", "  X",
    // Barrel choice and end screens.
    "BARREL BONUS", "БОНУС ИЗ БОЧКИ", "CHOOSE A TEMPORARY EFFECT", "ВЫБЕРИТЕ ВРЕМЕННЫЙ ЭФФЕКТ", "FURY",
    "ЯРОСТЬ", "HASTE", "УСКОРЕНИЕ", "LEECH", "ВАМПИРИЗМ", "+60% DAMAGE", "+60% УРОНА",
    "+35% RATE AND MOVE", "+35% ТЕМП И БЕГ", "8% DAMAGE TO HP", "8% УРОНА В ЗД", "35 SECONDS",
    "35 СЕКУНД", "ARROWS CHOOSE  ENTER CONFIRM", "СТРЕЛКИ ВЫБОР  ENTER ПОДТВЕРДИТЬ", "DAWN HAS COME",
    "РАССВЕТ НАСТУПИЛ", "GAME OVER", "ИГРА ОКОНЧЕНА", "TIME ", "  LEVEL ", "  KILLS ", "ВРЕМЯ ",
    "  УРОВЕНЬ ", "  УБИТО ", "PLAY AGAIN", "ЕЩЕ РАЗ", "REVIVE  ", "ВОСКРЕСНУТЬ  ",
    "CURSED FOREST CLEARED", "ПРОКЛЯТЫЙ ЛЕС ПРОЙДЕН", "ASH WASTES CLEARED", "ПЕПЕЛЬНАЯ ПУСТОШЬ ПРОЙДЕНА",
    "GOLD ", "ЗОЛОТО ",
    // Settings screen.
    "MUSIC  ", "МУЗЫКА  ", "EFFECTS  ", "ЭФФЕКТЫ  ", "FULLSCREEN  ", "ПОЛНЫЙ ЭКРАН  ", "ON", "OFF", "ВКЛ",
    "ВЫКЛ", "LANGUAGE  ENGLISH", "ЯЗЫК  РУССКИЙ", "BACK", "НАЗАД", "MOVEMENT  WASD AND ARROWS",
    "ДВИЖЕНИЕ  WASD И СТРЕЛКИ", "LEFT RIGHT TO CHANGE", "ВЛЕВО ВПРАВО ИЗМЕНИТЬ",
    // HUD.
    "HP ", "ЗД ", "LV ", "  XP ", "УР ", "  ОПЫТ ", "MAGNET ", " SEC", "МАГНИТ ", " СЕК", "DMG ", "УРОН ",
    "RATE ", "ТЕМП ", "RANGE ", "РАД ", "SPEED ", "СКОР ", "REGEN ", "РЕГ ", "PICKUP ", "ПОДБ ", "SHOTS ",
    "СНАР ", "ACC ", "ТОЧН ", "CRIT ", "КРИТ ", "PIERCE ", "ПРОБ ", "% X", "FOREST  ", "ЛЕС  ", "WASTES  ",
    "ПУСТОШЬ  ", "FINAL DARKNESS", "ПОСЛЕДНЯЯ ТЬМА", "BOSS WAVE", "ВОЛНА БОССА", "THE SWARM WAKES",
    "РОЙ ПРОСЫПАЕТСЯ", "HUNTERS ARRIVE", "ОХОТНИКИ ПРИШЛИ", "ELITES RISE", "ЭЛИТЫ ВОССТАЮТ", "NIGHTMARE",
    "КОШМАР",
    // Numbers, version text and debug overlay.
    "0123456789", "-1.5", "10:00", "v0.6.1", "FPS ", "FRAME ", " MS", "ENTITIES ", "ENEMIES ", "CRATES ",
    "BARRELS ", "PROJECTILES ", "PARTICLES 0", "DRAW CALLS ", "TEXTURES ", "MEMORY ", " KB",
    "KELVO 0.1.0",
};

// Decodes by calling nextCodepoint over and over with the same pos, which the decoder moves on.
// The loop ends only because each call takes at least one byte while bytes remain; a decoder that
// stayed put on a bad byte would hang here instead of failing.
std::vector<char32_t> decodeAll(std::string_view text) {
    std::vector<char32_t> codepoints;
    std::size_t pos = 0;
    while (pos < text.size()) {
        codepoints.push_back(nextCodepoint(text, pos));
        // A decoder that believes the lead byte of a cut-off sequence would step past the end: for
        // "A\xD0" pos has to finish at 2, not 3.
        EXPECT_LE(pos, text.size());
    }
    return codepoints;
}

// Index of the box drawn for codepoints without a glyph. It is taken as the last entry of the
// table, so the table must not be empty; EveryDrawnGlyphHasInkAndTheBoxIsLast checks both
// conditions.
std::size_t replacementBox() {
    return fontGlyphs().size() - 1;
}

TEST(FontTest, EveryOnScreenTextHasAGlyphForEachCodepoint) {
    for (const std::string_view text : onScreenTexts) {
        // The texts go through the same decoder as drawn lines, so a badly encoded string in the
        // list fails too: its broken bytes become U+FFFD, for which hasGlyph is false.
        for (const char32_t cp : decodeAll(text)) {
            EXPECT_TRUE(hasGlyph(cp)) << "in \"" << text << "\": U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
}

TEST(FontTest, TheWholeCharacterSetIsCovered) {
    // The small v is the one lower-case letter here, needed for texts such as "v0.6.1". Ё is
    // listed by hand because it is U+0401 and lies outside the run of letters that the second loop
    // walks.
    std::u32string required = U" %+-./:<>0123456789vЁ";
    for (char32_t cp = U'A'; cp <= U'Z'; ++cp) {
        required += cp;
    }
    // А to Я are the 32 consecutive codepoints U+0410 to U+042F, so counting up reaches each of
    // them.
    for (char32_t cp = U'А'; cp <= U'Я'; ++cp) {
        required += cp;
    }
    for (const char32_t cp : required) {
        EXPECT_TRUE(hasGlyph(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
        // hasGlyph and glyphIndex are asked separately, so a character that is reported as covered
        // but still drawn as the box fails here.
        EXPECT_NE(glyphIndex(cp), replacementBox()) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
}

// Walks the glyph table itself rather than any text, so a glyph that no listed text uses is
// checked as well.
TEST(FontTest, EveryDrawnGlyphHasInkAndTheBoxIsLast) {
    const auto glyphs = fontGlyphs();
    ASSERT_FALSE(glyphs.empty());
    // Codepoint 0 marks the box. replacementBox() and the comparison of rows further down both
    // rely on its being the last entry.
    EXPECT_EQ(glyphs.back().codepoint, 0u);
    for (const auto& glyph : glyphs) {
        // The blank is the one glyph that may have no ink at all.
        if (glyph.codepoint == U' ') {
            continue;
        }
        bool inked = false;
        for (const std::uint8_t row : glyph.rows) {
            inked = inked || row != 0;
            // A row keeps its pixels in the low five bits, 0x1F, to match the five-pixel cell. A
            // row of 0x20 would ask for a sixth column.
            EXPECT_EQ(row & ~0x1Fu, 0u) << "U+" << std::hex << static_cast<unsigned>(glyph.codepoint);
        }
        EXPECT_TRUE(inked) << "U+" << std::hex << static_cast<unsigned>(glyph.codepoint);
        // A drawn glyph with the same rows as the box could not be told from a missing one on
        // screen. The box itself is let through by its codepoint 0, as it would otherwise be
        // compared with itself.
        EXPECT_TRUE(glyph.codepoint == 0 || glyph.rows != glyphs.back().rows)
            << "U+" << std::hex << static_cast<unsigned>(glyph.codepoint) << " looks like the box";
    }
}

TEST(FontTest, LookalikeCyrillicCapitalsShareTheLatinBitmaps) {
    // In each pair the left letter is Cyrillic and the right one Latin. They look the same in the
    // source but are different codepoints, U+0410 and U+0041 for the first pair, so take care when
    // retyping them.
    const std::pair<char32_t, char32_t> pairs[] = {{U'А', U'A'}, {U'Е', U'E'}, {U'О', U'O'}, {U'Р', U'P'},
                                                   {U'С', U'C'}, {U'Х', U'X'}};
    for (const auto& [cyrillic, latin] : pairs) {
        EXPECT_EQ(glyphIndex(cyrillic), glyphIndex(latin));
    }
    // И and Я only look like mirrored N and R, so sharing a bitmap with those would draw the wrong
    // letter.
    EXPECT_NE(glyphIndex(U'И'), glyphIndex(U'N'));
    EXPECT_NE(glyphIndex(U'Я'), glyphIndex(U'R'));
}

TEST(FontTest, CodepointsWithoutAGlyphDrawTheReplacementBox) {
    // 0 is the box's own codepoint in the table, yet hasGlyph has to deny it, and 0xFFFD is what
    // the decoder returns for malformed bytes. The last two are spelled char32_t{...} because all
    // elements of the list must have one type.
    for (const char32_t cp : {U'a', U'?', U'!', U',', U'=', U'я', U'ё', char32_t{0}, char32_t{0xFFFD}}) {
        EXPECT_FALSE(hasGlyph(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
        EXPECT_EQ(glyphIndex(cp), replacementBox()) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
}

// A string_view made from a plain literal stops at the first zero byte, so the case with an
// embedded zero gives its length of 3 on both sides.
struct DecodeCase {
    std::string_view bytes;
    std::u32string expected;
};

TEST(FontTest, Utf8DecodingTurnsEveryMalformedSequenceIntoOneReplacement) {
    // How many replacements come out depends on what the bytes claim to be. C0 AF is one two-byte
    // sequence that spells U+002F too long, so it gives one; 80 BF are two bytes that belong to no
    // sequence, so they give two. ED A0 80 would be U+D800 and F4 90 80 80 would be U+110000. The
    // literal "\xD0" "A" is split because a hex escape swallows all hex digits after it, and A is
    // one.
    const DecodeCase cases[] = {
        {"AZ", U"AZ"},
        {"ЖЁ", U"ЖЁ"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"A\xD0", U"A\uFFFD"},                   // truncated at the end
        {"\xE2\x82", U"\uFFFD"},                 // truncated three-byte sequence
        {"\xF0\x9F\x99", U"\uFFFD"},             // truncated four-byte sequence
        {"\xD0" "A", U"\uFFFD" "A"},             // interrupted: the interrupting byte survives
        {"\x80\xBF", U"\uFFFD\uFFFD"},           // stray continuations
        {"\xC0\xAF", U"\uFFFD"},                 // overlong
        {"\xE0\x80\xAF", U"\uFFFD"},             // overlong
        {"\xED\xA0\x80", U"\uFFFD"},             // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},         // beyond U+10FFFF
        {"\xFF\xFE", U"\uFFFD\uFFFD"},           // bytes no sequence starts with
        {std::string_view("A\0B", 3), std::u32string(U"A\0B", 3)},
    };
    for (const auto& c : cases) {
        const std::vector<char32_t> decoded = decodeAll(c.bytes);
        // The case number in the message is the distance of c from the start of the array, which
        // works only while c is a reference and not a copy.
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected) << "case " << (&c - cases);
    }
}

// With pos equal to the size there is no byte left to look at. The call must still return a value,
// the replacement, and leave pos alone so that a caller comparing it with the size stops.
TEST(FontTest, DecodingAtTheEndNeitherReadsNorAdvances) {
    std::size_t pos = 1;
    EXPECT_EQ(nextCodepoint("A", pos), U'\uFFFD');
    EXPECT_EQ(pos, 1u);
}

// Looks the width up through glyphIndex, so a codepoint without a glyph gives the width of the
// box. The tests use columnsOf(0) for exactly that.
int columnsOf(char32_t codepoint) {
    return fontGlyphs()[glyphIndex(codepoint)].columns;
}

// The rule under test: a line of n glyphs is the sum of their columns plus n - 1 blank columns,
// times the size of one font pixel.
TEST(FontTest, LinesAreAsWideAsTheirGlyphsWithOneBlankBetweenNeighbours) {
    // One font pixel measured in the units of the view: the text size times pixelScale.
    const float pixel = kelvo::detail::pixelScale * 0.01f;
    // An empty line has no neighbours, so it must come out as 0 and not as minus one blank column.
    EXPECT_FLOAT_EQ(textWidth("", 0.01f), 0.0f);
    EXPECT_FLOAT_EQ(textWidth("A", 0.01f), static_cast<float>(columnsOf(U'A')) * pixel);
    EXPECT_FLOAT_EQ(textWidth("AB", 0.01f), static_cast<float>(columnsOf(U'A') + 1 + columnsOf(U'B')) * pixel);
    // Four glyphs need three blanks between them. The space counts as a glyph with columns of its
    // own, and the two-byte letters count once each.
    EXPECT_FLOAT_EQ(textWidth("ЖЁ A", 0.02f),
                    static_cast<float>(columnsOf(U'Ж') + columnsOf(U'Ё') + columnsOf(U' ') + columnsOf(U'A') + 3) *
                        kelvo::detail::pixelScale * 0.02f);
    // Each malformed byte is one replacement box.
    EXPECT_FLOAT_EQ(textWidth("\xD0" "A\xFF", 0.01f),
                    static_cast<float>(2 * columnsOf(0) + columnsOf(U'A') + 2) * pixel);
    // The public class has to give the same measure as the layout code, or a caller that places
    // text by it would be off.
    EXPECT_FLOAT_EQ(kelvo::Renderer2D::textWidth("REGENERATION", 0.009f), textWidth("REGENERATION", 0.009f));
    // A line is seven font pixels high, whatever its text.
    EXPECT_FLOAT_EQ(kelvo::Renderer2D::textHeight(0.01f), 7.0f * pixel);
}

TEST(FontTest, NarrowGlyphsTakeLessRoomAndDigitsTakeTheSame) {
    EXPECT_LT(columnsOf(U'I'), columnsOf(U'E'));
    EXPECT_LT(columnsOf(U'E'), columnsOf(U'M'));
    EXPECT_LT(columnsOf(U' '), columnsOf(U'E'));
    EXPECT_LT(columnsOf(U'.'), columnsOf(U'0'));
    EXPECT_LT(columnsOf(U':'), columnsOf(U'0'));
    // A narrow A keeps the Cyrillic Д, drawn five wide, from reading as A at small sizes.
    EXPECT_LT(columnsOf(U'А'), columnsOf(U'Д'));
    // A proportional font would tend to make 1 narrower than the other digits; here each digit has
    // to be as wide as 0.
    for (char32_t digit = U'1'; digit <= U'9'; ++digit) {
        EXPECT_EQ(columnsOf(digit), columnsOf(U'0')) << static_cast<char>(digit);
    }
    // The two lines differ only in their digits, so their widths must be identical and no
    // tolerance is needed. A clock that counts up therefore never shifts or resizes its line.
    EXPECT_EQ(textWidth("FOREST  09:59", 0.01f), textWidth("FOREST  11:11", 0.01f));
}

// One text at the size it is drawn with; room is the width it may fill, in the same units as
// textWidth returns.
struct FitCase {
    std::string_view text;
    float size;
    float room;
};

// These widths are plain numbers written down here, not read from the screens that draw the texts.
// When a card, a panel or the view changes its width, the matching value has to follow by hand, or
// the test goes on checking the old room.
constexpr float cardWidth = 0.56f;
constexpr float worldCardWidth = 0.86f;
constexpr float rerollPanelWidth = 0.94f;
constexpr float viewWidth = 3.55f;
constexpr float statColumnWidth = 0.31f; // HUD stat grid: left column at -0.95, right at -0.64

TEST(FontTest, TextsFitWhereTheyAreDrawn) {
    // Texts with changing parts are written with long values, such as a three-digit price or
    // five-digit kills, since a short sample would prove little. Selected rows include their > and
    // < marks, which take room as well.
    const FitCase cases[] = {
        // Level-up cards: names, effects, limits, rarity lines, selection marks.
        {"REGENERATION", 0.009f, cardWidth},
        {"ATTACK SPEED", 0.009f, cardWidth},
        {"PICKUP RANGE", 0.009f, cardWidth},
        {"РЕГЕНЕРАЦИЯ", 0.0075f, cardWidth},
        {"РАДИУС АТАКИ", 0.0075f, cardWidth},
        {"+20 PERCENT", 0.0075f, cardWidth},
        {"+0.25 HP/S", 0.0075f, cardWidth},
        {"+0.25 ЗД СЕК", 0.0065f, cardWidth},
        {"МАКС 100", 0.0065f, cardWidth},
        {"COMMON  X1.0", 0.0075f, cardWidth},
        {"ЭПИЧЕСКОЕ  X2.0", 0.0065f, cardWidth},
        {"> SELECT <", 0.008f, cardWidth},
        {"> ВЫБРАТЬ <", 0.008f, cardWidth},
        // Barrel cards.
        {"УСКОРЕНИЕ", 0.008f, cardWidth},
        {"ВАМПИРИЗМ", 0.008f, cardWidth},
        {"HASTE", 0.01f, cardWidth},
        {"8% DAMAGE TO HP", 0.0075f, cardWidth},
        {"+35% RATE AND MOVE", 0.0075f, cardWidth},
        {"+35% ТЕМП И БЕГ", 0.0065f, cardWidth},
        {"8% УРОНА В ЗД", 0.0065f, cardWidth},
        {"35 SECONDS", 0.007f, cardWidth},
        {"35 СЕКУНД", 0.007f, cardWidth},
        // World-select cards.
        {"ПРОКЛЯТЫЙ", 0.011f, worldCardWidth},
        {"ПЕПЕЛЬНАЯ", 0.011f, worldCardWidth},
        {"СБАЛАНСИРОВАНО", 0.0075f, worldCardWidth},
        {"+45% ЗДОРОВЬЯ", 0.0075f, worldCardWidth},
        {"БЫСТРЕЕ  МЕНЬШЕ ЛЕЧЕНИЯ", 0.0065f, worldCardWidth},
        // HUD stat grid, left column at its widest.
        {"RANGE 6.0/6.0", 0.0055f, statColumnWidth},
        {"REGEN 1.5/1.5", 0.0055f, statColumnWidth},
        {"CRIT 75% X12.5", 0.0055f, statColumnWidth},
        // Reroll button with a three-digit price.
        {"> REROLL 100 GOLD <", 0.008f, rerollPanelWidth},
        {"> ОБНОВИТЬ 100 ЗОЛОТА <", 0.0075f, rerollPanelWidth},
        // Lines across the whole view.
        {"КАЖДАЯ НОЧЬ ИГРАЕТ ПО СВОИМ ПРАВИЛАМ", 0.01f, viewWidth},
        {"СТРЕЛКИ ВЫБОР  ВНИЗ ОБНОВИТЬ  ENTER ПОДТВЕРДИТЬ", 0.007f, viewWidth},
        {"WASD ИЛИ СТРЕЛКИ  ENTER ВЫБОР  F3 ОТЛАДКА", 0.01f, viewWidth},
        {"РАССВЕТ НАСТУПИЛ", 0.042f, viewWidth},
        {"ИГРА ОКОНЧЕНА", 0.042f, viewWidth},
        {"НОВЫЙ УРОВЕНЬ", 0.028f, viewWidth},
        {"ПЕПЕЛЬНАЯ ПУСТОШЬ ПРОЙДЕНА", 0.011f, viewWidth},
        {"ВРЕМЯ 12:34  УРОВЕНЬ 42  УБИТО 12345", 0.013f, viewWidth},
        {"> ВОСКРЕСНУТЬ  1500 ЗОЛОТА <", 0.017f, viewWidth},
        {"> ПОЛНЫЙ ЭКРАН  ВЫКЛ <", 0.016f, viewWidth},
        {"ПРОДОЛЖИТЬ", 0.018f, viewWidth},
        {"QUILLFERN", 0.024f, viewWidth},
    };
    for (const auto& c : cases) {
        // Filling the room exactly still passes; no margin is kept on top of it.
        EXPECT_LE(textWidth(c.text, c.size), c.room) << "\"" << c.text << "\" at " << c.size;
    }
}

// One call of the layoutText callback. glyph is an index into the font table, not a codepoint;
// left and bottom are the lower left corner of the cell, and width and height are those of the
// whole cell, not of the ink.
struct PlacedGlyph {
    std::size_t glyph;
    float left;
    float bottom;
    float width;
    float height;
};

std::vector<PlacedGlyph> layout(std::string_view text, float x, float y, float size, bool centered) {
    std::vector<PlacedGlyph> placed;
    // The values are stored in the order of the struct's fields, so the lambda's parameters and
    // the fields of PlacedGlyph must stay in step.
    layoutText(text, x, y, size, centered, [&](std::size_t glyph, float left, float bottom, float w, float h) {
        placed.push_back({glyph, left, bottom, w, h});
    });
    return placed;
}

TEST(FontTest, CenteredLinesSpanTheirMeasuredWidthAroundX) {
    const float size = 0.0075f;
    const std::string_view text = "РЕГЕНЕРАЦИЯ";
    const float width = textWidth(text, size);
    const std::vector<PlacedGlyph> placed = layout(text, 0.68f, -0.02f, size, true);
    // Eleven letters of two bytes each: a layout that counted bytes would place 22 glyphs. The
    // assert also protects the front() and back() calls below.
    ASSERT_EQ(placed.size(), 11u);
    // Centering moves the start of the line left of x by half of what textWidth reports, so the
    // two functions must measure alike.
    EXPECT_FLOAT_EQ(placed.front().left, 0.68f - 0.5f * width);
    // The last glyph's ink ends the line; its cell may reach further.
    const float lastInk = static_cast<float>(columnsOf(U'Я')) * kelvo::detail::pixelScale * size;
    // The position of the last glyph is built from many rounded steps, hence a small tolerance
    // instead of an exact match.
    EXPECT_NEAR(placed.back().left + lastInk, 0.68f + 0.5f * width, 1e-6f);
    EXPECT_EQ(placed.front().glyph, glyphIndex(U'Р'));
    EXPECT_EQ(placed.back().glyph, glyphIndex(U'Я'));
}

TEST(FontTest, LeftAlignedLinesStartAtXAndHangFromY) {
    const float size = 0.01f;
    const std::vector<PlacedGlyph> placed = layout("HP 9", -0.95f, 0.936f, size, false);
    const float pixel = kelvo::detail::pixelScale * size;
    ASSERT_EQ(placed.size(), 3u); // the blank is skipped but still advances
    EXPECT_FLOAT_EQ(placed[0].left, -0.95f);
    // The second glyph starts after the columns of H and one blank column.
    EXPECT_FLOAT_EQ(placed[1].left, -0.95f + static_cast<float>(columnsOf(U'H') + 1) * pixel);
    // 9 is the third placed glyph but the fourth character. Three characters stand before it, H, P
    // and the space, each followed by one blank column, which makes the 3.
    EXPECT_NEAR(placed[2].left,
                -0.95f + static_cast<float>(columnsOf(U'H') + columnsOf(U'P') + columnsOf(U' ') + 3) * pixel, 1e-6f);
    for (const auto& glyph : placed) {
        // The cell is five by seven pixels for every glyph, however narrow its ink. The line moves
        // on by columns + 1, so a glyph three columns wide advances by four and its cell overlaps
        // the next one.
        EXPECT_FLOAT_EQ(glyph.width, 5.0f * pixel);
        EXPECT_FLOAT_EQ(glyph.height, 7.0f * pixel);
        // y is the top edge of the line, so the bottom lies seven font pixels below it.
        EXPECT_FLOAT_EQ(glyph.bottom + glyph.height, 0.936f);
    }
    const kelvo::detail::TextBox box = kelvo::detail::textBox("HP 9", -0.95f, 0.936f, size, false);
    EXPECT_FLOAT_EQ(box.left, -0.95f);
    EXPECT_FLOAT_EQ(box.top, 0.936f);
    EXPECT_FLOAT_EQ(box.bottom, placed[0].bottom);
    // The box ends at the ink of the last glyph, not at the edge of its five-pixel cell, and so
    // agrees with textWidth.
    EXPECT_NEAR(box.right, placed[2].left + static_cast<float>(columnsOf(U'9')) * pixel, 1e-6f);
}

TEST(FontTest, MalformedBytesAreLaidOutAsBoxes) {
    // The D0 has no second byte. It must still take a place in the line as a box, rather than
    // being dropped or merged with the A.
    const std::vector<PlacedGlyph> placed = layout("A\xD0", 0.0f, 0.0f, 0.01f, false);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].glyph, replacementBox());
}

} // namespace
