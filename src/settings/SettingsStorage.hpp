// SettingsStorage.hpp — the settings file on disk: a bounded read of a regular file, and a
// save that never leaves a half-written file behind.
//
// Only regular files are read or written: a FIFO, a device or a folder in the file's place is
// never waited on, read, written into or replaced. Nothing here reports anything; a failed
// save leaves the file as it was. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

// A file the game writes is under 200 bytes; a larger one than this is not a settings file.
constexpr std::size_t largestSettingsFile = 64 * 1024;

enum class ReadOutcome {
    NotOpened, // nothing of that name can be opened
    Unusable,  // opened, but not a regular file, larger than the bound, or unreadable
    Read,
};

struct StoredFile {
    ReadOutcome outcome = ReadOutcome::NotOpened;
    std::string text; // the whole file when read
};

StoredFile readSettingsFile(const std::filesystem::path& path);

// Replaces the file's contents with the text. Through a symbolic link the link's target is
// saved. The text goes to a new temporary file beside it, flushed to disk and renamed over it,
// keeping its permissions; a file with other hard links, or one whose folder takes no new
// file, is rewritten in place instead.
void writeSettingsFile(const std::filesystem::path& path, std::string_view text);

} // namespace settings
