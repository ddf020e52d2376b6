/*
 * Lays out a labelled grid with one cell for each blend mode, shows it for a while and saves a
 * picture of it. The table of modes drives everything: an entry's index gives its cell, its
 * label's colour through the groups, and whether it takes the tint's parameters. A cell is a
 * swatch process with an orb process in front, and the mode is set on the orb alone. The art is
 * drawn once and its codes are shared by all the cells.
 */
#include "blend_sheet.h"

#include <array>
#include <string>

#include "art.h"
#include "qzv/script_ptr.h"

namespace showcase {
namespace {

// The first text is looked up with host.constant, the second is written under the swatch. The
// array's size is fixed at 39: a surplus entry does not compile, but a forgotten one leaves null
// pointers at the end.
struct Mode {
    const char* constant;
    const char* label;
};

// In the order of their numbers: the copy, the alpha composites, the arithmetic and channel blends, the inverts,
// the luma modes and the tint.
constexpr std::array<Mode, 39> modes = {{
    {"fx_solid", "solid"},
    {"fx_alphacomposite_src", "src"},
    {"fx_alphacomposite_dst", "dst"},
    {"fx_alphacomposite_srcover", "srcover"},
    {"fx_alphacomposite_dstover", "dstover"},
    {"fx_alphacomposite_srcin", "srcin"},
    {"fx_alphacomposite_dstin", "dstin"},
    {"fx_alphacomposite_srcout", "srcout"},
    {"fx_alphacomposite_dstout", "dstout"},
    {"fx_alphacomposite_srcatop", "srcatop"},
    {"fx_alphacomposite_dstatop", "dstatop"},
    {"fx_alphacomposite_clear", "clear"},
    {"fx_alphacomposite_xor", "xor"},
    {"fx_blend_add", "add"},
    {"fx_blend_subtract", "subtract"},
    {"fx_blend_multiply", "multiply"},
    {"fx_blend_average", "average"},
    {"fx_blend_screen", "screen"},
    {"fx_blend_r", "blend r"},
    {"fx_blend_g", "blend g"},
    {"fx_blend_b", "blend b"},
    {"fx_blend_rg", "blend rg"},
    {"fx_blend_rb", "blend rb"},
    {"fx_blend_gb", "blend gb"},
    {"fx_invert", "invert"},
    {"fx_invert_r", "invert r"},
    {"fx_invert_g", "invert g"},
    {"fx_invert_b", "invert b"},
    {"fx_invert_rg", "invert rg"},
    {"fx_invert_rb", "invert rb"},
    {"fx_invert_gb", "invert gb"},
    {"fx_grayscale", "grayscale"},
    {"fx_scale_r", "scale r"},
    {"fx_scale_g", "scale g"},
    {"fx_scale_b", "scale b"},
    {"fx_scale_rg", "scale rg"},
    {"fx_scale_rb", "scale rb"},
    {"fx_scale_gb", "scale gb"},
    {"fx_advanced", "tint"},
}};

// Where each group of modes begins, and the colour of its names.
struct Group {
    // Index into modes. The groups must start at 0 and ascend, because font_for stops at the first
    // one that begins after its mode; inserting a mode shifts the groups behind it.
    std::size_t first;
    std::uint32_t rgb;
};
constexpr std::array<Group, 5> groups = {{
    {0, palette::ink},
    {1, palette::frost},
    {13, palette::amber},
    {24, palette::mint},
    {31, palette::ink},
}};

constexpr std::int32_t grid_columns = 8;
// The 39 modes fill five rows, the last with seven cells. The rows end at 40 + 5 * 86 = 470,
// within the screen's 480 lines.
constexpr std::int32_t cell_width = screen_width / grid_columns, cell_height = 86;
constexpr std::int32_t grid_top = 40;
constexpr std::int32_t sheet_type = 20;
// A smaller z is nearer the viewer: the orb covers the swatch, and both cover the backdrop.
constexpr std::int32_t backdrop_z = 1000, swatch_z = 10, orb_z = 5;

class Sheet {
public:
    explicit Sheet(Showcase& s) : show(s), host(s.host) {}
    std::string run();

private:
    ProcessId put(std::int32_t graph, std::int32_t x, std::int32_t y, std::int32_t z);
    std::int32_t font_for(std::size_t mode);

    Showcase& show;
    Host& host;
    // One font a group, made on first use; 0 means not made yet.
    std::array<std::int32_t, groups.size()> fonts{};
};

// Places the graphic by its centre, which lets a swatch and an orb of different sizes share one
// position.
ProcessId Sheet::put(std::int32_t graph, std::int32_t x, std::int32_t y, std::int32_t z) {
    const ProcessId p = host.spawn(sheet_type);
    RenderEntity& r = show.render(p);
    r.asset.source.graph = graph;
    r.transform.set.anchor = host.constant("transform_anchor_center");
    r.transform.position = {x, y, z};
    return p;
}

std::int32_t Sheet::font_for(std::size_t mode) {
    // For mode 15 the groups at 1 and 13 have begun and the one at 24 has not, so g ends at 2, the
    // amber one.
    std::size_t g = 0;
    while (g + 1 < groups.size() && groups[g + 1].first <= mode) ++g;
    if (fonts[g] == 0) fonts[g] = show.font(groups[g].rgb);
    return fonts[g];
}

std::string Sheet::run() {
    const std::int32_t swatch_art = swatch(host), orb_art = orb(host);
    auto& backdrop = show.render(put(panel(host, screen_width, screen_height), 0, 0, backdrop_z));
    // Replaces the centre anchor from put, so that position (0, 0) is the backdrop's top-left
    // corner and it fills the screen.
    backdrop.transform.set.anchor = host.constant("transform_anchor_topleft");

    // The parameters lie in the host's memory because the orb's fxref refers to them by script
    // address while frames are drawn.
    const std::uint32_t tint = host.allocate(sizeof(qzv::TintFx));
    *qzv::script_ptr<qzv::TintFx>::from_address(tint).get() = {host.constant("fx_advanced_tint"), palette::frost, 160};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const auto column = static_cast<std::int32_t>(i) % grid_columns;
        const auto row = static_cast<std::int32_t>(i) / grid_columns;
        // Mode 10 falls in column 2, row 1, centred at x = 2 * 80 + 40 = 200 and y = 40 + 86 + 38
        // = 164.
        const std::int32_t x = column * cell_width + cell_width / 2, y = grid_top + row * cell_height + 38;
        put(swatch_art, x, y, swatch_z);
        RenderEntity& orb_entity = show.render(put(orb_art, x, y, orb_z));
        orb_entity.fx.mode = host.constant(modes[i].constant);
        // Picks the tint by its place, not its name: fx_advanced has to stay the last entry to
        // receive its parameters.
        if (i + 1 == modes.size()) orb_entity.fx.fxref = qzv::script_ptr<void>::from_address(tint);
        show.write(font_for(i), x, y + 44, "transform_anchor_center", modes[i].label);
    }
    show.write(show.font(palette::amber), 14, 21, "transform_anchor_left", "39 BLEND MODES", true);
    show.write(0, screen_width - 14, 21, "transform_anchor_right", "an orb with an alpha channel over a swatch");

    const std::int32_t seconds = show.autoplay ? 1 : 30;
    // Escape or Enter ends the show early; without a key it lasts 30 seconds' worth of frames, or
    // one under autoplay.
    for (int f = 0; f < seconds * frames_per_second && !show.pressed("_esc") && !show.pressed("_enter"); ++f) {
        show.frame();
    }
    return "blend modes: " + std::to_string(modes.size()) + " modes; the picture is " +
           show.picture("blend_modes").string();
}

}  // namespace

std::string show_blend_sheet(Showcase& show) {
    Sheet sheet(show);
    return sheet.run();
}

}  // namespace showcase
