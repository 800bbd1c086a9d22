// GameScreens.cpp — the expected look of each screen that the end-to-end runs stop at.
#include "GameScreens.hpp"

#include <array>
#include <string>

namespace e2e {

namespace {

using kelvo::Color;

// Channels run from 0 to 1 and are compared as 8-bit values: 0.82, 0.88 and 0.96 become 209, 224
// and 245, each give or take 3.
constexpr Color textColor{0.82f, 0.88f, 0.96f, 1.0f};
constexpr Color mutedColor{0.42f, 0.5f, 0.62f, 1.0f};
constexpr Color accentColor{0.25f, 0.86f, 1.0f, 1.0f};
constexpr Color selectedColor{1.0f, 0.78f, 0.25f, 1.0f};
constexpr Color dangerColor{1.0f, 0.25f, 0.32f, 1.0f};

// The dark colour shared by every menu backdrop, at the alpha of each screen.
constexpr Color backdrop{0.025f, 0.035f, 0.06f, 1.0f};
// At alpha 0.92, 8% of what lies beneath still shows, so red over an unknown world can be anywhere
// from 3 to 29, rounding included.
constexpr Color pauseDimming{0.025f, 0.035f, 0.06f, 0.92f};
constexpr Color overlayDimming{0.025f, 0.035f, 0.06f, 0.95f};

// The HUD's panels and bars.
constexpr Color leftPanel{0.025f, 0.045f, 0.055f, 0.82f};
// More of the world shows through this panel than through the left one, so the range accepted for
// it is wider: red 2 to 69.
constexpr Color rightPanel{0.025f, 0.045f, 0.055f, 0.76f};
constexpr Color experienceBarBack{0.08f, 0.12f, 0.18f, 1.0f};
constexpr float healthFillX = -0.9f; // near the fill's left end, lit at any health above an eighth
constexpr float healthFillY = 0.89f;
constexpr float experienceBackX = 1.6f; // the far right of the bar, which the fill reaches only near a level
constexpr float experienceBackY = -0.965f;

// Where nothing but the backdrop or the dimmed world shows.
constexpr std::array<std::array<float, 2>, 3> openPlaces{{{-1.5f, -0.6f}, {1.5f, -0.6f}, {0.0f, -0.8f}}};

// The main menu's ground tiles are tinted; a patch of plain ground at the lower left.
constexpr Color groundTint{0.7f, 0.76f, 0.68f, 1.0f};
// Largest difference allowed per channel between the expected mean and the mean of the ground
// area.
constexpr int groundTolerance = 14;

// One label in both languages. The Russian text is UTF-8 with two bytes per Cyrillic letter, so
// its byte length is not its number of glyphs.
struct Words {
    const char* english;
    const char* russian;
    const char* in(bool inRussian) const { return inRussian ? russian : english; }
};

// The probes of a card are all placed relative to x, its centre; the two names are its two lines
// of text, upper one first.
struct Card {
    float x;
    Color highlight;
    std::array<const char*, 2> names;
};
// The order matters: worldSelect takes index 0 for the forest and index 1 for the wastes.
constexpr std::array<Card, 2> worldCards{{
    {-0.52f, {0.38f, 0.68f, 0.22f, 1.0f}, {"CURSED", "FOREST"}},
    {0.52f, {0.82f, 0.38f, 0.16f, 1.0f}, {"ASH", "WASTES"}},
}};
constexpr Color unselectedCardBody{0.07f, 0.1f, 0.16f, 1.0f};
constexpr float cardBodyShade = 0.36f;

// Alpha is set to 1 and not scaled, since the result stands for an opaque colour.
Color shaded(Color colour, float factor) { return {colour.r * factor, colour.g * factor, colour.b * factor, 1.0f}; }

// The coordinates go into the label so that a failure tells which of the places was wrong.
void addOpenPlaces(ScreenExpectation& screen, const ColourRange& want) {
    for (const auto& [x, y] : openPlaces) {
        screen.pixels.push_back({"open place at " + std::to_string(x) + ", " + std::to_string(y), x, y, want});
    }
}

// Both cards are probed whichever is selected, so a highlight left behind on the old card fails as
// well as one missing on the new card. For the forest at x -0.52 the body is read at -0.88 and
// -0.16.
void addCard(ScreenExpectation& screen, const Card& card, bool selected) {
    const std::string which = card.names[0];
    const Color body = selected ? shaded(card.highlight, cardBodyShade) : unselectedCardBody;
    const Color bar = selected ? card.highlight : mutedColor;
    screen.pixels.push_back({which + " card body, left", card.x - 0.36f, -0.15f, exactly(body)});
    screen.pixels.push_back({which + " card body, right", card.x + 0.36f, 0.3f, exactly(body)});
    screen.pixels.push_back({which + " card top bar", card.x + 0.3f, 0.41f, exactly(bar)});
    screen.pixels.push_back({which + " card bottom bar", card.x - 0.3f, -0.45f, exactly(bar)});
    const Color name = selected ? textColor : mutedColor;
    screen.texts.push_back({card.names[0], card.x, 0.0f, 0.011f, name});
    screen.texts.push_back({card.names[1], card.x, -0.1f, 0.011f, name});
}

} // namespace

// Tinting multiplies every pixel by the same factor, so the tinted mean is the plain mean times
// the tint. The cast drops the fraction (101 * 0.7 gives 70), an error below one level and far
// inside groundTolerance.
Rgb menuGroundMean(const fs::path& grassImage) {
    const Rgb grass = Screenshot(grassImage).meanOfAll();
    return {static_cast<int>(static_cast<float>(grass[0]) * groundTint.r),
            static_cast<int>(static_cast<float>(grass[1]) * groundTint.g),
            static_cast<int>(static_cast<float>(grass[2]) * groundTint.b)};
}

// The selection is part of the name, so each selection keeps its own screenshot. A selection
// outside 0 to 2 would expect no entry to be highlighted.
ScreenExpectation mainMenu(Rgb groundMean, int selection) {
    struct Entry {
        const char* text;
        float y;
    };
    constexpr std::array<Entry, 3> entries{{{"PLAY", -0.13f}, {"SETTINGS", -0.27f}, {"EXIT", -0.41f}}};
    ScreenExpectation screen{"main-menu-" + std::to_string(selection), {}, {}, {}};
    // The bounds are given as left, bottom, right, top. The tiles are textured, so a single pixel
    // would prove little and the mean is compared instead.
    screen.areas.push_back({"ground at the lower left", -1.5f, -0.78f, -1.1f, -0.55f, around(groundMean, groundTolerance)});
    screen.texts = {
        {"QUILLFERN", 0.0f, 0.69f, 0.024f, accentColor},
        {"THE NIGHT KNOWS YOUR NAME", 0.0f, 0.47f, 0.008f, mutedColor},
        {"WASD OR ARROWS  ENTER TO SELECT  F3 DEBUG", 0.0f, -0.82f, 0.01f, mutedColor},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool chosen = static_cast<int>(i) == selection;
        screen.texts.push_back({entries[i].text, 0.0f, entries[i].y, 0.013f, chosen ? selectedColor : textColor});
    }
    return screen;
}

// The backdrop is opaque on this screen, so the open places have one exact colour and not a range.
ScreenExpectation worldSelect(WorldCard selected) {
    ScreenExpectation screen{selected == WorldCard::CursedForest ? "world-select-forest" : "world-select-wastes",
                             {}, {}, {}};
    addOpenPlaces(screen, exactly(backdrop));
    addCard(screen, worldCards[0], selected == WorldCard::CursedForest);
    addCard(screen, worldCards[1], selected == WorldCard::AshWastes);
    screen.texts.push_back({"SELECT WORLD", 0.0f, 0.76f, 0.034f, accentColor});
    screen.texts.push_back({"ARROWS  ENTER START  ESC BACK", 0.0f, -0.72f, 0.01f, mutedColor});
    return screen;
}

// The world moves under the HUD, so the translucent panels can only be held to a range, while the
// opaque bars are held to exact colours.
ScreenExpectation playing(WorldCard world) {
    const bool forest = world == WorldCard::CursedForest;
    ScreenExpectation screen{forest ? "run-forest" : "run-wastes", {}, {}, {}};
    screen.pixels = {
        {"left panel beside the stat grid", -0.3f, 0.55f, layerOverAnything(leftPanel)},
        {"left panel below the stat grid", -1.15f, 0.38f, layerOverAnything(leftPanel)},
        {"health bar fill", healthFillX, healthFillY, exactly(dangerColor)},
        {"right panel below the phase line", 1.05f, 0.76f, layerOverAnything(rightPanel)},
        {"experience bar back", experienceBackX, experienceBackY, exactly(experienceBarBack)},
    };
    // The trailing false marks text that starts at x instead of being centred on it. In the clock
    // the digits are skipped, but the colon and the world's name are checked.
    screen.texts = {
        {"HP", -0.95f, 0.936f, 0.01f, textColor, false},
        {"GOLD", -0.95f, 0.75f, 0.01f, selectedColor, false},
        {"DMG", -0.95f, 0.66f, 0.0055f, textColor, false},
        {forest ? "FOREST  ##:##" : "WASTES  ##:##", 0.7f, 0.936f, 0.01f, textColor},
    };
    return screen;
}

// The name leaves out the selection, so the screenshots of successive entries overwrite one
// another under the same name.
ScreenExpectation pause(bool russian, int selection) {
    constexpr std::array<Words, 5> entries{{{"CONTINUE", "ПРОДОЛЖИТЬ"},
                                            {"RESTART", "ЗАНОВО"},
                                            {"SETTINGS", "НАСТРОЙКИ"},
                                            {"MAIN MENU", "ГЛАВНОЕ МЕНЮ"},
                                            {"EXIT", "ВЫХОД"}}};
    ScreenExpectation screen{russian ? "pause-russian" : "pause", {}, {}, {}};
    addOpenPlaces(screen, layerOverAnything(pauseDimming));
    // The bar's colour is known, so this is a much tighter check than the open places: the red bar
    // under the dimming must come out near (26, 13, 21), which shows that the HUD is still drawn
    // beneath the menu.
    screen.pixels.push_back({"dimmed health bar", healthFillX, healthFillY, layerOver(pauseDimming, dangerColor)});
    screen.pixels.push_back(
        {"dimmed experience bar", experienceBackX, experienceBackY, layerOver(pauseDimming, experienceBarBack)});
    screen.texts.push_back({Words{"PAUSED", "ПАУЗА"}.in(russian), 0.0f, 0.67f, 0.038f, accentColor});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool chosen = static_cast<int>(i) == selection;
        // Entries go down in steps of 0.16 from 0.3, which puts the last one, index 4, at -0.34.
        screen.texts.push_back({entries[i].in(russian), 0.0f, 0.3f - 0.16f * static_cast<float>(i), 0.018f,
                                chosen ? selectedColor : textColor});
    }
    return screen;
}

// The language flag decides both the language of all the labels and the value shown in the
// language row. The fullscreen row is expected to be off in every case, as SettingsValues has no
// field for it.
ScreenExpectation settingsOverPause(const SettingsValues& values, int selection) {
    const bool russian = values.russian;
    const std::array<std::string, 5> rows{
        std::string(Words{"MUSIC  ", "МУЗЫКА  "}.in(russian)) + std::to_string(values.musicPercent),
        std::string(Words{"EFFECTS  ", "ЭФФЕКТЫ  "}.in(russian)) + std::to_string(values.effectsPercent),
        Words{"FULLSCREEN  OFF", "ПОЛНЫЙ ЭКРАН  ВЫКЛ"}.in(russian),
        Words{"LANGUAGE  ENGLISH", "ЯЗЫК  РУССКИЙ"}.in(russian),
        Words{"BACK", "НАЗАД"}.in(russian),
    };
    // Only the music level and the language tell the names apart; screens that differ in effects
    // level or selection share a file.
    ScreenExpectation screen{"settings-music-" + std::to_string(values.musicPercent) + (russian ? "-russian" : ""),
                             {}, {}, {}};
    addOpenPlaces(screen, layerOverAnything(overlayDimming));
    screen.pixels.push_back(
        {"dimmed experience bar", experienceBackX, experienceBackY, layerOver(overlayDimming, experienceBarBack)});
    screen.texts.push_back({Words{"SETTINGS", "НАСТРОЙКИ"}.in(russian), 0.0f, 0.68f, 0.034f, accentColor});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == selection;
        // The markers belong to the text, so a selected first row is checked as "> MUSIC  35 <" in
        // the selected colour. A row that only changes colour fails.
        screen.texts.push_back({chosen ? "> " + rows[i] + " <" : rows[i], 0.0f, 0.32f - 0.17f * static_cast<float>(i),
                                0.016f, chosen ? selectedColor : textColor});
    }
    screen.texts.push_back(
        {Words{"MOVEMENT  WASD AND ARROWS", "ДВИЖЕНИЕ  WASD И СТРЕЛКИ"}.in(russian), 0.0f, -0.53f, 0.011f, mutedColor});
    screen.texts.push_back(
        {Words{"LEFT RIGHT TO CHANGE", "ВЛЕВО ВПРАВО ИЗМЕНИТЬ"}.in(russian), 0.0f, -0.68f, 0.011f, mutedColor});
    return screen;
}

// Only the heading and the backdrop are checked, so this expectation holds whatever choices are on
// offer, as long as they stay clear of the open places.
ScreenExpectation levelUp() {
    ScreenExpectation screen{"level-up", {}, {}, {}};
    addOpenPlaces(screen, exactly(backdrop));
    screen.texts.push_back({"LEVEL UP", 0.0f, 0.78f, 0.028f, selectedColor});
    return screen;
}

// As in levelUp, the backdrop is opaque, and the heading is what tells the two screens apart.
ScreenExpectation barrelChoice() {
    ScreenExpectation screen{"barrel-choice", {}, {}, {}};
    addOpenPlaces(screen, exactly(backdrop));
    screen.texts.push_back({"BARREL BONUS", 0.0f, 0.76f, 0.03f, selectedColor});
    return screen;
}

// This screen dims the world instead of hiding it, so the open places get a range: red may be 3 to
// 22, depending on what lies beneath.
ScreenExpectation gameOver() {
    ScreenExpectation screen{"game-over", {}, {}, {}};
    addOpenPlaces(screen, layerOverAnything(overlayDimming));
    screen.texts.push_back({"GAME OVER", 0.0f, 0.55f, 0.042f, dangerColor});
    return screen;
}

} // namespace e2e
