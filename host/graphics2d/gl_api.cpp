/*
 * Fills the published table and the module's own table by asking the lookup function for each
 * entry point by name. Both go through one helper that records the first name not found, and load
 * succeeds only if none was recorded.
 */
#include "gl_api.h"

namespace qzv::gl_host {
namespace {

template <class F>
bool take(F& slot, const char* name, void* (*lookup)(const char*), const char*& missing) {
    slot = reinterpret_cast<F>(lookup(name));
    // Later misses keep the first name, and load goes on through both tables, so a failed load
    // leaves the missing slots null and the rest filled.
    if (slot == nullptr && missing == nullptr) missing = name;
    return slot != nullptr;
}

}  // namespace

bool load(Api& api, void* (*lookup)(const char* name), const char*& missing) {
    missing = nullptr;
    gl::Functions& p = api.published;
// The member's name doubles as the string looked up, so a member must be spelled exactly as the
// driver's entry point.
#define QZV_GL_TAKE(name) take(p.name, #name, lookup, missing);
    QZV_GL_TAKE(glDeleteShader)
    QZV_GL_TAKE(glAttachShader)
    QZV_GL_TAKE(glCreateShader)
    QZV_GL_TAKE(glShaderSource)
    QZV_GL_TAKE(glCompileShader)
    QZV_GL_TAKE(glGetShaderiv)
    QZV_GL_TAKE(glGetShaderInfoLog)
    QZV_GL_TAKE(glCreateProgram)
    QZV_GL_TAKE(glLinkProgram)
    QZV_GL_TAKE(glUseProgram)
    QZV_GL_TAKE(glDeleteProgram)
    QZV_GL_TAKE(glUniform1f)
    QZV_GL_TAKE(glUniform2f)
    QZV_GL_TAKE(glUniform3f)
    QZV_GL_TAKE(glGetProgramiv)
    QZV_GL_TAKE(glUniform1i)
    QZV_GL_TAKE(glGetProgramInfoLog)
    QZV_GL_TAKE(glUniformMatrix4fv)
    QZV_GL_TAKE(glGetUniformLocation)
    QZV_GL_TAKE(glVertexAttribPointer)
    QZV_GL_TAKE(glEnableVertexAttribArray)
    QZV_GL_TAKE(glDisableVertexAttribArray)
    QZV_GL_TAKE(glBindAttribLocation)
    QZV_GL_TAKE(glActiveTexture)
    QZV_GL_TAKE(glDrawArrays)
    QZV_GL_TAKE(glTexParameteri)
    QZV_GL_TAKE(glBindTexture)
#undef QZV_GL_TAKE
    OwnFunctions& o = api.own;
#define QZV_GL_TAKE_OWN(name) take(o.name, #name, lookup, missing);
    QZV_GL_OWN_ENTRY_POINTS(QZV_GL_TAKE_OWN)
#undef QZV_GL_TAKE_OWN
    return missing == nullptr;
}

}  // namespace qzv::gl_host
