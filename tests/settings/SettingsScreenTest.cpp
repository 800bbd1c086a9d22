// SettingsScreenTest.cpp — the settings screen's cursor, adjustments, saves and way back.
#include "settings/SettingsFixture.hpp"

#include "kelvo/headless/Headless.hpp"
#include "settings/Percent.hpp"

#include <vector>

using namespace settings_test;
using Input = QuillfernGame::MenuInput;
using kelvo::headless::MusicCallKind;

namespace {

// The inputs below are filled by position, in the order up, down, left, right, confirm, back. A
// change to the order of MenuInput's fields would still compile and give these constants other
// meanings.
constexpr Input none{};
constexpr Input up{true, false, false, false, false, false};
constexpr Input down{false, true, false, false, false, false};
constexpr Input left{false, false, true, false, false, false};
constexpr Input right{false, false, false, true, false, false};
constexpr Input confirm{false, false, false, false, true, false};
constexpr Input back{false, false, false, false, false, true};

// Joins keys that are down in the same frame, so that one updateSettings call sees them together.
Input operator|(Input a, Input b) {
    return {a.up || b.up, a.down || b.down, a.left || b.left, a.right || b.right,
            a.confirm || b.confirm, a.back || b.back};
}

class SettingsScreenTest : public SettingsFileTest {
protected:
    // The base must run first: it points the configuration folder and HOME at the scratch folder,
    // and the game loads its settings when it is constructed. Start-up without a usable file
    // writes the defaults, so that file is removed and the engine records are cleared; what a test
    // then finds comes from its own steps.
    void SetUp() override {
        SettingsFileTest::SetUp();
        game = std::make_unique<QuillfernGame>();
        access = std::make_unique<QuillfernGameTestAccess>(QuillfernGameTestAccess{*game});
        access->screen() = QuillfernGame::Screen::Settings;
        access->returnScreen() = QuillfernGame::Screen::Pause;
        std::filesystem::remove(currentFile());
        kelvo::headless::clearRecords();
    }
    // Puts the cursor on a row without a key press: 0 is music, 1 effects, 2 fullscreen, 3 the
    // language and 4 the way back.
    void select(int item) { access->settingsSelection() = item; }
    // Tells only that the file exists, so a test that checks for one more save has to remove the
    // file first.
    bool saved() const { return std::filesystem::exists(currentFile()); }

    std::unique_ptr<QuillfernGame> game;
    // Refers to the game above; members are destroyed in reverse order, so this goes first.
    std::unique_ptr<QuillfernGameTestAccess> access;
};

} // namespace

// With five rows, up from row 0 lands on 4 and down from 4 lands on 0.
TEST_F(SettingsScreenTest, CursorWrapsBothWaysAndUpDownCancel) {
    game->updateSettings(up);
    EXPECT_EQ(access->settingsSelection(), 4);
    game->updateSettings(down);
    EXPECT_EQ(access->settingsSelection(), 0);
    game->updateSettings(up | down);
    EXPECT_EQ(access->settingsSelection(), 0);
    EXPECT_FALSE(saved()) << "moving the cursor saves nothing";
}

TEST_F(SettingsScreenTest, MusicStepsUpToExactlyOneAndEveryStepSaves) {
    // The music starts at 35 and rises by 10 a step; the step from 95 is cut to 100, and the last
    // one stays there.
    const std::vector<int> shown{45, 55, 65, 75, 85, 95, 100, 100};
    for (int expected : shown) {
        std::filesystem::remove(currentFile());
        game->updateSettings(right);
        EXPECT_EQ(settings::wholePercent(access->musicVolume()), expected);
        EXPECT_TRUE(saved()) << "also a step at the limit rewrites the file";
        // An assertion that ends the test, because back() on an empty list is undefined.
        ASSERT_FALSE(kelvo::headless::musicCalls().empty());
        EXPECT_EQ(kelvo::headless::musicCalls().back().kind, MusicCallKind::SetVolume);
        EXPECT_EQ(kelvo::headless::musicCalls().back().volume, access->musicVolume());
    }
    // Compared exactly, since wholePercent would hide a small float remainder above or below the
    // limit. The same holds for 0 after the ten steps down.
    EXPECT_EQ(access->musicVolume(), 1.0f);
    EXPECT_EQ(kelvo::headless::musicCalls().size(), shown.size());
    for (int i = 0; i < 10; ++i) {
        game->updateSettings(left);
    }
    EXPECT_EQ(access->musicVolume(), 0.0f);
}

// In float, one step down from 0.65 ends just below 0.55. The shown percentage must therefore be
// rounded; cutting off the fraction would show 54.
TEST_F(SettingsScreenTest, EffectsStepDownShowsFiftyFiveAndCallsNoEngine) {
    select(1);
    game->updateSettings(left);
    EXPECT_LT(access->effectsVolume(), 0.55f);
    EXPECT_EQ(settings::wholePercent(access->effectsVolume()), 55);
    EXPECT_TRUE(saved());
    EXPECT_TRUE(kelvo::headless::musicCalls().empty());
}

// The volumes are compared as exact floats with the defaults, so even a change too small to show
// as a percentage would fail.
TEST_F(SettingsScreenTest, ConfirmOnVolumesChangesNothing) {
    for (int item : {0, 1}) {
        select(item);
        game->updateSettings(confirm);
        EXPECT_EQ(access->musicVolume(), 0.35f);
        EXPECT_EQ(access->effectsVolume(), 0.65f);
        EXPECT_FALSE(saved());
        EXPECT_EQ(access->screen(), QuillfernGame::Screen::Settings);
    }
}

// If each key toggled on its own, left and right together would flip the value twice and leave it
// as it was. Both starting values are tried, so a toggle that merely sets true would fail too.
TEST_F(SettingsScreenTest, TogglesActOncePerFrameWhateverKeysCombine) {
    struct Case {
        Input input;
        bool toggled;
    };
    const std::vector<Case> cases{{left, true},          {right, true},          {confirm, true},
                                  {left | right, true},  {right | confirm, true}, {left | confirm, true},
                                  {none, false},         {up | down, false}};
    for (const Case& c : cases) {
        for (const bool before : {false, true}) {
            // Works as an exclusive or: true with a toggle gives false, and true without one stays
            // true.
            const bool after = before != c.toggled;
            select(2);
            access->fullscreen() = before;
            // Leaves only this step's requests in the record, which must then hold exactly one
            // entry with the new value, or none.
            kelvo::headless::clearRecords();
            game->updateSettings(c.input);
            EXPECT_EQ(access->fullscreen(), after);
            EXPECT_EQ(kelvo::headless::fullscreenRequests(),
                      c.toggled ? std::vector<bool>{after} : std::vector<bool>{});

            select(3);
            access->russian() = before;
            game->updateSettings(c.input);
            EXPECT_EQ(access->russian(), after);
        }
    }
}

TEST_F(SettingsScreenTest, LeavingReturnsToTheOpeningScreen) {
    select(4);
    // The back row has nothing to adjust, so left and right neither leave nor save.
    game->updateSettings(left | right);
    EXPECT_EQ(access->screen(), QuillfernGame::Screen::Settings);
    EXPECT_FALSE(saved());
    game->updateSettings(confirm);
    EXPECT_EQ(access->screen(), QuillfernGame::Screen::Pause);
    EXPECT_FALSE(saved()) << "leaving saves nothing";

    // The first half has left the screen, so it is opened again by hand, this time from the main
    // menu, to show that the way back follows returnScreen. The back key works from row 2 and
    // leaves the cursor there.
    access->screen() = QuillfernGame::Screen::Settings;
    access->returnScreen() = QuillfernGame::Screen::MainMenu;
    select(2);
    game->updateSettings(back);
    EXPECT_EQ(access->screen(), QuillfernGame::Screen::MainMenu);
    EXPECT_EQ(access->settingsSelection(), 2);
}

// Both keys count in one frame: the music goes from 35 to 25 and is written, and the screen still
// changes to Pause. If back were handled first and ended the update, the step would be lost.
TEST_F(SettingsScreenTest, AdjustmentWithBackIsSavedBeforeLeaving) {
    game->updateSettings(left | back);
    EXPECT_EQ(settings::wholePercent(access->musicVolume()), 25);
    EXPECT_TRUE(saved());
    EXPECT_EQ(read(currentFile()), canonicalFile(25, 65, 0, 0));
    EXPECT_EQ(access->screen(), QuillfernGame::Screen::Pause);
}

// Left and right together take one step down, 35 to 25, rather than cancelling out at 35. Confirm
// adds nothing to either direction.
TEST_F(SettingsScreenTest, LeftWinsOverRightOnAVolumeRow) {
    struct Case {
        int item;
        Input input;
        int music;
        int effects;
    };
    const std::vector<Case> cases{
        {0, left | right, 25, 65},         {0, left | right | confirm, 25, 65}, {0, right | confirm, 45, 65},
        {1, left | right, 35, 55},         {1, left | confirm, 35, 55},         {1, right | confirm, 35, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + ": " + std::to_string(c.music) + " " + std::to_string(c.effects));
        // One game serves all the cases, so the volumes go back to their defaults before each;
        // otherwise the steps would add up.
        access->musicVolume() = 0.35f;
        access->effectsVolume() = 0.65f;
        select(c.item);
        kelvo::headless::clearRecords();
        game->updateSettings(c.input);
        EXPECT_EQ(settings::wholePercent(access->musicVolume()), c.music);
        EXPECT_EQ(settings::wholePercent(access->effectsVolume()), c.effects);
        EXPECT_EQ(read(currentFile()), canonicalFile(c.music, c.effects, 0, 0));
        // Only the music row tells the engine, once, with the volume it now has.
        const auto& calls = kelvo::headless::musicCalls();
        // Must hold before calls[0] is read below.
        ASSERT_EQ(calls.size(), c.item == 0 ? 1u : 0u);
        if (c.item == 0) {
            EXPECT_EQ(calls[0].kind, MusicCallKind::SetVolume);
            EXPECT_EQ(calls[0].volume, access->musicVolume());
        }
    }
}

// The cursor moves first, and left, right or confirm then acts on the row it reached. From
// effects, up with left ends on music and lowers it from 35 to 25, while effects stays at 65.
TEST_F(SettingsScreenTest, AnAdjustmentActsOnTheItemTheCursorMovedTo) {
    using Screen = QuillfernGame::Screen;
    // The starting row and the keys, followed by the whole state expected afterwards, so that a
    // change to the wrong row shows up as well.
    struct Case {
        const char* name;
        int from;
        Input input;
        int to;
        int music;
        int effects;
        bool fullscreen;
        bool russian;
        Screen screen;
    };
    const std::vector<Case> cases{
        {"up onto music and lower it", 1, up | left, 0, 25, 65, false, false, Screen::Settings},
        {"down onto effects and raise it", 0, down | right, 1, 35, 75, false, false, Screen::Settings},
        {"down onto fullscreen and confirm", 1, down | confirm, 2, 35, 65, true, false, Screen::Settings},
        {"down from back wraps to music", 4, down | left, 0, 25, 65, false, false, Screen::Settings},
        {"up from music wraps to back, which adjusts nothing", 0, up | right, 4, 35, 65, false, false,
         Screen::Settings},
        {"down onto back and confirm leaves", 3, down | confirm, 4, 35, 65, false, false, Screen::Pause},
        {"up off back and confirm toggles the language", 4, up | confirm, 3, 35, 65, false, true, Screen::Settings},
        {"up and down cancel, the item stays", 2, up | down | right, 2, 35, 65, true, false, Screen::Settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed for each case, or a file saved by an earlier one would make saved() true here.
        std::filesystem::remove(currentFile());
        access->screen() = Screen::Settings;
        access->musicVolume() = 0.35f;
        access->effectsVolume() = 0.65f;
        access->fullscreen() = false;
        access->russian() = false;
        select(c.from);
        game->updateSettings(c.input);
        EXPECT_EQ(access->settingsSelection(), c.to);
        EXPECT_EQ(settings::wholePercent(access->musicVolume()), c.music);
        EXPECT_EQ(settings::wholePercent(access->effectsVolume()), c.effects);
        EXPECT_EQ(access->fullscreen(), c.fullscreen);
        EXPECT_EQ(access->russian(), c.russian);
        EXPECT_EQ(access->screen(), c.screen);
        // Derived from the expected values: any difference from the state set above means that a
        // save must have happened. Moving the cursor or leaving through the back row changes none
        // of them, so no file may appear.
        const bool adjusted = c.music != 35 || c.effects != 65 || c.fullscreen || c.russian;
        EXPECT_EQ(saved(), adjusted);
        if (adjusted) {
            // The two flags convert to 0 or 1, which is how the file stores them.
            EXPECT_EQ(read(currentFile()), canonicalFile(c.music, c.effects, c.fullscreen, c.russian));
        }
    }
}
