// SettingsFile.cpp — where the settings file lives, its checksummed format, and the start-up
// read with its migration from the older location.
//
// The file is read and saved through SettingsStorage: a FIFO, a device or a file larger than
// any settings file is unusable, and a crash or a full disk during a save leaves the previous
// file whole. A file that exists but cannot be read is not missing: the game runs on the
// defaults, says so in one line and leaves the file as it is.
#include "QuillfernGame.hpp"

#include "settings/Percent.hpp"
#include "settings/SettingsReader.hpp"
#include "settings/SettingsStorage.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Keys of the checksum: files written by this game, and by the game's earlier name.
constexpr std::string_view currentPrefix = "quillfern-settings-v1";
constexpr std::string_view legacyPrefix = "kelvo-survivor-settings-v1";
static_assert(currentPrefix.size() == 21 && legacyPrefix.size() == 26);

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A relative XDG_CONFIG_HOME is ignored, as the base directory convention asks: it would put
// the settings wherever the game happens to be started.
std::filesystem::path configRoot() {
    if (const std::filesystem::path xdg = environmentValue("XDG_CONFIG_HOME"); xdg.is_absolute()) {
        return xdg;
    }
    if (const std::string home = environmentValue("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".config";
    }
    return {};
}

std::filesystem::path settingsPath() {
    const std::filesystem::path root = configRoot();
    return root.empty() ? std::filesystem::path("quillfern-settings.cfg") : root / "quillfern" / "settings.cfg";
}

std::filesystem::path legacySettingsPath() {
    const std::filesystem::path root = configRoot();
    return root.empty() ? std::filesystem::path("kelvo-survivor-settings.cfg")
                        : root / "kelvo-survivor" / "settings.cfg";
}

std::string settingsPayload(float music, float effects, bool fullscreen, bool russian) {
    std::ostringstream payload;
    payload << "version=1\n"
            << "music=" << settings::wholePercent(music) << '\n'
            << "effects=" << settings::wholePercent(effects) << '\n'
            << "fullscreen=" << (fullscreen ? 1 : 0) << '\n'
            << "russian=" << (russian ? 1 : 0) << '\n';
    return payload.str();
}

// 32-bit FNV-1a over the prefix and then the payload.
std::uint32_t settingsChecksum(std::string_view prefix, std::string_view payload) {
    std::uint32_t hash = 2166136261u;
    for (std::string_view part : {prefix, payload}) {
        for (const char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    }
    return hash;
}

std::string checksumLine(std::uint32_t checksum) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(checksum));
    return std::string("checksum=") + hex + "\n";
}

// The values of a file that was read whole and passes the range test; none otherwise.
std::optional<settings::StoredValues> usableValues(const settings::StoredFile& file) {
    if (file.outcome != settings::ReadOutcome::Read) {
        return std::nullopt;
    }
    std::istringstream in(file.text);
    const settings::StoredValues stored = settings::readStoredValues(in);
    if (!settings::usable(stored)) {
        return std::nullopt;
    }
    return stored;
}

void reportUnreadable(const std::filesystem::path& path, const std::error_code& cause) {
    std::cerr << path.string() << ": cannot be read (" << cause.message()
              << "); the game runs on the default settings and leaves the file as it is\n";
}

} // namespace

void QuillfernGame::saveSettings() const {
    const std::filesystem::path path = settingsPath();
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    const std::string payload = settingsPayload(musicVolume, effectsVolume, fullscreen, russian);
    settings::writeSettingsFile(path, payload + checksumLine(settingsChecksum(currentPrefix, payload)));
}

void QuillfernGame::loadSettings() {
    settings::removeAbandonedTemporaries(settingsPath());
    settings::StoredFile file = settings::readSettingsFile(settingsPath());
    bool fromLegacy = false;
    if (file.outcome == settings::ReadOutcome::Missing) {
        file = settings::readSettingsFile(legacySettingsPath());
        if (file.outcome == settings::ReadOutcome::Missing) {
            saveSettings();
            return;
        }
        fromLegacy = true;
    }
    // Writing the defaults now would lose the values the file holds; at the older location
    // it would hide them from every later start.
    if (file.outcome == settings::ReadOutcome::Unreadable) {
        reportUnreadable(fromLegacy ? legacySettingsPath() : settingsPath(), file.openError);
        return;
    }
    if (const std::optional<settings::StoredValues> stored = usableValues(file)) {
        const float music = static_cast<float>(stored->music) / 100.0f;
        const float effects = static_cast<float>(stored->effects) / 100.0f;
        const std::string payload = settingsPayload(music, effects, stored->fullscreen == 1, stored->russian == 1);
        const std::uint32_t expected = settingsChecksum(fromLegacy ? legacyPrefix : currentPrefix, payload);
        if (expected == stored->checksum) {
            musicVolume = music;
            effectsVolume = effects;
            fullscreen = stored->fullscreen == 1;
            russian = stored->russian == 1;
            if (fromLegacy) {
                saveSettings();
            }
            return;
        }
    }
    saveSettings();
}
