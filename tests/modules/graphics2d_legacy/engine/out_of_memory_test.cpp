// The module's entry points when an allocation fails inside them: each gives its report and its refusal, and the
// start or the call goes on; nothing is thrown into the host.
#include <gmock/gmock.h>

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_support.h"
#include "failing_allocation.h"
#include "platform/display/memory_display.h"
#include "qzv/host_system.h"

namespace qzv::test::graphics2d {
namespace {

using display::Mode;

// Four sizes, each listed at 8, 16 and 32 bits.
const std::vector<Mode> four_sizes = {{640, 480, 32, 60}, {800, 600, 32, 60}, {320, 200, 32, 70}, {1024, 768, 32, 60}};
constexpr std::size_t mode_bytes = sizeof(Mode);

display::MemoryDisplay* machine = nullptr;
std::size_t failing_bytes = 0;
std::size_t failing_after = 0;
bool armed = false;

// The engine asks for the display just before it lists its modes: the failure is armed there, so that nothing
// else of the start meets it.
void* arming_handle() {
    if (armed) {
        armed = false;
        fail_allocation_of(failing_bytes, failing_after);
    }
    return machine;
}

class OutOfMemory : public ::testing::Test {
protected:
    void start_failing(std::size_t bytes, std::size_t passed) {
        shown = std::make_unique<display::MemoryDisplay>(display::MemoryOptions{.machine_modes = four_sizes});
        machine = shown.get();
        failing_bytes = bytes;
        failing_after = passed;
        armed = true;
        host = host_with({module_name});
        host->system().window->window_handle = arming_handle;
        host->start();
    }
    void TearDown() override {
        fail_allocation_of(0);
        host.reset();
        machine = nullptr;
    }
    std::vector<std::string> engine_errors() {
        std::vector<std::string> out;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::engine_error) out.push_back(r.text);
        }
        host->clear_reports();
        return out;
    }
    std::int32_t global(const char* name) { return host->global<std::int32_t>(name); }

    std::unique_ptr<display::MemoryDisplay> shown;
    std::unique_ptr<qzv::host::Host> host;
};

// The list of every mode, and the list of each depth: the start goes on with the list that failed empty.
TEST_F(OutOfMemory, TheModeListsAtStart) {
    struct Case {
        std::size_t bytes, passed;
        const char* report;
        std::vector<std::int32_t> depths_left;
        std::int32_t sizes_published;
    };
    const Case cases[] = {
        {3 * four_sizes.size() * mode_bytes, 0, "ENGINE 2D: Error to Create VIDEO MODES list", {}, 0},
        {four_sizes.size() * mode_bytes, 0, "Error to Alloc 8bits Video Modes", {16, 32}, 0},
        {four_sizes.size() * mode_bytes, 1, "Error to Alloc 16bits Video Modes", {8, 32}, 4},
        {four_sizes.size() * mode_bytes, 2, "Error to Alloc 32bits Video Modes", {8, 16}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        ASSERT_NO_THROW(start_failing(c.bytes, c.passed));
        EXPECT_TRUE(allocation_failed());
        EXPECT_THAT(engine_errors(), ::testing::ElementsAre(c.report));
        const auto& bits = host->global<std::array<std::int32_t, 3>>("video_bits");
        EXPECT_EQ(std::vector<std::int32_t>(bits.begin(), bits.begin() + global("num_video_bits")), c.depths_left);
        EXPECT_EQ(global("num_video_modes"), c.sizes_published);
        // The engine runs on: the window mode needs no list.
        EXPECT_EQ(host->call<std::int32_t>("mode_exists", 640, 480, 8), c.sizes_published != 0 ? 1 : 0);
        host->frame();
        host->frame();
        EXPECT_EQ(host->call<std::int32_t>("mode_set", 640, 480, 32), 1);
        EXPECT_THAT(engine_errors(), ::testing::IsEmpty());
        TearDown();
    }
}

// The engine's state takes nothing from the heap, and the render list root that it starts with, once it cannot be
// had, is reported and made by the first list: the start goes on and the module draws.
TEST(OutOfMemoryEngine, TheStartGoesOnWithoutTheFirstListRoot) {
    struct Case {
        std::size_t bytes;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {sizeof(qzv::graphics2d::Engine), {}},
        {4 * sizeof(RenderListDescriptor), {"Device 2D init error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::unique_ptr<qzv::host::Host> host = host_with({module_name});
        fail_allocation_of(c.bytes);
        ASSERT_NO_THROW(host->start());
        fail_allocation_of(0);
        std::vector<std::string> reports;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::engine_error) reports.push_back(r.text);
        }
        EXPECT_EQ(reports, c.reports);
        GraphicsServices& s = *static_cast<GraphicsServices*>(host->api().graphics_services);
        EXPECT_EQ(s.render_list_valid(0), 1);
        const std::int32_t code = host->call("map_new", 8, 8, 32);
        EXPECT_GT(code, 0);
        host->frame();
        EXPECT_EQ(host->call("map_put_pixel", 0, code, 1, 1, 5), 1);
    }
}

// The blits that gather rows into a scratch row of their own, whose first growth to this size fails: the blit is
// refused through its slot, as another module calls it, and the next one draws.
TEST(OutOfMemoryBlits, AScratchRowThatCannotGrowRefusesTheBlit) {
    const std::unique_ptr<qzv::host::Host> host = host_with({module_name});
    host->start();
    GraphicsServices& s = *static_cast<GraphicsServices*>(host->api().graphics_services);
    ASSERT_EQ(host->call("mode_set", 320, 200, 32), 1);
    constexpr std::int32_t hmirror = 1, flags_nokey = 8;
    struct Case {
        const char* name;
        std::int32_t (*GraphicsServices::*slot)(RenderRecord*);
        std::int32_t width, scale, angle, flags;
        std::size_t row_bytes;
    };
    // Widths that no scratch row of an earlier case has reached.
    const Case cases[] = {
        {"mirrored rectangle", &GraphicsServices::blit_rect, 701, 100, 0, hmirror, std::size_t{701} * 4},
        {"scaled", &GraphicsServices::blit_scaled, 400, 200, 0, 0, std::size_t{800} * 4},
        {"half turned", &GraphicsServices::blit_rotated, 450, 100, 180000, 0, std::size_t{450} * 4},
        // Tiles narrower than a useful run are first repeated into a row of whole copies: 122 pixels here.
        {"narrow tiles", &GraphicsServices::blit_tiled, 61, 100, 0, flags_nokey, std::size_t{122} * 4},
    };
    Bitmap* target = s.bitmap_new(bitmap_type, 2000, 40, 32, 1);
    ASSERT_NE(target, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap* source = s.bitmap_new(bitmap_type, c.width, 3, 32, 1);
        ASSERT_NE(source, nullptr);
        s.bitmap_clear(source, 0xff102030u, 0);
        RenderRecord r{};
        r.entity.asset.source.fnt = r.entity.asset.target.fnt = -1;
        r.entity.visibility.visible = 1;
        r.entity.visibility.region = -1;
        r.entity.transform.position = {c.width, 20, 0};  // wholly inside the target, whatever the anchor
        r.entity.transform.set.anchor = -1;
        r.entity.transform.set.flags = c.flags;
        r.entity.transform.scale = {c.scale, c.scale};
        r.entity.transform.rotation.z = c.angle;
        r.entity.fx.alpha = 255;
        r.source = source;
        r.destination = target;
        r.drawn = 1;
        fail_allocation_of(c.row_bytes);
        std::int32_t result = -1;
        ASSERT_NO_THROW(result = (s.*c.slot)(&r));
        EXPECT_TRUE(allocation_failed());
        EXPECT_EQ(result, 0);
        EXPECT_EQ(r.drawn, 0);
        EXPECT_EQ((s.*c.slot)(&r), 1);
        EXPECT_EQ(r.drawn, 1);
    }
}

// The render list slots that other modules call: a list whose name cannot be kept is not made, and a list that
// cannot keep its outgrown arrays does not grow; each says so where the list has a message for it.
TEST(OutOfMemoryRenderLists, TheListSlotsRefuseWithoutTheMemory) {
    const std::unique_ptr<qzv::host::Host> host = host_with({module_name});
    host->start();
    GraphicsServices& s = *static_cast<GraphicsServices*>(host->api().graphics_services);
    host->clear_reports();
    const std::string name(40, 'L');
    fail_allocation_of(name.size() + 1);
    std::int32_t id = 0;
    ASSERT_NO_THROW(id = s.render_list_create(name.c_str(), 2, 2));
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(host->reports().empty());
    id = s.render_list_create(name.c_str(), 2, 2);
    ASSERT_GE(id, 0);
    EXPECT_EQ(std::string(s.render_list_descriptor_get(id)->name), name);

    // The list keeps one record free: the second record makes it grow. The two arrays that it outgrows are kept
    // until its reset, each in a list of its own.
    for (std::size_t passed : {0u, 1u}) {
        SCOPED_TRACE(passed);
        s.render_list_reset(id);
        ASSERT_NE(s.render_list_next_entry(id), nullptr);
        fail_allocation_of(sizeof(void*), passed);
        RenderRecord* record = nullptr;
        ASSERT_NO_THROW(record = s.render_list_next_entry(id));
        EXPECT_TRUE(allocation_failed());
        EXPECT_EQ(record, nullptr);
        ASSERT_EQ(host->reports().size(), 1u);
        EXPECT_EQ(host->reports()[0].text, name + ": Error to resize RENDER2D list");
        host->clear_reports();
        EXPECT_EQ(s.render_list_descriptor_get(id)->capacity, 2u);
    }
    fail_allocation_of(0);
    EXPECT_NE(s.render_list_next_entry(id), nullptr);
    EXPECT_EQ(s.render_list_descriptor_get(id)->capacity, 4u);
}

// A display that refuses the first window for want of memory still ends the program with its message, though the
// message's text could not be had from the heap.
TEST(OutOfMemoryErrorReport, TheProgramStillEndsWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::unique_ptr<qzv::host::Host> host = host_with({module_name});
    dynamic_cast<display::MemoryDisplay&>(host->display())
        .fail(display::Operation::configure, display::Failure::out_of_memory);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("oom-report-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto start_failing = [&] {
        if (chdir(folder.c_str()) != 0) std::_Exit(99);
        fail_allocation_of(93);  // the room that the whole text, 50 characters, was put together in
        host->start();
    };
    EXPECT_EXIT(start_failing(), ::testing::ExitedWithCode(static_cast<int>(display::Failure::out_of_memory)),
                "QZV: Critical Error: GRAPHICS2D: CreateDevice \\(WINDOWED\\): Out of memory");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qzv::test::graphics2d
