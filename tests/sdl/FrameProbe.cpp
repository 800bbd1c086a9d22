// FrameProbe.cpp — a small program on the SDL backend that draws one known frame for the
// end-to-end test: overlapping and translucent quads, a sprite plain and tinted, a glyph, lines
// of small text, a texture made during the frame in a slot freed during the frame, in a window
// taller than 16:9 so the view is letterboxed. It starts music before its application exists, touches
// the ready file once ten frames are out and closes on Escape.
//
// Usage: kelvo_frame_probe <sprite.png> <replacement.png> <ready-file>
#include "FrameProbeLayout.hpp"

#include "kelvo/Kelvo.hpp"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr int readyAfterFrames = 10;

class ProbeGame final : public kelvo::Game {
public:
    ProbeGame(const kelvo::Texture2D& sprite, std::string spriteFile, std::string replacementFile,
              std::string readyFile)
        : sprite_(sprite), spriteFile_(std::move(spriteFile)), replacementFile_(std::move(replacementFile)),
          readyFile_(std::move(readyFile)), copy_(std::in_place, spriteFile_) {}

    void update(float) override {
        if (++frames_ == readyAfterFrames) {
            std::ofstream(readyFile_) << "ready\n";
        }
    }

    void render(kelvo::Renderer2D& renderer) override {
        using namespace probe;
        for (const Box& box : boxes) {
            renderer.drawQuad(box.x, box.y, box.width, box.height, box.color);
        }
        renderer.drawSprite(sprite_, plainSprite.x, plainSprite.y, spriteSize, spriteSize, kelvo::Color{});
        renderer.drawSprite(sprite_, tintedSprite.x, tintedSprite.y, spriteSize, spriteSize, spriteTint);
        copy_.reset();
        copy_.emplace(replacementFile_);
        renderer.drawSprite(*copy_, replacedSprite.x, replacedSprite.y, replacedSize, replacedSize, kelvo::Color{});
        copy_.reset();
        copy_.emplace(spriteFile_);
        renderer.drawText(glyphText, glyphX, glyphY, glyphSize, glyphColor, true);
        for (const StrokeLine& line : strokeLines) {
            renderer.drawText(line.text, line.x, line.y, line.size, strokeColor, false);
        }
    }

    bool shouldClose() const override { return kelvo::Input::isKeyPressed(kelvo::Key::Escape); }

private:
    const kelvo::Texture2D& sprite_;
    std::string spriteFile_;
    std::string replacementFile_;
    std::string readyFile_;
    std::optional<kelvo::Texture2D> copy_;
    int frames_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: kelvo_frame_probe <sprite.png> <replacement.png> <ready-file>\n", stderr);
        return 2;
    }
    try {
        const kelvo::Texture2D sprite(argv[1]);
        const kelvo::AudioClip music = kelvo::AudioClip::tone(220.0f, 0.5f, 0.2f);
        kelvo::AudioEngine::playMusic(music, 0.5f);
        ProbeGame game(sprite, argv[1], argv[2], argv[3]);
        kelvo::Application application(game, {probe::windowTitle, "1", "org.quillfern.FrameProbe",
                                              probe::windowWidth, probe::windowHeight});
        application.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
