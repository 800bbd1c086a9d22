// frame_bench.cpp — the game's frame on the real SDL + OpenGL backend beside a bare window that
// only clears and swaps, in one run.
//
// For each window size (1280 by 720, 1920 by 1080) and each scene (twenty seconds into a forest
// night, and the peak load), round after round: the scene is drawn by the game through
// kelvo::Application for some frames, then a bare SDL2 + OpenGL 3.3 core window of the same size
// clears and swaps for as many, so both see the same machine load. Pacing is off (KELVO_VSYNC=0
// and a swap interval of 0 for the bare window). A frame's wall time runs from one frame's start
// to the next; its CPU time is that of the whole process over the same span (getrusage), the
// software rasteriser's threads included. The scene stands still: the world is not stepped, so
// every frame draws the same picture.
//
// Prints, per size and scene, the median wall and CPU milliseconds per frame of the game and of
// the bare window and their ratios.
//
// Usage: frame_bench [rounds, default 5] [frames per run, default 120]
// Needs a display of at least 1920 by 1080 (bench/compare_frame.sh starts one on Xvfb and runs an
// older revision's build in alternation); run from the repository root, where the assets are.
#include "support/Scenes.hpp"

#include "kelvo/Kelvo.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int defaultRounds = 5;
constexpr int defaultFrames = 120;
// Frames left out at the start of every run: the atlas upload and the rasteriser's first
// compilation of each shader state.
constexpr int warmUpFrames = 20;

struct Size {
    int width;
    int height;
};
constexpr std::array<Size, 2> sizes{{{1280, 720}, {1920, 1080}}};

struct Sample {
    double wallMs;
    double cpuMs;
};

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Takes one sample per frame start, after the warm-up.
class FrameClock {
public:
    explicit FrameClock(int frames) : frames_(frames) {}

    void tick() {
        const Clock::time_point now = Clock::now();
        const double cpu = processCpuMs();
        if (ticks_ > warmUpFrames) {
            samples_.push_back({std::chrono::duration<double, std::milli>(now - lastWall_).count(), cpu - lastCpu_});
        }
        lastWall_ = now;
        lastCpu_ = cpu;
        ++ticks_;
    }
    bool done() const { return static_cast<int>(samples_.size()) >= frames_; }
    const std::vector<Sample>& samples() const { return samples_; }

private:
    int frames_;
    int ticks_ = 0;
    Clock::time_point lastWall_{};
    double lastCpu_ = 0.0;
    std::vector<Sample> samples_;
};

// The game object's frame, drawn over and over without stepping its world.
class StillScene final : public kelvo::Game {
public:
    StillScene(QuillfernGame& game, FrameClock& clock) : game_(game), clock_(clock) {}

    void update(float) override { clock_.tick(); }
    void render(kelvo::Renderer2D& renderer) override { game_.render(renderer); }
    bool shouldClose() const override { return clock_.done(); }

private:
    QuillfernGame& game_;
    FrameClock& clock_;
};

std::vector<Sample> runGame(QuillfernGame& game, Size size, int frames) {
    FrameClock clock(frames);
    StillScene still(game, clock);
    kelvo::Application application(still, {"Frame Bench", "1", "org.quillfern.FrameBench", size.width, size.height});
    application.run();
    return clock.samples();
}

// An SDL2 window with an OpenGL 3.3 core context that clears and swaps.
std::vector<Sample> runBareWindow(Size size, int frames) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("Bare Window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        throw std::runtime_error(std::string("bare window: ") + SDL_GetError());
    }
    SDL_GL_SetSwapInterval(0);
    const auto clearColor = reinterpret_cast<decltype(&glClearColor)>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<decltype(&glClear)>(SDL_GL_GetProcAddress("glClear"));
    clearColor(0.025f, 0.035f, 0.06f, 1.0f);
    FrameClock clock(frames);
    while (!clock.done()) {
        clock.tick();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        clear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return clock.samples();
}

struct Scene {
    const char* name;
    std::function<void(QuillfernGame&)> build;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

struct Series {
    std::vector<double> wall;
    std::vector<double> cpu;
    void add(const std::vector<Sample>& samples) {
        for (const Sample& sample : samples) {
            wall.push_back(sample.wallMs);
            cpu.push_back(sample.cpuMs);
        }
    }
};

int positiveArgument(int argc, char** argv, int index, int fallback) {
    if (argc <= index) {
        return fallback;
    }
    const int value = std::atoi(argv[index]);
    if (value <= 0) {
        throw std::runtime_error(std::string("not a positive count: ") + argv[index]);
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const int rounds = positiveArgument(argc, argv, 1, defaultRounds);
        const int frames = positiveArgument(argc, argv, 2, defaultFrames);
        setenv("KELVO_VSYNC", "0", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The game's settings are loaded, and written when missing, in a folder of the run's own.
        std::string config = (std::filesystem::temp_directory_path() / "frame-bench-XXXXXX").string();
        if (mkdtemp(config.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);

        const std::array<Scene, 2> sceneList{{
            {"early-night", [](QuillfernGame& game) { scenes::earlyNight(game, QuillfernGame::World::CursedForest); }},
            {"peak-load", [](QuillfernGame& game) { scenes::PeakScene peak(game); }},
        }};
        std::vector<std::unique_ptr<QuillfernGame>> games;
        for (const Scene& scene : sceneList) {
            games.push_back(std::make_unique<QuillfernGame>());
            scene.build(*games.back());
        }

        std::array<std::array<Series, 2>, sizes.size()> game{};
        std::array<Series, sizes.size()> bare{};
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t s = 0; s < sizes.size(); ++s) {
                for (std::size_t scene = 0; scene < sceneList.size(); ++scene) {
                    game[s][scene].add(runGame(*games[scene], sizes[s], frames));
                    bare[s].add(runBareWindow(sizes[s], frames));
                }
            }
            std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
        }

        std::printf("%-10s %-12s %9s %9s %7s %9s %9s %7s\n", "size", "scene", "wall ms", "bare ms", "ratio", "cpu ms",
                    "bare cpu", "ratio");
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            const double bareWall = median(bare[s].wall);
            const double bareCpu = median(bare[s].cpu);
            for (std::size_t scene = 0; scene < sceneList.size(); ++scene) {
                const double wall = median(game[s][scene].wall);
                const double cpu = median(game[s][scene].cpu);
                const std::string size = std::to_string(sizes[s].width) + "x" + std::to_string(sizes[s].height);
                std::printf("%-10s %-12s %9.2f %9.2f %7.2f %9.2f %9.2f %7.2f\n", size.c_str(), sceneList[scene].name,
                            wall, bareWall, wall / bareWall, cpu, bareCpu, cpu / bareCpu);
            }
        }
        std::filesystem::remove_all(config);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
