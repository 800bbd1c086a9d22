// SettingsFixture.hpp — a fresh configuration folder per test (HOME included, so no fault can
// reach the user's own), helpers to write settings files the way the game's format defines
// them, and the settings a file holds as the game's reader sees them.
#pragma once

#include "settings/SettingsReader.hpp"
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace settings_test {

constexpr std::string_view currentPrefix = "quillfern-settings-v1";
constexpr std::string_view legacyPrefix = "kelvo-survivor-settings-v1";

inline std::uint32_t fnv1a(std::string_view prefix, std::string_view payload) {
    std::uint32_t hash = 2166136261u;
    for (std::string_view part : {prefix, payload}) {
        for (const char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    }
    return hash;
}

inline std::string payload(int music, int effects, int fullscreen, int russian) {
    return "version=1\nmusic=" + std::to_string(music) + "\neffects=" + std::to_string(effects) +
           "\nfullscreen=" + std::to_string(fullscreen) + "\nrussian=" + std::to_string(russian) + "\n";
}

inline std::string hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// A complete file as the game writes it.
inline std::string canonicalFile(int music, int effects, int fullscreen, int russian,
                                 std::string_view prefix = currentPrefix) {
    const std::string body = payload(music, effects, fullscreen, russian);
    return body + "checksum=" + hex8(fnv1a(prefix, body)) + "\n";
}

// The file the game would write for the settings that the text holds, when the game's reader
// accepts the text; empty when it does not.
inline std::string acceptedSettings(const std::string& text) {
    std::istringstream in(text);
    const settings::StoredValues values = settings::readStoredValues(in);
    if (!settings::usable(values) ||
        values.checksum != fnv1a(currentPrefix, payload(values.music, values.effects, values.fullscreen, values.russian))) {
        return {};
    }
    return canonicalFile(values.music, values.effects, values.fullscreen, values.russian);
}

// The names in a folder, sorted.
inline std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfern-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        if (const char* home = std::getenv("HOME")) {
            previousHome = home;
        }
        setenv("HOME", (root / "home").c_str(), 1);
    }
    void TearDown() override {
        if (previousHome) {
            setenv("HOME", previousHome->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        std::filesystem::remove_all(root);
    }

    std::filesystem::path currentFile() const { return root / "quillfern" / "settings.cfg"; }
    std::filesystem::path legacyFile() const { return root / "kelvo-survivor" / "settings.cfg"; }

    static void write(const std::filesystem::path& path, std::string_view content) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path root;

private:
    std::optional<std::string> previousHome;
};

} // namespace settings_test
