// The module's life as its clients see it: its registration, the context current from before their init until
// after their shutdown, the tables at init, the float render local, and the mode change.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/gl_host.h"

namespace {

using qzv::GlLayout;
using qzv::test::GlHost;
using ::testing::Contains;
using ::testing::ElementsAre;

TEST(GlModule, RegistersAsTheGraphicsModuleOfFamilyTwoWithNoFunctions) {
    GlHost gl;
    const qzv::host::ModuleInfo info = gl.host().module("QZV_mod_graphics2D");
    EXPECT_EQ(info.category, 2);
    EXPECT_EQ(info.family, 2);
    // ElementsAre checks the order as well as the names, here and for the hooks below.
    EXPECT_THAT(info.dependencies, ElementsAre("QZV_mod_stdmain", "QZV_mod_math"));
    EXPECT_TRUE(info.functions.empty());
    EXPECT_THAT(info.hooks, ElementsAre(qzv::HookKind::init, qzv::HookKind::frame, qzv::HookKind::shutdown));
}

TEST(GlModule, TheContextIsCurrentFromBeforeTheClientsInitUntilAfterTheirShutdown) {
    GlHost gl({"QZV_test_gl_client"});
    // The client reports the result of compiling a shader in its hook, which needs a current
    // context, so a 1 stands for the context being there.
    EXPECT_THAT(gl.reports(), Contains(testing::HasSubstr("client init compiled 1")));
    // The vector belongs to the GlHost and outlives the host that end() shuts down, so the
    // shutdown report can be read afterwards.
    const std::vector<std::string>& reports = gl.reports();
    gl.end();
    EXPECT_THAT(reports, Contains(testing::HasSubstr("client shutdown compiled 1")));
}

TEST(GlModule, PublishesEveryEntryPointAndSupportSlotAtInit) {
    GlHost gl;
    const qzv::gl::Functions& f = gl.gl();
    // The entry points have different function types; the casts let one loop check them all. An
    // entry point added to the table needs a line here to be covered.
    const void* const entries[] = {reinterpret_cast<const void*>(f.glDeleteShader),
                                   reinterpret_cast<const void*>(f.glAttachShader),
                                   reinterpret_cast<const void*>(f.glCreateShader),
                                   reinterpret_cast<const void*>(f.glShaderSource),
                                   reinterpret_cast<const void*>(f.glCompileShader),
                                   reinterpret_cast<const void*>(f.glCreateProgram),
                                   reinterpret_cast<const void*>(f.glLinkProgram),
                                   reinterpret_cast<const void*>(f.glUseProgram),
                                   reinterpret_cast<const void*>(f.glDeleteProgram),
                                   reinterpret_cast<const void*>(f.glUniform1f),
                                   reinterpret_cast<const void*>(f.glUniform2f),
                                   reinterpret_cast<const void*>(f.glUniform3f),
                                   reinterpret_cast<const void*>(f.glUniform1i),
                                   reinterpret_cast<const void*>(f.glUniformMatrix4fv),
                                   reinterpret_cast<const void*>(f.glGetUniformLocation),
                                   reinterpret_cast<const void*>(f.glVertexAttribPointer),
                                   reinterpret_cast<const void*>(f.glEnableVertexAttribArray),
                                   reinterpret_cast<const void*>(f.glDisableVertexAttribArray),
                                   reinterpret_cast<const void*>(f.glBindAttribLocation),
                                   reinterpret_cast<const void*>(f.glActiveTexture),
                                   reinterpret_cast<const void*>(f.glDrawArrays),
                                   reinterpret_cast<const void*>(f.glTexParameteri),
                                   reinterpret_cast<const void*>(f.glBindTexture),
                                   reinterpret_cast<const void*>(f.glGetShaderiv),
                                   reinterpret_cast<const void*>(f.glGetShaderInfoLog),
                                   reinterpret_cast<const void*>(f.glGetProgramiv),
                                   reinterpret_cast<const void*>(f.glGetProgramInfoLog)};
    for (const void* e : entries) EXPECT_NE(e, nullptr);
    const qzv::GlSupport& s = gl.support();
    EXPECT_GT(s.gl_tile_size_get(), 0);
    EXPECT_NE(s.gl_target_prepare, nullptr);
    EXPECT_NE(s.gl_quad_prepare, nullptr);
    // With no client loaded these three slots are null, so code that calls through them has to
    // test them first.
    EXPECT_EQ(gl.services().scroll_services, nullptr);
    EXPECT_EQ(gl.services().mode7_callbacks, nullptr);
    EXPECT_EQ(gl.services().glyph_get, nullptr);
}

// The interface outlives the module's state, leading then to no entry points; the module is kept mapped past the
// host's end to look at it.
TEST(GlModule, AfterItsShutdownTheInterfaceLeadsToNoEntryPoints) {
    GlHost gl;
    // Taken while the host runs. The pointer leads into the module's own image, which is why
    // dladdr can name the library from it.
    qzv::GlInterface* const interface = gl.services().gl_interface;
    ASSERT_NE(interface->functions, nullptr);
    Dl_info info{};
    ASSERT_NE(dladdr(interface, &info), 0);
    // RTLD_NOLOAD loads nothing: it gives a handle to the library already in memory, or null, and
    // adds a reference. That reference keeps the image mapped through end(), without which the
    // reads below could hit unmapped memory.
    void* const kept = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(kept, nullptr);
    gl.end();
    // A client that kept the interface can tell from the null that the context's functions are
    // gone; the support table's address stays.
    EXPECT_EQ(interface->functions, nullptr);
    EXPECT_NE(interface->support, nullptr);
    // Gives back the extra reference, after the last read through the interface.
    dlclose(kept);
}

TEST(GlModule, StartsWithAScreenOfOneTextureAt32BitsAndRegionZeroOverIt) {
    GlHost gl;
    const qzv::GlBitmap& screen = *gl.screen();
    EXPECT_EQ(screen.width, 320);
    EXPECT_EQ(screen.height, 200);
    // The screen is drawn into, and a graphic cut into tiles is refused as a target.
    EXPECT_EQ(screen.textures->layout, GlLayout::single);
    EXPECT_EQ(gl.services().video_mode->depth, 32);
    EXPECT_EQ(gl.services().video_mode->mode_change, 0);
    ASSERT_EQ(gl.services().region_defined_get(0), 1);
    const qzv::RegionBox r0 = gl.services().regions[0];
    // Region edges are inclusive, so a width of 320 ends at 319.
    EXPECT_EQ(r0.x1, 319);
    EXPECT_EQ(r0.y1, 199);
}

TEST(GlModule, TheRenderLocalAtHundredCountsItsTransformInFloats) {
    GlHost gl;
    const qzv::ProcessId p = gl.host().spawn(1);
    // A process id is the 32-bit address of the process's locals, so it can be read as the
    // structure directly.
    auto* locals = reinterpret_cast<qzv::GlGraphicsLocals*>(static_cast<std::uintptr_t>(p));
    // A new process starts ready to be drawn: full size in percent, no anchor of its own, and
    // opaque.
    EXPECT_EQ(locals->render.transform.scale.x, 100.0f);
    EXPECT_EQ(locals->render.transform.scale.y, 100.0f);
    EXPECT_EQ(locals->render.transform.set.anchor, -1);
    EXPECT_EQ(locals->render.fx.alpha, 255);
    EXPECT_EQ(gl.host().local<float>(p, "render.transform.position.z"), 0.0f);
    // Written by name and read through the structure, to show that both reach the same float. An
    // integer count would lose the half of 1.5.
    gl.host().local<float>(p, "render.transform.rotation.z") = 1.5f;
    EXPECT_EQ(locals->render.transform.rotation.z, 1.5f);
}

TEST(GlModule, AModeChangeMakesANewScreenAndRunsTheHooksWithTheModeByteSet) {
    GlHost gl({"QZV_test_gl_client"});
    // Kept to compare addresses; the old screen is not read after the change.
    const qzv::GlBitmap* before = gl.screen();
    ASSERT_TRUE(gl.set_mode(64, 48));
    // The client's hook sees the mode byte at 1 and the new width already in place; the byte is
    // back at 0 once set_mode returns.
    EXPECT_THAT(gl.reports(), Contains(testing::HasSubstr("client mode 1 64")));
    EXPECT_NE(gl.screen(), before);
    EXPECT_EQ(gl.screen()->height, 48);
    EXPECT_EQ(gl.services().video_mode->width, 64);
    EXPECT_EQ(gl.services().video_mode->mode_change, 0);
    EXPECT_EQ(gl.services().regions[0].x1, 63);
    // A refused size, zero or 1,048,576 wide, leaves the present mode alone: the width is still 64
    // at the end.
    EXPECT_FALSE(gl.set_mode(0, 48));
    EXPECT_FALSE(gl.set_mode(1 << 20, 48));
    EXPECT_EQ(gl.screen()->width, 64);
}

TEST(GlModule, GraphicsAndRegionsGoIntoTheSharedLibrariesAndRegionList) {
    GlHost gl;
    qzv::GlGraphicsServices& s = gl.services();
    qzv::GlBitmap* a = gl.add_filled(0, 5, 2, 2, 0xff0000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s.map_slot_get(0, 5)->bitmap, a);
    // A library not in use has no slot at all, unlike a removed graphic, whose slot remains with a
    // null bitmap.
    EXPECT_EQ(s.map_slot_get(1, 5), nullptr);  // a library not in use
    // The first graphic added to library 1 brings that library into use.
    qzv::GlBitmap* b = gl.add_filled(1, 5, 3, 1, 0x00ff00);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(s.fpg_record_get(1)->map_count, 1);
    EXPECT_EQ(s.map_slot_get(1, 5)->bitmap, b);
    EXPECT_EQ(gl.add_filled(1, 1000, 1, 1, 1), nullptr);  // codes of a library other than 0 stop at 999
    EXPECT_EQ(gl.add_filled(0, 6, 0, 1, 1), nullptr);
    EXPECT_TRUE(gl.remove(0, 5));
    EXPECT_EQ(s.map_slot_get(0, 5)->bitmap, nullptr);
    // The slot is empty by now, so there is nothing left to remove.
    EXPECT_FALSE(gl.remove(0, 5));

    EXPECT_EQ(s.region_defined_get(3), 0);
    // Takes x, y, width and height but stores inclusive edges: 10 + 30 - 1 = 39 and 20 + 40 - 1 =
    // 59.
    ASSERT_TRUE(gl.define_region(3, 10, 20, 30, 40));
    EXPECT_EQ(s.region_defined_get(3), 1);
    const qzv::RegionBox r = s.regions[3];
    EXPECT_EQ(r.x0, 10);
    EXPECT_EQ(r.x1, 39);
    EXPECT_EQ(r.y1, 59);
    ASSERT_TRUE(gl.define_region(40, 0, 0, 1, 1));  // the list grows, and its boxes move
    EXPECT_GT(s.region_capacity_get(), 40);
    // Read through the services again: a pointer to the boxes taken before the list grew may be
    // stale.
    EXPECT_EQ(s.regions[3].x0, 10);
}

}  // namespace
