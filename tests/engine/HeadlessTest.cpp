// HeadlessTest.cpp — the headless backend runs a game frame by frame and records what it
// draws, plays and asks of the window; tests hold keys.
#include "kelvo/Kelvo.hpp"
#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace headless = kelvo::headless;
using headless::DrawKind;

// The tests take this list as the complete set of keys. It is written by hand, so a key added to
// kelvo::Key stays untested until it is added here.
constexpr std::array allKeys{kelvo::Key::W,     kelvo::Key::A,        kelvo::Key::S,        kelvo::Key::D,
                             kelvo::Key::Up,    kelvo::Key::Left,     kelvo::Key::Down,     kelvo::Key::Right,
                             kelvo::Key::Confirm1, kelvo::Key::Confirm2, kelvo::Key::Escape, kelvo::Key::F3};

// Counts its frames, asks to close after closeAfter updates (0: never) and draws one text
// with the frame number.
class CountingGame : public kelvo::Game {
public:
    explicit CountingGame(int closeAfter) : closeAfter_(closeAfter) {}

    void update(float dt) override {
        dts.push_back(dt);
        ++updates;
    }
    void render(kelvo::Renderer2D& renderer) override {
        ++renders;
        renderer.drawText(std::to_string(updates), 0.0f, 0.0f, 0.01f, {}, true);
    }
    // Compares with >= so that a game whose counter already stands at the limit asks to close
    // before its first frame.
    bool shouldClose() const override { return closeAfter_ != 0 && updates >= closeAfter_; }

    std::vector<float> dts;
    int updates = 0;
    int renders = 0;

private:
    int closeAfter_;
};

// Records, held keys and the frame limit are reached through free functions and outlive a single
// test. The fixture therefore clears records and keys before each test and lifts the frame limit
// after it.
class HeadlessTest : public testing::Test {
protected:
    void SetUp() override {
        headless::clearRecords();
        headless::releaseAllKeys();
    }
    // 0 means no limit. A limit left behind would cut short a later test that sets none, such as
    // RunWithoutALimitGoesOnUntilClose.
    void TearDown() override { headless::setFrameLimit(0); }

    // The application lives only for this call, while the game belongs to the caller, so its
    // counters can be read once run has returned.
    static void run(kelvo::Game& game) {
        kelvo::Application app(game, {"Test", "0.0.0", "org.example.test", 1280, 720});
        app.run();
    }
};

TEST_F(HeadlessTest, RunStepsSixtiethsOfASecondUntilTheFrameLimit) {
    // This game never asks to close, so the frame limit is the only thing that ends the run.
    CountingGame game(0);
    headless::setFrameLimit(5);
    run(game);
    EXPECT_EQ(game.updates, 5);
    EXPECT_EQ(game.renders, 5);
    for (const float dt : game.dts) {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    }
}

TEST_F(HeadlessTest, RunEndsAsSoonAsTheGameAsksToClose) {
    CountingGame game(3);
    // The limit is a net: if the request to close were ignored, the run would stop after 100
    // frames and fail instead of hanging.
    headless::setFrameLimit(100);
    run(game);
    EXPECT_EQ(game.updates, 3);
    EXPECT_EQ(game.renders, 3);

    CountingGame closed(3);
    closed.updates = 3; // already asking to close: no frame runs
    run(closed);
    EXPECT_EQ(closed.renders, 0);
}

TEST_F(HeadlessTest, RunWithoutALimitGoesOnUntilClose) {
    // 200 frames are more than the limits of 5 and 100 used by the other tests, so a limit still
    // in force would show as a smaller count.
    CountingGame game(200);
    run(game);
    EXPECT_EQ(game.updates, 200);
}

TEST_F(HeadlessTest, TheRecorderKeepsEveryCallWithItsArgumentsInOrder) {
    headless::RecordingRenderer rec;
    kelvo::Renderer2D& r = rec.renderer();
    r.drawQuad(0.1f, 0.2f, 0.3f, 0.4f, {0.5f, 0.6f, 0.7f, 0.8f});
    std::string text = "ЖЁ v0";
    r.drawText(text, -0.95f, 0.936f, 0.01f, {1.0f, 0.0f, 0.0f, 1.0f}, false);
    text = "changed"; // the recorder keeps its own copy
    ASSERT_EQ(rec.calls().size(), 2u);
    // Refers to an entry inside the recorder, so it may be used only until rec.clear() further
    // down.
    const headless::DrawCall& quad = rec.calls()[0];
    EXPECT_EQ(quad.kind, DrawKind::Quad);
    EXPECT_EQ(quad.texture, nullptr);
    // The recorder stores the values unchanged, so they are compared exactly. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array{quad.x, quad.y, quad.width, quad.height}), (std::array{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ((std::array{quad.color.r, quad.color.g, quad.color.b, quad.color.a}),
              (std::array{0.5f, 0.6f, 0.7f, 0.8f}));
    const headless::DrawCall& line = rec.calls()[1];
    EXPECT_EQ(line.kind, DrawKind::Text);
    EXPECT_EQ(line.text, "ЖЁ v0");
    EXPECT_EQ((std::array{line.x, line.y, line.size}), (std::array{-0.95f, 0.936f, 0.01f}));
    EXPECT_FALSE(line.centered);
    EXPECT_EQ(line.color.g, 0.0f);
    rec.clear();
    EXPECT_TRUE(rec.calls().empty());
}

TEST_F(HeadlessTest, SpritesRecordTheirTexture) {
    headless::RecordingRenderer rec;
    kelvo::Texture2D texture("assets/ability-icons/damage.png");
    rec.renderer().drawSprite(texture, 1.0f, -1.0f, 0.14f, 0.14f, {0.72f, 0.76f, 0.84f, 1.0f});
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].kind, DrawKind::Sprite);
    // The record holds the address of the caller's texture, not a copy, so it is of use only while
    // that texture lives.
    EXPECT_EQ(rec.calls()[0].texture, &texture);
    EXPECT_EQ(rec.calls()[0].width, 0.14f);
    EXPECT_EQ(rec.calls()[0].color.r, 0.72f);
}

TEST_F(HeadlessTest, StatsReportWhatTheTestSetAndCountTheQueries) {
    headless::RecordingRenderer rec;
    EXPECT_EQ(rec.renderer().stats().drawCalls, 0u);
    rec.setStats({7, 3});
    const kelvo::RendererStats stats = rec.renderer().stats();
    EXPECT_EQ(stats.drawCalls, 7u);
    EXPECT_EQ(stats.textures, 3u);
    // Two queries so far: the one before setStats and the one after it.
    EXPECT_EQ(rec.statsQueries(), 2);
    rec.clear();
    // Has to come before the next stats() call, which would itself be counted.
    EXPECT_EQ(rec.statsQueries(), 0);
    EXPECT_EQ(rec.renderer().stats().textures, 3u); // clearing keeps the stats
}

TEST_F(HeadlessTest, EveryKeyReadsHeldExactlyWhileTheTestHoldsIt) {
    for (const kelvo::Key key : allKeys) {
        SCOPED_TRACE(static_cast<int>(key));
        headless::setKeyHeld(key, true);
        for (const kelvo::Key other : allKeys) {
            // One key is held while all twelve are read, so two keys that shared a slot would be
            // caught.
            EXPECT_EQ(kelvo::Input::isKeyPressed(other), other == key);
        }
        headless::setKeyHeld(key, false);
        EXPECT_FALSE(kelvo::Input::isKeyPressed(key));
    }
    // Holds every key at once, so that a release which missed one of them would show.
    for (const kelvo::Key key : allKeys) {
        headless::setKeyHeld(key, true);
    }
    headless::releaseAllKeys();
    for (const kelvo::Key key : allKeys) {
        EXPECT_FALSE(kelvo::Input::isKeyPressed(key));
    }
}

TEST_F(HeadlessTest, ValuesOutsideTheKeyListAreNeverHeld) {
    // Values that name no key. Setting them must neither make them read as held nor touch anything
    // else.
    for (const int value : {4, -1, 13, 1000}) {
        const auto key = static_cast<kelvo::Key>(value);
        headless::setKeyHeld(key, true);
        EXPECT_FALSE(kelvo::Input::isKeyPressed(key));
    }
    // A stray value that landed in the slot of a real key would show up here.
    for (const kelvo::Key key : allKeys) {
        EXPECT_FALSE(kelvo::Input::isKeyPressed(key));
    }
}

TEST_F(HeadlessTest, SoundsMusicAndFullscreenAreRecordedInOrderUntilCleared) {
    // The clips are named locals because the records keep their addresses, which are compared
    // below.
    const float notes[] = {440.0f, 660.0f};
    const kelvo::AudioClip shot = kelvo::AudioClip::tone(620.0f, 0.035f, 0.12f);
    const kelvo::AudioClip music = kelvo::AudioClip::sequence(notes, 0.1f, 0.07f);
    // Music, sounds and fullscreen requests are mixed on purpose. Each kind goes to a list of its
    // own, so order is kept within a list but not between them.
    kelvo::AudioEngine::playMusic(music, 0.35f);
    kelvo::AudioEngine::play(shot, 0.5f);
    kelvo::AudioEngine::play(shot, 0.25f);
    kelvo::AudioEngine::setMusicVolume(0.0f);
    kelvo::Window::setFullscreen(true);
    kelvo::Window::setFullscreen(false);

    ASSERT_EQ(headless::playedSounds().size(), 2u);
    EXPECT_EQ(headless::playedSounds()[0].clip, &shot);
    EXPECT_EQ(headless::playedSounds()[0].volume, 0.5f);
    EXPECT_EQ(headless::playedSounds()[1].volume, 0.25f);
    ASSERT_EQ(headless::musicCalls().size(), 2u);
    EXPECT_EQ(headless::musicCalls()[0].kind, headless::MusicCallKind::Play);
    EXPECT_EQ(headless::musicCalls()[0].clip, &music);
    EXPECT_EQ(headless::musicCalls()[0].volume, 0.35f);
    EXPECT_EQ(headless::musicCalls()[1].kind, headless::MusicCallKind::SetVolume);
    // A volume change concerns no particular clip, so its record has none.
    EXPECT_EQ(headless::musicCalls()[1].clip, nullptr);
    EXPECT_EQ(headless::musicCalls()[1].volume, 0.0f);
    EXPECT_EQ(headless::fullscreenRequests(), (std::vector<bool>{true, false}));

    headless::clearRecords();
    EXPECT_TRUE(headless::playedSounds().empty());
    EXPECT_TRUE(headless::musicCalls().empty());
    EXPECT_TRUE(headless::fullscreenRequests().empty());
}

} // namespace
