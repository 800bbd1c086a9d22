// XErrors.hpp — X errors told in one line instead of Xlib's report.
//
// Xlib's default handlers print several lines and end the program from inside Xlib. While an
// XErrorReport exists, a request that the X server refuses is kept (the first one) and turned
// into an exception at the next check, and a lost connection to the X server ends the program
// at once with one line on standard error and exit code 1: Xlib cannot go on without its
// connection, so that handler never returns.
//
// Depends on Xlib, which SDL's X11 video driver shares with this backend. Main thread only;
// one report at a time.
#pragma once

#include <SDL.h>

namespace kelvo::sdl {

class XErrorReport {
public:
    // Installs the handlers; made before SDL's video starts, so SDL's own handler hands
    // on to this one.
    XErrorReport();
    // Puts back the handlers that were there before.
    ~XErrorReport();
    XErrorReport(const XErrorReport&) = delete;
    XErrorReport& operator=(const XErrorReport&) = delete;

    // A refused request on this window's drawable is told as the window's loss.
    void watch(SDL_Window* window);
    // Throws std::runtime_error naming the first request that the X server has refused since
    // the report was made; does nothing while none was.
    void check() const;
};

} // namespace kelvo::sdl
