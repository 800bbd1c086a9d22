// SettingsStorage.cpp — reading and saving the settings file through POSIX descriptors, which
// tell a regular file from a FIFO or a device before reading it and create a temporary file
// exclusively, never through a link planted in its place.
#include "settings/SettingsStorage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace settings {

namespace {

namespace fs = std::filesystem;

constexpr mode_t newFileMode = 0644;
constexpr mode_t permissionBits = 07777;
// As many links as the system follows in one path.
constexpr int largestLinkChain = 40;
constexpr int temporaryNameAttempts = 16;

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

bool isRegularFile(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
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

// The plain save, which keeps no copy: truncate and write the file where it is.
void writeInPlace(const fs::path& destination, std::string_view text) {
    Descriptor file(::open(destination.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, newFileMode));
    if (!file.valid() || !isRegularFile(file.get()) || ::ftruncate(file.get(), 0) != 0) {
        return;
    }
    writeAll(file.get(), text);
}

// The process and the attempt: two running games never share a temporary file, and a name
// left by a crashed game of the same process number only moves the save on to the next attempt.
fs::path temporaryName(const fs::path& destination, int attempt) {
    fs::path name = destination;
    name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    return name;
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

} // namespace

StoredFile readSettingsFile(const fs::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) {
        return {ReadOutcome::NotOpened, {}};
    }
    if (!isRegularFile(file.get())) {
        return {ReadOutcome::Unusable, {}};
    }
    // One byte past the bound tells a file at the bound from a larger one.
    std::string text(largestSettingsFile + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {ReadOutcome::Unusable, {}};
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > largestSettingsFile) {
        return {ReadOutcome::Unusable, {}};
    }
    text.resize(filled);
    return {ReadOutcome::Read, std::move(text)};
}

void writeSettingsFile(const fs::path& path, std::string_view text) {
    const fs::path destination = saveDestination(path);
    struct stat status {};
    const bool exists = ::stat(destination.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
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

} // namespace settings
