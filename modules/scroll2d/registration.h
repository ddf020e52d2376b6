// What both scroll modules register alike: the six constants and the four hooks.
#pragma once

#include <array>
#include <cstdint>

#include "common/script/binding.h"
#include "lifecycle.h"

namespace qzv::scroll2d {

// The four mode values are cast from the enumerators of Mode, so renumbering that enum also
// changes what scripts see under these names.
inline constexpr IntConstantRecord constants[] = {
    {"c_scroll", c_scroll},
    {"all_scroll", all_scrolls},
    {"scroll_normal", static_cast<std::int32_t>(Mode::normal)},
    {"scroll_layers", static_cast<std::int32_t>(Mode::layers)},
    {"scroll_normal_key", static_cast<std::int32_t>(Mode::normal_key)},
    {"scroll_layers_key", static_cast<std::int32_t>(Mode::layers_key)},
};

// A variable template: naming it with a back end instantiates the four hook functions for that
// back end alone, bound at compile time.
template <class B>
constexpr auto hooks = std::array{
    hook<scroll_init_hook<B>>(HookKind::init),
    hook<scroll_frame_hook<B>>(HookKind::frame),
    hook<scroll_mode_hook<B>>(HookKind::mode_change),
    hook<scroll_shutdown_hook<B>>(HookKind::shutdown),
};

}  // namespace qzv::scroll2d
