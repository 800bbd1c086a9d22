// SettingsFileTest.cpp — reading, validating, migrating and writing the settings file.
#include "settings/SettingsFixture.hpp"

#include <optional>
#include <vector>

using namespace settings_test;

namespace {

// Plain copies of the four settings, because the game that loaded them is gone by the time a test
// looks at them.
struct Loaded {
    float music;
    float effects;
    bool fullscreen;
    bool russian;
};

// Stands for one start of the game: the constructor reads the settings file and, when there is no
// usable one, writes a replacement. A test must therefore lay out its files before calling this.
Loaded loadGame() {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    return {a.musicVolume(), a.effectsVolume(), a.fullscreen(), a.russian()};
}

// The starting values 0.35 and 0.65 as whole percents, with both switches off. Tests compare the
// file with this text byte for byte.
const std::string defaultsFile = canonicalFile(35, 65, 0, 0);

struct FileCase {
    const char* name;
    std::string content;
    bool accepted; // false: the defaults are in use and written over the file
    // Only music varies among the accepted cases; the test expects effects 20 and both switches on
    // for each of them. It is ignored when the file is refused.
    int music = 80;
};

// Joins a body to a checksum worked out from another text, for cases where the written values and
// the summed ones are meant to differ.
std::string withChecksum(const std::string& body, std::uint32_t checksum) {
    return body + "checksum=" + hex8(checksum) + "\n";
}

// The cases pin down that the checksum covers the values as read, put back into canonical form,
// and not the raw text. So "music=35abc" passes with the sum of payload(35, 20, 1, 1), and
// reordered keys or CRLF line ends pass with the sum of the plain body.
std::vector<FileCase> fileCases() {
    const std::string body = payload(80, 20, 1, 1);
    // The prefix goes into the hash, so the same four values have another checksum in the older
    // file's format.
    const std::string sum = hex8(fnv1a(currentPrefix, body));
    auto upper = sum;
    for (char& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string crlf;
    for (const char c : canonicalFile(80, 20, 1, 1)) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string shortSum = sum;
    // Strips leading zeros but keeps the last digit: "00ab12cd" becomes "ab12cd", and a sum of
    // zeros would still leave "0" instead of an empty value.
    while (shortSum.size() > 1 && shortSum[0] == '0') {
        shortSum.erase(0, 1);
    }
    // Some cases differ by a single character. "music=" at the very end of the file is passed
    // over, while "music=" with a line feed is a failed conversion. substr(10) cuts off exactly
    // "version=1" and its line feed. A switch of 2 or -1 is refused even with the checksum of 0,
    // so it may not quietly count as off. The nine-digit checksum ends in the right eight digits
    // and would match if it were cut to 32 bits.
    return {
        {"canonical", canonicalFile(80, 20, 1, 1), true},
        {"crlf line ends", crlf, true},
        {"keys out of order", "checksum=" + sum + "\nrussian=1\nfullscreen=1\neffects=20\nmusic=80\nversion=1\n", true},
        {"duplicate key, last wins", "music=5\n" + canonicalFile(80, 20, 1, 1), true},
        {"unknown lines", "hello\ncolour=blue\n" + canonicalFile(80, 20, 1, 1), true},
        {"unknown pair", "colour=blue\n" + canonicalFile(80, 20, 1, 1), true},
        {"blank and text after values", "version= 1\nmusic=80 \neffects=20abc\nfullscreen=1\r\nrussian=1\nchecksum=" + sum, true},
        {"last line without line feed", body + "checksum=" + sum, true},
        {"checksum upper case", body + "checksum=" + upper + "\n", true},
        {"checksum with 0x and short", body + "checksum=0x" + shortSum + "\n", true},
        {"blank before a key", "version=1\n music=80\neffects=20\nfullscreen=1\nrussian=1\nchecksum=" + sum + "\n", false},
        {"empty line before a key", "version=1\n\nmusic=80\neffects=20\nfullscreen=1\nrussian=1\nchecksum=" + sum + "\n", false},
        {"wrong case", "version=1\nMusic=80\neffects=20\nfullscreen=1\nrussian=1\nchecksum=" + sum + "\n", false},
        {"music 101", canonicalFile(101, 20, 1, 1), false},
        {"music -1", canonicalFile(-1, 20, 1, 1), false},
        {"effects 150", canonicalFile(80, 150, 1, 1), false},
        {"fullscreen 2", canonicalFile(80, 20, 2, 1), false},
        {"fullscreen 2 with the checksum of 0", withChecksum(payload(80, 20, 2, 1), fnv1a(currentPrefix, payload(80, 20, 0, 1))), false},
        {"russian -1 with the checksum of 0", withChecksum(payload(80, 20, 1, -1), fnv1a(currentPrefix, payload(80, 20, 1, 0))), false},
        {"russian -1", canonicalFile(80, 20, 1, -1), false},
        {"version 2", "version=2\n" + canonicalFile(80, 20, 1, 1).substr(10), false},
        {"no version line", canonicalFile(80, 20, 1, 1).substr(10), false},
        {"music 35abc counts as 35", withChecksum("version=1\nmusic=35abc\neffects=20\nfullscreen=1\nrussian=1\n", fnv1a(currentPrefix, payload(35, 20, 1, 1))), true, 35},
        {"music abc fails to convert", withChecksum("version=1\nmusic=abc\neffects=20\nfullscreen=1\nrussian=1\n", fnv1a(currentPrefix, body)), false},
        {"conversion failure after the checksum", canonicalFile(80, 20, 1, 1) + "music=abc\n", false},
        {"a later checksum converts again", body + "checksum=zz\nchecksum=" + sum + "\n", true},
        {"file ends after checksum=", body + "checksum=", false},
        {"changed value with the old checksum", payload(90, 20, 1, 1) + "checksum=" + sum + "\n", false},
        {"written with the older prefix", canonicalFile(80, 20, 1, 1, legacyPrefix), false},
        {"music out of 32 bits", withChecksum("version=1\nmusic=99999999999\neffects=20\nfullscreen=1\nrussian=1\n", fnv1a(currentPrefix, body)), false},
        {"checksum of more than 32 bits", body + "checksum=1" + sum + "\n", false},
        {"a checksum that fails to convert after a good one", canonicalFile(80, 20, 1, 1) + "checksum=zz\n", false},
        {"an empty value is a conversion failure", canonicalFile(80, 20, 1, 1) + "music=\n", false},
        {"file ends right after a later key's =", canonicalFile(80, 20, 1, 1) + "music=", true},
        {"trailing text without =", canonicalFile(80, 20, 1, 1) + "music", true},
        {"line feeds after the last line", canonicalFile(80, 20, 1, 1) + "\n\n\n\n", true},
        {"white space before values", "version=\t1\nmusic=\v80\neffects=\f20\nfullscreen=\r1\nrussian=+1\nchecksum= \t" + sum + "\n", true},
    };
}

} // namespace

TEST_F(SettingsFileTest, FirstStartWritesTheDefaults) {
    const Loaded loaded = loadGame();
    EXPECT_EQ(loaded.music, 0.35f);
    EXPECT_EQ(loaded.effects, 0.65f);
    EXPECT_FALSE(loaded.fullscreen);
    EXPECT_FALSE(loaded.russian);
    EXPECT_EQ(read(currentFile()), defaultsFile);
    // Writing the defaults must not create a file at the older location.
    EXPECT_FALSE(std::filesystem::exists(legacyFile()));
}

TEST_F(SettingsFileTest, FileContentsAndTheirOutcomes) {
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the file, so it does not matter whether the case before left its
        // own content or the defaults.
        write(currentFile(), c.content);
        const Loaded loaded = loadGame();
        if (c.accepted) {
            EXPECT_EQ(loaded.music, static_cast<float>(c.music) / 100.0f);
            EXPECT_EQ(loaded.effects, 0.2f);
            EXPECT_TRUE(loaded.fullscreen);
            EXPECT_TRUE(loaded.russian);
            EXPECT_EQ(read(currentFile()), c.content) << "an accepted file is left as it is";
        } else {
            EXPECT_EQ(loaded.music, 0.35f);
            // A refused file is refused whole: "music 101" carries a valid effects value of 20,
            // yet effects goes back to 65 percent too.
            EXPECT_EQ(loaded.effects, 0.65f);
            EXPECT_FALSE(loaded.fullscreen);
            EXPECT_FALSE(loaded.russian);
            EXPECT_EQ(read(currentFile()), defaultsFile);
        }
    }
}

TEST_F(SettingsFileTest, UsableOlderFileIsMigratedAndLeftUntouched) {
    // Summed with the older prefix, which is what makes the file valid at the older location.
    const std::string legacy = canonicalFile(80, 20, 1, 0, legacyPrefix);
    write(legacyFile(), legacy);
    const Loaded loaded = loadGame();
    EXPECT_EQ(loaded.music, 0.8f);
    EXPECT_EQ(loaded.effects, 0.2f);
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_FALSE(loaded.russian);
    // The migrated copy holds the same values but the checksum of the current prefix, so it is not
    // a plain copy of the older file.
    EXPECT_EQ(read(currentFile()), canonicalFile(80, 20, 1, 0));
    EXPECT_EQ(read(legacyFile()), legacy);

    // A valid older file with other values: if it were read again, music would be 0.1 instead of
    // 0.8.
    write(legacyFile(), canonicalFile(10, 10, 0, 1, legacyPrefix));
    EXPECT_EQ(loadGame().music, 0.8f) << "once the current file exists the older one is not read";
}

TEST_F(SettingsFileTest, UnusableOlderFileGivesDefaults) {
    const std::string legacy = canonicalFile(80, 20, 1, 0); // current prefix: wrong for this location
    write(legacyFile(), legacy);
    EXPECT_EQ(loadGame().music, 0.35f);
    EXPECT_EQ(read(currentFile()), defaultsFile);
    EXPECT_EQ(read(legacyFile()), legacy);
}

TEST_F(SettingsFileTest, UnusableCurrentFileIsReplacedWithoutReadingTheOlderOne) {
    write(currentFile(), "garbage");
    // A perfectly usable older file, so falling back to it would show as music 0.8 instead of the
    // default.
    write(legacyFile(), canonicalFile(80, 20, 1, 0, legacyPrefix));
    EXPECT_EQ(loadGame().music, 0.35f);
    EXPECT_EQ(read(currentFile()), defaultsFile);
}

TEST_F(SettingsFileTest, EveryWholePercentRoundTrips) {
    for (int percent = 0; percent <= 100; ++percent) {
        // Effects run the opposite way, so both volumes go through every percent and a mix-up of
        // the two shows everywhere except at 50.
        write(currentFile(), canonicalFile(percent, 100 - percent, 0, 0));
        QuillfernGame game;
        QuillfernGameTestAccess a{game};
        ASSERT_EQ(a.musicVolume(), static_cast<float>(percent) / 100.0f);
        // Saves without changing anything: turning a percent into a float and back must give the
        // same number, or settings would drift with each start and save.
        game.saveSettings();
        ASSERT_EQ(read(currentFile()), canonicalFile(percent, 100 - percent, 0, 0)) << percent;
    }
}

// A file where a folder should be means there is no settings file: it is missing, not
// unreadable, and nothing is said.
TEST_F(SettingsFileTest, UnwritableFolderKeepsValuesInMemory) {
    // A regular file cannot have entries below it, so creating the configuration folder fails even
    // for root, whom permissions would not stop.
    write(root / "blocker", "a file where the folder should be");
    setenv("XDG_CONFIG_HOME", (root / "blocker" / "config").c_str(), 1);
    // Capturing starts before the game is constructed, because loading happens in the constructor.
    // It ends with the next check, so output of the later save is not examined.
    testing::internal::CaptureStderr();
    QuillfernGame game;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    QuillfernGameTestAccess a{game};
    EXPECT_EQ(a.musicVolume(), 0.35f);
    a.musicVolume() = 0.9f;
    // This save has nowhere to write; it must return normally and leave the changed volume in
    // place.
    game.saveSettings();
    EXPECT_EQ(a.musicVolume(), 0.9f);
    EXPECT_FALSE(std::filesystem::exists(root / "blocker" / "config"));
}

namespace {

// No value and an empty value are different cases here: the first removes the variable, the second
// sets it to an empty string.
void setOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    // Copies the text, since the pointer from getenv may no longer be valid once the variable is
    // changed.
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Loads from a working directory of its own that sees the assets, with the two configuration
// variables as given (none: unset); the environment and the working directory are restored
// afterwards.
Loaded loadIn(const std::filesystem::path& work, const std::optional<std::string>& xdg,
              const std::optional<std::string>& home) {
    std::filesystem::create_directories(work);
    const std::filesystem::path before = std::filesystem::current_path();
    // The link's target is absolute, so it resolves from inside the new directory. Creating it
    // throws if the name is taken, so the work folder must not hold an "assets" entry yet.
    std::filesystem::create_directory_symlink(before / "assets", work / "assets");
    // Both variables are read before either is changed, so that what is put back afterwards is the
    // caller's environment.
    const std::optional<std::string> previousHome = environmentValue("HOME");
    const std::optional<std::string> previousXdg = environmentValue("XDG_CONFIG_HOME");
    std::filesystem::current_path(work);
    setOrUnset("XDG_CONFIG_HOME", xdg);
    setOrUnset("HOME", home);
    const Loaded loaded = loadGame();
    std::filesystem::current_path(before);
    setOrUnset("HOME", previousHome);
    setOrUnset("XDG_CONFIG_HOME", previousXdg);
    return loaded;
}

// With both variables unset the game keeps its settings in the working directory itself.
Loaded loadWithoutConfigurationDirectory(const std::filesystem::path& work) {
    return loadIn(work, std::nullopt, std::nullopt);
}

// Counts the direct entries only, not those in subfolders; the link to the assets counts as one.
std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

} // namespace

// A relative XDG_CONFIG_HOME is ignored, as an empty one is.
TEST_F(SettingsFileTest, LocationFollowsTheEnvironment) {
    const std::filesystem::path home = root / "home";
    const std::filesystem::path work = root / "work";
    const std::filesystem::path xdg = root / "xdg";
    const std::filesystem::path underHome = home / ".config" / "quillfern" / "settings.cfg";
    const std::filesystem::path inWork = work / "quillfern-settings.cfg";
    const struct {
        const char* name;
        std::optional<std::string> xdg;
        bool homeSet;
        // Where the defaults must turn up, which shows the location the game chose.
        std::filesystem::path file;
    } cases[] = {
        {"an absolute XDG_CONFIG_HOME", xdg.string(), true, xdg / "quillfern" / "settings.cfg"},
        {"an empty XDG_CONFIG_HOME", "", true, underHome},
        {"no XDG_CONFIG_HOME", std::nullopt, true, underHome},
        {"a relative XDG_CONFIG_HOME", "config", true, underHome},
        {"a relative XDG_CONFIG_HOME from here", "./config", true, underHome},
        {"a relative XDG_CONFIG_HOME and no HOME", "config", false, inWork},
        {"neither variable", std::nullopt, false, inWork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::filesystem::path& folder : {home, work, xdg}) {
            // Without this a file written in an earlier round could satisfy the check, and the
            // assets link in the work folder would be in the way. remove_all deletes the link, not
            // the assets behind it.
            std::filesystem::remove_all(folder);
        }
        // Only the home folder itself is made; the folders below it, or the XDG folder, are left
        // for the game to create.
        std::filesystem::create_directories(home);
        loadIn(work, c.xdg, c.homeSet ? std::optional<std::string>(home.string()) : std::nullopt);
        EXPECT_EQ(read(c.file), defaultsFile);
        // The assets link is one entry and the settings file, where it belongs here, the second. A
        // relative "config" taken literally would add a folder and give 2 instead of 1.
        EXPECT_EQ(entriesIn(work), c.file == inWork ? 2u : 1u) << "the working directory holds nothing else";
    }
}

TEST_F(SettingsFileTest, WithoutAConfigurationDirectoryTheOlderFileIsMigratedInTheWorkingDirectory) {
    const std::filesystem::path work = root / "work";
    const std::string legacy = canonicalFile(70, 30, 0, 1, legacyPrefix);
    write(work / "kelvo-survivor-settings.cfg", legacy);
    const Loaded loaded = loadWithoutConfigurationDirectory(work);
    EXPECT_EQ(loaded.music, 0.7f);
    EXPECT_EQ(loaded.effects, 0.3f);
    EXPECT_FALSE(loaded.fullscreen);
    EXPECT_TRUE(loaded.russian);
    EXPECT_EQ(read(work / "quillfern-settings.cfg"), canonicalFile(70, 30, 0, 1));
    EXPECT_EQ(read(work / "kelvo-survivor-settings.cfg"), legacy);
    // The assets link, the untouched older file and the new one.
    EXPECT_EQ(entriesIn(work), 3u);
}

TEST_F(SettingsFileTest, SavedPercentIsTheNearestWholeNumberWithHalvesAwayFromZero) {
    struct Case {
        float volume;
        int percent;
    };
    // 0.125 and 0.625 are exact in binary, so they give true halves: 12.5 must become 13 and 62.5
    // become 63, where rounding to even would give 12 and 62. 0.65f - 0.1f gives slightly less
    // than 55, which must not be cut to 54.
    const Case cases[] = {
        {0.0f, 0},  {0.125f, 13},       {0.35f, 35}, {0.65f - 0.1f, 55}, {0.625f, 63},
        {0.994f, 99}, {0.996f, 100}, {1.0f, 100},
    };
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (const Case& c : cases) {
        a.musicVolume() = c.volume;
        a.effectsVolume() = c.volume;
        game.saveSettings();
        EXPECT_EQ(read(currentFile()), canonicalFile(c.percent, c.percent, 0, 0)) << c.volume;
    }
}

TEST_F(SettingsFileTest, SaveReplacesTheFileWhole) {
    // The first start writes the defaults, so the save below goes over an existing file and not
    // into an empty folder.
    loadGame();
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.effectsVolume() = 0.65f - 0.1f;
    a.russian() = true;
    game.saveSettings();
    // Music was not touched and must come through as 35, next to the changed effects and language.
    EXPECT_EQ(read(currentFile()), canonicalFile(35, 55, 0, 1));
    EXPECT_FALSE(std::filesystem::exists(currentFile().string() + ".tmp"));
}
