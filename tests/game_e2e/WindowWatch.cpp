// WindowWatch.cpp — key state, pings and damage on the test's own X connection.
#include "WindowWatch.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <array>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto keyPollInterval = 5ms;

// A window of the game may be gone by the time a request about it arrives (the game has
// ended, or a test destroyed it); that is no reason to end the test process the way Xlib's
// default handler would.
int ignoreRefusedRequest(Display*, XErrorEvent*) { return 0; }

} // namespace

struct WindowWatch::Connection {
    Display* display = nullptr;
    Window window = 0;
    Damage damage = 0;
    int damageEventBase = 0;
    Atom protocols = 0;
    Atom ping = 0;
    long lastToken = 0;
    bool windowGone = false;
    XErrorHandler previousErrorHandler = nullptr;

    // The next event, waiting for one until the deadline.
    bool nextEvent(XEvent& event, Clock::time_point deadline) {
        while (XPending(display) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd readable{ConnectionNumber(display), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(left.count()));
        }
        XNextEvent(display, &event);
        return true;
    }

    bool isAnswer(const XEvent& event, long token) const {
        return event.type == ClientMessage && event.xclient.message_type == protocols &&
               static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == token;
    }

    void sendPing(long token) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = token;
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
};

WindowWatch::WindowWatch(const std::string& display, unsigned long window) : connection_(std::make_unique<Connection>()) {
    Connection& c = *connection_;
    c.previousErrorHandler = XSetErrorHandler(ignoreRefusedRequest);
    c.display = XOpenDisplay(display.c_str());
    int errorBase = 0;
    int unused = 0;
    if (c.display == nullptr || XDamageQueryExtension(c.display, &c.damageEventBase, &errorBase) == False ||
        XTestQueryExtension(c.display, &unused, &unused, &unused, &unused) == False) {
        return;
    }
    c.window = window;
    c.protocols = XInternAtom(c.display, "WM_PROTOCOLS", False);
    c.ping = XInternAtom(c.display, "_NET_WM_PING", False);
    // The game answers a ping by sending it on to the root window for the window manager.
    XSelectInput(c.display, DefaultRootWindow(c.display), SubstructureNotifyMask);
    c.damage = XDamageCreate(c.display, c.window, XDamageReportRawRectangles);
    XSync(c.display, False);
}

WindowWatch::~WindowWatch() {
    if (connection_->display != nullptr) {
        XCloseDisplay(connection_->display);
    }
    XSetErrorHandler(connection_->previousErrorHandler);
}

bool WindowWatch::connected() const { return connection_->damage != 0; }

bool WindowWatch::setKey(std::string_view key, bool down, std::chrono::milliseconds timeout) {
    Connection& c = *connection_;
    const KeySym symbol = XStringToKeysym(std::string(key).c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(c.display, symbol);
    if (code == 0) {
        return false;
    }
    XTestFakeKeyEvent(c.display, code, down ? True : False, CurrentTime);
    XFlush(c.display);
    // A server may queue a faked key as input and hand it on a little later; its key state
    // changes when it does.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::array<char, 32> keys{};
        XQueryKeymap(c.display, keys.data());
        const bool held = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8) & 1U) != 0;
        if (held == down) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(keyPollInterval);
    }
}

FrameWait WindowWatch::awaitFrameAfterEvents(std::chrono::milliseconds timeout) {
    Connection& c = *connection_;
    if (c.windowGone) {
        return FrameWait::WindowGone;
    }
    const long token = ++c.lastToken;
    c.sendPing(token);
    const auto deadline = Clock::now() + timeout;
    bool answered = false;
    XEvent event;
    while (c.nextEvent(event, deadline)) {
        if (event.type == DestroyNotify && event.xdestroywindow.window == c.window) {
            c.windowGone = true;
            return FrameWait::WindowGone;
        }
        if (!answered) {
            answered = c.isAnswer(event, token);
        } else if (event.type == c.damageEventBase + XDamageNotify) {
            return FrameWait::Drawn;
        }
    }
    return FrameWait::TimedOut;
}

void WindowWatch::destroyWindow() {
    XDestroyWindow(connection_->display, connection_->window);
    XSync(connection_->display, False);
}

} // namespace e2e
