// DebugOverlay.cpp — twelve lines of figures about the running program (frame rate, entity
// counts, renderer statistics, reserved entity memory), drawn above every screen while F3
// has it on. The same in both languages.
#include "QuillfernGame.hpp"
#include "render/Palette.hpp"

#include <array>
#include <cstddef>
#include <string>

namespace {

constexpr kelvo::Color panelColor{0.015f, 0.025f, 0.04f, 0.9f};
constexpr float lineLeft = -0.96f;
constexpr float firstLine = 0.47f;
constexpr float lineStep = 0.074f;
constexpr float lineSize = 0.009f;

// Bytes counted for one reserved slot of each entity array.
constexpr std::size_t enemySlotBytes = 56;
constexpr std::size_t projectileSlotBytes = 36;
constexpr std::size_t pickupSlotBytes = 20;
constexpr std::size_t crateSlotBytes = 28;
constexpr std::size_t barrelSlotBytes = 24;

} // namespace

void QuillfernGame::renderDebugOverlay(kelvo::Renderer2D& renderer) const {
    using namespace drawing;
    const kelvo::RendererStats stats = renderer.stats();

    renderer.drawQuad(-0.78f, 0.1f, 0.42f, 0.82f, panelColor);

    const int wholeMilliseconds = static_cast<int>(10.0f * frameMilliseconds) / 10;
    const std::size_t entities =
        1 + enemies.size() + projectiles.size() + pickups.size() + crates.size() + barrels.size();
    // The room reserved, not the records held: the figure only grows when an array outgrows it.
    const std::size_t reservedBytes = enemySlotBytes * enemies.capacity() +
                                      projectileSlotBytes * projectiles.capacity() +
                                      pickupSlotBytes * pickups.capacity() + crateSlotBytes * crates.capacity() +
                                      barrelSlotBytes * barrels.capacity();

    const std::array<std::string, 12> lines{
        "FPS " + std::to_string(static_cast<int>(fps)),
        "FRAME " + std::to_string(wholeMilliseconds) + " MS",
        "ENTITIES " + std::to_string(entities),
        "ENEMIES " + std::to_string(enemies.size()),
        "CRATES " + std::to_string(crates.size()),
        "BARRELS " + std::to_string(barrels.size()),
        "PROJECTILES " + std::to_string(projectiles.size()),
        "PARTICLES 0",
        "DRAW CALLS " + std::to_string(stats.drawCalls),
        "TEXTURES " + std::to_string(stats.textures),
        "MEMORY " + std::to_string(reservedBytes / 1024) + " KB",
        "KELVO 0.1.0",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float y = firstLine - static_cast<float>(i) * lineStep;
        renderer.drawText(lines[i], lineLeft, y, lineSize, i == 0 ? selectedColor : textColor, false);
    }
}
