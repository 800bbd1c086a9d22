// SpriteBench.cpp — frame time of the real SDL + OpenGL backend with N moving 32 by 32
// pixel sprites bouncing inside a 1280 by 720 window, vsync and the frame cap off.
//
// Usage: sprite_bench [N]   (default 10000; run on a display, e.g. under xvfb-run)
// Prints: sprites=N mean_ms=… median_ms=… ns_per_sprite=… draw_calls=…
#include "kelvo/Kelvo.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Measures whole frames of the real renderer while a set number of sprites moves and bounces. main
// writes a small PNG, loads it as a texture and hands a SpriteBench to the application, whose loop
// drives update, render and shouldClose. update takes the time from one call to the next, so a
// sample covers everything the loop does in between. The first frames are left out, and once
// enough samples are in, shouldClose ends the run and report prints the figures.
constexpr int warmUpFrames = 60;
constexpr int measuredFrames = 300;
constexpr int defaultSprites = 10000;
constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;
// 32 pixels of the 720-pixel-high view, whose height is 2 screen units.
constexpr float spriteSize = 32.0f * 2.0f / static_cast<float>(windowHeight);
constexpr float halfViewWidth = 16.0f / 9.0f;
constexpr float halfViewHeight = 1.0f;
constexpr int imageSize = 32;

// A 32 by 32 image with an outline, so the sprites are not one flat colour.
std::filesystem::path writeSpriteImage() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < imageSize; ++y) {
        for (int x = 0; x < imageSize; ++x) {
            const bool edge = x == 0 || y == 0 || x == imageSize - 1 || y == imageSize - 1;
            // Stays within a byte: inside the outline the shade runs from 124 at x = 1 to 240 at x
            // = 30, and the green below from 196 down to 80.
            const auto shade = static_cast<std::uint8_t>(edge ? 40 : 120 + 4 * x);
            pixels.insert(pixels.end(), {shade, static_cast<std::uint8_t>(200 - 4 * y), 90, 255});
        }
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("sprite-bench-" + std::to_string(getpid()) + ".png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = imageSize;
    image.height = imageSize;
    image.format = PNG_FORMAT_RGBA;
    // The zero row stride means tightly packed rows, which is how pixels was filled; a result of 0
    // means failure.
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error(path.string() + ": cannot be written");
    }
    return path;
}

struct Sprite {
    float x, y, vx, vy;
};

class SpriteBench final : public kelvo::Game {
public:
    SpriteBench(const kelvo::Texture2D& texture, int count) : texture_(texture) {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> across(-halfViewWidth + spriteSize, halfViewWidth - spriteSize);
        std::uniform_real_distribution<float> upDown(-halfViewHeight + spriteSize, halfViewHeight - spriteSize);
        std::uniform_real_distribution<float> speed(-0.8f, 0.8f);
        sprites_.resize(static_cast<std::size_t>(count));
        for (Sprite& sprite : sprites_) {
            // Braces fix the order of the draws, so with the constant seed each run of the same
            // build starts from the same sprites.
            sprite = {across(random), upDown(random), speed(random), speed(random)};
        }
        frameMs_.reserve(measuredFrames);
    }

    void update(float dt) override {
        const auto now = std::chrono::steady_clock::now();
        // The first sample is taken when frame_ is 61 and the last when it is 360, 300 in all.
        // last_ is set during the warm-up too, so the first one has a valid start.
        if (frame_ > warmUpFrames) {
            frameMs_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        }
        last_ = now;
        ++frame_;
        for (Sprite& sprite : sprites_) {
            move(sprite.x, sprite.vx, dt, halfViewWidth);
            move(sprite.y, sprite.vy, dt, halfViewHeight);
        }
    }

    void render(kelvo::Renderer2D& renderer) override {
        for (const Sprite& sprite : sprites_) {
            renderer.drawSprite(texture_, sprite.x, sprite.y, spriteSize, spriteSize, kelvo::Color{});
        }
        drawCalls_ = renderer.stats().drawCalls;
    }

    bool shouldClose() const override { return frame_ > warmUpFrames + measuredFrames; }

    void report() const {
        std::vector<double> sorted = frameMs_;
        std::sort(sorted.begin(), sorted.end());
        double total = 0.0;
        for (double ms : frameMs_) {
            total += ms;
        }
        const double mean = total / static_cast<double>(frameMs_.size());
        const double median = sorted[sorted.size() / 2];
        // The cost per sprite comes from the median: 2 ms for 10000 sprites is 200 ns. The max
        // keeps a run with no sprites from dividing by zero.
        std::printf("sprites=%zu mean_ms=%.2f median_ms=%.2f ns_per_sprite=%.1f draw_calls=%u\n", sprites_.size(), mean,
                    median, median * 1e6 / static_cast<double>(std::max<std::size_t>(sprites_.size(), 1)), drawCalls_);
    }

private:
    // Bounces off the view's edges.
    static void move(float& position, float& velocity, float dt, float halfExtent) {
        position += velocity * dt;
        const float limit = halfExtent - 0.5f * spriteSize;
        // For y the limit is about 0.956: a sprite at 0.95 moving at 0.8 for 1/60 s reaches 0.963,
        // so it turns back and is put at 0.956. Without the clamp it could still be outside after
        // the next step and turn again.
        if (position > limit || position < -limit) {
            velocity = -velocity;
            position = std::clamp(position, -limit, limit);
        }
    }

    const kelvo::Texture2D& texture_;
    std::vector<Sprite> sprites_;
    std::vector<double> frameMs_;
    std::chrono::steady_clock::time_point last_{};
    int frame_ = 0;
    std::uint32_t drawCalls_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : defaultSprites;
    // The raw frame time: no vsync, no sleep between frames.
    setenv("KELVO_VSYNC", "0", 1);
    try {
        const std::filesystem::path image = writeSpriteImage();
        const kelvo::Texture2D texture(image);
        std::filesystem::remove(image);
        // atoi gives 0 for text that does not start with a number, and the max turns a negative
        // count into 0; it would otherwise become a huge size in resize.
        SpriteBench bench(texture, std::max(count, 0));
        kelvo::Application application(bench, {"Kelvo Sprite Bench", "1", "org.quillfern.SpriteBench", windowWidth,
                                               windowHeight});
        application.run();
        bench.report();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
