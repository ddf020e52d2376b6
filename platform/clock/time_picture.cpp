/*
 * Writes a date and time by a picture. format_picture first checks the time, then walks the
 * picture once: quoted text is copied, a run of one field letter goes to field as a unit, and
 * other characters pass through. The check must come first, because the name and month tables are
 * indexed without further tests.
 */
#include "time_picture.h"

#include <array>

namespace qzv::clocks {
namespace {

constexpr std::array<std::string_view, 12> month_names = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> weekday_names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};

// 2000 is a leap year, 1900 is not.
bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// The month is tested before days_in_month uses it as an index. Whether the weekday fits the date
// is not checked.
bool valid(const LocalTime& t) {
    return t.year >= 1601 && t.year <= 30827 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= days_in_month(t.year, t.month) && t.weekday >= 0 && t.weekday <= 6 && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// A run of two or more pads to two digits: 7 gives "7" for run 1 and "07" for run 2.
void number(std::string& out, int value, int run) {
    if (run >= 2 && value < 10) out += '0';
    out += std::to_string(value);
}

void name(std::string& out, std::string_view full, int run) { out += run == 3 ? full.substr(0, 3) : full; }

// Appends one run of `letter` (its length clamped to what the language defines).
void field(std::string& out, char letter, int run, const LocalTime& t) {
    switch (letter) {
        case 'd':
            if (run >= 3) return name(out, weekday_names[t.weekday], run);
            return number(out, t.day, run);
        case 'M':
            if (run >= 3) return name(out, month_names[t.month - 1], run);
            return number(out, t.month, run);
        case 'y':
            // For 2009, "y" gives "9" and "yy" gives "09"; three or more letters give the whole
            // year.
            if (run <= 2) return number(out, t.year % 100, run);
            return number(out, t.year, 2);
        case 'h':
        case 'H':
            return number(out, t.hour, run);
        case 'm':
            return number(out, t.minute, run);
        default:
            return number(out, t.second, run);
    }
}

// A letter added here needs a case in field, where the default stands for 's'.
constexpr std::string_view field_letters = "dMyhHms";

}  // namespace

std::optional<std::string> format_picture(std::string_view picture, const LocalTime& time, std::size_t capacity) {
    if (!valid(time)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // The picture 'o''clock' gives o'clock. A quote left open runs to the end of the picture.
        if (c == '\'') {
            // Quoted text runs to the next lone quote; two quotes in a row stand for one.
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != '\'') {
                    out += picture[i];
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    out += '\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else if (field_letters.find(c) != std::string_view::npos) {
            std::size_t run = 1;
            while (i + run < picture.size() && picture[i + run] == c) ++run;
            // The length is clamped for writing only, and the whole run is skipped: "ddddd" gives
            // one full weekday name.
            field(out, c, static_cast<int>(run > 4 ? 4 : run), time);
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    // The terminator counts: ten characters need a capacity of 11. Adding on this side also keeps
    // a capacity of 0 from wrapping.
    if (out.size() + 1 > capacity) return std::nullopt;
    return out;
}

}  // namespace qzv::clocks
