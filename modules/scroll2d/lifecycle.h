// The four hooks of a scroll module.
#pragma once

#include <cstdint>
#include <memory>

#include "qzv/host_system.h"
#include "service_table.h"

namespace qzv::scroll2d {

inline constexpr std::uint32_t list_capacity = 64;
inline constexpr std::uint32_t list_step = 64;

// Publishes the service table, makes each scroll's list, binds the script global and takes what the back end keeps
// of the graphics module.
template <class B>
void scroll_init_hook() {
    current<B> = std::make_unique<State<B>>();
    State<B>& st = *current<B>;
    typename B::Services* g = graphics<B>();
    if (g != nullptr) g->scroll_services = &scroll_services<B>;
    for (std::int32_t i = 0; i < scroll_count; ++i) {
        st.scrolls[i].index = i;
        st.lists[i] = g != nullptr ? call(g->render_list_create, "SCROLL2D", list_capacity, list_step) : -1;
    }
    st.element_offset = host_api->find_variable(static_cast<std::int32_t>(VariableScope::global), "scroll");
    if (g != nullptr) st.tables = B::tables(*g);
}

template <class B>
void scroll_frame_hook() {
    State<B>* st = state<B>();
    if (st == nullptr) return;
    const HostSystem* system = host_api->host_system;
    const bool skipped = system != nullptr && system->frame_skipped != nullptr && *system->frame_skipped != 0;
    scroll_queue_all(*st, skipped);
}

// A change of mode stops every scroll, through the table that the graphics module holds. The back end reads the
// depth and the driver at each drawing, so a change of renderer alone needs nothing here.
template <class B>
void scroll_mode_hook() {
    const typename B::Services* g = graphics<B>();
    if (state<B>() == nullptr || g == nullptr) return;
    if (g->video_mode != nullptr && g->video_mode->mode_change != 0 && g->scroll_services != nullptr) {
        call(g->scroll_services->stop_all);
    }
}

// The caches go with the state; the table stays published, its slots doing nothing from now on.
template <class B>
void scroll_shutdown_hook() {
    current<B>.reset();
}

}  // namespace qzv::scroll2d
