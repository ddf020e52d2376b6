// The error report of a display that refused what the mode needs: a file in the current folder with the mode
// state, a message to the user, and the end of the program.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "common/script/script_types.h"
#include "engine.h"
#include "qzv/host_system.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

constexpr const char* report_file = "__QZV_mod_voruzari2Vizi_Direct3D9_ErrorLog__.txt";

void write_report(const char* message) {
    std::FILE* out = std::fopen(report_file, "w");
    if (out == nullptr) return;  // the user is still told, and the program still ends
    const VideoModeState& m = mode();
    std::fprintf(out, "*** Sorvo Dudaziz2A Error Report ***\n");
    std::fprintf(out, "------------------------------------\n");
    std::fprintf(out, "WIDTH...........: %d\n", m.width);
    std::fprintf(out, "HEIGHT..........: %d\n", m.height);
    std::fprintf(out, "DEPTH...........: %d\n", m.depth);
    std::fprintf(out, "\n");
    std::fprintf(out, "MODE IS EMULATED: %d\n", m.mode_is_emulated);
    std::fprintf(out, "REAL WIDTH......: %d\n", m.real_width);
    std::fprintf(out, "REAL HEIGHT.....: %d\n", m.real_height);
    std::fprintf(out, "FILTER WIDTH....: %d\n", m.filter_width);
    std::fprintf(out, "FILTER HEIGHT...: %d\n", m.filter_height);
    std::fprintf(out, "\n");
    std::fprintf(out, "MODE IS VIRTUAL.: %d\n", m.mode_is_virtual);
    std::fprintf(out, "VIRTUAL WIDTH...: %d\n", m.virtual_width);
    std::fprintf(out, "VIRTUAL HEIGHT..: %d\n", m.virtual_height);
    std::fprintf(out, "\n%s\n", message);
    std::fclose(out);
}

}  // namespace

const char* failure_message(std::string_view label, display::Failure failure) {
    static std::array<char, 300> message{};
    std::snprintf(message.data(), message.size(), "GRAPHICS2D: %.*s: %s", static_cast<int>(label.size()), label.data(),
                  display::describe(failure));
    return message.data();
}

// Made in buffers of their own, so that a display that ran out of memory is still told of.
void report_error(std::string_view label, display::Failure failure) {
    const char* message = failure_message(label, failure);
    const char* title = host_api->program_title != nullptr ? host_api->program_title() : "";
    std::array<char, 300> caption{};
    std::snprintf(caption.data(), caption.size(), "%s: Critical Error", title != nullptr ? title : "");
    write_report(message);
    const HostSystem* system = host_api->host_system;
    if (system != nullptr && system->window != nullptr && system->window->message_box != nullptr) {
        system->window->message_box(message, caption.data());
    }
    // The exit status tells the failure apart; every failure is a number above 0.
    host_api->exit_program(static_cast<std::int32_t>(failure));
}

}  // namespace qzv::graphics2d
