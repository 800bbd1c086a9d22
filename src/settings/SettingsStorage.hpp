// SettingsStorage.hpp — the settings file on disk: a bounded read of a regular file, and a
// save that never leaves a half-written file behind.
//
// Only regular files are read or written: a FIFO, a device or a folder in the file's place is
// never waited on, read, written into or replaced, and neither is a file that exists but
// cannot be read, since what it holds could not be kept. Nothing here reports anything; a
// failed save leaves the file as it was. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace settings {

// A file the game writes is under 200 bytes; a larger one than this is not a settings file.
constexpr std::size_t largestSettingsFile = 64 * 1024;

enum class ReadOutcome {
    Missing,    // nothing of that name exists
    Unreadable, // something of that name exists but cannot be opened for reading
    Unusable,   // opened, but not a regular file, larger than the bound, or a read failed
    Read,
};

struct StoredFile {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string text;          // the whole file when read
    std::error_code openError; // why it could not be opened, when unreadable
};

StoredFile readSettingsFile(const std::filesystem::path& path);

// Replaces the file's contents with the text, which ends with a line feed. Through a symbolic
// link the link's target is saved. The text goes to a new temporary file beside it, flushed to
// disk and renamed over it, keeping its permissions. A file with other hard links, or one
// whose folder takes no new file, is rewritten in place instead, keeping its old bytes to
// write back when any step fails; a kill at any moment leaves the old or the new settings.
void writeSettingsFile(const std::filesystem::path& path, std::string_view text);

// Removes the temporary files that saves of processes no longer running left beside the file
// (regular files with no other link, of exactly the names a save makes); a file of a process
// that runs, whichever process now has that number, is left.
void removeAbandonedTemporaries(const std::filesystem::path& path);

} // namespace settings
