// Render lists through the service table: creation, growth, the z order and reuse of records.
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <random>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

using RenderListsTest = Engine;

RenderRecord* queue(GraphicsServices& s, std::int32_t list, std::int32_t z, std::int32_t tag) {
    RenderRecord* r = s.render_list_next_entry(list);
    r->entity.transform.position.z = z;
    r->owner_word = tag;
    return r;
}

std::vector<std::int32_t> sorted_tags(GraphicsServices& s, std::int32_t list) {
    s.render_list_zsort(list);
    const RenderListDescriptor* d = s.render_list_descriptor_get(list);
    std::vector<std::int32_t> tags;
    for (std::uint32_t i = 0; i < d->count; ++i) tags.push_back(d->zorder[i]->owner_word);
    return tags;
}

TEST_F(RenderListsTest, CreationRefusesBadArgumentsAndNumbersListsInOrder) {
    GraphicsServices& s = services();
    EXPECT_EQ(s.render_list_create(nullptr, 4, 4), -1);
    EXPECT_EQ(s.render_list_create("L", 0, 4), -1);
    EXPECT_EQ(s.render_list_create("L", 0xffffffffu, 4), -1);
    EXPECT_EQ(s.render_list_create("L", 4, 0), -1);
    // The engine made list 0 ("GRAPHICS2D"); the next ones follow, and the fifth grows the root to 8.
    EXPECT_EQ(s.render_list_descriptor_get(0)->name, std::string("GRAPHICS2D"));
    EXPECT_EQ(s.render_list_descriptor_get(0)->capacity, 1024u);
    EXPECT_EQ(s.render_lists->capacity, 4);
    for (std::int32_t id = 1; id <= 4; ++id) EXPECT_EQ(s.render_list_create("L", 4, 4), id);
    EXPECT_EQ(s.render_lists->capacity, 8);
    EXPECT_EQ(s.render_lists->count, 5);
    EXPECT_EQ(s.render_list_descriptor_get(0)->name, std::string("GRAPHICS2D"));  // the names stay put
    EXPECT_EQ(s.render_list_valid(-1), 0);
    EXPECT_EQ(s.render_list_valid(5), 0);
    EXPECT_EQ(s.render_list_valid(4), 1);
    EXPECT_EQ(s.render_list_next_entry(5), nullptr);  // a bad id is refused, not followed
    EXPECT_EQ(s.render_list_count(-7), 0);
    s.render_list_zsort(99);
    s.render_list_reset(99);
}

TEST_F(RenderListsTest, ListAlwaysKeepsOneFreeRecord) {
    GraphicsServices& s = services();
    const std::int32_t list = s.render_list_create("SMALL", 2, 3);
    RenderRecord* first = s.render_list_next_entry(list);
    EXPECT_EQ(s.render_list_descriptor_get(list)->capacity, 2u);
    first->owner_word = 42;
    RenderRecord* second = s.render_list_next_entry(list);
    const RenderListDescriptor* d = s.render_list_descriptor_get(list);
    EXPECT_EQ(d->capacity, 5u);
    EXPECT_EQ(d->zorder_capacity, 5u);
    EXPECT_EQ(second, &d->entries[1]);
    EXPECT_EQ(d->entries[0].owner_word, 42);  // carried over
}

// Many growths in a row: the capacity moves by the step each time, the records given before keep their values and
// their order, every record handed out starts zeroed, and the sort sees them all.
TEST_F(RenderListsTest, GrowingStepByStepKeepsRecordsAndZeroesNewOnes) {
    GraphicsServices& s = services();
    const std::int32_t list = s.render_list_create("STEPS", 3, 2);
    constexpr std::int32_t queued = 200;
    for (std::int32_t i = 0; i < queued; ++i) {
        RenderRecord* r = s.render_list_next_entry(list);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->owner_word, 0) << i;
        EXPECT_EQ(r->entity.transform.position.z, 0) << i;
        r->owner_word = i + 1;
        r->entity.transform.position.z = i % 5;
        const RenderListDescriptor* d = s.render_list_descriptor_get(list);
        // 3, then 3 + 2k: the smallest that keeps one record free.
        const auto want = static_cast<std::uint32_t>(i + 2 <= 3 ? 3 : 3 + (i + 2 - 3 + 1) / 2 * 2);
        EXPECT_EQ(d->capacity, want) << i;
        EXPECT_EQ(d->zorder_capacity, want) << i;
    }
    const RenderListDescriptor* d = s.render_list_descriptor_get(list);
    for (std::int32_t i = 0; i < queued; ++i) EXPECT_EQ(d->entries[i].owner_word, i + 1);
    std::vector<std::int32_t> want;
    for (std::int32_t z = 4; z >= 0; --z) {
        for (std::int32_t i = 0; i < queued; ++i) {
            if (i % 5 == z) want.push_back(i + 1);
        }
    }
    EXPECT_EQ(sorted_tags(s, list), want);
    // Reset and queued again: the records are reused as they were left, not cleared.
    s.render_list_reset(list);
    EXPECT_EQ(s.render_list_next_entry(list)->owner_word, 1);
    EXPECT_EQ(s.render_list_descriptor_get(list)->capacity, d->capacity);
}

TEST_F(RenderListsTest, SortPutsHighestZFirstAndKeepsQueueOrderForTies) {
    GraphicsServices& s = services();
    const std::int32_t list = s.render_list_create("Z", 8, 8);
    const std::int32_t zs[] = {5, 10, 5, 20, 10, -3, INT_MIN, 0};
    for (std::int32_t i = 0; i < 8; ++i) queue(s, list, zs[i], i + 1);
    EXPECT_EQ(sorted_tags(s, list), (std::vector<std::int32_t>{4, 2, 5, 1, 3, 8, 6, 7}));
    s.render_list_reset(list);
    EXPECT_EQ(s.render_list_count(list), 0);
    RenderRecord* again = s.render_list_next_entry(list);
    EXPECT_EQ(again->owner_word, 1);  // the same record, with last frame's values
}

// Many records whose z differ in every byte, with ties at each, and a list of one z: the order of a stable sort.
TEST_F(RenderListsTest, SortOfManyRecordsIsTheStableOrderOfTheirZ) {
    GraphicsServices& s = services();
    const std::int32_t values[] = {INT_MIN, INT_MIN + 1, -65536, -256,    -255,          -1,          0,      1, 255,
                                   256,     65535,       65536,  1 << 24, (1 << 24) + 1, INT_MAX - 1, INT_MAX};
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1);
    std::uniform_int_distribution<std::int32_t> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<std::int32_t> small(-300, 300);  // a few z on either side of 0, as games use
    enum class Spread { wide, one_z, near_zero };
    for (const Spread spread : {Spread::wide, Spread::one_z, Spread::near_zero}) {
        const std::int32_t list = s.render_list_create("MANY", 16, 64);
        constexpr std::size_t count = 3000;
        std::vector<std::int32_t> zs(count), tags(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (spread == Spread::wide) zs[i] = i % 3 == 0 ? any(random) : values[pick(random)];
            if (spread == Spread::one_z) zs[i] = 7;
            if (spread == Spread::near_zero) zs[i] = small(random);
            tags[i] = static_cast<std::int32_t>(i);
            queue(s, list, zs[i], tags[i]);
        }
        std::stable_sort(tags.begin(), tags.end(), [&](std::int32_t a, std::int32_t b) {
            return zs[static_cast<std::size_t>(a)] > zs[static_cast<std::size_t>(b)];
        });
        EXPECT_EQ(sorted_tags(s, list), tags);
    }
}

TEST_F(RenderListsTest, StoreCopyWritesIntoTheCurrentList) {
    GraphicsServices& s = services();
    const std::int32_t list = s.render_list_create("COPY", 4, 4);
    RenderRecord* target = queue(s, list, 1, 1);
    target->drawn = 7;
    target->legacy_size = 55;
    RenderRecord given{};
    given.owner_word = 9;
    given.drawn = 1;
    given.legacy_size = 100;
    given.entity.transform.position.z = 33;
    EXPECT_EQ(s.render_list_store_copy(1, &given), -1);  // not below the count
    EXPECT_EQ(s.render_list_store_copy(-1, &given), -1);
    EXPECT_EQ(s.render_list_store_copy(0, nullptr), -1);
    EXPECT_EQ(s.render_list_store_copy(0, &given), 0);
    EXPECT_EQ(target->owner_word, 9);
    EXPECT_EQ(target->entity.transform.position.z, 33);
    EXPECT_EQ(target->drawn, 7);  // left as it was
    EXPECT_EQ(target->legacy_size, 55);
}

TEST_F(RenderListsTest, DestroyedBitmapsLeaveTheQueuedRecords) {
    GraphicsServices& s = services();
    Bitmap* b = s.bitmap_new(2, 4, 4, 8, 1);
    RenderRecord* r = s.render_list_next_entry(0);
    r->source = b;
    r->destination = b;
    s.bitmap_destroy(b);
    EXPECT_EQ(r->source, nullptr);
    EXPECT_EQ(r->destination, nullptr);
    s.render_list_reset(0);
}

}  // namespace
}  // namespace qzv::test::graphics2d
