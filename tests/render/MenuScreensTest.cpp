// MenuScreensTest.cpp — the menu list, the main menu, world select and pause as recorded, and
// the selector beside the middle of its entry as the engine lays the entry out.
#include "RecordedCalls.hpp"
#include "common/Font.hpp"
#include "render/Noise.hpp"
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;
using recorded::white;

// The names below only shorten recorded::palette, whose literals are independent of the game's own
// colours. Colours are compared exactly, channel by channel including alpha, so even a small
// change of a palette value in the game shows up here.
constexpr kelvo::Color textColor = recorded::palette::text;
constexpr kelvo::Color mutedColor = recorded::palette::muted;
constexpr kelvo::Color accentColor = recorded::palette::accent;
constexpr kelvo::Color selectedColor = recorded::palette::selected;

// Lines hang from their y; the selector stands this much lower, beside the middle of the line.
float halfLine(float size) {
    // Callers subtract this from an entry's y to get the selector's y. For the second entry of a
    // titled list, the text hangs from 0.3 - 0.16 = 0.14 and the selector sits half the text
    // height below that.
    return 0.5f * kelvo::Renderer2D::textHeight(size);
}

// Every test gets its own fixture and so its own game: a selection, language or run time set
// through the access object cannot leak into another test. Tests set state first, then draw, then
// read the recorded calls by index, so the expected indices follow the drawing order.
class MenuScreensTest : public ::testing::Test {
protected:
    using Screen = void (QuillfernGame::*)(kelvo::Renderer2D&) const;

    // Each call uses a new recorder, so index 0 is the first thing this screen draws, however
    // often a test draws. The calls are returned by value because the recorder ends with the
    // function, which also lets a test hold two frames side by side.
    std::vector<DrawCall> draw(Screen screen) {
        kelvo::headless::RecordingRenderer rec;
        (game.*screen)(rec.renderer());
        return rec.calls();
    }

    // Goes straight to the shared list drawing, without a screen around it, so tests can pass
    // titles, item counts and selections that the real menus do not use.
    std::vector<DrawCall> list(std::string_view title, const std::vector<std::string_view>& items, int selected) {
        kelvo::headless::RecordingRenderer rec;
        game.renderMenuItems(rec.renderer(), title, items, selected);
        return rec.calls();
    }

    // Quads and sprites are skipped and the drawing order is kept. A text drawn twice, such as a
    // title over its shadow, appears twice in the result.
    static std::vector<std::string> texts(const std::vector<DrawCall>& calls) {
        std::vector<std::string> found;
        for (const DrawCall& c : calls) {
            if (c.kind == DrawKind::Text) {
                found.push_back(c.text);
            }
        }
        return found;
    }

    // Must be declared before the access object, which is initialised from it; members are
    // constructed in declaration order.
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
};

TEST_F(MenuScreensTest, TitledListHighlightsTheSelectedItem) {
    const std::vector<DrawCall> calls = list("MENU", {"A", "B", "C"}, 1);
    // One title, three items and one selector. The selector comes directly before the text of its
    // entry, so with item 1 selected the order is title, A, selector, B, C.
    ASSERT_EQ(calls.size(), 5u);
    recorded::expectText(calls[0], "MENU", 0.0f, 0.67f, 0.038f, accentColor);
    recorded::expectText(calls[1], "A", 0.0f, 0.3f, 0.018f, textColor);
    recorded::expectSprite(calls[2], a.selectionTexture(), -0.52f, 0.3f - 0.16f - halfLine(0.018f), 0.075f, 0.075f,
                           white);
    // Positions are compared without tolerance, so the form of the expression matters: start minus
    // index times step can round differently from subtracting the step repeatedly.
    recorded::expectText(calls[3], "B", 0.0f, 0.3f - 0.16f, 0.018f, selectedColor);
    recorded::expectText(calls[4], "C", 0.0f, 0.3f - 2.0f * 0.16f, 0.018f, textColor);
}

TEST_F(MenuScreensTest, UntitledListUsesTheLowerLayout) {
    const std::vector<DrawCall> calls = list("", {"A", "B"}, 0);
    // An empty title adds no call, not even an empty text, so the selector of item 0 is the very
    // first call. This layout starts at -0.13 with a step of 0.14 and smaller text, and its
    // selector stands nearer the centre, at -0.34 instead of -0.52.
    ASSERT_EQ(calls.size(), 3u);
    recorded::expectSprite(calls[0], a.selectionTexture(), -0.34f, -0.13f - halfLine(0.013f), 0.075f, 0.075f, white);
    recorded::expectText(calls[1], "A", 0.0f, -0.13f, 0.013f, selectedColor);
    recorded::expectText(calls[2], "B", 0.0f, -0.13f - 0.14f, 0.013f, textColor);
}

TEST_F(MenuScreensTest, SelectionOutsideTheItemsHighlightsNothing) {
    // One below the first index, the first index past the end of three items, and one far past it.
    // Each must leave the title and three plain texts, with no selector.
    for (const int selected : {-1, 3, 100}) {
        const std::vector<DrawCall> calls = list("T", {"A", "B", "C"}, selected);
        ASSERT_EQ(calls.size(), 4u) << selected;
        for (std::size_t i = 1; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kind, DrawKind::Text);
            recorded::expectColor(calls[i].color, textColor);
        }
    }
    // With no items, selection 0 is itself out of range: only the title remains, and without a
    // title nothing is drawn at all.
    EXPECT_EQ(list("T", {}, 0).size(), 1u);
    EXPECT_TRUE(list("", {}, 0).empty());
}

TEST_F(MenuScreensTest, MainMenuMeadowBandAndFigure) {
    // The frame begins with one background quad at index 0, tiles at 1 to 405, dirt at 406 to 486
    // and the figure at 487. The other main menu test continues from 488.
    const std::vector<DrawCall> calls = draw(&QuillfernGame::renderMainMenu);
    recorded::expectQuad(calls[0], 0.0f, 0.0f, 3.6f, 2.0f, {0.42f, 0.54f, 0.2f, 1.0f});
    // 405 tiles, rows upwards, then 81 dirt sprites, three per column.
    std::set<const kelvo::Texture2D*> seen;
    for (std::size_t k = 0; k < 405; ++k) {
        const DrawCall& tile = calls[1 + k];
        // Columns run from -13 to 13 and rows from -7 to 7: k = 0 is (-13, -7), k = 27 starts the
        // next row at (-13, -6) and k = 404 is (13, 7). The cast to int comes before the
        // subtraction because k is unsigned and would wrap below zero.
        const float column = static_cast<float>(static_cast<int>(k % 27) - 13);
        const float row = static_cast<float>(static_cast<int>(k / 27) - 7);
        const std::uint32_t h = drawing::latticeHash(static_cast<int>(column), static_cast<int>(row), 1201);
        // The test for 17 comes first, so a hash divisible by both 17 and 23, such as 391, takes
        // the first detail texture.
        const kelvo::Texture2D* texture = h % 17u == 0u   ? &a.grassDetailATexture()
                                          : h % 23u == 0u ? &a.grassDetailBTexture()
                                                          : &a.grassTexture();
        EXPECT_EQ(tile.texture, texture) << column << ", " << row;
        seen.insert(tile.texture);
        // The position checks end the test at the first misplaced tile, since a wrong order would
        // otherwise repeat the failure for hundreds of tiles.
        ASSERT_EQ(tile.x, 0.16f * column);
        ASSERT_EQ(tile.y, 0.16f * row);
        // The tiles are wider and slightly taller than the 0.16 step between them, so neighbours
        // overlap.
        EXPECT_EQ(tile.width, 0.29297778f);
        EXPECT_EQ(tile.height, 0.16479999f);
        recorded::expectColor(tile.color, {0.7f, 0.76f, 0.68f, 1.0f});
    }
    // Makes sure the pattern really reached all three textures; otherwise the comparison above
    // could pass without exercising every branch.
    EXPECT_EQ(seen.size(), 3u);
    // The middle row of the dirt path for each column from -13 to 13. Column -13 has centre 3, so
    // its three sprites lie in rows 2, 3 and 4, at y 0.32, 0.48 and 0.64.
    const int centres[27] = {3, 3, 2, 2, 1, 1, 0, 0, -1, -1, -1, -1, 0, 0, 0, 1, 1, 1, 1, 0, 0, -1, -1, -2, -2, -3, -3};
    for (int c = 0; c < 27; ++c) {
        for (int r = 0; r < 3; ++r) {
            const DrawCall& dirt = calls[406 + static_cast<std::size_t>(c * 3 + r)];
            recorded::expectSprite(dirt, a.dirtTexture(), 0.16f * static_cast<float>(c - 13),
                                   0.16f * static_cast<float>(centres[c] - 1 + r), 0.29297778f, 0.16479999f,
                                   {0.76f, 0.76f, 0.72f, 1.0f});
        }
    }
    recorded::expectSprite(calls[487], a.playerFrames()[1], 0.62f, -0.58f, 0.18f, 0.2f, white);

    a.runTime() = 93.25f;
    // The call is copied out of the temporary vector; a reference to its element would dangle once
    // the statement ends.
    const DrawCall figure = draw(&QuillfernGame::renderMainMenu)[487];
    // The figure bobs by at most 0.008 around -0.58. At 93.25 the sine of 186.5 is about -0.91,
    // which puts it near -0.587, clearly apart from the resting height checked above.
    EXPECT_EQ(figure.y, -0.58f + 0.008f * std::sin(2.0f * 93.25f));
}

TEST_F(MenuScreensTest, MainMenuPropsTitleEntriesAndHint) {
    a.mainMenuSelection() = 2;
    const std::vector<DrawCall> calls = draw(&QuillfernGame::renderMainMenu);
    // In order: 488 calls for the ground and figure, 6 props, 4 title texts, 3 entries plus the
    // selector, and the hint, 503 in all.
    ASSERT_EQ(calls.size(), 488u + 6u + 4u + 4u + 1u);
    recorded::expectSprite(calls[488], a.basicTexture(), -0.72f, -0.38f, 0.11f, 0.11f, white);
    recorded::expectSprite(calls[489], a.fastTexture(), 0.74f, -0.28f, 0.1f, 0.1f, white);
    recorded::expectSprite(calls[490], a.heavyTexture(), -0.9f, 0.18f, 0.14f, 0.14f, white);
    recorded::expectSprite(calls[491], a.crateTexture(), 0.84f, 0.14f, 0.15f, 0.15f, white);
    recorded::expectSprite(calls[492], a.experienceTexture(), -0.38f, -0.47f, 0.07f, 0.07f, white);
    recorded::expectSprite(calls[493], a.goldTexture(), 0.38f, -0.43f, 0.08f, 0.08f, white);
    constexpr kelvo::Color shadow{0.02f, 0.05f, 0.04f, 1.0f};
    // Each shadow is drawn before its bright text so that the text covers it. It is shifted right
    // and down by the same amount: 0.012 for the title, 0.006 for the line below.
    recorded::expectText(calls[494], "QUILLFERN", 0.012f, 0.678f, 0.024f, shadow);
    recorded::expectText(calls[495], "QUILLFERN", 0.0f, 0.69f, 0.024f, accentColor);
    recorded::expectText(calls[496], "THE NIGHT KNOWS YOUR NAME", 0.006f, 0.464f, 0.008f, shadow);
    recorded::expectText(calls[497], "THE NIGHT KNOWS YOUR NAME", 0.0f, 0.47f, 0.008f, mutedColor);
    recorded::expectText(calls[498], "PLAY", 0.0f, -0.13f, 0.013f, textColor);
    recorded::expectText(calls[499], "SETTINGS", 0.0f, -0.13f - 0.14f, 0.013f, textColor);
    // The entries use the untitled list layout, so the third one hangs from -0.13 - 0.28 = -0.41,
    // with its selector drawn just before it.
    recorded::expectSprite(calls[500], a.selectionTexture(), -0.34f, -0.13f - 2.0f * 0.14f - halfLine(0.013f), 0.075f,
                           0.075f, white);
    recorded::expectText(calls[501], "EXIT", 0.0f, -0.13f - 2.0f * 0.14f, 0.013f, selectedColor);
    recorded::expectText(calls[502], "WASD OR ARROWS  ENTER TO SELECT  F3 DEBUG", 0.0f, -0.82f, 0.01f, mutedColor);
}

TEST_F(MenuScreensTest, LanguageChangesTextsAndNothingElse) {
    struct ScreenTexts {
        Screen screen;
        std::vector<std::string> russian;
    };
    // Texts are listed in drawing order. The main menu's title and subtitle each appear twice
    // because their shadows are texts too.
    const ScreenTexts cases[] = {
        {&QuillfernGame::renderMainMenu,
         {"QUILLFERN", "QUILLFERN", "НОЧЬ ЗНАЕТ ТВОЕ ИМЯ", "НОЧЬ ЗНАЕТ ТВОЕ ИМЯ", "ИГРАТЬ", "НАСТРОЙКИ", "ВЫХОД",
          "WASD ИЛИ СТРЕЛКИ  ENTER ВЫБОР  F3 ОТЛАДКА"}},
        {&QuillfernGame::renderWorldSelect,
         {"ВЫБЕРИТЕ МИР", "КАЖДАЯ НОЧЬ ИГРАЕТ ПО СВОИМ ПРАВИЛАМ", "ПРОКЛЯТЫЙ", "ЛЕС", "БАЗОВАЯ НОЧЬ",
          "СБАЛАНСИРОВАНО", "ПЕПЕЛЬНАЯ", "ПУСТОШЬ", "+45% ЗДОРОВЬЯ", "+30% УРОНА", "БЫСТРЕЕ  МЕНЬШЕ ЛЕЧЕНИЯ",
          "СТРЕЛКИ  ENTER НАЧАТЬ  ESC НАЗАД"}},
        {&QuillfernGame::renderPause,
         {"ПАУЗА", "ПРОДОЛЖИТЬ", "ЗАНОВО", "НАСТРОЙКИ", "ГЛАВНОЕ МЕНЮ", "ВЫХОД"}},
    };
    for (const ScreenTexts& c : cases) {
        a.russian() = false;
        const std::vector<DrawCall> english = draw(c.screen);
        a.russian() = true;
        std::vector<DrawCall> russian = draw(c.screen);
        EXPECT_EQ(texts(russian), c.russian);
        // Must hold before the loop below, which indexes the English calls by the Russian count.
        ASSERT_EQ(russian.size(), english.size());
        for (std::size_t i = 0; i < russian.size(); ++i) {
            // With the English text put in place of the Russian one, the full comparison
            // afterwards covers everything except the words: positions, sizes, colours, textures
            // and centring.
            russian[i].text = english[i].text;
        }
        recorded::expectSameCalls(russian, english);
    }
}

TEST_F(MenuScreensTest, WorldSelectLayout) {
    a.worldSelection() = 0;
    const std::vector<DrawCall> calls = draw(&QuillfernGame::renderWorldSelect);
    // Background and two headings, then the forest card at 3 to 10, the wastes card at 11 to 19,
    // which has one more detail line, and the hint at 20. Each card starts with three quads,
    // checked in the next test.
    ASSERT_EQ(calls.size(), 3u + 8u + 9u + 1u);
    recorded::expectQuad(calls[0], 0.0f, 0.0f, 3.6f, 2.0f, {0.025f, 0.035f, 0.06f, 1.0f});
    recorded::expectText(calls[1], "SELECT WORLD", 0.0f, 0.76f, 0.034f, accentColor);
    recorded::expectText(calls[2], "EACH NIGHT PLAYS BY ITS OWN RULES", 0.0f, 0.57f, 0.01f, mutedColor);
    recorded::expectSprite(calls[6], a.grassDetailATexture(), -0.52f, 0.19f, 0.34f, 0.28f, {0.72f, 0.84f, 0.62f, 1.0f});
    recorded::expectText(calls[7], "CURSED", -0.52f, 0.0f, 0.011f, textColor);
    recorded::expectText(calls[8], "FOREST", -0.52f, -0.1f, 0.011f, textColor);
    recorded::expectText(calls[9], "THE FIRST NIGHT", -0.52f, -0.24f, 0.0075f, {0.38f, 0.68f, 0.22f, 1.0f});
    recorded::expectText(calls[10], "BALANCED", -0.52f, -0.33f, 0.0075f, {0.38f, 0.68f, 0.22f, 1.0f});
    recorded::expectSprite(calls[14], a.dirtTexture(), 0.52f, 0.19f, 0.34f, 0.28f, {1.0f, 0.55f, 0.3f, 1.0f});
    // The forest is selected here, so its name is in the normal text colour while the name on the
    // other card is muted.
    recorded::expectText(calls[15], "ASH", 0.52f, 0.0f, 0.011f, mutedColor);
    recorded::expectText(calls[19], "FASTER  LESS HEALING", 0.52f, -0.4f, 0.0065f, mutedColor);
    recorded::expectText(calls[20], "ARROWS  ENTER START  ESC BACK", 0.0f, -0.72f, 0.01f, mutedColor);
}

TEST_F(MenuScreensTest, EachCardLightsUpWhenSelected) {
    struct CardCase {
        int selection;
        kelvo::Color forestBody;
        kelvo::Color forestBar;
        kelvo::Color wastesBody;
        kelvo::Color wastesBar;
    };
    constexpr kelvo::Color idle{0.07f, 0.1f, 0.16f, 1.0f};
    // A selected card's body is its bar colour times 0.36, alpha aside: 0.38 becomes 0.1368 and
    // 0.82 becomes 0.2952. The long literals keep the float rounding that the exact comparison
    // needs. Selection 2 matches neither card, so both stay idle.
    const CardCase cases[] = {
        {0, {0.1368f, 0.24480002f, 0.0792f, 1.0f}, {0.38f, 0.68f, 0.22f, 1.0f}, idle, mutedColor},
        {1, idle, mutedColor, {0.29520002f, 0.1368f, 0.057600003f, 1.0f}, {0.82f, 0.38f, 0.16f, 1.0f}},
        {2, idle, mutedColor, idle, mutedColor},
    };
    for (const CardCase& c : cases) {
        a.worldSelection() = c.selection;
        const std::vector<DrawCall> calls = draw(&QuillfernGame::renderWorldSelect);
        recorded::expectQuad(calls[3], -0.52f, -0.02f, 0.86f, 0.88f, c.forestBody);
        // The bars lie 0.43 above and below the card's centre at -0.02, hence 0.41 and -0.45.
        recorded::expectQuad(calls[4], -0.52f, 0.41f, 0.86f, 0.025f, c.forestBar);
        recorded::expectQuad(calls[5], -0.52f, -0.45f, 0.86f, 0.025f, c.forestBar);
        recorded::expectQuad(calls[11], 0.52f, -0.02f, 0.86f, 0.88f, c.wastesBody);
        recorded::expectQuad(calls[12], 0.52f, 0.41f, 0.86f, 0.025f, c.wastesBar);
        recorded::expectQuad(calls[13], 0.52f, -0.45f, 0.86f, 0.025f, c.wastesBar);
        // The picture keeps its tint either way.
        recorded::expectColor(calls[14].color, {1.0f, 0.55f, 0.3f, 1.0f});
    }
}

TEST_F(MenuScreensTest, PauseDimsAndListsFiveEntries) {
    // Choosing the last entry keeps the four plain ones at consecutive indices, 2 to 5, with the
    // selector after them at 6.
    a.pauseSelection() = 4;
    const std::vector<DrawCall> calls = draw(&QuillfernGame::renderPause);
    ASSERT_EQ(calls.size(), 1u + 1u + 5u + 1u);
    recorded::expectQuad(calls[0], 0.0f, 0.0f, 3.6f, 2.0f, {0.025f, 0.035f, 0.06f, 0.92f});
    recorded::expectText(calls[1], "PAUSED", 0.0f, 0.67f, 0.038f, accentColor);
    const char* entries[] = {"CONTINUE", "RESTART", "SETTINGS", "MAIN MENU"};
    for (int i = 0; i < 4; ++i) {
        recorded::expectText(calls[2 + static_cast<std::size_t>(i)], entries[i], 0.0f,
                             0.3f - static_cast<float>(i) * 0.16f, 0.018f, textColor);
    }
    recorded::expectSprite(calls[6], a.selectionTexture(), -0.52f, 0.3f - 4.0f * 0.16f - halfLine(0.018f), 0.075f,
                           0.075f, white);
    recorded::expectText(calls[7], "EXIT", 0.0f, 0.3f - 4.0f * 0.16f, 0.018f, selectedColor);
}

// Where the engine puts the capitals of a recorded line: the union of its glyph cells.
struct Capitals {
    float left = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

Capitals capitalsOf(const DrawCall& text) {
    // The bounds start inside out so that the first glyph replaces them. A line without glyphs
    // keeps them, its middle becomes NaN, and the pixel check below fails rather than passing by
    // accident.
    Capitals found{INFINITY, INFINITY, -INFINITY};
    kelvo::detail::layoutText(text.text, text.x, text.y, text.size, text.centered,
                              [&](std::size_t, float left, float bottom, float, float height) {
                                  found.left = std::min(found.left, left);
                                  found.bottom = std::min(found.bottom, bottom);
                                  found.top = std::max(found.top, bottom + height);
                              });
    return found;
}

// On both menus, in both languages, whichever entry is chosen: the selector's centre lies within
// a pixel of the middle of its entry's capitals in a 1280 by 720 and a 1920 by 1080 window, and
// the selector stands to the left of the entry, clear of it.
TEST_F(MenuScreensTest, TheSelectorStandsBesideTheMiddleOfItsEntry) {
    struct Menu {
        std::string_view name;
        Screen screen;
        // Returns a reference so that the loop can assign the selection. The lambdas must spell
        // out the int& return type, or they would return a copy.
        std::function<int&()> selection;
        int entries;
    };
    const Menu menus[] = {
        {"main menu", &QuillfernGame::renderMainMenu, [&]() -> int& { return a.mainMenuSelection(); }, 3},
        {"pause", &QuillfernGame::renderPause, [&]() -> int& { return a.pauseSelection(); }, 5},
    };
    constexpr float windowHeights[] = {720.0f, 1080.0f};
    constexpr float selectorHalfWidth = 0.5f * 0.075f;
    for (const Menu& menu : menus) {
        for (const bool russian : {false, true}) {
            for (int entry = 0; entry < menu.entries; ++entry) {
                SCOPED_TRACE(std::string(menu.name) + (russian ? ", Russian" : "") + ", entry " + std::to_string(entry));
                a.russian() = russian;
                menu.selection() = entry;
                const std::vector<DrawCall> calls = draw(menu.screen);
                // Searched for by texture, since the two screens draw very different numbers of
                // calls before their lists.
                const auto selector = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& c) {
                    return c.kind == DrawKind::Sprite && c.texture == &a.selectionTexture();
                });
                ASSERT_NE(selector, calls.end());
                ASSERT_NE(selector + 1, calls.end());
                const DrawCall& chosen = *(selector + 1);
                ASSERT_EQ(chosen.kind, DrawKind::Text);
                recorded::expectColor(chosen.color, selectedColor);
                const Capitals capitals = capitalsOf(chosen);
                const float middle = 0.5f * (capitals.bottom + capitals.top);
                for (const float height : windowHeights) {
                    // The view is 2 units high, so one unit is half the window height in pixels:
                    // 360 at 720 and 540 at 1080. One pixel is then about 0.0028 or 0.0019 units,
                    // and the taller window is the stricter one.
                    EXPECT_LE(std::fabs(selector->y - middle) * 0.5f * height, 1.0f)
                        << "selector at " << selector->y << ", middle of the capitals at " << middle << ", window "
                        << height << " pixels high";
                }
                EXPECT_LT(selector->x + selectorHalfWidth, capitals.left);
            }
        }
    }
}

} // namespace
