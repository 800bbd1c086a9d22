// SettingsFixture.hpp — a fresh configuration folder per test, and helpers to write settings
// files the way the game's format defines them.
#pragma once

#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfern-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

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
};

} // namespace settings_test
