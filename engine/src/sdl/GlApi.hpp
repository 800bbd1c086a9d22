// GlApi.hpp — the context the renderer asks for and the few OpenGL 3.3 core functions it calls, loaded at run time.
//
// Loaded through SDL_GL_GetProcAddress after the context is current, so no loader library
// and no link-time dependence on a GL version. Valid only while that context lives.
#pragma once

#include <SDL_opengl.h>

namespace kelvo::sdl {

struct GlApi {
    decltype(&glClear) clear = nullptr;
    decltype(&glClearColor) clearColor = nullptr;
    decltype(&glViewport) viewport = nullptr;
    decltype(&glScissor) scissor = nullptr;
    decltype(&glEnable) enable = nullptr;
    decltype(&glDisable) disable = nullptr;
    decltype(&glGetIntegerv) getIntegerv = nullptr;
    decltype(&glPixelStorei) pixelStorei = nullptr;
    decltype(&glGenTextures) genTextures = nullptr;
    decltype(&glDeleteTextures) deleteTextures = nullptr;
    decltype(&glBindTexture) bindTexture = nullptr;
    decltype(&glTexParameteri) texParameteri = nullptr;
    decltype(&glTexImage2D) texImage2D = nullptr;
    decltype(&glTexSubImage2D) texSubImage2D = nullptr;
    decltype(&glDrawElements) drawElements = nullptr;
    decltype(&glFlush) flush = nullptr;
    PFNGLBLENDFUNCSEPARATEPROC blendFuncSeparate = nullptr;
    PFNGLCREATESHADERPROC createShader = nullptr;
    PFNGLSHADERSOURCEPROC shaderSource = nullptr;
    PFNGLCOMPILESHADERPROC compileShader = nullptr;
    PFNGLGETSHADERIVPROC getShaderiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC getShaderInfoLog = nullptr;
    PFNGLDELETESHADERPROC deleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLATTACHSHADERPROC attachShader = nullptr;
    PFNGLLINKPROGRAMPROC linkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC getProgramiv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC getProgramInfoLog = nullptr;
    PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLGENBUFFERSPROC genBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAPROC bufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC bufferSubData = nullptr;
    PFNGLGENVERTEXARRAYSPROC genVertexArrays = nullptr;
    PFNGLDELETEVERTEXARRAYSPROC deleteVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYPROC bindVertexArray = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC enableVertexAttribArray = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC vertexAttribPointer = nullptr;
};

// Asks SDL for the context the renderer is written for: OpenGL 3.3 core, forward compatible,
// double-buffered, without depth or stencil. Call before the window is created.
void requestContextAttributes();

// Loads every function of GlApi from the current context; throws std::runtime_error naming
// the first one the driver lacks.
GlApi loadGlApi();

} // namespace kelvo::sdl
