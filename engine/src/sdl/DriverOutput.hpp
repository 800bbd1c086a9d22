// DriverOutput.hpp — what the OpenGL driver writes on standard error while the window opens,
// held back so that a failed start-up can say one line.
//
// A driver that cannot load writes lines of its own before the failure reaches the engine.
// While a DriverOutput exists, standard error goes to a file in memory; when it goes, what
// was held back is written to standard error as it was, unless the last line was taken for a
// failure's message. Linux only (memfd). Main thread only.
#pragma once

#include <cstddef>
#include <string>

namespace kelvo::sdl {

// Writes the bytes to the descriptor with write(2), stopping at the first write that fails. It
// allocates nothing and takes no lock, so an X error handler may call it.
void writeAll(int fd, const char* data, std::size_t size);

class DriverOutput {
public:
    DriverOutput();
    ~DriverOutput();
    DriverOutput(const DriverOutput&) = delete;
    DriverOutput& operator=(const DriverOutput&) = delete;

    // Gives standard error back and returns the last line held back (without its line feed),
    // or an empty string; what was held back is not written.
    std::string takeLastLine();

private:
    // Gives standard error back; true when something was held back.
    bool restore();

    int held_ = -1;
    int saved_ = -1;
};

} // namespace kelvo::sdl
