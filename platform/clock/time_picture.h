// Dates and times written by a picture, in the picture language of the game programs' platform.
//
//   d dd        day of the month, 1 or 2 digits / always 2       ddd dddd   weekday name, short / full
//   M MM        month, 1 or 2 digits / always 2                  MMM MMMM   month name, short / full
//   yy yyyy     year, last 2 digits / 4 digits
//   h hh        hour 0..23, 1 or 2 digits / always 2 (this layer always writes the 24-hour form, never a marker)
//   m mm s ss   minutes and seconds, 1 or 2 digits / always 2
//   'text'      literal text; '' is a quote; any other character stands for itself
//
// Names are English: this layer knows no other language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "clock.h"

namespace qzv::clocks {

// The text, or nothing when a field of `time` is out of range or the text would pass `capacity` bytes with its
// terminator.
std::optional<std::string> format_picture(std::string_view picture, const LocalTime& time, std::size_t capacity);

}  // namespace qzv::clocks
