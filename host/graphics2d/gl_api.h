// The OpenGL ES 2.0 entry points that the module draws with, taken from the driver at run time so that nothing
// links against GL: those it publishes to its clients and those it keeps for itself.
#pragma once

#include <GLES2/gl2.h>

#include "qzv/gl_functions.h"

namespace qzv::gl_host {

// Each entry point of the module's own, by its name in the driver.
// clang-format off
#define QZV_GL_OWN_ENTRY_POINTS(X) \
    X(glGetString) \
    X(glGetIntegerv) \
    X(glGetError) \
    X(glGenTextures) \
    X(glDeleteTextures) \
    X(glTexImage2D) \
    X(glPixelStorei) \
    X(glGenFramebuffers) \
    X(glDeleteFramebuffers) \
    X(glBindFramebuffer) \
    X(glFramebufferTexture2D) \
    X(glCheckFramebufferStatus) \
    X(glBindBuffer) \
    X(glViewport) \
    X(glScissor) \
    X(glEnable) \
    X(glDisable) \
    X(glBlendFuncSeparate) \
    X(glClearColor) \
    X(glClear) \
    X(glReadPixels) \
    X(glUniform4f) \
    X(glFinish)
// clang-format on

struct OwnFunctions {
// A member cannot be named in parentheses.
#define QZV_GL_MEMBER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
    QZV_GL_OWN_ENTRY_POINTS(QZV_GL_MEMBER)
#undef QZV_GL_MEMBER
};

// Everything the module calls: the published table and its own.
struct Api {
    gl::Functions published{};
    OwnFunctions own;
};

// Fills every entry point through `lookup` (the driver's by name); false, naming the first missing one in
// `missing`, when the driver lacks one.
bool load(Api& api, void* (*lookup)(const char* name), const char*& missing);

}  // namespace qzv::gl_host
