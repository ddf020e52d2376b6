// The module as the host sees it: its properties, vocabulary and declared defaults, and what its hooks do at start,
// once a frame and at the end.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <malloc.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine_support.h"
#include "platform/display/memory_display.h"
#include "qzv/render.h"

namespace qzv::test::graphics2d {
namespace {

using LifecycleTest = Engine;

TEST_F(LifecycleTest, PropertiesDependenciesAndHooks) {
    const host::ModuleInfo info = host->module(module_name);
    EXPECT_EQ(info.category, 2);
    EXPECT_EQ(info.family, 1);
    EXPECT_EQ(info.priority, 0x8000);
    EXPECT_THAT(info.dependencies, ::testing::ElementsAre("QZV_mod_stdmain", "QZV_mod_math"));
    EXPECT_THAT(info.hooks, ::testing::ElementsAre(HookKind::init, HookKind::frame, HookKind::shutdown));
}

// Every record in its order, as "signature -> return code", with " blocking" where the flag is set.
TEST_F(LifecycleTest, FunctionRecordsInTheirOrder) {
    std::vector<std::string> expected;
    std::ifstream list(QZV_GRAPHICS2D_RECORDS);
    for (std::string line; std::getline(list, line);) expected.push_back(line);
    std::vector<std::string> registered;
    for (const host::FunctionInfo& f : host->module(module_name).functions) {
        registered.push_back(f.signature + " -> " + f.return_code + (f.blocking ? " blocking" : ""));
    }
    EXPECT_EQ(registered, expected);
}

TEST_F(LifecycleTest, ConstantsKeepTheirValues) {
    struct Case {
        const char* name;
        std::int32_t value;
    };
    for (const Case c :
         {Case{"m320x200", 320200}, Case{"m1024x768", 1024768}, Case{"m1280x1024", 12801024},
          Case{"mode_waitvsync", 8192}, Case{"renderer_driver_autodetect", -1}, Case{"renderer_simd_autodetect", -1},
          Case{"g_wide", 0}, Case{"g_width", 0}, Case{"fx_grayscale", 1008}, Case{"fx_greyscale", 1008},
          Case{"fx_advanced", 1073741823}, Case{"transform_flags_nokey_hvmirror", 11}, Case{"no_restore", -1},
          Case{"c_screen", 0}, Case{"all_image", -1}, Case{"img_format_tga", 6}}) {
        EXPECT_EQ(host->constant(c.name), c.value) << c.name;
    }
}

TEST_F(LifecycleTest, UntouchedLocalsAndGlobalsHoldTheDeclaredDefaults) {
    const ProcessId p = host->spawn(1);
    auto& l = *reinterpret_cast<const GraphicsLocals*>(static_cast<std::uintptr_t>(p));
    EXPECT_EQ(l.render.asset.source.fnt, -1);
    EXPECT_EQ(l.render.asset.target.fnt, -1);
    EXPECT_EQ(l.render.visibility.visible, 1);
    EXPECT_EQ(l.render.transform.set.anchor, -1);
    EXPECT_EQ(l.render.transform.scale.x, 100);
    EXPECT_EQ(l.render.transform.scale.y, 100);
    EXPECT_EQ(l.render.fx.alpha, 255);
    EXPECT_EQ(l.size, 100);
    EXPECT_EQ(host->global<std::int32_t>("dump_type"), 1);
    EXPECT_EQ(host->global<std::int32_t>("restore_type"), 1);
    EXPECT_EQ(host->global<std::int32_t>("draw_z"), -255);
    EXPECT_EQ(host->global<std::int32_t>("draw_visible"), 1);
}

TEST_F(LifecycleTest, StartPublishesTheTableAndTheFirstMode) {
    GraphicsServices& s = services();
    EXPECT_EQ(mode().width, 320);
    EXPECT_EQ(mode().height, 200);
    EXPECT_EQ(mode().depth, 8);
    EXPECT_EQ(mode().mode_change, 0);
    ASSERT_NE(s.screen, nullptr);
    ASSERT_NE(s.ground, nullptr);
    EXPECT_EQ(s.screen->width, 320);
    EXPECT_EQ(s.region_capacity_get(), 32);
    EXPECT_EQ(s.scroll_services, nullptr);
    EXPECT_EQ(s.glyph_get, nullptr);
    EXPECT_EQ(s.service_stub(), 0);
    EXPECT_EQ(s.filter_doubled_get(), 0);
    EXPECT_EQ(s.fade_on_mode_change, 1);
    EXPECT_EQ(s.current_driver, 2);  // every x86-64 processor has MMX
    EXPECT_EQ(s.current_simd, 1);
}

TEST_F(LifecycleTest, TheWindowIsShownOnTheSecondFrameAndTheGlobalsAreLatched) {
    auto& display = dynamic_cast<display::MemoryDisplay&>(host->display());
    EXPECT_FALSE(display.shown());
    host->global<std::int32_t>("vsync") = 5;
    host->frame();
    EXPECT_FALSE(display.shown());
    EXPECT_EQ(host->global<std::int32_t>("vsync"), 1);
    host->global<std::int32_t>("vsync") = -3;
    host->frame();
    EXPECT_TRUE(display.shown());
    EXPECT_EQ(host->global<std::int32_t>("vsync"), 0);
    display.show(false);
    host->frame();
    EXPECT_FALSE(display.shown());  // shown once only
}

std::uint64_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A host that draws one wide row mirrored, scaled and tiled from a narrow tile, each through a walk that gathers
// its pixels into scratch rows, and ends.
void draw_wide_rows(std::int32_t side) {
    const std::unique_ptr<host::Host> host = host_with({module_name});
    host->start();
    auto& s = *static_cast<GraphicsServices*>(host->api().graphics_services);
    const std::int32_t depth = s.video_mode->depth;
    constexpr std::int32_t row = 1000, target = 1001, tile = 1002;  // codes of loose graphics
    for (const auto& [code, width] : {std::pair{row, side}, {target, 2 * side}, {tile, 5}}) {
        Bitmap* b = s.bitmap_new(bitmap_type, width, 1, depth, 1);
        ASSERT_NE(b, nullptr);
        s.bitmap_clear(b, 1, 0);
        ASSERT_NE(s.primary_map_store(0, code, b), 0);
    }
    const std::uint32_t at = host->allocate(sizeof(RenderEntity));
    auto& e = *reinterpret_cast<RenderEntity*>(static_cast<std::uintptr_t>(at));
    const host::Pointer entity{"TP(render_entity)", at};
    struct Draw {
        std::int32_t source, flags, scale_x;
    };
    for (const Draw d : {Draw{row, 1, 100}, Draw{row, 8, 200}, Draw{tile, 0, 100}}) {
        e = {};
        e.asset.source = {-1, 0, d.source};
        e.asset.target = {-1, 0, target};
        e.visibility.region = -1;
        e.visibility.visible = 1;
        e.transform.set.flags = d.flags;
        e.transform.set.tiled = d.source == tile ? 1 : 0;
        e.transform.scale = {d.scale_x, 100};
        e.transform.position = {side / 2, 0, 0};
        e.fx.alpha = 255;
        EXPECT_EQ(host->call("render_graphic", entity), 1) << d.source << " " << d.flags;
    }
}

// Everything that the module allocates goes at its shutdown, the walks' scratch rows too: with the module kept
// loaded, so that unloading frees nothing for it, a host that drew long rows leaves the heap as it found it.
TEST(LifecycleEnd, TheShutdownFreesTheWalksScratchRows) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the heap is the sanitizer's";
#endif
    void* const kept = dlopen((std::string(QZV_MODULE_DIR) + "/" + module_name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kept, nullptr) << dlerror();
    constexpr std::int32_t short_row = 16, long_row = 30000;
    constexpr std::uint64_t slack = std::uint64_t{16} * 1024;  // far below the long rows' scratch, some 240 KiB
    draw_wide_rows(short_row);                                 // what a first host sets up once a process
    const std::uint64_t before = heap_in_use();
    draw_wide_rows(long_row);
    const std::uint64_t after = heap_in_use();
    dlclose(kept);
    EXPECT_LT(after, before + slack) << "grew by " << after - before << " bytes";
}

}  // namespace
}  // namespace qzv::test::graphics2d
