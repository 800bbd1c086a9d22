// GlApi.cpp — binds GlApi's function pointers by name.
#include "sdl/GlApi.hpp"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace kelvo::sdl {

namespace {

// Turns driver entry points looked up by name into a table of typed pointers, and sets the
// attributes of the context they come from. The attributes must be set before the window exists
// and the lookups made once its context is current. Each lookup either fills its pointer or
// throws, so a table that reaches the caller has no null among the functions bound here.
template <typename Function>
void bind(Function& function, const char* name) {
    // The cast takes its type from the member passed in, so the compiler can't notice a name that
    // belongs to another function.
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    if (function == nullptr) {
        throw std::runtime_error(std::string("OpenGL driver lacks ") + name);
    }
}

} // namespace

// SDL keeps these values and reads them when it creates the window and context, so later calls
// leave an existing context as it is.
void requestContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Zero has to be asked for, as SDL's default is a 16-bit depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

GlApi loadGlApi() {
    GlApi gl;
    // A new GlApi member needs its own line here; without one it stays null and nothing throws.
    bind(gl.clear, "glClear");
    bind(gl.clearColor, "glClearColor");
    bind(gl.viewport, "glViewport");
    bind(gl.scissor, "glScissor");
    bind(gl.enable, "glEnable");
    bind(gl.disable, "glDisable");
    bind(gl.getIntegerv, "glGetIntegerv");
    bind(gl.pixelStorei, "glPixelStorei");
    bind(gl.genTextures, "glGenTextures");
    bind(gl.deleteTextures, "glDeleteTextures");
    bind(gl.bindTexture, "glBindTexture");
    bind(gl.texParameteri, "glTexParameteri");
    bind(gl.texImage2D, "glTexImage2D");
    bind(gl.texSubImage2D, "glTexSubImage2D");
    bind(gl.drawElements, "glDrawElements");
    bind(gl.flush, "glFlush");
    bind(gl.blendFuncSeparate, "glBlendFuncSeparate");
    bind(gl.createShader, "glCreateShader");
    bind(gl.shaderSource, "glShaderSource");
    bind(gl.compileShader, "glCompileShader");
    bind(gl.getShaderiv, "glGetShaderiv");
    bind(gl.getShaderInfoLog, "glGetShaderInfoLog");
    bind(gl.deleteShader, "glDeleteShader");
    bind(gl.createProgram, "glCreateProgram");
    bind(gl.attachShader, "glAttachShader");
    bind(gl.linkProgram, "glLinkProgram");
    bind(gl.getProgramiv, "glGetProgramiv");
    bind(gl.getProgramInfoLog, "glGetProgramInfoLog");
    bind(gl.deleteProgram, "glDeleteProgram");
    bind(gl.useProgram, "glUseProgram");
    bind(gl.genBuffers, "glGenBuffers");
    bind(gl.deleteBuffers, "glDeleteBuffers");
    bind(gl.bindBuffer, "glBindBuffer");
    bind(gl.bufferData, "glBufferData");
    bind(gl.bufferSubData, "glBufferSubData");
    bind(gl.genVertexArrays, "glGenVertexArrays");
    bind(gl.deleteVertexArrays, "glDeleteVertexArrays");
    bind(gl.bindVertexArray, "glBindVertexArray");
    bind(gl.enableVertexAttribArray, "glEnableVertexAttribArray");
    bind(gl.vertexAttribPointer, "glVertexAttribPointer");
    return gl;
}

} // namespace kelvo::sdl
