/*
 * Puts plates and texts on the screen around the scroll and removes them again on destruction. The
 * changing numbers are never passed in after construction: the texts are bound to script addresses
 * that the garden writes to, so those ints must outlast the Hud.
 */
#include "hud.h"

#include "art.h"

namespace showcase {
namespace {

constexpr std::int32_t top_bar = 40, bottom_bar = 25;
// Differs from the garden's types 1 to 4, so its collision test for lanterns does not match a
// plate.
constexpr std::int32_t plate_type = 9;
constexpr std::int32_t plate_z = 100;
constexpr std::int32_t see_through = 200;  // the alpha of the plate under the last words

}  // namespace

Hud::Hud(Showcase& show, std::uint32_t score, std::uint32_t lanterns, std::uint32_t seconds) : show_(show) {
    plate(0, 0, screen_width, top_bar);
    plate(0, screen_height - bottom_bar, screen_width, bottom_bar);
    // Needed before the first follow, which measures its label in this font.
    amber_ = show.font(palette::amber);

    show.write(amber_, 14, top_bar / 2, "transform_anchor_left", "FIREFLY GARDEN", true);
    follow(268, top_bar / 2, "SCORE", score);
    follow(380, top_bar / 2, "LANTERNS", lanterns);
    follow(530, top_bar / 2, "TIME", seconds);
    show.write(ink_, screen_width / 2, screen_height - bottom_bar / 2, "transform_anchor_center",
               show.autoplay ? "the showcase plays itself: the firefly flies by keys and by clicks"
                             : "arrows: fly     click: fly to the pointer     esc: end the night");
}

Hud::~Hud() {
    // The texts go before the amber font they are written in; the system font is left loaded.
    show_.host.call("text_delete", 0);
    show_.host.call("fnt_unload", amber_);
    for (const ProcessId p : plates_) show_.host.kill(p);
}

RenderEntity& Hud::plate(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    const ProcessId p = show_.host.spawn(plate_type);
    RenderEntity& r = show_.render(p);
    r.asset.source.graph = panel(show_.host, width, height);
    r.transform.set.anchor = show_.host.constant("transform_anchor_topleft");
    // No scroll visibility is set, unlike the garden's sprites, so x and y are the screen's.
    r.transform.position = {x, y, plate_z};
    plates_.push_back(p);
    return r;
}

// A label and, after it, a text that shows the int at `value` whenever it changes.
void Hud::follow(std::int32_t x, std::int32_t y, const char* label, std::uint32_t value) {
    const std::int32_t gap = 6;
    const std::int32_t width = show_.host.call("fnt_get_strwidth", amber_, label);
    show_.write(amber_, x, y, "transform_anchor_left", label);
    // Starts after the measured label: one 50 wide at 268 puts the number at 268 + 50 + 6 = 324.
    // Passing the address, not the value, is what lets the text change later.
    must(show_.host.call("write", ink_, x + width + gap, y, show_.host.constant("transform_anchor_left"),
                         qzv::host::Pointer{"IP", value}),
         "write");
}

void Hud::night_over(const std::string& headline, const std::string& score_line) {
    const std::int32_t middle = screen_width / 2, y = 130;
    const std::int32_t width = 400, height = 90;
    // Spans rows 105 to 195, which leaves room for the lines centred at 130, 164 and 184.
    plate(middle - width / 2, y - 25, width, height).fx.alpha = see_through;
    show_.write(amber_, middle, y, "transform_anchor_center", headline, true);
    show_.write(ink_, middle, y + 34, "transform_anchor_center", score_line);
    if (!show_.autoplay) show_.write(ink_, middle, y + 54, "transform_anchor_center", "enter: on to the blend modes");
}

}  // namespace showcase
