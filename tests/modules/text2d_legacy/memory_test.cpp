// The module when memory runs out: render_text queues no record for a text that it cannot copy. One allocation
// fails on demand, so this program runs alone.
#include <gmock/gmock.h>

#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"
#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using ::testing::ElementsAre;

using Memory = TextModule;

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

}  // namespace
}  // namespace qzv::test::text2d
