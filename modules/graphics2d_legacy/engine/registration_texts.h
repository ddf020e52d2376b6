// What the graphics module registers besides its functions: constants and the declaration texts.
#pragma once

#include <array>
#include <cstddef>

#include "qzv/registration.h"

namespace qzv::graphics2d {

// Part of the array's type, so the definition of int_constants has to use the same count. Adding a
// constant means raising it: too many initializers don't compile, while too few leave
// value-initialized records at the end.
inline constexpr std::size_t constant_count = 164;
extern const std::array<IntConstantRecord, constant_count> int_constants;

// The nine script types, one declaration after another.
inline constexpr const char* type_declarations =
    "type fx_advancedtype_tint int   mode      = fx_advanced_tint;dword color     = 0;int   intensity = 128;end "
    "type render_surface int fnt   = -1;int file  =  0;int graph =  0;end "
    "type render_asset int            *xgraph = null;render_surface  source;render_surface  target;end "
    "type render_visibility int ctype   = c_screen;int cnumber = 0;int region  = 0;int visible = 1;end "
    "type render_transform_set int anchor     = transform_anchor_cpoint0;int flags      = "
    "transform_flags_normal;int order      = transform_order_hsr;int resolution = 0;int tiled      = 0;end "
    "type render_transform_block int   used   = 0;ivec2 source = 0, 0;ivec2 target = 0, 0;int   width  = 0;int   "
    "height = 0;end "
    "type render_transform render_transform_set   set;render_transform_block block;ivec3                  "
    "position = 0, 0, 0;ivec3                  rotation = 0, 0, 0;ivec2                  scale    = 100, "
    "100;ivec2                  shear    = 0, 0;end "
    "type render_fx int   mode   = fx_solid;void *fxref  = null;int   alpha  = 255;int   filter = 0;end "
    "type render_entity render_asset      asset;render_visibility visibility;render_transform  transform;render_fx "
    "        fx;end ";

// Adjacent literals join into one string with nothing between them, and some breaks fall inside a
// declaration, as between `fps =` and its `0;`. The space after each `end` matters: without it the
// word would run into the following `struct`. The three arrays have fixed sizes of 64, 3 and 32
// entries.
inline constexpr const char* global_declarations =
    "int dump_type         = 1;int restore_type      = 1;int fading            = 0;int fps               = "
    "0;int num_video_modes   = 0;int num_video_bits    = 0;int num_video_rates   = 0;int vsync             = "
    "0;int draw_z            = -255;int draw_target_file  = 0;int draw_target_graph = 0;int draw_visible      = "
    "1;struct video_modes[64] int wide   = 0;int width  = 0;int height = 0;int mode   = 0;end "
    "struct video_bits[3] int bpp = 0;end "
    "struct video_rates[32] int rate = 0;end ";

// render_entity is defined by type_declarations, so this text depends on that one. In
// region_is_out, a size other than `unscaled` replaces the scale inside render on both axes: a
// size of 50 gives 50, 50 whatever the scale holds.
inline constexpr const char* local_declarations =
    "render_entity render;int           angle = 0;int           size  = 100;";

}  // namespace qzv::graphics2d
