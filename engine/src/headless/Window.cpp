// Window.cpp — headless window: there is none; fullscreen requests are recorded in order.
#include "headless/Records.hpp"
#include "kelvo/Window.hpp"

namespace kelvo {

void Window::setFullscreen(bool fullscreen) {
    headless::detail::records().fullscreen.push_back(fullscreen);
}

const std::vector<bool>& headless::fullscreenRequests() {
    return detail::records().fullscreen;
}

} // namespace kelvo
