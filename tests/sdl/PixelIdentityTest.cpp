// PixelIdentityTest.cpp — the SDL renderer's economical path (hidden quads left out, opaque ones
// unblended, flat ones without a texel fetch) makes exactly the picture of the painter's
// algorithm: game scenes are drawn by both paths into a real OpenGL window on a virtual display
// (Xvfb), read back, and no pixel may differ. The economical path must also earn its name: the
// fragments it has the rasteriser shade, counted by an occlusion query, are fewer wherever
// something opaque hides what was drawn before it, and none are spent on a quad whose part in
// the view is hidden, however far it reaches into the bars around the view. Sprites drawn before
// a texture is made within the frame keep their images when the atlas is rebuilt under them.
//
// The scenes are the game's own, built through its functions: the menus, both worlds early in a
// night and at the peak load, a level-up, the barrel choice, the pause, settings and end screens
// and the debug overlay, each at 1280 by 720, 1920 by 1080 and in a window taller than 16:9,
// whose view sits between bars.
//
// Needs Xvfb (skipped with a message when it is not installed).
#include "support/GameAccess.hpp"
#include "support/Scenes.hpp"
#include "support/VirtualDisplay.hpp"

#include "sdl/GlApi.hpp"
#include "sdl/GlRenderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Game = QuillfernGame;
using Backend = kelvo::Renderer2D::Backend;

struct WindowSize {
    int width;
    int height;
};
constexpr std::array<WindowSize, 3> windowSizes{{{1280, 720}, {1920, 1080}, {1280, 800}}};

// A window with a current OpenGL 3.3 core context, as the application makes it.
class GlWindow {
public:
    explicit GlWindow(WindowSize size) : size_(size) {
        kelvo::sdl::requestContextAttributes();
        window_ = SDL_CreateWindow("Pixel Identity", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width,
                                   size.height, SDL_WINDOW_OPENGL);
        if (window_ != nullptr) {
            context_ = SDL_GL_CreateContext(window_);
        }
        if (context_ != nullptr) {
            gl_ = kelvo::sdl::loadGlApi();
            readPixels_ = reinterpret_cast<decltype(&glReadPixels)>(SDL_GL_GetProcAddress("glReadPixels"));
            genQueries_ = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
            beginQuery_ = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
            endQuery_ = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
            queryResult_ = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
            genQueries_(1, &query_);
        }
    }
    ~GlWindow() {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool open() const { return context_ != nullptr && readPixels_ != nullptr && query_ != 0; }
    const kelvo::sdl::GlApi& gl() const { return gl_; }

    struct Frame {
        std::vector<std::uint8_t> pixels; // RGBA rows from the bottom
        GLuint shaded = 0;                // fragments the game's drawing had shaded
    };

    // One frame drawn by the backend, read back from the drawable before the swap.
    Frame draw(Backend& backend, const std::function<void(kelvo::Renderer2D&)>& render) const {
        kelvo::Renderer2D renderer(backend);
        Frame frame;
        backend.beginFrame(size_.width, size_.height);
        beginQuery_(GL_SAMPLES_PASSED, query_);
        render(renderer);
        backend.endFrame();
        endQuery_(GL_SAMPLES_PASSED);
        queryResult_(query_, GL_QUERY_RESULT, &frame.shaded);
        frame.pixels.resize(static_cast<std::size_t>(size_.width * size_.height) * 4);
        gl_.pixelStorei(GL_PACK_ALIGNMENT, 1);
        readPixels_(0, 0, size_.width, size_.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
        SDL_GL_SwapWindow(window_);
        return frame;
    }

private:
    WindowSize size_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    kelvo::sdl::GlApi gl_;
    decltype(&glReadPixels) readPixels_ = nullptr;
    PFNGLGENQUERIESPROC genQueries_ = nullptr;
    PFNGLBEGINQUERYPROC beginQuery_ = nullptr;
    PFNGLENDQUERYPROC endQuery_ = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC queryResult_ = nullptr;
    GLuint query_ = 0;
};

// hides: something opaque lies over much of what the scene draws before it.
struct Scene {
    const char* name;
    bool hides;
    std::function<void(Game&)> build;
};

void onScreen(Game& game, Game::Screen screen) {
    QuillfernGameTestAccess{game}.screen() = screen;
}

const std::vector<Scene>& sceneTable() {
    static const std::vector<Scene> table{
        {"main menu", true, [](Game&) {}},
        {"main menu in Russian", true, [](Game& game) { QuillfernGameTestAccess{game}.russian() = true; }},
        {"world select", false, [](Game& game) { onScreen(game, Game::Screen::WorldSelect); }},
        {"settings from the main menu", false,
         [](Game& game) {
             onScreen(game, Game::Screen::Settings);
             QuillfernGameTestAccess{game}.returnScreen() = Game::Screen::MainMenu;
         }},
        {"forest early in a night", true, [](Game& game) { scenes::earlyNight(game, Game::World::CursedForest); }},
        {"wastes early in a night", true, [](Game& game) { scenes::earlyNight(game, Game::World::AshWastes); }},
        {"forest at the peak load", true, [](Game& game) { scenes::PeakScene peak(game, Game::World::CursedForest); }},
        {"wastes at the peak load", true, [](Game& game) { scenes::PeakScene peak(game, Game::World::AshWastes); }},
        {"first level-up", true, [](Game& game) { scenes::firstLevelUp(game, Game::World::CursedForest); }},
        {"barrel choice", true,
         [](Game& game) {
             scenes::earlyNight(game, Game::World::AshWastes);
             game.generateBarrelChoices();
             onScreen(game, Game::Screen::BarrelChoice);
         }},
        {"pause", true,
         [](Game& game) {
             scenes::earlyNight(game, Game::World::CursedForest);
             onScreen(game, Game::Screen::Pause);
         }},
        {"settings over the pause menu", true,
         [](Game& game) {
             scenes::earlyNight(game, Game::World::CursedForest);
             onScreen(game, Game::Screen::Settings);
             QuillfernGameTestAccess{game}.returnScreen() = Game::Screen::Pause;
         }},
        {"defeat", true,
         [](Game& game) {
             scenes::earlyNight(game, Game::World::AshWastes);
             onScreen(game, Game::Screen::End);
         }},
        {"debug overlay at the peak load", true,
         [](Game& game) {
             scenes::PeakScene peak(game, Game::World::CursedForest);
             QuillfernGameTestAccess{game}.debugOverlay() = true;
         }},
    };
    return table;
}

// The first pixel where the two pictures differ, and how many do.
struct Difference {
    std::size_t count = 0;
    std::size_t first = 0;
};

Difference compare(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual) {
    Difference difference;
    for (std::size_t pixel = 0; pixel * 4 < expected.size(); ++pixel) {
        for (std::size_t channel = 0; channel < 4; ++channel) {
            if (expected[pixel * 4 + channel] != actual[pixel * 4 + channel]) {
                difference.first = difference.count == 0 ? pixel : difference.first;
                ++difference.count;
                break;
            }
        }
    }
    return difference;
}

std::size_t distinctColours(const std::vector<std::uint8_t>& pixels) {
    std::set<std::uint32_t> colours;
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        colours.insert(static_cast<std::uint32_t>(pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2]));
    }
    return colours.size();
}

// SDL's video and the display are set up once and stay up until the process ends: closing the
// display unloads the GL driver, and under the sanitizers the leak check would then count the
// blocks that the driver's own globals still hold as lost.
class OnVirtualDisplay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (display_ != nullptr || !desktop::onPath("Xvfb")) {
            return;
        }
        display_ = std::make_unique<desktop::VirtualDisplay>(1920, 1080);
        setenv("DISPLAY", display_->name().c_str(), 1);
        videoReady_ = !display_->name().empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    void SetUp() override {
        if (!desktop::onPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed (Debian: apt-get install xvfb); skipping the pixel-identity test";
        }
        ASSERT_TRUE(videoReady_) << "no SDL video on the virtual display: " << SDL_GetError();
    }

    static std::unique_ptr<desktop::VirtualDisplay> display_;
    static bool videoReady_;
};

std::unique_ptr<desktop::VirtualDisplay> OnVirtualDisplay::display_;
bool OnVirtualDisplay::videoReady_ = false;

class PixelIdentity : public OnVirtualDisplay, public testing::WithParamInterface<WindowSize> {};

TEST_P(PixelIdentity, TheEconomicalPathDrawsThePaintersPictureInEveryScene) {
    const WindowSize size = GetParam();
    GlWindow window(size);
    ASSERT_TRUE(window.open()) << SDL_GetError();
    for (const Scene& scene : sceneTable()) {
        Game game;
        scene.build(game);
        GlWindow::Frame painted;
        {
            Backend backend(window.gl(), Backend::DrawingPath::Painted);
            painted = window.draw(backend, [&game](kelvo::Renderer2D& renderer) { game.render(renderer); });
        }
        Backend backend(window.gl(), Backend::DrawingPath::Economical);
        const GlWindow::Frame economical =
            window.draw(backend, [&game](kelvo::Renderer2D& renderer) { game.render(renderer); });
        ASSERT_EQ(economical.pixels.size(), painted.pixels.size());
        EXPECT_GT(distinctColours(painted.pixels), 8u) << scene.name << ": the painted picture is nearly empty";
        const Difference difference = compare(painted.pixels, economical.pixels);
        EXPECT_EQ(difference.count, 0u) << scene.name << ": first at column " << difference.first % size.width
                                         << ", row " << difference.first / size.width << " from the bottom";
        EXPECT_LE(economical.shaded, painted.shaded) << scene.name;
        if (scene.hides) {
            EXPECT_LT(economical.shaded, painted.shaded / 10 * 9) << scene.name << ": too little left out";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PixelIdentity, testing::ValuesIn(windowSizes),
                         [](const testing::TestParamInfo<WindowSize>& param) {
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

// The view's pixels alone count: a quad reaching into the bars is left out when an opaque quad
// over the whole view hides all of it that is ever drawn.
TEST_F(OnVirtualDisplay, AQuadReachingIntoTheBarsIsLeftOutWhenItsPartInTheViewIsHidden) {
    constexpr WindowSize letterboxed{1280, 800};
    constexpr GLuint viewPixels = 1280 * 720;
    constexpr GLuint tallPartInView = 360 * 720; // one unit wide and the view's height
    GlWindow window(letterboxed);
    ASSERT_TRUE(window.open()) << SDL_GetError();
    const auto render = [](kelvo::Renderer2D& renderer) {
        renderer.drawQuad(0.0f, 0.0f, 1.0f, 2.4f, {1.0f, 0.0f, 0.0f, 0.5f});
        renderer.drawQuad(0.0f, 0.0f, 3.6f, 2.0f, {0.0f, 0.5f, 1.0f, 1.0f});
    };
    GlWindow::Frame painted;
    {
        Backend backend(window.gl(), Backend::DrawingPath::Painted);
        painted = window.draw(backend, render);
    }
    Backend backend(window.gl(), Backend::DrawingPath::Economical);
    const GlWindow::Frame economical = window.draw(backend, render);
    EXPECT_EQ(painted.shaded, viewPixels + tallPartInView);
    EXPECT_EQ(economical.shaded, viewPixels);
    EXPECT_EQ(compare(painted.pixels, economical.pixels).count, 0u);
}

// A texture made within a frame rebuilds the atlas under the sprites already drawn: they must
// still show their own images, as when the texture was there before the frame began.
TEST_F(OnVirtualDisplay, SpritesDrawnBeforeATextureIsMadeWithinTheFrameKeepTheirImages) {
    constexpr const char* smallImage = "assets/tiny-dungeon/tile_0096.png"; // 16 by 16
    constexpr const char* largeImage = "assets/tiny-dungeon/tile_0084.png"; // 32 by 32, packed first
    GlWindow window({1280, 720});
    ASSERT_TRUE(window.open()) << SDL_GetError();
    const kelvo::Texture2D small(smallImage);
    GlWindow::Frame before;
    {
        const kelvo::Texture2D large(largeImage);
        Backend backend(window.gl());
        before = window.draw(backend, [&](kelvo::Renderer2D& renderer) {
            renderer.drawSprite(small, -0.5f, 0.0f, 0.6f, 0.6f, {1.0f, 1.0f, 1.0f, 1.0f});
            renderer.drawSprite(large, 0.5f, 0.0f, 0.6f, 0.6f, {1.0f, 1.0f, 1.0f, 1.0f});
        });
    }
    Backend backend(window.gl());
    const GlWindow::Frame within = window.draw(backend, [&](kelvo::Renderer2D& renderer) {
        renderer.drawSprite(small, -0.5f, 0.0f, 0.6f, 0.6f, {1.0f, 1.0f, 1.0f, 1.0f});
        const kelvo::Texture2D large(largeImage);
        renderer.drawSprite(large, 0.5f, 0.0f, 0.6f, 0.6f, {1.0f, 1.0f, 1.0f, 1.0f});
    });
    EXPECT_GT(distinctColours(before.pixels), 8u);
    EXPECT_EQ(compare(before.pixels, within.pixels).count, 0u);
}

} // namespace
