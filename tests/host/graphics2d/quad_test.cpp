// The support table's preparations, as a client draws after them: a quad from a source into a target graphic,
// read back.
#include <gtest/gtest.h>

#include <array>
#include <variant>

#include "common/gl/shader_build.h"
#include "tests/support/gl_host.h"

namespace {

using qzv::GlBitmap;
using qzv::GlRect;
using qzv::test::GlHost;

// Three different channels, so that swapped channels would show.
constexpr std::uint32_t backdrop = 0x204060;
constexpr std::uint32_t red = 0xff0000, white = 0xffffff;

struct QuadCase {
    const char* name;
    std::uint32_t texel;  // a pixel word of the source, alpha in the top byte
    // Without alpha the top byte does not weigh the pixel: red with a top byte of 0 still covers.
    // It does count for the key, since a word is see-through when all of it is zero, which
    // 0xff000000 is not.
    bool has_alpha;
    // With 0, zero pixels and alpha let the target through; with 1 the quad covers the target, and
    // alpha darkens towards black: 255 x 128 / 255 = 0x80.
    std::int32_t opaque;
    // Weighs the whole quad against the target, also when the flag is 1.
    std::int32_t opacity;
    std::uint32_t expected;  // 0xRRGGBB of the target under the quad
};

// The blends are GL's, rounded to the nearest step: 0x20 + (0xff - 0x20) x 128 / 255 = 0x90.
const QuadCase quad_cases[] = {
    {"a colour covers", red, false, 1, 255, red},
    {"a colour is drawn where zero shows through", red, false, 0, 255, red},
    {"zero shows the target through with flag 0", 0, false, 0, 255, backdrop},
    {"zero is black with flag 1", 0, false, 1, 255, 0x000000},
    {"black with alpha 255 is no key", 0xff000000u, false, 0, 255, 0x000000},
    {"alpha 0 shows the target through", 0x00ffffffu, true, 0, 255, backdrop},
    {"alpha 128 weighs the texel with flag 0", 0x80ffffffu, true, 0, 255, 0x90a0b0},
    {"alpha 128 darkens towards black with flag 1", 0x80ffffffu, true, 1, 255, 0x808080},
    {"opacity 128 weighs a colour", white, false, 1, 128, 0x90a0b0},
    {"opacity 128 weighs a keyed colour", white, false, 0, 128, 0x90a0b0},
};

TEST(GlQuadPrepare, DrawsTheSourceOverTheTargetByTheFlagAndOpacity) {
    GlHost gl;
    for (const QuadCase& c : quad_cases) {
        SCOPED_TRACE(c.name);
        GlBitmap* target = gl.add_filled(0, 1, 4, 4, backdrop);
        const std::array<std::uint32_t, 1> texel{c.texel};
        GlBitmap* source = gl.add(0, 2, 1, 1, texel, c.has_alpha);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(source, nullptr);
        // Position and size, unlike the edges given to draw_quad.
        const GlRect rect{0, 0, 4, 4};
        ASSERT_EQ(gl.support().gl_quad_prepare(target, source, 0, 0, c.opacity, c.opaque, &rect), 1);
        // Edges from 1 to 3 cover pixels 1 and 2, so the corners (0, 0) and (3, 3) keep the
        // backdrop although the rectangle takes in the whole target.
        gl.draw_quad(*source, {1, 1, 3, 3}, {0, 0, 1, 1});
        EXPECT_EQ(gl.rgb(*target, 1, 1), c.expected);
        EXPECT_EQ(gl.rgb(*target, 2, 2), c.expected);
        EXPECT_EQ(gl.rgb(*target, 0, 0), backdrop);
        EXPECT_EQ(gl.rgb(*target, 3, 3), backdrop);
    }
}

TEST(GlQuadPrepare, PositionsAreWholeTargetPixelsWhateverTheRectangle) {
    GlHost gl;
    GlBitmap* target = gl.add_filled(0, 1, 8, 8, backdrop);
    GlBitmap* source = gl.add_filled(0, 2, 1, 1, red);
    // Starts at (4, 2) and is 4 x 6, so its last pixel is (7, 7). The quad drawn below covers the
    // whole target, and its pixels stay where they are instead of being squeezed into the
    // rectangle.
    const GlRect rect{4, 2, 4, 6};
    ASSERT_EQ(gl.support().gl_quad_prepare(target, source, 0, 0, 255, 1, &rect), 1);
    gl.draw_quad(*source, {0, 0, 8, 8}, {0, 0, 1, 1});  // only the rectangle is drawn
    EXPECT_EQ(gl.rgb(*target, 4, 2), red);
    EXPECT_EQ(gl.rgb(*target, 7, 7), red);
    EXPECT_EQ(gl.rgb(*target, 3, 2), backdrop);
    EXPECT_EQ(gl.rgb(*target, 4, 1), backdrop);
}

TEST(GlQuadPrepare, RefusesWhatCannotBeDrawn) {
    GlHost gl;
    GlBitmap* target = gl.add_filled(0, 1, 4, 4, backdrop);
    GlBitmap* source = gl.add_filled(0, 2, 1, 1, red);
    const GlRect rect{0, 0, 4, 4};
    const GlRect empty{0, 0, 0, 4};
    qzv::GlSupport& s = gl.support();
    EXPECT_EQ(s.gl_quad_prepare(target, source, 0, 0, 0, 1, &rect), 0);
    EXPECT_EQ(s.gl_quad_prepare(target, nullptr, 0, 0, 255, 1, &rect), 0);
    EXPECT_EQ(s.gl_quad_prepare(nullptr, source, 0, 0, 255, 1, &rect), 0);
    EXPECT_EQ(s.gl_quad_prepare(target, source, 0, 0, 255, 1, &empty), 0);
    EXPECT_EQ(s.gl_target_prepare(target, &empty), 0);
    // Set after the target and source are made, so that just the next graphic is cut, 4 x 4 into
    // four tiles. It is spread over several textures and cannot be drawn into as one.
    ASSERT_TRUE(gl.set_tile_size(2));
    GlBitmap* tiled = gl.add_filled(0, 3, 4, 4, backdrop);
    EXPECT_EQ(s.gl_target_prepare(tiled, &rect), 0);
    EXPECT_EQ(s.gl_quad_prepare(tiled, source, 0, 0, 255, 1, &rect), 0);
}

// A client's program of its own, in clip coordinates, that paints red.
qzv::gl::GLuint red_program(GlHost& gl) {
    constexpr const char* vertex = "attribute vec2 a_position;void main(){gl_Position=vec4(a_position,0.0,1.0);}";
    constexpr const char* fragment = "precision mediump float;void main(){gl_FragColor=vec4(1.0,0.0,0.0,1.0);}";
    // The first name gets attribute index 0, which the drawing code below relies on.
    const std::array<const char*, 1> attributes{"a_position"};
    auto built = qzv::gl::build_program(gl.gl(), vertex, fragment, attributes);
    // A googletest ASSERT returns without a value and so cannot stand in a function with a result;
    // a failure is noted and 0 returned, which GL takes as no program.
    EXPECT_TRUE(std::holds_alternative<qzv::gl::GLuint>(built));
    return std::holds_alternative<qzv::gl::GLuint>(built) ? std::get<qzv::gl::GLuint>(built) : 0;
}

// A client's own program after gl_target_prepare: clip y = -1 is row 0 of the target, the top of the picture.
TEST(GlTargetPrepare, PutsTargetRowZeroAtClipMinusOne) {
    GlHost gl;
    const qzv::gl::Functions& f = gl.gl();
    const qzv::gl::GLuint program = red_program(gl);
    GlBitmap* target = gl.add_filled(0, 1, 4, 4, backdrop);
    const GlRect rect{0, 0, 4, 4};
    ASSERT_EQ(gl.support().gl_target_prepare(target, &rect), 1);
    f.glUseProgram(program);
    // Clip space is 2 high and the target has 4 rows, so y from -1 to -0.5 is exactly one row.
    const std::array<float, 8> top_row{-1, -1, 1, -1, -1, -0.5f, 1, -0.5f};
    // GL gets a pointer to the array and reads it at glDrawArrays, so the array must live until
    // then.
    f.glVertexAttribPointer(0, 2, qzv::gl::float_, qzv::gl::false_, 0, top_row.data());
    f.glEnableVertexAttribArray(0);
    f.glDrawArrays(qzv::gl::triangle_strip, 0, 4);
    f.glDisableVertexAttribArray(0);
    // GL puts off deleting a program that is in use, so it is released before the delete.
    f.glUseProgram(0);
    f.glDeleteProgram(program);
    EXPECT_EQ(gl.rgb(*target, 0, 0), red);
    EXPECT_EQ(gl.rgb(*target, 3, 0), red);
    EXPECT_EQ(gl.rgb(*target, 0, 1), backdrop);
    EXPECT_EQ(gl.rgb(*target, 0, 3), backdrop);
}

// Mode 7 leaves its own program in use; the quad takes the module's program again every time.
TEST(GlQuadPrepare, TakesItsOwnProgramAfterAClientsProgram) {
    GlHost gl;
    const qzv::gl::GLuint program = red_program(gl);
    // If the preparation left this program in use, the quad would come out red and not white.
    gl.gl().glUseProgram(program);
    GlBitmap* target = gl.add_filled(0, 1, 2, 2, backdrop);
    GlBitmap* source = gl.add_filled(0, 2, 1, 1, white);
    const GlRect rect{0, 0, 2, 2};
    ASSERT_EQ(gl.support().gl_quad_prepare(target, source, 0, 0, 255, 1, &rect), 1);
    gl.draw_quad(*source, {0, 0, 2, 2}, {0, 0, 1, 1});
    EXPECT_EQ(gl.rgb(*target, 1, 1), white);
    // The quad's preparation has put another program in use, so this one can be deleted without
    // releasing it first.
    gl.gl().glDeleteProgram(program);
}

}  // namespace
