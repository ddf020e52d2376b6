// The module when memory runs out: a list that cannot grow refuses what needed the room, and render_text queues no
// record for a text that it cannot copy. One allocation fails on demand, so this program runs alone.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

#include "font.h"
#include "state.h"
#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"
#include "text_support.h"
#include "texts.h"

namespace qzv::test::text2d {
namespace {

using ::testing::ElementsAre;

class Memory : public TextModule {
protected:
    std::string engine_errors() {
        std::string out;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::engine_error) out += r.text;
        }
        return out;
    }
};

// A list that cannot grow: the font list past its first 5 records, the text list past its first 16.
TEST_F(Memory, AListThatCannotGrowRefuses) {
    write_file("f.fnt", FntBytes(layout_8).bytes());
    for (std::int32_t id = 1; id <= 4; ++id) ASSERT_EQ(call("fnt_load", "f.fnt"), id);
    const host::HostString s = host->string("s");
    for (std::int32_t id = 1; id <= 16; ++id) ASSERT_EQ(call("write", 0, 0, 0, 0, s), id);
    struct Case {
        std::function<std::int32_t()> take;  // a record past the list's first size
        std::size_t growth;                  // the bytes of the list grown, which the standard vector doubles
        Reported report;
        const char* engine_error;
    };
    const char* const fonts_error = "TEXT 2D: Error to Resize FNT list";
    for (const Case& c : {
             Case{[&] { return call("fnt_load", "f.fnt"); },
                  10 * sizeof(text2d_legacy::Font),
                  {113, "FNT_LOAD", 1},
                  fonts_error},
             Case{[&] { return call("fnt_clone", 2); },
                  10 * sizeof(text2d_legacy::Font),
                  {113, "FNT_CLONE", 1},
                  fonts_error},
             Case{[&] { return call("write", 0, 0, 0, 0, s); },
                  32 * sizeof(text2d_legacy::Text),
                  {118, "WRITE", 1},
                  "TEXT 2D: Error to Resize TEXT2D list"},
         }) {
        SCOPED_TRACE(c.report.name);
        fail_allocation_of(c.growth);
        EXPECT_EQ(c.take(), int_min);
        EXPECT_TRUE(allocation_failed());
        EXPECT_EQ(engine_errors(), c.engine_error);
        EXPECT_THAT(errors(), ElementsAre(c.report));
    }
    // The lists as they were, and growing when there is the memory.
    EXPECT_EQ(call("textlib_get_fntsloaded"), 4);
    EXPECT_EQ(call("fnt_load", "f.fnt"), 5);
    EXPECT_EQ(call("textlib_get_textswritten"), 16);
    EXPECT_EQ(call("write", 0, 0, 0, 0, s), 17);
}

// The copy of the text is made before the record is taken.
TEST_F(Memory, ATextThatCannotBeCopiedQueuesNoRecord) {
    const std::string text(333, 't');
    const host::HostString s = host->string(text);
    const std::uint32_t at = host->allocate(sizeof(RenderEntity));
    RenderEntity& e = *reinterpret_cast<RenderEntity*>(static_cast<std::uintptr_t>(at));
    e.asset.target = {-1, 0, 0};
    e.visibility.visible = 1;
    e.transform.scale = {100, 100};
    const host::Pointer entity{"TP(render_entity)", at};
    const std::int32_t queued = services().render_list_count(0);
    fail_allocation_of(text.size() + 1);
    EXPECT_EQ(call("render_text", entity, s), int_min);
    EXPECT_TRUE(allocation_failed());
    EXPECT_THAT(errors(), ElementsAre(Reported{100, "RENDER_TEXT", 0}));
    EXPECT_EQ(services().render_list_count(0), queued);
    EXPECT_EQ(call("render_text", entity, s), 0);
    EXPECT_EQ(services().render_list_count(0), queued + 1);
}

// The module's state takes no memory from the heap: a start during which an allocation of its size fails still
// gives a module that writes and draws.
TEST(MemoryAtStart, TheModuleStartsWhateverAllocationOfItsStateSizeFails) {
    const std::unique_ptr<qzv::host::Host> host = host_with({"QZV_mod_text2Dlgy"});
    fail_allocation_of(sizeof(qzv::text2d_legacy::State));
    ASSERT_NO_THROW(host->start());
    fail_allocation_of(0);
    host->frame();
    EXPECT_EQ(host->call<std::int32_t>("write", 0, 10, 10, 0, host->string("s")), 1);
    host->frame();
}

}  // namespace
}  // namespace qzv::test::text2d
