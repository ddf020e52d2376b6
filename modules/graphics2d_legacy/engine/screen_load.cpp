// Loading a picture onto the ground.
#include "screen_load.h"

#include "blit_record.h"
#include "codecs.h"
#include "common/files/container.h"
#include "common/script/binding.h"
#include "engine.h"
#include "image_functions.h"
#include "libraries.h"
#include "map_format.h"
#include "map_functions.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t name_position = 1;
constexpr std::int32_t screen_region = 0;
constexpr std::uint32_t coordinate_bits = 0xFFFF;
constexpr std::uint32_t unset_coordinate = 0xFFFF;  // a point coordinate that stands for the middle

// Where the graphic's control point 0 goes on the ground.
IntPair placing(const Bitmap& b) {
    const std::int32_t width = mode().width, height = mode().height;
    if (b.width != width || b.height != height) return {width / 2, height / 2};
    IntPair at = held_at(b);
    if ((static_cast<std::uint32_t>(at.x) & coordinate_bits) == unset_coordinate) at.x = b.width / 2;
    if ((static_cast<std::uint32_t>(at.y) & coordinate_bits) == unset_coordinate) at.y = b.height / 2;
    return at;
}

std::int32_t draw_and_release(std::int32_t code) {
    Bitmap* b = map_slot_get(0, code)->bitmap;
    RenderRecord& r = blit_record(b, ground(), screen_region, transform_anchor_cpoint0, flags_normal);
    const IntPair at = placing(*b);
    place(r, at.x, at.y);
    if (services().ground_clear != nullptr) services().ground_clear();
    draw_with(services().blit_rect, r);
    library_remove(0, code);
    return 1;
}

// The loader takes the arguments again, as the game gave them, and reports under its own name.
template <auto Loader>
std::int32_t load_with(std::int32_t arguments) {
    host_api->restore_args(arguments);
    const std::int32_t code = call_script<Loader>();
    return code > 0 ? draw_and_release(code) : 0;
}

}  // namespace

Result<std::int32_t> screen_load(String name) {
    if (map_file_probe(name.text, {})) return load_with<map_load>(1);
    if (probe_image(name.text) == nullptr) return ScriptError{ErrorCode::file_not_found, name_position, name.text};
    return load_with<image_load>(1);
}

Result<std::int32_t> screen_load_key(String name, String key) {
    if (map_file_probe(name.text, {key.text})) return load_with<map_load_key>(2);
    if (probe_image(name.text) == nullptr) return ScriptError{ErrorCode::file_not_found, name_position, name.text};
    return 0;
}

}  // namespace qzv::graphics2d
