// SettingsDrawingTest.cpp — the drawn settings screen in both languages.
#include "settings/SettingsFixture.hpp"

#include "kelvo/headless/Headless.hpp"
#include "render/Palette.hpp"

#include <vector>

using kelvo::headless::DrawKind;

namespace {

// One expected text call, holding only what differs between rows. expectLines itself demands a
// text call at x 0 that is centred, so a row drawn off the middle fails although nothing here
// mentions it.
struct Line {
    std::string text;
    float y;
    float size;
    kelvo::Color color;
};

// Exact comparison without a tolerance, one channel at a time, so a failure names the channel that
// is off.
void expectColor(kelvo::Color actual, kelvo::Color expected) {
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

void expectLines(const std::vector<kelvo::headless::DrawCall>& calls, const std::vector<Line>& lines) {
    // Fatal because the loop indexes the calls by position in the expected lines and would read
    // past the end if fewer were drawn. It leaves only this function, not the calling test.
    ASSERT_EQ(calls.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(calls[i].kind, DrawKind::Text);
        EXPECT_EQ(calls[i].text, lines[i].text);
        EXPECT_EQ(calls[i].x, 0.0f);
        EXPECT_EQ(calls[i].y, lines[i].y);
        EXPECT_EQ(calls[i].size, lines[i].size);
        EXPECT_TRUE(calls[i].centered);
        expectColor(calls[i].color, lines[i].color);
    }
}

} // namespace

TEST(SettingsDrawing, FromTheMainMenuInEnglishWithDefaults) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    // Constructing a game already loads the settings file, so each value the screen prints is set
    // here instead of being left to what the load found.
    a.musicVolume() = 0.35f;
    a.effectsVolume() = 0.65f;
    a.fullscreen() = false;
    a.russian() = false;
    a.returnScreen() = QuillfernGame::Screen::MainMenu;
    a.settingsSelection() = 0;
    kelvo::headless::RecordingRenderer recorder;
    game.renderSettings(recorder.renderer());
    using namespace drawing;
    // The rows step down by 0.17 from 0.32, the fifth standing at about -0.36. The positions are
    // written as float products because they are compared exactly. The first expected call is the
    // title, so a dimming quad would fail here.
    expectLines(recorder.calls(), {
                                      {"SETTINGS", 0.68f, 0.034f, accentColor},
                                      {"> MUSIC  35 <", 0.32f, 0.016f, selectedColor},
                                      {"EFFECTS  65", 0.32f - 0.17f, 0.016f, textColor},
                                      {"FULLSCREEN  OFF", 0.32f - 2.0f * 0.17f, 0.016f, textColor},
                                      {"LANGUAGE  ENGLISH", 0.32f - 3.0f * 0.17f, 0.016f, textColor},
                                      {"BACK", 0.32f - 4.0f * 0.17f, 0.016f, textColor},
                                      {"MOVEMENT  WASD AND ARROWS", -0.53f, 0.011f, mutedColor},
                                      {"LEFT RIGHT TO CHANGE", -0.68f, 0.011f, mutedColor},
                                  });
}

TEST(SettingsDrawing, FromThePauseMenuInRussianDimsTheWorld) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.musicVolume() = 1.0f;
    // In floats this lies just under 0.55, and times 100 just under 55: a percentage cut off
    // instead of rounded would be drawn as 54.
    a.effectsVolume() = 0.65f - 0.1f;
    a.fullscreen() = true;
    a.russian() = true;
    a.returnScreen() = QuillfernGame::Screen::Pause;
    // Rows count from 0 at the music row, so 3 marks the language row.
    a.settingsSelection() = 3;
    kelvo::headless::RecordingRenderer recorder;
    game.renderSettings(recorder.renderer());
    const auto& calls = recorder.calls();
    ASSERT_FALSE(calls.empty());
    // The quad must be the first call, since later calls are drawn over it and the text has to
    // stay readable.
    EXPECT_EQ(calls[0].kind, DrawKind::Quad);
    EXPECT_EQ(calls[0].x, 0.0f);
    EXPECT_EQ(calls[0].y, 0.0f);
    EXPECT_EQ(calls[0].width, 3.6f);
    EXPECT_EQ(calls[0].height, 2.0f);
    expectColor(calls[0].color, {0.025f, 0.035f, 0.06f, 0.95f});
    using namespace drawing;
    // With the quad taken off the front, the remaining calls must stand exactly where they do
    // without dimming.
    expectLines({calls.begin() + 1, calls.end()},
                {
                    {"НАСТРОЙКИ", 0.68f, 0.034f, accentColor},
                    {"МУЗЫКА  100", 0.32f, 0.016f, textColor},
                    {"ЭФФЕКТЫ  55", 0.32f - 0.17f, 0.016f, textColor},
                    {"ПОЛНЫЙ ЭКРАН  ВКЛ", 0.32f - 2.0f * 0.17f, 0.016f, textColor},
                    {"> ЯЗЫК  РУССКИЙ <", 0.32f - 3.0f * 0.17f, 0.016f, selectedColor},
                    {"НАЗАД", 0.32f - 4.0f * 0.17f, 0.016f, textColor},
                    {"ДВИЖЕНИЕ  WASD И СТРЕЛКИ", -0.53f, 0.011f, mutedColor},
                    {"ВЛЕВО ВПРАВО ИЗМЕНИТЬ", -0.68f, 0.011f, mutedColor},
                });
}

TEST(SettingsDrawing, OnlyTheMainMenuAsTheWayBackLeavesTheScreenUndimmed) {
    using Screen = QuillfernGame::Screen;
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (const Screen back : {Screen::MainMenu, Screen::Pause, Screen::Playing, Screen::End}) {
        SCOPED_TRACE(static_cast<int>(back));
        a.returnScreen() = back;
        // A fresh recorder for each round, so that call 0 is the first call of this drawing and
        // not of an earlier one.
        kelvo::headless::RecordingRenderer recorder;
        game.renderSettings(recorder.renderer());
        ASSERT_FALSE(recorder.calls().empty());
        // Comparing two truth values tests both directions: a quad for the three other screens,
        // none for the main menu.
        EXPECT_EQ(recorder.calls()[0].kind == DrawKind::Quad, back != Screen::MainMenu);
    }
}

TEST(SettingsDrawing, TheMarksFollowTheCursorAndNothingElse) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.returnScreen() = QuillfernGame::Screen::MainMenu;
    // No row has index -1, so this drawing has no marks and serves as the reference. Language and
    // volumes can stay as loaded, because both drawings come from the same game.
    a.settingsSelection() = -1;
    kelvo::headless::RecordingRenderer unmarked;
    game.renderSettings(unmarked.renderer());
    for (int selection = 0; selection < 5; ++selection) {
        SCOPED_TRACE(selection);
        a.settingsSelection() = selection;
        kelvo::headless::RecordingRenderer recorder;
        game.renderSettings(recorder.renderer());
        ASSERT_EQ(recorder.calls().size(), unmarked.calls().size());
        for (std::size_t i = 0; i < recorder.calls().size(); ++i) {
            const kelvo::headless::DrawCall& call = recorder.calls()[i];
            const kelvo::headless::DrawCall& plain = unmarked.calls()[i];
            // Rows are calls 1 to 5; the title and the hints never change.
            const bool marked = static_cast<int>(i) == selection + 1;
            // With selection 2, call 3 must be the reference text between the marks, while the
            // other calls keep text and colour. Position and size stay the same even for the
            // marked row.
            EXPECT_EQ(call.text, marked ? "> " + plain.text + " <" : plain.text);
            expectColor(call.color, marked ? drawing::selectedColor : plain.color);
            EXPECT_EQ(call.y, plain.y);
            EXPECT_EQ(call.size, plain.size);
        }
    }
}
