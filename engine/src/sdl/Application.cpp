// Application.cpp — the SDL backend's window, GL context and main loop.
//
// run() initialises SDL video, opens a resizable, high-DPI aware window titled from the
// config with an OpenGL 3.3 core context, then per frame: polls events (closing the window
// ends the loop), calls update(dt) and render(renderer), swaps. dt is the measured time since
// the previous frame, capped at 0.25 s. The first picture in the window is the game's first
// frame: a cleared frame before it would only hold that frame back by a swap and a sleep.
//
// Frame pacing (common/FramePacer): vsync when the driver offers it; when it does not, when
// swaps come back far faster than any display refreshes (a virtual display), and for any
// frame of a hidden or minimised window, a sleep keeps the loop near 60 frames per second.
//
// Environment: KELVO_VSYNC=0 turns off vsync and the sleep, so a benchmark sees the raw
// frame time.
//
// Failures (no display, no GL 3.3 core context, a broken driver, a request the X server
// refuses, the window destroyed by another client) throw std::runtime_error with a one-line
// message, and neither a video driver's probe nor the GL driver writes lines of its own
// before it (sdl/DriverOutput). A lost connection to the X server ends the program with one
// line of its own (sdl/XErrors). Main thread only.
#include "sdl/DriverOutput.hpp"
#include "sdl/GlApi.hpp"
#include "sdl/GlRenderer.hpp"
#include "sdl/Platform.hpp"
#include "sdl/XErrors.hpp"

#include "common/FramePacer.hpp"

#include "kelvo/Application.hpp"
#include "kelvo/Renderer2D.hpp"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvo {

namespace {

using Clock = detail::FramePacer::Clock;

[[noreturn]] void failWith(std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

bool vsyncDisabledByEnvironment() {
    const char* value = std::getenv("KELVO_VSYNC");
    return value != nullptr && std::string_view(value) == "0";
}

// SDL falls back to these when there is no display; a window nobody can see is a failure
// unless SDL_VIDEODRIVER asked for it.
bool invisibleVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver != nullptr && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    return invisible && requested == nullptr;
}

#if defined(__SANITIZE_ADDRESS__)
// The leak checker names the library of a leaked block only while that library is loaded, and
// the GL driver unloads itself when the display closes. Under the sanitizers every library
// loaded by the time the context exists stays loaded, so the suppressions can name the
// driver's own leaks.
void keepLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#else
void keepLibrariesLoaded() {}
#endif

// libwayland finds its server through an inherited socket, an absolute display path or the
// runtime folder; without any of them its probe prints a line of its own on standard error.
bool waylandReachable() {
    const char* socket = std::getenv("WAYLAND_SOCKET");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (socket != nullptr && socket[0] != '\0') || (display != nullptr && display[0] == '/') ||
           (runtime != nullptr && runtime[0] == '/');
}

// SDL's own probe order, without Wayland when it cannot be reached, so a failed start-up
// writes nothing but its one line; a driver asked for through SDL_VIDEODRIVER stays as asked.
void chooseVideoDrivers() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr || waylandReachable()) {
        return;
    }
    std::string order;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view driver = SDL_GetVideoDriver(i);
        if (driver == "wayland") {
            continue;
        }
        if (!order.empty()) {
            order += ',';
        }
        order += driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, order.c_str());
}

// SDL's video subsystem for the length of run().
class VideoSession {
public:
    VideoSession() {
        chooseVideoDrivers();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failWith("cannot initialise SDL video");
        }
        if (invisibleVideoDriver()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot open the window: no display found");
        }
    }
    ~VideoSession() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
};

// The window with its current GL context and the GL functions loaded from it.
class GlWindow {
public:
    GlWindow(const ApplicationConfig& config, sdl::XErrorReport& xErrors) {
        sdl::DriverOutput driverOutput;
        try {
            open(config);
        } catch (const std::runtime_error&) {
            release();
            const std::string driverSaid = driverOutput.takeLastLine();
            if (driverSaid.empty()) {
                throw;
            }
            throw std::runtime_error("cannot open the window: the OpenGL driver failed: " + driverSaid);
        } catch (...) {
            release();
            throw;
        }
        xErrors.watch(window_);
        sdl::attachWindow(window_);
    }

    ~GlWindow() {
        sdl::detachWindow();
        release();
    }

    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    const sdl::GlApi& gl() const { return gl_; }

    // Asks for vsync; false when the driver cannot provide it or it is turned off.
    bool requestVsync(bool wanted) {
        return SDL_GL_SetSwapInterval(wanted ? 1 : 0) == 0 && wanted;
    }

    void drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
    // False while nothing of the window can be seen.
    bool shown() const {
        int width = 0;
        int height = 0;
        drawableSize(width, height);
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0 && width > 0 &&
               height > 0;
    }
    void swap() { SDL_GL_SwapWindow(window_); }

private:
    void open(const ApplicationConfig& config) {
        sdl::requestContextAttributes();
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            failWith("cannot open the window");
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            failWith("cannot create an OpenGL 3.3 core context");
        }
        keepLibrariesLoaded();
        gl_ = sdl::loadGlApi();
    }

    void release() {
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        context_ = nullptr;
        window_ = nullptr;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    sdl::GlApi gl_;
};

// Sleeps when the pacer says so, after the frame's swap.
void pace(detail::FramePacer& pacer, bool shown) {
    if (const auto until = pacer.afterSwap(Clock::now(), shown)) {
        std::this_thread::sleep_until(*until);
    }
}

// Handles the events since the last frame; false once the window was closed.
bool pumpEvents() {
    sdl::beginKeyFrame();
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat == 0) {
                sdl::handleKeyEvent(event.key);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void drawFrame(GlWindow& window, Renderer2D::Backend& backend, Renderer2D& renderer, Game& game) {
    int width = 0;
    int height = 0;
    window.drawableSize(width, height);
    backend.beginFrame(width, height);
    game.render(renderer);
    backend.endFrame();
    window.swap();
}

} // namespace

struct Application::Impl {
    Game& game;
    ApplicationConfig config;
};

Application::Application(Game& game, ApplicationConfig config)
    : impl_(std::make_unique<Impl>(Impl{game, std::move(config)})) {}

Application::~Application() = default;

void Application::run() {
    sdl::XErrorReport xErrors;
    const VideoSession video;
    GlWindow window(impl_->config, xErrors);
    Renderer2D::Backend backend(window.gl());
    Renderer2D renderer(backend);
    const bool paced = !vsyncDisabledByEnvironment();
    detail::FramePacer pacer(window.requestVsync(paced), paced, Clock::now());
    Game& game = impl_->game;
    while (!game.shouldClose() && pumpEvents()) {
        game.update(pacer.nextFrame(Clock::now()));
        drawFrame(window, backend, renderer, game);
        xErrors.check();
        pace(pacer, window.shown());
    }
}

} // namespace kelvo
