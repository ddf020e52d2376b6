// The video mode: the display mode lists, the presenter over the platform display, the mode set and restore,
// and the mode script functions.
//
// The engine draws every frame into the Screen bitmap; the presenter converts it into the display's buffer (the
// Video Buffer, a view of exactly FILTER WIDTH x FILTER HEIGHT pixels at the picture offsets) and shows it. The
// display is made anew (configured) only when full screen, the buffer size or the depth differ from the last time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/script/result.h"
#include "platform/display/status.h"

namespace qzv::graphics2d {

// Mode lists (video_modes.cpp) ----------------------------------------------------------------------------------

// The mode key of a size: width x 1000 + height, or width x 10000 + height for a height of four digits.
constexpr std::int32_t mode_key(std::int32_t width, std::int32_t height) {
    return height < 1000 ? width * 1000 + height : width * 10000 + height;
}

// Takes the display from the host's window table and its modes into the lists of 8, 16 and 32 bits. False
// without a display: the lists stay empty and the engine runs without presenting.
bool video_modes_open();
// The shutdown: the presenter lets the display and its surfaces go.
void video_close();
// Writes the 8-bit list's sizes and rates and the depths that have modes into the script globals.
void video_modes_publish();
// 1 when the list of `depth` (16 or 32; any other value asks the 8-bit list with that depth, so that only 8 can
// match) holds width x height, at `rate` or at any rate when it is 0.
std::int32_t video_mode_exists(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t rate);
// The smallest listed mode of DEPTH that holds the FILTER size (at least the rate asked for, when one is): REAL
// WIDTH and REAL HEIGHT and MODE IS EMULATED, and the rate, take it. False when none does.
bool find_best_mode();
// The size of the listed mode whose key is `code`, if any.
bool listed_mode_size(std::int32_t code, std::int32_t& width, std::int32_t& height);

// The presenter (presenter.cpp) --------------------------------------------------------------------------------

// What making the mode real came to. `failed` is a real failure, after its report: memory that could not be had
// (a surface, a table, or the display's buffer of a size that it refused), with all left as it was, so that the
// caller puts the former mode state back.
enum class ModeOutcome { done, no_display, failed };

// Make or remake the display for a window or for full screen as the mode state asks. `no_display` without one.
// A display that refuses a new size for want of memory, or as a size that it cannot take, leaves the former
// device in force (`failed`); any other refusal, and any refusal of the first device, ends the program through
// the error report.
ModeOutcome create_windowed();
ModeOutcome create_fullscreen();
// Fills the display's buffer with the screen colour and decides where the converters write: the display's
// buffer at the picture offsets or, when it cannot be locked twice, a buffer of the engine's own that is copied
// in before each present. The next picture is converted whole. False, with nothing reported, when that buffer
// cannot be had.
bool prepare_surfaces();
// Converts the whole screen once into the surface, after the restore or clear of the whole screen (unless this
// frame restores nothing). A surface that cannot be locked is skipped.
void convert_whole_picture();
// Runs the restore routine (something was drawn into the ground) or else the clear routine, as render_frame does.
void restore_background(std::int32_t whole);
// Service slot 0x2c and the present callback: converts the finished screen and shows it. Skipped without a
// device; a lost device is recovered first, and the frame after it is converted whole.
void present_windowed();

// Writes the error report file, tells the user and ends the program with the failure's number. The report file
// is skipped when it cannot be made.
void report_error(std::string_view label, display::Failure failure);
// "GRAPHICS2D: label: what failed", in a buffer of the module that the next call overwrites.
const char* failure_message(std::string_view label, display::Failure failure);

// Present selection (present_selection.cpp) --------------------------------------------------------------------

// Picks the converter and the restore and clear routines for the mode and settings in force.
void select_present_routine();
// Re-packs the screen colour when the screen got deeper than the depth it was set for.
void screen_color_convert();
// The virtual resolution's index tables: made first, so that a failure (reported) changes nothing, then filled
// for a w x h screen and taken into the mode state with the stretched picture's ratio and offsets.
struct VirtualTables {
    std::vector<std::int32_t> columns, rows;
};
bool allocate_virtual_tables(VirtualTables& tables);
void commit_virtual_resolution(std::int32_t w, std::int32_t h, VirtualTables& tables);
void free_virtual_resolution();

// Mode set and restore (mode_set.cpp) --------------------------------------------------------------------------

// Whether a mode set also makes what depends on the depth (the colour tables, the colour-replace routine and the
// depth services) for DEPTH, when it differs from the depth they were made for.
enum class DepthWork { none, rebuild };
// Makes the video mode state real. Everything that can fail comes first, the depth work after it, so that a
// failure changes nothing.
ModeOutcome set_mode_applying(DepthWork depth_work = DepthWork::none);
// Service slots 0x24 and 0x28: 1 done, 0 otherwise.
std::int32_t set_mode();
std::int32_t restore_mode();

// Mode script functions (mode_functions.cpp) -------------------------------------------------------------------

Result<std::int32_t> mode_set_code(std::int32_t code);
Result<std::int32_t> mode_set_size(std::int32_t width, std::int32_t height);
Result<std::int32_t> mode_set_depth(std::int32_t width, std::int32_t height, std::int32_t depth);
Result<std::int32_t> mode_set_flags(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags);
Result<std::int32_t> mode_set_rate(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags,
                                   std::int32_t rate);
Result<std::int32_t> mode_set_scale(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags,
                                    std::int32_t scale, std::int32_t scanline);
Result<std::int32_t> mode_set_all(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags,
                                  std::int32_t rate, std::int32_t scale, std::int32_t scanline);
Result<std::int32_t> mode_change(std::int32_t flags);
Result<std::int32_t> mode_change_rate(std::int32_t flags, std::int32_t rate);
std::int32_t mode_exists(std::int32_t width, std::int32_t height, std::int32_t depth);
std::int32_t mode_exists_rate(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t rate);
Result<std::int32_t> mode_set_filter(std::int32_t scale);
Result<std::int32_t> mode_set_filter_scanline(std::int32_t scale, std::int32_t scanline);
Result<std::int32_t> mode_set_filter_rows(std::int32_t scale, std::int32_t scanline, std::int32_t extra_rows);
Result<std::int32_t> mode_set_renderer(std::int32_t driver);
Result<std::int32_t> mode_set_renderer_simd(std::int32_t driver, std::int32_t simd);
Result<std::int32_t> mode_get_renderer(std::int32_t selector);
Result<std::int32_t> mode_get_filter(std::int32_t selector);
std::int32_t set_fps(std::int32_t fps, std::int32_t jump);
Result<std::int32_t> virtualresolution_set(std::int32_t width, std::int32_t height, std::int32_t aspect,
                                           std::int32_t apply);

std::int32_t mode_get_width();
std::int32_t mode_get_height();
std::int32_t mode_get_bpp();
std::int32_t mode_get_type();
std::int32_t mode_get_rate();
std::int32_t mode_get_vsync();
std::int32_t mode_get_bufferbehaviour();
std::int32_t mode_get_realwidth();
std::int32_t mode_get_realheight();
std::int32_t mode_is_emulated();
// The virtual resolution asked for, in force or not yet applied.
std::int32_t virtualresolution_get_width();
std::int32_t virtualresolution_get_height();
std::int32_t virtualresolution_get_aspectratio();
std::int32_t virtualresolution_is_emulated();
// The stretched picture of the virtual resolution in force.
std::int32_t virtualresolution_get_ratiowidth();
std::int32_t virtualresolution_get_ratioheight();
std::int32_t virtualresolution_get_xoffset();
std::int32_t virtualresolution_get_yoffset();

}  // namespace qzv::graphics2d
