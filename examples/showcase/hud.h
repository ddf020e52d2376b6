// The garden's bars above and below the scroll: the title, texts that follow the score, the lanterns left and
// the time left, and the words at the end of the night.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "showcase.h"

namespace showcase {

class Hud {
public:
    // The three ints that the texts follow, at script addresses.
    Hud(Showcase& show, std::uint32_t score, std::uint32_t lanterns, std::uint32_t seconds);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    void night_over(const std::string& headline, const std::string& score_line);

private:
    // A panel edged in amber, with its top-left corner at (x, y).
    RenderEntity& plate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void follow(std::int32_t x, std::int32_t y, const char* label, std::uint32_t value);

    Showcase& show_;
    std::int32_t ink_ = 0, amber_ = 0;  // fonts: the system font and a clone of it in amber
    std::vector<ProcessId> plates_;
};

}  // namespace showcase
