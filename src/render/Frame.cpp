// Frame.cpp — the frame's drawing entry: which layers make up each screen, in painter's order,
// then the version text and, on request, the debug overlay above everything.
#include "QuillfernGame.hpp"

#include <array>
#include <span>

namespace {

using Screen = QuillfernGame::Screen;
using Layer = void (QuillfernGame::*)(kelvo::Renderer2D&) const;

// Composes a frame by choosing a list of drawing methods for the current screen and calling them
// in order, so later layers cover earlier ones. layersOf makes the choice from screen and, for the
// settings, from returnScreen as well; render runs the list and then adds what is common to every
// screen. A new screen needs a list here and a case in layersOf, or it is drawn as the running
// night.
constexpr std::array<Layer, 1> mainMenuLayers{&QuillfernGame::renderMainMenu};
constexpr std::array<Layer, 1> worldSelectLayers{&QuillfernGame::renderWorldSelect};
constexpr std::array<Layer, 2> playingLayers{&QuillfernGame::renderWorld, &QuillfernGame::renderHud};
constexpr std::array<Layer, 2> levelUpLayers{&QuillfernGame::renderWorld, &QuillfernGame::renderLevelUp};
constexpr std::array<Layer, 2> barrelChoiceLayers{&QuillfernGame::renderWorld,
                                                  &QuillfernGame::renderBarrelChoice};
constexpr std::array<Layer, 3> pauseLayers{&QuillfernGame::renderWorld, &QuillfernGame::renderHud,
                                           &QuillfernGame::renderPause};
constexpr std::array<Layer, 1> settingsAloneLayers{&QuillfernGame::renderSettings};
constexpr std::array<Layer, 3> settingsOverWorldLayers{&QuillfernGame::renderWorld, &QuillfernGame::renderHud,
                                                       &QuillfernGame::renderSettings};
constexpr std::array<Layer, 2> endLayers{&QuillfernGame::renderWorld, &QuillfernGame::renderEnd};

// The span does not own its layers. It stays valid after the return because the lists have static
// storage; a list local to this function would dangle.
std::span<const Layer> layersOf(Screen screen, Screen returnScreen) {
    switch (screen) {
    case Screen::MainMenu:
        return mainMenuLayers;
    case Screen::WorldSelect:
        return worldSelectLayers;
    case Screen::Playing:
        return playingLayers;
    case Screen::LevelUp:
        return levelUpLayers;
    case Screen::BarrelChoice:
        return barrelChoiceLayers;
    case Screen::Pause:
        return pauseLayers;
    case Screen::Settings:
        // The two lists have different lengths and so different types; converting both to a span
        // gives the conditional one common type. Settings opened from the main menu have no world
        // drawn behind them.
        return returnScreen == Screen::MainMenu ? std::span<const Layer>(settingsAloneLayers)
                                                : std::span<const Layer>(settingsOverWorldLayers);
    case Screen::End:
        return endLayers;
    }
    // A screen value outside the enumeration still shows the running night.
    return playingLayers;
}

constexpr kelvo::Color versionColor{0.5f, 0.54f, 0.62f, 1.0f};

} // namespace

void QuillfernGame::render(kelvo::Renderer2D& renderer) {
    // The layers are const methods taking only the renderer, so one loop can call any of them.
    for (const Layer layer : layersOf(screen, returnScreen)) {
        (this->*layer)(renderer);
    }
    renderVersion(renderer);
    if (debugOverlay) {
        renderDebugOverlay(renderer);
    }
}

void QuillfernGame::renderVersion(kelvo::Renderer2D& renderer) const {
    // A literal of its own, separate from the version passed to the engine in main.cpp; both must
    // be changed together.
    renderer.drawText("v0.6.1", 0.91f, -0.94f, 0.006f, versionColor, true);
}
