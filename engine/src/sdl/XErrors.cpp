// XErrors.cpp — the X error handlers of the SDL backend.
//
// Both handlers run inside Xlib, in the middle of one of its calls. The one for a refused
// request only copies the error event into storage that exists from the start and returns;
// the message is made at the next check, outside Xlib. The one for a lost connection makes
// its line on the stack, writes it with write(2) to a copy of standard error taken when the
// report was made (standard error itself may be held back while the window opens) and ends
// the process with _exit(1): it calls neither Xlib nor SDL, allocates nothing and runs no
// destructor or exit handler, since the program's state is mid-call in Xlib.
#include "sdl/XErrors.hpp"

#include "sdl/DriverOutput.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvo::sdl {

namespace {

struct RefusedRequest {
    Display* display = nullptr;
    XID resource = 0;
    unsigned char errorCode = 0;
    unsigned char requestCode = 0;
    unsigned char minorCode = 0;
};

struct XErrorState {
    std::optional<RefusedRequest> first;
    XID window = 0;
    int reportFd = STDERR_FILENO;
    XErrorHandler previousErrorHandler = nullptr;
    XIOErrorHandler previousIoErrorHandler = nullptr;
};

XErrorState& state() {
    static XErrorState current;
    return current;
}

int keepRefusedRequest(Display* display, XErrorEvent* event) {
    XErrorState& current = state();
    if (!current.first) {
        current.first = RefusedRequest{display, event->resourceid, event->error_code, event->request_code,
                                       event->minor_code};
    }
    return 0;
}

constexpr std::size_t lostLineCapacity = 256;

// Copies as much of the text as fits, keeping room for the end of the line.
void append(std::array<char, lostLineCapacity>& line, std::size_t& length, const char* text, std::size_t room) {
    const std::size_t count = std::min(std::strlen(text), room - std::min(room, length));
    std::memcpy(line.data() + length, text, count);
    length += count;
}

[[noreturn]] int endOnLostConnection(Display* display) {
    constexpr const char* before = "the connection to the X server ";
    constexpr const char* after = " was lost\n";
    std::array<char, lostLineCapacity> line{};
    std::size_t length = 0;
    const char* name = DisplayString(display); // a field of the display: no request, no lock
    append(line, length, before, line.size());
    append(line, length, name != nullptr ? name : "", line.size() - std::strlen(after));
    append(line, length, after, line.size());
    writeAll(state().reportFd, line.data(), length);
    _exit(1);
}

std::string describe(const RefusedRequest& refused, XID window) {
    const bool onWindow = refused.errorCode == BadWindow || refused.errorCode == BadDrawable;
    if (window != 0 && refused.resource == window && onWindow) {
        return "the window was destroyed by another X client";
    }
    std::array<char, 160> text{};
    XGetErrorText(refused.display, refused.errorCode, text.data(), static_cast<int>(text.size()));
    return "the X server refused request " + std::to_string(refused.requestCode) + "." +
           std::to_string(refused.minorCode) + ": " + text.data();
}

} // namespace

XErrorReport::XErrorReport() {
    XErrorState& current = state();
    current.first.reset();
    current.window = 0;
    const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    current.reportFd = copy >= 0 ? copy : STDERR_FILENO;
    current.previousErrorHandler = XSetErrorHandler(keepRefusedRequest);
    current.previousIoErrorHandler = XSetIOErrorHandler(endOnLostConnection);
}

XErrorReport::~XErrorReport() {
    XErrorState& current = state();
    XSetIOErrorHandler(current.previousIoErrorHandler);
    XSetErrorHandler(current.previousErrorHandler);
    if (current.reportFd != STDERR_FILENO) {
        close(current.reportFd);
    }
    current.reportFd = STDERR_FILENO;
}

void XErrorReport::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        state().window = info.info.x11.window;
    }
}

void XErrorReport::check() const {
    const XErrorState& current = state();
    if (current.first) {
        throw std::runtime_error(describe(*current.first, current.window));
    }
}

} // namespace kelvo::sdl
