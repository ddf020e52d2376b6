#include "context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace qzv::gl_host {
namespace {

constexpr EGLint es2_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

std::string hex(EGLint value) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "0x%04x", static_cast<unsigned>(value));
    return text.data();
}

void* lookup(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

bool has_extension(const char* list, std::string_view name) {
    if (list == nullptr) return false;
    for (std::string_view rest = list; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

// OpenGL ES 2.0 repeats only textures whose sides are powers of two; ES 3.0, or the extension that lifts the
// rule, repeats any size, which the clients rely on.
bool repeats_any_size(const OwnFunctions& gl) {
    const auto* version = reinterpret_cast<const char*>(gl.glGetString(GL_VERSION));
    constexpr std::string_view prefix = "OpenGL ES ";
    if (version != nullptr && std::string_view(version).starts_with(prefix)) {
        const char major = version[prefix.size()];
        if (major >= '3' && major <= '9') return true;
    }
    return has_extension(reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS)), "GL_OES_texture_npot");
}

// The driver keeps memory for as long as it is loaded and gives it back only when it is unloaded, a little more
// at each start: EGL stays loaded and its display initialised for the process from the first context on, so that a
// later host finds them as they were.
void keep_egl_loaded() {
    static void* const kept = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NODELETE);
    (void)kept;
}

EGLDisplay surfaceless_display() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!has_extension(client, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_display == nullptr) return EGL_NO_DISPLAY;
    return get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<Context> Context::open(std::string& failure) {
    std::unique_ptr<Context> c(new Context);
    keep_egl_loaded();
    EGLDisplay display = surfaceless_display();
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE) {
        failure = "no surfaceless EGL display";
        return nullptr;
    }
    c->display_ = display;
    if (!has_extension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context") ||
        eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE) {
        failure = "EGL cannot make an OpenGL ES context current without a surface";
        return nullptr;
    }
    const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, config_attributes, &config, 1, &configs);
    c->context_ = eglCreateContext(display, configs > 0 ? config : nullptr, EGL_NO_CONTEXT, es2_attributes);
    if (c->context_ == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(c->context_)) == EGL_FALSE) {
        failure = "no OpenGL ES 2 context: EGL error " + hex(eglGetError());
        return nullptr;
    }
    const char* missing = nullptr;
    if (!load(c->api_, lookup, missing)) {
        failure = std::string("the driver lacks ") + missing;
        return nullptr;
    }
    if (!repeats_any_size(c->api_.own)) {
        failure = "the driver repeats only textures whose sides are powers of two";
        return nullptr;
    }
    c->api_.own.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &c->max_texture_size_);
    c->api_.own.glBindBuffer(GL_ARRAY_BUFFER, 0);
    return c;
}

Context::~Context() {
    if (display_ == nullptr || context_ == EGL_NO_CONTEXT) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, static_cast<EGLContext>(context_));
}

}  // namespace qzv::gl_host
