// The module's OpenGL ES context: EGL on the driver's surfaceless platform, so that no display is needed. It is
// current from the module's init hook, before its clients', until its shutdown hook, after theirs; nothing draws
// to a window surface: every picture is a texture, and the screen reaches the host's window by a read-back.
#pragma once

#include <memory>
#include <string>

#include "gl_api.h"

namespace qzv::gl_host {

class Context {
public:
    // The context made current with every entry point loaded; null, with the reason in `failure`, when the
    // machine has no such driver, its context is not OpenGL ES 2 or later, or a texture of any size cannot
    // repeat.
    static std::unique_ptr<Context> open(std::string& failure);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const Api& api() const { return api_; }
    gl::Functions& published() { return api_.published; }
    // The largest texture edge the driver takes.
    GLint max_texture_size() const { return max_texture_size_; }

private:
    Context() = default;

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    Api api_;
    GLint max_texture_size_ = 0;
};

}  // namespace qzv::gl_host
