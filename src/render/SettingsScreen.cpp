// SettingsScreen.cpp — draws the settings screen: title, five rows with their values and the
// cursor marks, and two hint lines; over a dimmed world when opened from the pause menu.
#include "QuillfernGame.hpp"

#include "render/Palette.hpp"
#include "settings/Percent.hpp"

#include <array>
#include <string>

namespace {

constexpr kelvo::Color settingsDimColor{0.025f, 0.035f, 0.06f, 0.95f};

std::string_view pick(bool russian, std::string_view english, std::string_view russianText) {
    return russian ? russianText : english;
}

} // namespace

void QuillfernGame::renderSettings(kelvo::Renderer2D& renderer) const {
    using namespace drawing;
    if (returnScreen != Screen::MainMenu) {
        renderer.drawQuad(0.0f, 0.0f, 3.6f, 2.0f, settingsDimColor);
    }
    renderer.drawText(pick(russian, "SETTINGS", "НАСТРОЙКИ"), 0.0f, 0.68f, 0.034f, accentColor, true);

    const std::array<std::string, 5> rows{
        std::string(pick(russian, "MUSIC  ", "МУЗЫКА  ")) + std::to_string(settings::wholePercent(musicVolume)),
        std::string(pick(russian, "EFFECTS  ", "ЭФФЕКТЫ  ")) + std::to_string(settings::wholePercent(effectsVolume)),
        std::string(pick(russian, "FULLSCREEN  ", "ПОЛНЫЙ ЭКРАН  ")) +
            std::string(fullscreen ? pick(russian, "ON", "ВКЛ") : pick(russian, "OFF", "ВЫКЛ")),
        std::string(pick(russian, "LANGUAGE  ENGLISH", "ЯЗЫК  РУССКИЙ")),
        std::string(pick(russian, "BACK", "НАЗАД")),
    };
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const float y = 0.32f - static_cast<float>(i) * 0.17f;
        const std::string& row = rows[static_cast<std::size_t>(i)];
        if (i == settingsSelection) {
            renderer.drawText("> " + row + " <", 0.0f, y, 0.016f, selectedColor, true);
        } else {
            renderer.drawText(row, 0.0f, y, 0.016f, textColor, true);
        }
    }
    renderer.drawText(pick(russian, "MOVEMENT  WASD AND ARROWS", "ДВИЖЕНИЕ  WASD И СТРЕЛКИ"), 0.0f, -0.53f, 0.011f,
                      mutedColor, true);
    renderer.drawText(pick(russian, "LEFT RIGHT TO CHANGE", "ВЛЕВО ВПРАВО ИЗМЕНИТЬ"), 0.0f, -0.68f, 0.011f,
                      mutedColor, true);
}
