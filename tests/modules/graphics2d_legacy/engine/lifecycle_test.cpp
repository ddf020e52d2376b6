// The module as the host sees it: its properties, vocabulary and declared defaults, and what its hooks do at start,
// once a frame and at the end.
#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine_support.h"
#include "platform/display/memory_display.h"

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

}  // namespace
}  // namespace qzv::test::graphics2d
