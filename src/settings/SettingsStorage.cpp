// SettingsStorage.cpp — reading and saving the settings file through POSIX descriptors, which
// tell a regular file from a FIFO or a device before reading it and create a temporary file
// exclusively, never through a link planted in its place.
#include "settings/SettingsStorage.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace settings {

namespace {

namespace fs = std::filesystem;

constexpr mode_t newFileMode = 0644;
constexpr mode_t permissionBits = 07777;
// As many links as the system follows in one path.
constexpr int largestLinkChain = 40;
constexpr int temporaryNameAttempts = 16;
constexpr std::string_view temporaryMark = ".tmp-";

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    // Closes now; false when the close reports an error (a write that did not reach the disk).
    bool close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

private:
    int descriptor_;
};

Descriptor openForReading(const fs::path& path) {
    return Descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

bool isRegularFile(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// The file from its first byte to its end; none when a read fails or it is larger than any
// settings file.
std::optional<std::string> readWhole(int descriptor) {
    // One byte past the bound tells a file at the bound from a larger one.
    std::string text(largestSettingsFile + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::pread(descriptor, text.data() + filled, text.size() - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > largestSettingsFile) {
        return std::nullopt;
    }
    text.resize(filled);
    return text;
}

// Writes the text from the file's first byte; false at the first write that fails or stops
// short of the end.
bool writeAll(int descriptor, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::pwrite(descriptor, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The file a save must change: the final target when the path is a symbolic link, whether or
// not that target exists yet.
fs::path saveDestination(const fs::path& path) {
    fs::path destination = path;
    for (int link = 0; link < largestLinkChain; ++link) {
        std::error_code error;
        if (!fs::is_symlink(destination, error)) {
            break;
        }
        const fs::path target = fs::read_symlink(destination, error);
        if (error) {
            break;
        }
        destination = target.is_absolute() ? target : destination.parent_path() / target;
    }
    return destination;
}

// Makes the file hold the text from its first byte and cuts it to the text's length, then
// flushes. The one write covers the `length` bytes the file may hold now, a shorter text
// padded with line feeds: the reader takes line feeds after the last line as a key that runs
// into the end of the file and ends there, so between the write and the cut the file already
// reads as the text. A text at least as long as the file replaces every old byte in that write.
bool overwrite(int descriptor, std::string_view text, std::size_t length) {
    std::string padded(text);
    padded.resize(std::max(length, text.size()), '\n');
    return writeAll(descriptor, padded) && ::ftruncate(descriptor, static_cast<off_t>(text.size())) == 0 &&
           ::fsync(descriptor) == 0;
}

// The save of a file that a rename cannot replace. The old bytes are kept and written back
// when any step fails, so a full disk or a file-size limit leaves the file as it was.
void writeInPlace(const fs::path& destination, std::string_view text) {
    Descriptor file(::open(destination.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, newFileMode));
    if (!file.valid() || !isRegularFile(file.get())) {
        return;
    }
    const std::optional<std::string> previous = readWhole(file.get());
    if (!previous) {
        return;
    }
    if (!overwrite(file.get(), text, previous->size())) {
        overwrite(file.get(), *previous, text.size());
    }
}

// The front of every temporary file name of a save of the destination.
std::string temporaryStem(const fs::path& destination) {
    return destination.filename().string() + std::string(temporaryMark);
}

// The process and the attempt: two running games never share a temporary file, and a name
// left by a crashed game of the same process number only moves the save on to the next attempt.
fs::path temporaryName(const fs::path& destination, int attempt) {
    return destination.parent_path() /
           (temporaryStem(destination) + std::to_string(::getpid()) + "-" + std::to_string(attempt));
}

// False only when no temporary file could be made; a save that fails after that leaves the
// destination as it was and removes the temporary file.
bool replaceThroughTemporary(const fs::path& destination, std::string_view text, mode_t mode, bool keepMode) {
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        const fs::path temporary = temporaryName(destination, attempt);
        Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file.valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        if (keepMode) {
            ::fchmod(file.get(), mode);
        }
        bool saved = writeAll(file.get(), text) && ::fsync(file.get()) == 0;
        saved = file.close() && saved;
        if (!saved || ::rename(temporary.c_str(), destination.c_str()) != 0) {
            ::unlink(temporary.c_str());
        }
        return true;
    }
    return false;
}

// A whole number as std::to_string writes it (digits only, no leading zero), or none.
std::optional<unsigned long> writtenNumber(std::string_view digits) {
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || std::to_string(number) != digits) {
        return std::nullopt;
    }
    return number;
}

// The process whose save made a temporary file of that name, or none for any other name.
std::optional<pid_t> temporaryOwner(std::string_view name, std::string_view stem) {
    if (!name.starts_with(stem)) {
        return std::nullopt;
    }
    name.remove_prefix(stem.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<unsigned long> process = writtenNumber(name.substr(0, dash));
    const std::optional<unsigned long> attempt = writtenNumber(name.substr(dash + 1));
    if (!process || !attempt || *process > static_cast<unsigned long>(std::numeric_limits<pid_t>::max()) ||
        *attempt >= static_cast<unsigned long>(temporaryNameAttempts)) {
        return std::nullopt;
    }
    return static_cast<pid_t>(*process);
}

// A process of that number exists, ours or another user's.
bool processRuns(pid_t process) {
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

} // namespace

StoredFile readSettingsFile(const fs::path& path) {
    const Descriptor file = openForReading(path);
    if (!file.valid()) {
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR) {
            return {ReadOutcome::Missing, {}, {}};
        }
        return {ReadOutcome::Unreadable, {}, std::error_code(cause, std::generic_category())};
    }
    if (!isRegularFile(file.get())) {
        return {ReadOutcome::Unusable, {}, {}};
    }
    std::optional<std::string> text = readWhole(file.get());
    if (!text) {
        return {ReadOutcome::Unusable, {}, {}};
    }
    return {ReadOutcome::Read, std::move(*text), {}};
}

void writeSettingsFile(const fs::path& path, std::string_view text) {
    const fs::path destination = saveDestination(path);
    struct stat status {};
    const bool exists = ::stat(destination.c_str(), &status) == 0;
    if (exists && (!S_ISREG(status.st_mode) || !openForReading(destination).valid())) {
        return;
    }
    // A rename would part the file from its other names.
    if (exists && status.st_nlink > 1) {
        writeInPlace(destination, text);
        return;
    }
    const mode_t mode = exists ? status.st_mode & permissionBits : newFileMode;
    if (!replaceThroughTemporary(destination, text, mode, exists)) {
        writeInPlace(destination, text);
    }
}

void removeAbandonedTemporaries(const fs::path& path) {
    const fs::path destination = saveDestination(path);
    const std::string stem = temporaryStem(destination);
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::optional<pid_t> owner = temporaryOwner(entry->path().filename().string(), stem);
        struct stat status {};
        if (owner && ::lstat(entry->path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_nlink == 1 && !processRuns(*owner)) {
            ::unlink(entry->path().c_str());
        }
    }
}

} // namespace settings
