// Platform.hpp — the process-wide keyboard and window state shared by the SDL backend's files.
//
// Input and Window are called without an object, also before the application opens its
// window, so their state lives here for the whole process. Main thread only.
#pragma once

#include <SDL.h>

namespace kelvo::sdl {

// Forgets the presses latched during the previous frame; called before a frame's events.
void beginKeyFrame();
// Applies one key press or release; a press stays visible for the whole frame.
void handleKeyEvent(const SDL_KeyboardEvent& event);

// The application's window, from its creation until just before its destruction; the
// fullscreen choice made so far is applied on attach.
void attachWindow(SDL_Window* window);
void detachWindow();

} // namespace kelvo::sdl
