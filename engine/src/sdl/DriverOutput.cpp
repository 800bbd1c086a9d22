// DriverOutput.cpp — standard error held back in a memory file while the window opens.
#include "sdl/DriverOutput.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace kelvo::sdl {

namespace {

constexpr std::size_t chunkSize = 4096;

// Setting the descriptor to -1 makes a second call harmless.
void closeIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
    }
    fd = -1;
}

// Hands each chunk of the file, from its start, to the sink.
template <typename Sink>
void readAll(int fd, Sink sink) {
    std::array<char, chunkSize> chunk{};
    off_t offset = 0;
    ssize_t count = 0;
    // pread takes its own offset, so reading starts at byte 0 although earlier writes moved the
    // file's position. It stops at the end or on an error.
    while ((count = pread(fd, chunk.data(), chunk.size(), offset)) > 0) {
        sink(chunk.data(), static_cast<std::size_t>(count));
        offset += count;
    }
}

} // namespace

void writeAll(int fd, const char* data, std::size_t size) {
    for (std::size_t written = 0; written < size;) {
        // write may accept only part of the data, so the loop goes on from the first unwritten
        // byte.
        const ssize_t count = write(fd, data + written, size - written);
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

DriverOutput::DriverOutput() {
    std::fflush(stderr);
    held_ = memfd_create("kelvo-driver-output", MFD_CLOEXEC);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // On failure both descriptors become -1, standard error stays as it was, and restore() later
    // returns false.
    if (held_ < 0 || saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
        closeIfOpen(held_);
        closeIfOpen(saved_);
    }
}

DriverOutput::~DriverOutput() {
    // False once takeLastLine has run, so text it took is not printed again.
    if (restore()) {
        readAll(held_, [](const char* data, std::size_t size) { writeAll(STDERR_FILENO, data, size); });
    }
    closeIfOpen(held_);
}

bool DriverOutput::restore() {
    if (saved_ < 0) {
        return false;
    }
    // Flushed before the switch, so buffered text still lands in the memory file.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    closeIfOpen(saved_);
    return true;
}

std::string DriverOutput::takeLastLine() {
    std::string text;
    if (restore()) {
        readAll(held_, [&text](const char* data, std::size_t size) { text.append(data, size); });
    }
    closeIfOpen(held_);
    // Trailing line ends go first, or the last line would be empty: "a\nb\n" gives "b".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    const std::size_t lineStart = text.find_last_of('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

} // namespace kelvo::sdl
