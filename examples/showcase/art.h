// The showcase's pictures, drawn by the program into graphics of library 0 with the engine's drawing functions,
// as a game without files would make them. Each function gives the graphic's code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "showcase.h"

namespace showcase {

// The courtyard, one character a cell: '#' a hedge, '.' stone, ' ' open sky; 'o' a lantern, 'P' the firefly's
// start and 'M' the moth's lie on stone.
inline constexpr std::int32_t cell = 64;
inline constexpr std::int32_t columns = 20;
inline constexpr std::int32_t rows = 15;
using Layout = std::array<std::string_view, rows>;

std::int32_t sky(Host& host);                              // the far plane: 640 x 480, repeating
std::int32_t courtyard(Host& host, const Layout& layout);  // the near plane, its sky cells the key colour
std::int32_t obstacles(Host& host, const Layout& layout);  // a pixel a cell, set where nothing may walk
std::int32_t firefly(Host& host);                          // facing right
std::int32_t moth(Host& host);                             // facing right
std::int32_t lantern(Host& host);
std::int32_t glow(Host& host, std::int32_t radius, std::uint32_t rgb);  // bright at the middle, black at the edge
std::int32_t crosshair(Host& host);
std::int32_t panel(Host& host, std::int32_t width, std::int32_t height);  // a bar edged in amber
std::int32_t orb(Host& host);     // 56 x 56 with an alpha channel: opaque at the middle, fading out
std::int32_t swatch(Host& host);  // 72 x 72: hue across, light down

}  // namespace showcase
