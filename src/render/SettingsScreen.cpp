// SettingsScreen.cpp — draws the settings screen: title, five rows with their values and the
// cursor marks, and two hint lines; over a dimmed world when opened from the pause menu.
#include "QuillfernGame.hpp"

#include "render/Palette.hpp"
#include "render/Phrase.hpp"
#include "settings/Percent.hpp"

#include <array>
#include <string>

namespace {

constexpr kelvo::Color settingsDimColor{0.025f, 0.035f, 0.06f, 0.95f};

using drawing::Phrase;

constexpr Phrase title{"SETTINGS", "НАСТРОЙКИ"};
constexpr Phrase musicLabel{"MUSIC  ", "МУЗЫКА  "};
constexpr Phrase effectsLabel{"EFFECTS  ", "ЭФФЕКТЫ  "};
constexpr Phrase fullscreenLabel{"FULLSCREEN  ", "ПОЛНЫЙ ЭКРАН  "};
constexpr Phrase onText{"ON", "ВКЛ"};
constexpr Phrase offText{"OFF", "ВЫКЛ"};
// Each language names itself, so the value is part of the phrase and nothing is appended to this
// row.
constexpr Phrase languageRow{"LANGUAGE  ENGLISH", "ЯЗЫК  РУССКИЙ"};
constexpr Phrase backRow{"BACK", "НАЗАД"};
constexpr Phrase movementHint{"MOVEMENT  WASD AND ARROWS", "ДВИЖЕНИЕ  WASD И СТРЕЛКИ"};
constexpr Phrase changeHint{"LEFT RIGHT TO CHANGE", "ВЛЕВО ВПРАВО ИЗМЕНИТЬ"};

} // namespace

void QuillfernGame::renderSettings(kelvo::Renderer2D& renderer) const {
    using namespace drawing;
    // Coming from the main menu, the screen adds no layer and its texts go straight over what the
    // frame holds. Otherwise the layer, at 0.95 alpha, leaves a faint trace of it.
    if (returnScreen != Screen::MainMenu) {
        renderer.drawQuad(0.0f, 0.0f, 3.6f, 2.0f, settingsDimColor);
    }
    renderer.drawText(title.in(russian), 0.0f, 0.68f, 0.034f, accentColor, true);

    // A row's index is its value of settingsSelection, from 0 for music to 4 for BACK, so the
    // order here must match the code that acts on the selection. The strings are built anew in
    // each call and so show the current values.
    const std::array<std::string, 5> rows{
        std::string(musicLabel.in(russian)) + std::to_string(settings::wholePercent(musicVolume)),
        std::string(effectsLabel.in(russian)) + std::to_string(settings::wholePercent(effectsVolume)),
        std::string(fullscreenLabel.in(russian)) + std::string((fullscreen ? onText : offText).in(russian)),
        std::string(languageRow.in(russian)),
        std::string(backRow.in(russian)),
    };
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // The five rows fall at 0.32, 0.15, -0.02, -0.19 and -0.36. A sixth would land at -0.53,
        // on top of the movement hint.
        const float y = 0.32f - static_cast<float>(i) * 0.17f;
        const std::string& row = rows[static_cast<std::size_t>(i)];
        if (i == settingsSelection) {
            renderer.drawText("> " + row + " <", 0.0f, y, 0.016f, selectedColor, true);
        } else {
            renderer.drawText(row, 0.0f, y, 0.016f, textColor, true);
        }
    }
    renderer.drawText(movementHint.in(russian), 0.0f, -0.53f, 0.011f, mutedColor, true);
    renderer.drawText(changeHint.in(russian), 0.0f, -0.68f, 0.011f, mutedColor, true);
}
