/*
 * Prepares a showcase run: options for the host, folders found from the executable's own location,
 * and the calls that set mode, rate and pointer before the tones load.
 */
#include "stage.h"

namespace showcase {

qzv::host::Options host_options(bool autoplay) {
    qzv::host::Options options{.paced = true, .title = "QZV showcase"};
    if (autoplay) {
        options.display = qzv::display::Backend::memory;
        options.input = qzv::input::Backend::memory;
    }
    return options;
}

std::filesystem::path beside_build(const char* name) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An executable at build/x/bin/app gives build/x/name; if the link can't be read, the bare
    // name is left, relative to the working directory.
    return ec ? std::filesystem::path(name) : exe.parent_path().parent_path() / name;
}

Tones set_the_stage(Showcase& show, const std::filesystem::path& tones) {
    Host& host = show.host;
    must(host.call("mode_set", screen_width, screen_height, screen_depth), "mode_set");
    must(host.call("set_fps", frames_per_second, 0), "set_fps");
    host.global<std::int32_t>("mouse_status") = 1;
    Tones loaded = load_tones(host, tones);
    show.check();
    return loaded;
}

}  // namespace showcase
