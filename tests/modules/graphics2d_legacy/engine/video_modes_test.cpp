// The mode lists of a display of the test's own: sorted by key and rate, published into the script globals up
// to the size of their arrays, the keys that mode_set takes for their sizes, and the best mode for a rate.
#include <gmock/gmock.h>

#include <array>
#include <memory>
#include <vector>

#include "video_support.h"

namespace qzv::test::graphics2d {
namespace {

using display::Mode;

using Rates = std::array<std::int32_t, 32>;
using Depths = std::array<std::int32_t, 3>;

struct PublishedMode {
    std::int32_t wide, width, height, mode;
};

display::MemoryDisplay* machine = nullptr;
void* machine_handle() { return machine; }

class VideoModes : public ::testing::Test {
protected:
    void start(std::vector<Mode> modes) {
        shown = std::make_unique<display::MemoryDisplay>(display::MemoryOptions{.machine_modes = std::move(modes)});
        machine = shown.get();
        host = host_with({module_name});
        host->system().window->window_handle = machine_handle;
        host->start();
    }
    void TearDown() override {
        host.reset();
        machine = nullptr;
    }
    std::int32_t global(const char* name) { return host->global<std::int32_t>(name); }
    const std::array<PublishedMode, 64>& published() {
        return host->global<std::array<PublishedMode, 64>>("video_modes");
    }
    template <class... A>
    std::int32_t call(const char* name, A... arguments) {
        return host->call<std::int32_t>(name, arguments...);
    }

    std::unique_ptr<display::MemoryDisplay> shown;
    std::unique_ptr<qzv::host::Host> host;
};

const std::vector<Mode> wide_machine = {
    {1366, 768, 32, 60}, {640, 480, 32, 75}, {1600, 900, 32, 60},  {640, 480, 32, 60},
    {320, 200, 32, 70},  {800, 600, 32, 60}, {1280, 1024, 32, 60},
};

// Four-digit heights sort last; the rates published are those that rise along the sorted list.
TEST_F(VideoModes, OneEntryPerSizeAndTheRisingRates) {
    start(wide_machine);
    ASSERT_EQ(global("num_video_modes"), 6);
    const std::int32_t keys[] = {320200, 640480, 800600, 1366768, 1600900, 12801024};
    for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(published()[static_cast<std::size_t>(i)].mode, keys[i]);
    EXPECT_EQ(published()[1].wide, 640);
    EXPECT_EQ(published()[1].width, 640);
    EXPECT_EQ(published()[1].height, 480);
    ASSERT_EQ(global("num_video_rates"), 2);
    const auto& rates = host->global<Rates>("video_rates");
    EXPECT_EQ(rates[0], 70);
    EXPECT_EQ(rates[1], 75);
    ASSERT_EQ(global("num_video_bits"), 3);
    const auto& bits = host->global<Depths>("video_bits");
    EXPECT_THAT(bits, ::testing::ElementsAre(8, 16, 32));
}

TEST_F(VideoModes, APublishedKeyGivesItsModesSize) {
    start(wide_machine);
    struct Case {
        std::int32_t code, width, height;
    };
    for (const Case& c : {Case{1366768, 1366, 768}, Case{1600900, 1600, 900}, Case{12801024, 1280, 1024},
                          Case{1280960, 1280, 960}, Case{1280961, 128, 961}, Case{320200, 320, 200}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(call("mode_set", c.code), 1);
        EXPECT_EQ(call("mode_get_width"), c.width);
        EXPECT_EQ(call("mode_get_height"), c.height);
    }
}

// 640 x 480 at 70 Hz is not listed: the first mode that holds the size at 70 Hz or more is the 75 Hz one.
TEST_F(VideoModes, ARateAskedForPicksTheFirstModeAtLeastThatFast) {
    start(wide_machine);
    EXPECT_EQ(call("mode_set", 640, 480, 32, mode_fullscreen | mode_donotfade, 70), 1);
    EXPECT_EQ(call("mode_get_rate"), 75);
    EXPECT_EQ(call("mode_get_realwidth"), 640);
    EXPECT_EQ(call("mode_is_emulated"), 1);
    EXPECT_EQ(shown->settings(), (display::Settings{640, 480, true, false, 0}));  // the rate only picks the mode
    EXPECT_EQ(call("mode_exists", 640, 480, 32, 70), 0);
    EXPECT_EQ(call("mode_exists", 1366, 768, 8), 1);
}

TEST_F(VideoModes, PublishingStopsAtTheSizeOfTheScriptArrays) {
    std::vector<Mode> many;
    many.reserve(70);
    for (std::int32_t i = 0; i < 70; ++i) many.push_back({100 + i, 100, 32, 10 + i});
    start(many);
    EXPECT_EQ(global("num_video_modes"), 64);
    EXPECT_EQ(global("num_video_rates"), 32);
    EXPECT_EQ(published()[63].width, 163);
    EXPECT_EQ(host->global<Rates>("video_rates")[31], 41);
    EXPECT_THAT(host->global<Depths>("video_bits"), ::testing::ElementsAre(8, 16, 32));
}

}  // namespace
}  // namespace qzv::test::graphics2d
