// Hostile render entities through every span front-end: whatever a script writes into the record, no pixel outside
// the two bitmaps is read (the sanitizer build watches), none outside the clip box is written, and the work stays
// within the clip box however large the picture.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "span_support.h"

namespace qzv::test::graphics2d {
namespace {

// Sweeps extreme field values through the five front-ends listed here, with pictures from one
// pixel up to 65535 pixels on a side. Each call starts from a cleared destination and a newly
// built, ordinary record, to which one case then applies its change. A snapshot taken just before
// the call serves as the reference for the pixels outside the clip box. The source bitmap is
// shared by all the calls for one size, so what a case writes into it has to be undone before the
// next call.
constexpr std::array<DrawCallback GraphicsServices::*, 5> span_fronts = {
    &GraphicsServices::blit_scaled, &GraphicsServices::blit_scaled_sheared, &GraphicsServices::blit_rotated,
    &GraphicsServices::blit_rotated_scaled, &GraphicsServices::blit_affine};

// The text goes into the failure messages. A lambda without captures converts to the plain
// function pointer, so the table needs no further storage.
struct Hostile {
    const char* what;
    void (*change)(RenderRecord&);
};

const Hostile cases[] = {
    {"position INT_MIN",
     [](RenderRecord& r) {
         r.entity.transform.position = {INT_MIN, INT_MIN, 0};
     }},
    {"position INT_MAX",
     [](RenderRecord& r) {
         r.entity.transform.position = {INT_MAX, INT_MAX, 0};
     }},
    {"scale INT_MIN",
     [](RenderRecord& r) {
         // INT_MIN has no positive counterpart in 32 bits, so a plain negation of it overflows.
         r.entity.transform.scale = {INT_MIN, INT_MIN};
     }},
    {"scale INT_MAX",
     [](RenderRecord& r) {
         r.entity.transform.scale = {INT_MAX, INT_MAX};
     }},
    {"scale INT_MAX by INT_MIN",
     [](RenderRecord& r) {
         r.entity.transform.scale = {INT_MAX, INT_MIN};
     }},
    {"scale -1",
     [](RenderRecord& r) {
         r.entity.transform.scale = {-1, -1};
     }},
    {"shear 0x7fffffff",
     [](RenderRecord& r) {
         r.entity.transform.shear = {0x7fffffff, 0x7fffffff};
     }},
    {"shear INT_MIN",
     [](RenderRecord& r) {
         r.entity.transform.shear = {INT_MIN, INT_MIN};
     }},
    {"shear INT_MAX by INT_MIN",
     [](RenderRecord& r) {
         r.entity.transform.shear = {INT_MAX, INT_MIN};
     }},
    {"angle INT_MIN", [](RenderRecord& r) { r.entity.transform.rotation.z = INT_MIN; }},
    {"angle INT_MAX", [](RenderRecord& r) { r.entity.transform.rotation.z = INT_MAX; }},
    {"order INT_MIN", [](RenderRecord& r) { r.entity.transform.set.order = INT_MIN; }},
    {"flags INT_MIN", [](RenderRecord& r) { r.entity.transform.set.flags = INT_MIN; }},
    {"flags -1", [](RenderRecord& r) { r.entity.transform.set.flags = -1; }},
    {"anchor INT_MIN", [](RenderRecord& r) { r.entity.transform.set.anchor = INT_MIN; }},
    {"region INT_MAX", [](RenderRecord& r) { r.entity.visibility.region = INT_MAX; }},
    {"region INT_MIN", [](RenderRecord& r) { r.entity.visibility.region = INT_MIN; }},
    {"alpha INT_MAX", [](RenderRecord& r) { r.entity.fx.alpha = INT_MAX; }},
    {"mode INT_MIN", [](RenderRecord& r) { r.entity.fx.mode = INT_MIN; }},
    {"an own clip box of the whole int range",
     [](RenderRecord& r) {
         // From INT_MIN to INT_MAX there are 4294967296 columns, a width that does not fit in 32
         // bits.
         r.own_clip_box = {INT_MIN, INT_MAX, INT_MIN, INT_MAX};
         r.entity.visibility.region = 0;
     }},
    {"an anchor override at INT_MIN",
     [](RenderRecord& r) {
         // These writes land in the shared source bitmap, not in the record, so they outlast the
         // call until the test resets them.
         r.source->anchor_override = 1;
         r.source->anchor_x = INT_MIN;
         r.source->anchor_y = INT_MAX;
     }},
    {"control point 0 at the int range's ends",
     [](RenderRecord& r) {
         r.entity.transform.set.anchor = -1;
         r.source->control_points[0] = {INT_MIN, INT_MAX, 1};
     }},
    {"a picture far larger than the clip box, turned over it",
     [](RenderRecord& r) {
         r.entity.transform.scale = {INT_MAX / 2, -(INT_MAX / 3)};
         r.entity.transform.rotation.z = 33333;
         r.entity.transform.shear = {-3, 7};
     }},
    {"everything at once",
     [](RenderRecord& r) {
         r.entity.transform.position = {INT_MIN, INT_MAX, INT_MIN};
         r.entity.transform.scale = {INT_MIN, INT_MAX};
         r.entity.transform.shear = {INT_MAX, INT_MAX};
         r.entity.transform.rotation.z = INT_MIN;
         // The region and the own clip box are left as they were, so the clip box check can still
         // apply to this case.
         r.entity.transform.set = {INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX};
     }},
};

class SpanBadInput : public SpanTest {};

// Four sizes, 24 cases and five front-ends make 480 calls.
TEST_F(SpanBadInput, HostileRecordsStayInsideTheBitmapsAndTheClipBox) {
    const std::array<std::array<std::int32_t, 2>, 4> sizes = {{{1, 1}, {3, 2}, {65535, 1}, {1, 65535}}};
    for (const auto& [w, h] : sizes) {
        Bitmap* source = bitmap(w, h);
        for (std::int32_t y = 0; y < h; ++y) {
            // The masks keep both arguments within 0 to 255 on the long pictures: column 300 gets
            // the value for 44.
            for (std::int32_t x = 0; x < w; ++x) put(*source, x, y, number(x & 255, y & 255));
        }
        Bitmap* destination = bitmap(64, 48);
        Bitmap* before = bitmap(64, 48);
        for (const Hostile& c : cases) {
            for (auto front : span_fronts) {
                services().bitmap_clear(destination, 0xEEEEEEEE, 0);
                RenderRecord r = record(source, destination, 20, 20);
                r.entity.transform.scale = {150, 150};
                r.entity.transform.rotation.z = 10000;
                r.entity.transform.shear = {20, 10};
                clip_to(r, 10, 50, 8, 40);
                // The change comes last, so that it overrides the ordinary values set above.
                c.change(r);
                // True just for the case that opens the clip box to the whole int range, where no
                // pixel counts as outside.
                const bool whole = r.own_clip_box.x0 == INT_MIN;
                std::memcpy(before->pixels, destination->pixels, static_cast<std::size_t>(destination->byte_count));
                // The member pointer picks the callback out of the services table, which is then
                // called with the record.
                const std::int32_t result = (services().*front)(&r);
                EXPECT_TRUE(result == 0 || result == 1) << c.what;
                // The reset stands before the skip below, so that skipped cases are undone too.
                // Control point 0 returns to the middle, (1, 1) for the 3 by 2 picture.
                source->anchor_override = 0;
                source->control_points[0] = {w >> 1, h >> 1, 0};
                // With another region the box given to clip_to is not taken as the limit, so just
                // the result is checked.
                if (whole || r.entity.visibility.region != 0) continue;
                for (std::int32_t y = 0; y < 48; ++y) {
                    for (std::int32_t x = 0; x < 64; ++x) {
                        // Both ends of the box are inclusive: 41 by 33 pixels may change, and the
                        // other 1719 of the 3072 must match the snapshot.
                        if (x >= 10 && x <= 50 && y >= 8 && y <= 40) continue;
                        ASSERT_EQ(at(*destination, x, y), at(*before, x, y))
                            << c.what << " wrote outside the clip box at " << x << ", " << y;
                    }
                }
                // The drawn box is looked at only after a result of 1, and must lie within the
                // same inclusive limits.
                if (result == 1) {
                    EXPECT_GE(r.drawn_box.x0, 10) << c.what;
                    EXPECT_LE(r.drawn_box.x1, 50) << c.what;
                    EXPECT_GE(r.drawn_box.y0, 8) << c.what;
                    EXPECT_LE(r.drawn_box.y1, 40) << c.what;
                }
            }
        }
        services().bitmap_destroy(source);
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
