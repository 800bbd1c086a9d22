// WindowWatch.hpp — the test's own X connection, watching the game's window: keys pressed and
// released as a keyboard would (the XTest extension), whether the game has taken in every
// event sent to it so far and shown a frame after that, and the window destroyed as another
// client would.
//
// The game answers a _NET_WM_PING sent to its window while it reads its events, at the start
// of a frame; the X server delivers its events to it in order, so the answer comes after every
// key event the server had delivered before the ping. A frame drawn into the window after the
// answer (the Damage extension tells) belongs to a frame whose update ran after those events.
//
// Needs Xlib and the Damage and XTest extensions. Everything runs on the calling thread.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace e2e {

enum class FrameWait { Drawn, WindowGone, TimedOut };

class WindowWatch {
public:
    // Connects to the display and watches the window; connected() tells whether that worked.
    WindowWatch(const std::string& display, unsigned long window);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool connected() const;
    // Puts the key (an X key name such as "Return" or "d") down or up; true once the server
    // holds it so, which is when it has sent the game the key's event.
    bool setKey(std::string_view key, bool down, std::chrono::milliseconds timeout);
    // Drawn once the game has read every event queued for it before this call and a frame
    // that it drew after reading them has reached the window; WindowGone once the window has
    // been destroyed (the game has closed it, or it was destroyed under it).
    FrameWait awaitFrameAfterEvents(std::chrono::milliseconds timeout);
    // Destroys the window, as any client of the server may.
    void destroyWindow();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace e2e
