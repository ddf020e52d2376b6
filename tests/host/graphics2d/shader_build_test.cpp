// Building shader programs as the clients do: a shader that does not compile, or a program that
// does not link, is a failure with the driver's log, and nothing of it stays made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <variant>

#include "common/gl/shader_build.h"
#include "tests/support/gl_host.h"

namespace {

using qzv::gl::BuildFailure;
using qzv::gl::GLuint;
using qzv::test::GlHost;

constexpr const char* vertex =
    "attribute vec2 a_position;varying vec2 v;void main(){v=a_position;"
    "gl_Position=vec4(a_position,0.0,1.0);}";
constexpr const char* fragment = "precision mediump float;varying vec2 v;void main(){gl_FragColor=vec4(v,0.0,1.0);}";
constexpr std::array<const char*, 1> attributes{"a_position"};

struct BuildCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* failure;  // the start of the failure, or null for a program
};

const BuildCase build_cases[] = {
    {"both stages build", vertex, fragment, nullptr},
    {"a fragment shader that does not compile", vertex, "void main(){gl_FragColor=vec4(undeclared);}",
     "fragment shader: "},
    {"a vertex shader that does not compile", "void main(){gl_Position=1;}", fragment, "vertex shader: "},
    {"stages that do not link", vertex, "precision mediump float;varying vec3 w;void main(){gl_FragColor=vec4(w,1.0);}",
     "program: "},
};

TEST(ShaderBuild, GivesAProgramOrTheDriversLog) {
    GlHost gl;
    for (const BuildCase& c : build_cases) {
        SCOPED_TRACE(c.name);
        auto built = qzv::gl::build_program(gl.gl(), c.vertex, c.fragment, attributes);
        if (c.failure == nullptr) {
            ASSERT_TRUE(std::holds_alternative<GLuint>(built)) << std::get<BuildFailure>(built).log;
            EXPECT_NE(std::get<GLuint>(built), 0u);
            gl.gl().glDeleteProgram(std::get<GLuint>(built));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<BuildFailure>(built));
        const std::string& log = std::get<BuildFailure>(built).log;
        EXPECT_THAT(log, ::testing::StartsWith(c.failure));
        EXPECT_GT(log.size(), std::string(c.failure).size());  // the driver said why
    }
}

}  // namespace
