// kelvo/Window.hpp — window services callable without an object, before or after the window
// exists; a choice made before the window opens applies when it opens.
#pragma once

namespace kelvo {

class Window {
public:
    static void setFullscreen(bool fullscreen);
};

} // namespace kelvo
