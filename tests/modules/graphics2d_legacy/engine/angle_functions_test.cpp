// The geometry between processes through the host: get_angle, get_dist, get_distsq, advance and xadvance, on
// processes that the test spawns and places as a game program would.
#include <climits>
#include <cstdint>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

// The defaulted == lets EXPECT_EQ compare both coordinates at once, so a step along the wrong axis
// fails as well as one of the wrong length.
struct Point {
    std::int32_t x, y;
    friend bool operator==(const Point&, const Point&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Point;
// without it a failed comparison would print raw bytes.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

class AngleFunctionsTest : public Engine {
protected:
    // Spawns a new process on each call, so a case starts from the position given here and not
    // from where an earlier step left it.
    ProcessId process_at(Point p) {
        const ProcessId id = host->spawn(1);
        place(id, p);
        return id;
    }
    void place(ProcessId id, Point p) {
        host->local<std::int32_t>(id, "render.transform.position.x") = p.x;
        host->local<std::int32_t>(id, "render.transform.position.y") = p.y;
    }
    Point position(ProcessId id) {
        return {host->local<std::int32_t>(id, "render.transform.position.x"),
                host->local<std::int32_t>(id, "render.transform.position.y")};
    }
};

TEST_F(AngleFunctionsTest, AngleIsTheDirectionOnAScreenWhoseYGrowsDownward) {
    struct Case {
        Point from, to;
        std::int32_t angle;
    };
    // Angles are thousandths of a degree, counterclockwise from the right, with y negated first:
    // (3, -4) gives atan2(4, 3) = 53.130 degrees, so 53130. Near the leftward direction the sign
    // tells the side: one pixel below gives -174289, one above 174289.
    for (const Case c : {
             Case{{0, 0}, {0, -10}, 90000},
             Case{{0, 0}, {-10, 0}, 180000},
             Case{{0, 0}, {0, 10}, -90000},
             Case{{0, 0}, {10, -10}, 45000},
             Case{{0, 0}, {3, -4}, 53130},  // the single-precision turn shows in the last digit
             Case{{5, 5}, {5, 5}, 0},
             Case{{0, 0}, {-10, 1}, -174289},
             Case{{0, 0}, {-10, -1}, 174289},
             // Differences wider than an int keep their sign.
             Case{{-2000000000, 0}, {2000000000, 0}, 0},
             Case{{0, 2000000000}, {0, -2000000000}, 90000},
         }) {
        const ProcessId from = process_at(c.from);
        const ProcessId to = process_at(c.to);
        EXPECT_EQ(host->call("get_angle", from, to), c.angle) << c.to.x << ", " << c.to.y;
        // The short form measures from the running process to its argument, so the start of the
        // case must be the one running; the other way round the angle would be half a turn off.
        host->set_current_process(from);
        EXPECT_EQ(host->call("get_angle", to), c.angle) << c.to.x << ", " << c.to.y;
    }
    const ProcessId self = process_at({7, 7});
    host->set_current_process(self);
    EXPECT_EQ(host->call("get_angle", self), 0);
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(AngleFunctionsTest, DistancesHalveLargeGapsAndSaturate) {
    struct Case {
        Point from, to;
        std::int32_t dist, distsq;
    };
    // While the two axis gaps add up to 46000 or more both are halved, and the result is scaled
    // back: 46341 becomes 23170, whose square 536848900 times 4 is 2147395600. For 1200000000 on
    // both axes sixteen halvings leave 18310, and the root 25894.25 is multiplied by 65536 before
    // its fraction is cut, which gives 1697005589.
    for (const Case c : {
             Case{{0, 0}, {3, 4}, 5, 25},
             Case{{10, 20}, {7, 24}, 5, 25},
             Case{{0, 0}, {45999, 0}, 45999, 2115908001},  // exact below the halving limit
             Case{{0, 0}, {20000, 25999}, 32801, 1075948001},
             Case{{0, 0}, {46000, 0}, 46000, 2116000000},  // one halving, four times the square
             Case{{0, 0}, {46341, 0}, 46340, 2147395600},  // the halving drops the low bit
             // Squares of the halved gap that no longer fit give INT_MAX.
             Case{{0, 0}, {30000, 40000}, 50000, INT_MAX},
             Case{{0, 0}, {65536, 0}, 65536, INT_MAX},
             // A sum of axes wider than an int still halves.
             Case{{0, 0}, {1200000000, 1200000000}, 1697005589, INT_MAX},
             // Differences wider than an int, and a distance that does not fit one.
             Case{{INT_MIN, 0}, {INT_MAX, 0}, INT_MAX, INT_MAX},
             Case{{0, 0}, {2000000000, 2000000000}, INT_MAX, INT_MAX},
         }) {
        const ProcessId from = process_at(c.from);
        const ProcessId to = process_at(c.to);
        EXPECT_EQ(host->call("get_dist", from, to), c.dist) << c.to.x << ", " << c.to.y;
        EXPECT_EQ(host->call("get_distsq", from, to), c.distsq) << c.to.x << ", " << c.to.y;
        // Now the far end is running, so the short form sees both gaps with their signs turned
        // round; a distance must not depend on that.
        host->set_current_process(to);
        EXPECT_EQ(host->call("get_dist", from), c.dist) << c.to.x << ", " << c.to.y;
        EXPECT_EQ(host->call("get_distsq", from), c.distsq) << c.to.x << ", " << c.to.y;
    }
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(AngleFunctionsTest, DistancesIgnoreTheResolution) {
    const ProcessId a = process_at({1000, 0});
    const ProcessId b = process_at({0, 0});
    // The result stays 1000 and not 100, because the functions work on the raw position locals.
    for (ProcessId p : {a, b}) host->local<std::int32_t>(p, "render.transform.set.resolution") = 10;
    EXPECT_EQ(host->call("get_dist", a, b), 1000);
    EXPECT_EQ(host->call("get_distsq", a, b), 1000000);
}

TEST_F(AngleFunctionsTest, XadvanceStepsEachAxisTowardZero) {
    struct Case {
        std::int32_t angle, distance;
        Point start, end;
    };
    // The step is the cosine and the negated sine times the distance, each cut toward zero before
    // it is added: 30000 by 100 gives 86 and -50, so (5, 5) ends at (91, -45). A step saturated at
    // 2147483647 from x = 10 sums to 2147483657 and wraps to -2147483639.
    for (const Case c : {
             Case{0, 10, {0, 0}, {10, 0}},
             Case{90000, 10, {0, 0}, {0, -10}},
             Case{180000, 10, {0, 0}, {-10, 0}},
             Case{45000, 10, {0, 0}, {7, -7}},
             Case{30000, 100, {5, 5}, {91, -45}},
             Case{30000, -100, {0, 0}, {-86, 50}},
             Case{45000, 1, {0, 0}, {0, 0}},
             Case{270000, 10, {0, 0}, {0, 10}},
             Case{123456, 1000000, {0, 0}, {-551296, -834309}},
             // A step too long for an int saturates; the sum wraps as script ints do.
             Case{0, INT_MAX, {10, 0}, {-2147483639, 0}},
             Case{90000, INT_MAX, {0, 0}, {0, -INT_MAX}},
             Case{0, 10, {INT_MAX, 0}, {-2147483639, 0}},
             Case{90000, 10, {0, INT_MIN}, {0, 2147483638}},
         }) {
        const ProcessId p = process_at(c.start);
        EXPECT_EQ(host->call("xadvance", p, c.angle, c.distance), 1);
        EXPECT_EQ(position(p), c.end) << c.angle << " by " << c.distance;
        // The first process has already moved, so the form without an id gets its own at the same
        // start.
        const ProcessId running = process_at(c.start);
        host->set_current_process(running);
        EXPECT_EQ(host->call("xadvance", c.angle, c.distance), 1);
        EXPECT_EQ(position(running), c.end) << c.angle << " by " << c.distance;
    }
}

TEST_F(AngleFunctionsTest, AdvanceFollowsTheAngleLocalElseTheRotation) {
    struct Case {
        std::int32_t angle, rotation;
        Point end;
    };
    // An angle of 0 counts as not set and gives way to the rotation, so the second case moves up;
    // in the third the angle wins and the rotation is not added to it.
    for (const Case c : {
             Case{0, 0, {10, 0}},
             Case{0, 90000, {0, -10}},
             Case{180000, 90000, {-10, 0}},
             Case{-90000, 0, {0, 10}},
         }) {
        for (const bool running : {false, true}) {
            const ProcessId p = process_at({0, 0});
            host->local<std::int32_t>(p, "angle") = c.angle;
            host->local<std::int32_t>(p, "render.transform.rotation.z") = c.rotation;
            if (running) {
                host->set_current_process(p);
                EXPECT_EQ(host->call("advance", 10), 1);
            } else {
                EXPECT_EQ(host->call("advance", p, 10), 1);
            }
            EXPECT_EQ(position(p), c.end) << c.angle << ", " << c.rotation << (running ? " running" : "");
        }
    }
}

TEST_F(AngleFunctionsTest, ADeadProcessGivesIntMinSilentlyAndNothingMoves) {
    const ProcessId live = process_at({1, 2});
    const ProcessId dead = process_at({3, 4});
    host->kill(dead);
    host->set_current_process(live);
    for (const char* name : {"get_angle", "get_dist", "get_distsq"}) {
        EXPECT_EQ(host->call(name, dead), INT_MIN) << name;
        EXPECT_EQ(host->call(name, live, dead), INT_MIN) << name;
        EXPECT_EQ(host->call(name, dead, live), INT_MIN) << name;
    }
    EXPECT_EQ(host->call("advance", dead, 10), INT_MIN);
    EXPECT_EQ(host->call("xadvance", dead, 0, 10), INT_MIN);
    EXPECT_EQ(position(dead), (Point{3, 4}));

    // The running process is asked about only where it is measured from.
    host->set_current_process(dead);
    EXPECT_EQ(host->call("get_angle", live), INT_MIN);
    EXPECT_EQ(host->call("get_dist", live), INT_MIN);
    EXPECT_EQ(host->call("get_distsq", live), INT_MIN);
    // Without an id the moves do not check that the running process is alive. With angle and
    // rotation still 0, advance goes from (3, 4) to (13, 4), and the step at 90000 then takes 10
    // off y, giving (13, -6).
    EXPECT_EQ(host->call("advance", 10), 1);
    EXPECT_EQ(host->call("xadvance", 90000, 10), 1);
    EXPECT_EQ(position(dead), (Point{13, -6}));
    EXPECT_EQ(position(live), (Point{1, 2}));
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(AngleFunctionsTest, WithNoProcessRunningNothingMoves) {
    const ProcessId p = process_at({1, 2});
    host->set_current_process(0);
    // A move with nobody to move still returns 1, whereas a measurement with no process to start
    // from returns INT_MIN, so the 1 does not prove that anything moved.
    EXPECT_EQ(host->call("advance", 10), 1);
    EXPECT_EQ(host->call("xadvance", 0, 10), 1);
    EXPECT_EQ(host->call("get_angle", p), INT_MIN);
    EXPECT_EQ(host->call("get_dist", p), INT_MIN);
    EXPECT_EQ(position(p), (Point{1, 2}));
}

}  // namespace
}  // namespace qzv::test::graphics2d
