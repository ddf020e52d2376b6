// The numbers of the script errors that modules report through runtime_error.
//
// Every code that a module reports gets its name here, once, so that two modules that report the same fault
// report the same number.
#pragma once

#include <cstdint>

namespace qzv {

enum class ErrorCode : std::int32_t {
    out_of_memory = 100,              // a working bitmap or table could not be made
    bad_key = 101,                    // a key code outside 1 .. 255
    palette_not_opened = 102,         // a palette file that cannot be opened
    no_palette = 103,                 // a file that holds no palette that can be read
    no_free_library = 104,            // every library number is in use and the list cannot grow
    file_not_opened = 105,            // a file that cannot be opened or read
    library_too_deep = 106,           // a library deeper than the screen
    bad_scroll = 107,                 // a scroll number outside 0 .. 9 (or -1 for all, where a function takes it)
    bad_region = 108,                 // a region number outside the list, or not defined
    bad_library = 109,                // a library number outside the list
    bad_graph = 110,                  // a graph code outside the library's codes
    no_library = 111,                 // a library that is not loaded
    no_plane_graphic = 112,           // neither graph of a scroll names a graphic that it can show
    no_free_font = 113,               // every font record is in use and the font list cannot grow
    font_not_opened = 114,            // a font file that cannot be opened
    not_a_font = 115,                 // a file that is no font, one deeper than the screen, or one cut short
    bad_font = 116,                   // a font id outside the list, or of a record not in use
    bad_anchor = 117,                 // an anchor outside -1 .. 8
    no_free_text = 118,               // every text record is in use and the text list cannot grow
    bad_text = 119,                   // a text id outside the list
    negative_size = 120,              // a width or height below 0
    no_graphic = 121,                 // a graph code with no graphic behind it
    bad_control_point = 133,          // a control point outside the graphic's array, or not defined
    bad_joystick_button = 134,        // a joystick button outside 0 .. 31
    bad_joystick_axis = 135,          // a joystick axis outside 0 .. 7
    bad_target_scroll = 131,          // a scroll number outside -1 .. 9, given with a target
    bad_mode7_plane = 131,            // a mode-7 plane number outside 0 .. 9 (or -1 for all, where a function takes it)
    no_mode7_graphic = 132,           // neither the world nor the exterior graph of a mode-7 plane names a graphic
    sound_not_opened = 128,           // a sound file that the audio layer cannot read
    song_not_opened = 167,            // a song file that the audio layer cannot read
    song_format_refused = 184,        // a file that the audio layer reads, of a kind that is no song
    song_file_not_found = 188,        // a song file that is not there
    sound_file_not_found = 192,       // a sound file that is not there
    file_not_written = 123,           // a file that cannot be made, or written or closed in full
    mode7_process = 137,              // a process of a mode-7 plane where only screen and scroll ones count
    mode7_collision = 139,            // a process of a mode-7 plane asking for a collision or an overlap
    file_not_found = 143,             // a picture file that cannot be opened
    empty_scroll_window = 146,        // a scroll window that its region leaves without a pixel of the target
    empty_mode7_view = 146,           // a mode-7 view that its region leaves without a row or column of the target
    unknown_file_format = 144,        // a file of no format that the loader knows, or one it refuses
    bad_cell_size = 151,              // a path-finding cell size outside 1 .. 256
    map_too_large = 152,              // a path-finding map wider or higher than 2048
    bad_map_size = 153,               // a new graphic's width or height outside 1 .. 65535
    bad_colour_index = 154,           // a colour above 255 on an 8-bit screen
    bad_map_centre = 155,             // a new graphic's centre outside it
    palette_forced = 183,             // a palette load while the palette is forced
    bad_joystick = 190,               // a joystick number outside 0 .. 7
    bad_joystick_hat = 191,           // a joystick hat outside 0 .. 3
    missing_key = 193,                // an enciphered file without its key
    wrong_key = 194,                  // a MAP file whose key is missing or refused
    arc_argument_out_of_range = 171,  // int asin, acos: a sine or cosine times 1000 outside -1000 .. 1000
    no_free_draw = 172,               // every draw object record is in use and the list cannot grow
    bad_draw_type = 173,              // a draw object type outside 1 .. 5
    bad_alpha = 174,                  // an alpha outside 0 .. 15 on an 8-bit screen
    bad_draw = 175,                   // a draw object id outside the list, even, or of a record not in use
    font_key_refused = 204,           // an enciphered font without a key, or with an empty one that it refutes
};

}  // namespace qzv
