/*
 * Checks format_picture against one fixed moment: a table of pictures with the text expected of
 * them, then sizes and impossible times that must yield no text.
 */
#include "platform/clock/time_picture.h"

#include <gtest/gtest.h>

namespace qzv::clocks {
namespace {

// Year, month, day, weekday, hour, minute, second; weekday 6 is Saturday, so the count starts with
// Sunday as 0.
const LocalTime saturday{2009, 3, 7, 6, 13, 5, 9};

TEST(TimePicture, WritesEachField) {
    struct Case {
        const char* picture;
        const char* text;
    };
    const Case cases[] = {
        {"dd'/'MM'/'yy", "07/03/09"},
        {"dd'/'MM'/'yyyy", "07/03/2009"},
        {"dd MMM yyyy", "07 Mar 2009"},
        {"dd MMMM yyyy", "07 March 2009"},
        {"ddd dd MMM yyyy", "Sat 07 Mar 2009"},
        {"dddd dd MMMM yyyy", "Saturday 07 March 2009"},
        {"hh':'mm':'ss", "13:05:09"},
        {"d/M/y h.m.s", "7/3/9 13.5.9"},
        {"'it''s' dd", "it's 07"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_picture(c.picture, saturday, 256), c.text) << c.picture;
}

TEST(TimePicture, RefusesWhatItCannotWrite) {
    LocalTime t = saturday;
    EXPECT_EQ(format_picture("hh':'mm':'ss", t, 9), "13:05:09");
    EXPECT_EQ(format_picture("hh':'mm':'ss", t, 8), std::nullopt);  // no room for the terminator
    // The picture asks for the day alone, so a refusal here shows that fields it does not print
    // are checked too.
    t.month = 13;
    EXPECT_EQ(format_picture("dd", t, 256), std::nullopt);
    t = saturday;
    t.day = 29;
    t.month = 2;
    EXPECT_EQ(format_picture("dd", t, 256), std::nullopt);  // 2009 is no leap year
    t.year = 2008;
    EXPECT_EQ(format_picture("dd", t, 256), "29");
    t.weekday = 7;
    EXPECT_EQ(format_picture("dd", t, 256), std::nullopt);
}

}  // namespace
}  // namespace qzv::clocks
