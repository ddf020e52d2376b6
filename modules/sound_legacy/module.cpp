// The sound module's exports: its properties and its registration.
#include <array>
#include <string>

#include "cd.h"
#include "channel_functions.h"
#include "clip_functions.h"
#include "common/script/binding.h"
#include "engine_functions.h"
#include "lifecycle.h"
#include "songs.h"
#include "sounds.h"

namespace qzv::sound_legacy {
namespace {

// Names that scripts may use for plain numbers; several share a value because they belong to
// different settings. The CD modes combine two choices: 1 adds continuous play and 2 adds looping,
// so `cd_playcontinuouslooped` is 3. `audio_bits_32float` is 33, which is no bit count but keeps
// it apart from the integer `audio_bits_32`. `fast_mixer` and `quality_mixer` equal the linear and
// cubic interpolation values. The declared defaults of `audio_setup` in the settings header are
// written as bare numbers that match entries here, such as 44100 for the rate and 2 for stereo, so
// a changed value has to be compared with them.
constexpr IntConstantRecord constants[] = {
    {"audio_driver_default", 0},
    {"fast_mixer", 1},
    {"quality_mixer", 2},
    {"audio_mixer_maxinterpolation", -1},
    {"audio_mixer_nointerpolation", 0},
    {"audio_mixer_linearinterpolation", 1},
    {"audio_mixer_cubicinterpolation", 2},
    {"audio_mixer_splineinterpolation", 3},
    {"audio_rate_8000", 8000},
    {"audio_rate_11025", 11025},
    {"audio_rate_22050", 22050},
    {"audio_rate_33075", 33075},
    {"audio_rate_44100", 44100},
    {"audio_rate_48000", 48000},
    {"audio_rate_65535", 65535},
    {"audio_rate_96000", 96000},
    {"audio_rate_192000", 192000},
    {"sound_bits_8", 8},
    {"sound_bits_16", 16},
    {"audio_bits_8", 8},
    {"audio_bits_16", 16},
    {"audio_bits_24", 24},
    {"audio_bits_32", 32},
    {"audio_bits_32float", 33},
    {"audio_speaker_mono", 1},
    {"audio_speaker_stereo", 2},
    {"refresh_audio_engine", 0},
    {"refresh_audio_volume", 1},
    {"cd_playonce", 0},
    {"cd_playcontinuous", 1},
    {"cd_playlooped", 2},
    {"cd_playcontinuouslooped", 3},
    {"all_sound", -1},
    {"all_song", -1},
    {"all_cd", -1},
    {"all_channel", -1},
};
// Stops the build when a row is added or lost without this number being changed too. It counts
// rows only: a misspelt name or a wrong value still compiles.
static_assert(std::size(constants) == 36);

// Writes a script structure from its field table, so names and defaults are kept in one place. The
// script lays the fields out in the order of the table, and the init hook reads them through
// `AudioSetup` or `LegacySetup`; the table and the C++ structure must therefore list the same
// fields in the same order. `defaults_of` checks that their sizes agree but cannot notice two
// fields that changed places. `N` is deduced from the table, so a longer one needs no change here.
template <std::size_t N>
std::string struct_declaration(const char* name, const std::array<DeclaredField, N>& fields) {
    // The space at the end parts the structure's name from the first `int`.
    std::string text = std::string("struct ") + name + " ";
    // A field closes itself with a semicolon, so no separator is needed between two of them:
    // `{"rate", 44100}` becomes `int rate = 44100;`. A table without fields would add nothing.
    for (const DeclaredField& f : fields) text += "int " + std::string(f.name) + " = " + std::to_string(f.value) + ";";
    // The space after `end` lets another declaration follow directly, as `setup` follows
    // `audio_setup` in the globals.
    return text + "end ";
}

// The text is built at the first call and then lives as long as the module, so the pointer that
// registration takes from it stays valid after the export returns. A local string returned by
// value would leave that pointer dangling. If building it throws, the static counts as not
// initialised and the next call tries again.
const std::string& types_declaration() {
    static const std::string text = usage_declarations();
    return text;
}

// Declares the variables that `bind_globals` later looks up by name: `channel`, `audio_setup` and
// `setup`. Renaming one means changing the lookup as well. The text is kept in a static for the
// same reason as the types: registration receives a bare pointer to its characters.
const std::string& globals_declaration() {
    // The array's length comes from `channel_flags`, the same constant that the init hook uses to
    // clear it, so the fill covers exactly what is declared here. After the length the text runs
    // on as `];struct audio_setup int driver = 0;int mixer = 1;` and so forth, closes with `end `
    // and goes on with `struct setup int card = 0;`.
    static const std::string text = "int channel[" + std::to_string(channel_flags) + "];" +
                                    struct_declaration("audio_setup", audio_setup_fields) +
                                    struct_declaration("setup", setup_fields);
    return text;
}

// Short names for the kinds, used as template arguments in the table below. One template such as
// `channel_stop` or `clip_unload` serves several kinds, and the kind is fixed when the record is
// compiled, so the script never passes it. A wrong short name in a record would still compile and
// act on another kind's bank.
constexpr Kind snd = Kind::sound;
// Song functions often come in two forms under one script name. `songchannel_get_pos` is recorded
// once with `songchannel_get_pos_first`, which takes no argument and reads channel 0, and once
// with the function that takes a channel. The parameter list is what tells such records apart.
constexpr Kind sng = Kind::song;
// CD channels differ from the other two: they have a mode to read instead of loop settings, a
// speed setting of their own in `cd_speed_setting`, and track functions where songs have orders
// and rows.
constexpr Kind cd = Kind::cd;
using audio::Unit;

// The records in the order that game programs know them by; older names stand beside the functions they name.
constexpr auto functions = std::array{
    script<reset_sound>("reset_sound").blocking(),
    script<set_volume>("set_volume"),
    script<audio_get_memoryusage>("audio_get_memoryusage"),
    script<audio_is_muted>("audio_is_muted").blocking(),
    script<audio_refresh_setup>("audio_refresh_setup").blocking(),
    script<audio_refresh_setup_part>("audio_refresh_setup").blocking(),
    script<audio_mute>("audio_mute").blocking(),
    script<audio_unmute>("audio_unmute").blocking(),

    script<change_channel>("change_channel"),
    script<soundchannel_change>("change_sound").legacy(),
    script<channel_is<snd, &Channel::playing>>("is_playing_sound").legacy(),
    script<load_pcm>("load_pcm").blocking(),
    script<load_wav>("load_wav").blocking(),
    script<sound_play_at>("sound").legacy(),
    script<channel_stop<snd>>("stop_sound").legacy(),
    script<clip_unload<snd>>("unload_pcm").legacy(),
    script<clip_unload<snd>>("unload_wav").legacy(),

    script<clip_get_format<snd, &FormatName::short_name>>("sound_get_format"),
    script<clip_get_frequency<snd>>("sound_get_frequency"),
    script<clip_get<snd, &Clip::length_s>>("sound_get_length"),
    script<clip_get<snd, &Clip::length_ms>>("sound_get_lengthms"),
    script<clip_get<snd, &Clip::loop>>("sound_get_loop"),
    script<clip_get<snd, &Clip::loop_count>>("sound_get_loopcount"),
    script<clip_get_memoryusage<snd>>("sound_get_memoryusage"),
    script<clip_get_name<snd>>("sound_get_name"),
    script<clip_get<snd, &Clip::pan>>("sound_get_pan"),
    script<clip_get<snd, &Clip::size>>("sound_get_size"),
    script<clip_get<snd, &Clip::speed>>("sound_get_speed"),
    script<clip_get_format<snd, &FormatName::long_name>>("sound_get_type"),
    script<clip_get<snd, &Clip::volume>>("sound_get_volume"),
    script<sound_load>("sound_load").blocking(),
    script<sound_load_looped>("sound_load").blocking(),
    script<sound_load_counted>("sound_load").blocking(),
    script<sound_play>("sound_play"),
    script<sound_play_on>("sound_play"),
    script<sound_play_at>("sound_play"),
    script<sound_play_looped>("sound_play"),
    script<sound_play_counted>("sound_play"),
    script<sound_play_counted_on>("sound_play"),
    script<sound_reserve_channels>("sound_reserve_channels"),
    script<clip_set<snd, clip_loop>>("sound_set_loop"),
    script<clip_set<snd, clip_loop_count>>("sound_set_loopcount"),
    script<clip_set<snd, clip_pan>>("sound_set_pan"),
    script<clip_set<snd, clip_speed>>("sound_set_speed"),
    script<clip_set<snd, clip_volume>>("sound_set_volume"),
    script<clip_unload<snd>>("sound_unload"),

    script<soundchannel_change>("soundchannel_change"),
    script<channel_fade<snd>>("soundchannel_fade"),
    script<channel_fade_in<snd>>("soundchannel_fade_in"),
    script<channel_fade_out<snd>>("soundchannel_fade_out"),
    script<channel_get_frequency<snd>>("soundchannel_get_frequency"),
    script<channel_get<snd, &Channel::loop>>("soundchannel_get_loop"),
    script<channel_get<snd, &Channel::loop_count>>("soundchannel_get_loopcount"),
    script<channel_get_memoryusage<snd>>("soundchannel_get_memoryusage"),
    script<channel_get<snd, &Channel::pan>>("soundchannel_get_pan"),
    script<channel_get_position<snd, Unit::bytes, 1>>("soundchannel_get_pos"),
    script<channel_get<snd, &Channel::id>>("soundchannel_get_sound"),
    script<channel_get<snd, &Channel::speed>>("soundchannel_get_speed"),
    script<channel_get_position<snd, Unit::ms, ms_per_second>>("soundchannel_get_time"),
    script<channel_get_position<snd, Unit::ms, 1>>("soundchannel_get_timems"),
    script<channel_get<snd, &Channel::volume>>("soundchannel_get_volume"),
    script<channel_is<snd, &Channel::fade_active>>("soundchannel_is_fading"),
    script<channel_is_muted<snd>>("soundchannel_is_muted"),
    script<channel_is<snd, &Channel::paused>>("soundchannel_is_paused"),
    script<channel_is<snd, &Channel::playing>>("soundchannel_is_playing"),
    script<channel_mute<snd, true>>("soundchannel_mute"),
    script<channel_pause<snd, true>>("soundchannel_pause"),
    script<channel_pause<snd, false>>("soundchannel_resume"),
    script<channel_set<snd, loop_setting>>("soundchannel_set_loop"),
    script<channel_set<snd, loop_count_setting>>("soundchannel_set_loopcount"),
    script<channel_set<snd, pan_setting>>("soundchannel_set_pan"),
    script<channel_seek<snd, bytes_seek>>("soundchannel_set_pos"),
    script<channel_set<snd, speed_setting>>("soundchannel_set_speed"),
    script<channel_seek<snd, seconds_seek>>("soundchannel_set_time"),
    script<channel_seek<snd, ms_seek>>("soundchannel_set_timems"),
    script<channel_set<snd, volume_setting>>("soundchannel_set_volume"),
    script<channel_stop<snd>>("soundchannel_stop"),
    script<channel_mute<snd, false>>("soundchannel_unmute"),

    script<songchannel_get_row_first>("get_song_line").legacy(),
    script<songchannel_get_pos_first>("get_song_pos").legacy(),
    script<channel_is_playing_first<sng>>("is_playing_song").legacy(),
    script<song_load_looped>("load_song").blocking().legacy(),
    script<songchannel_set_pos_first>("set_song_pos").legacy(),
    script<song_play>("song").legacy(),
    script<channel_stop_all<sng>>("stop_song").legacy(),
    script<clip_unload<sng>>("unload_song").legacy(),

    script<song_get_channelvolume>("song_get_channelvolume"),
    script<clip_get_format<sng, &FormatName::short_name>>("song_get_format"),
    script<clip_get_frequency<sng>>("song_get_frequency"),
    script<clip_get<sng, &Clip::length_s>>("song_get_length"),
    script<clip_get<sng, &Clip::length_ms>>("song_get_lengthms"),
    script<clip_get<sng, &Clip::loop>>("song_get_loop"),
    script<clip_get<sng, &Clip::loop_count>>("song_get_loopcount"),
    script<clip_get_memoryusage<sng>>("song_get_memoryusage"),
    script<clip_get_name<sng>>("song_get_name"),
    script<song_get_numchannels>("song_get_numchannels"),
    script<song_get_numorders>("song_get_numorders"),
    script<song_get_numpatterns>("song_get_numpatterns"),
    script<clip_get<sng, &Clip::pan>>("song_get_pan"),
    script<song_get_pansep>("song_get_pansep"),
    script<clip_get<sng, &Clip::size>>("song_get_size"),
    script<clip_get<sng, &Clip::speed>>("song_get_speed"),
    script<clip_get_format<sng, &FormatName::long_name>>("song_get_type"),
    script<clip_get<sng, &Clip::volume>>("song_get_volume"),
    script<song_is_channelmuted>("song_is_channelmuted"),
    script<song_load>("song_load").blocking(),
    script<song_load_looped>("song_load").blocking(),
    script<song_load_counted>("song_load").blocking(),
    script<song_mutechannel>("song_mutechannel"),
    script<song_play>("song_play"),
    script<song_play_looped>("song_play"),
    script<song_play_counted>("song_play"),
    script<song_set_channelvolume>("song_set_channelvolume"),
    script<clip_set<sng, clip_loop>>("song_set_loop"),
    script<clip_set<sng, clip_loop_count>>("song_set_loopcount"),
    script<clip_set<sng, clip_pan>>("song_set_pan"),
    script<clip_set<sng, clip_speed>>("song_set_speed"),
    script<clip_set<sng, clip_volume>>("song_set_volume"),
    script<clip_unload<sng>>("song_unload"),
    script<song_unmutechannel>("song_unmutechannel"),

    script<channel_fade<sng>>("songchannel_fade"),
    script<channel_fade_in<sng>>("songchannel_fade_in"),
    script<channel_fade_out<sng>>("songchannel_fade_out"),
    script<channel_get_frequency<sng>>("songchannel_get_frequency"),
    script<channel_get<sng, &Channel::loop>>("songchannel_get_loop"),
    script<channel_get<sng, &Channel::loop_count>>("songchannel_get_loopcount"),
    script<channel_get_memoryusage<sng>>("songchannel_get_memoryusage"),
    script<songchannel_get_numrows>("songchannel_get_numrows"),
    script<songchannel_get_order>("songchannel_get_order"),
    script<channel_get<sng, &Channel::pan>>("songchannel_get_pan"),
    script<songchannel_get_pattern>("songchannel_get_pattern"),
    script<songchannel_get_pos_first>("songchannel_get_pos"),
    script<songchannel_get_pos>("songchannel_get_pos"),
    script<songchannel_get_row_first>("songchannel_get_row"),
    script<songchannel_get_row>("songchannel_get_row"),
    script<channel_get<sng, &Channel::id>>("songchannel_get_song"),
    script<channel_get<sng, &Channel::speed>>("songchannel_get_speed"),
    script<channel_get_position<sng, Unit::ms, ms_per_second>>("songchannel_get_time"),
    script<channel_get_position<sng, Unit::ms, 1>>("songchannel_get_timems"),
    script<channel_get<sng, &Channel::volume>>("songchannel_get_volume"),
    script<channel_is<sng, &Channel::fade_active>>("songchannel_is_fading"),
    script<channel_is_muted<sng>>("songchannel_is_muted"),
    script<channel_is<sng, &Channel::paused>>("songchannel_is_paused"),
    script<channel_is_playing_first<sng>>("songchannel_is_playing"),
    script<channel_is<sng, &Channel::playing>>("songchannel_is_playing"),
    script<channel_mute<sng, true>>("songchannel_mute"),
    script<channel_pause<sng, true>>("songchannel_pause"),
    script<channel_pause<sng, false>>("songchannel_resume"),
    script<channel_set<sng, loop_setting>>("songchannel_set_loop"),
    script<channel_set<sng, loop_count_setting>>("songchannel_set_loopcount"),
    script<channel_set<sng, pan_setting>>("songchannel_set_pan"),
    script<songchannel_set_pos_first>("songchannel_set_pos"),
    script<songchannel_set_pos>("songchannel_set_pos"),
    script<channel_set<sng, speed_setting>>("songchannel_set_speed"),
    script<channel_seek<sng, seconds_seek>>("songchannel_set_time"),
    script<channel_seek<sng, ms_seek>>("songchannel_set_timems"),
    script<channel_set<sng, volume_setting>>("songchannel_set_volume"),
    script<channel_stop_all<sng>>("songchannel_stop"),
    script<channel_stop<sng>>("songchannel_stop"),
    script<channel_mute<sng, false>>("songchannel_unmute"),

    script<channel_is_playing_first<cd>>("is_playing_cd").legacy(),
    script<cd_play>("play_cd").blocking().legacy(),
    script<channel_stop_all<cd>>("stop_cd").legacy(),

    script<cd_get_length>("cd_get_length"),
    script<cd_get_lengthms>("cd_get_lengthms"),
    script<cd_get_memoryusage>("cd_get_memoryusage"),
    script<cd_get_name>("cd_get_name"),
    script<cd_get_numtracks>("cd_get_numtracks"),
    script<cd_get_pan>("cd_get_pan"),
    script<cd_get_speed>("cd_get_speed"),
    script<cd_get_volume>("cd_get_volume"),
    script<cd_play>("cd_play").blocking(),
    script<cd_play_on>("cd_play").blocking(),
    script<cd_set_pan>("cd_set_pan"),
    script<cd_set_speed>("cd_set_speed"),
    script<cd_set_volume>("cd_set_volume"),

    script<channel_fade<cd>>("cdchannel_fade"),
    script<channel_fade_in<cd>>("cdchannel_fade_in"),
    script<channel_fade_out<cd>>("cdchannel_fade_out"),
    script<channel_get<cd, &Channel::id>>("cdchannel_get_drive"),
    script<channel_get_frequency<cd>>("cdchannel_get_frequency"),
    script<channel_get_memoryusage<cd>>("cdchannel_get_memoryusage"),
    script<channel_get<cd, &Channel::mode>>("cdchannel_get_mode"),
    script<channel_get<cd, &Channel::pan>>("cdchannel_get_pan"),
    script<channel_get<cd, &Channel::speed>>("cdchannel_get_speed"),
    script<cdchannel_get_tracklength>("cdchannel_get_tracklength"),
    script<cdchannel_get_tracklengthms>("cdchannel_get_tracklengthms"),
    script<cdchannel_get_trackname>("cdchannel_get_trackname"),
    script<cdchannel_get_trackplaying>("cdchannel_get_trackplaying"),
    script<cdchannel_get_tracktime>("cdchannel_get_tracktime"),
    script<cdchannel_get_tracktimems>("cdchannel_get_tracktimems"),
    script<channel_get<cd, &Channel::volume>>("cdchannel_get_volume"),
    script<channel_is<cd, &Channel::fade_active>>("cdchannel_is_fading"),
    script<channel_is_muted<cd>>("cdchannel_is_muted"),
    script<channel_is<cd, &Channel::paused>>("cdchannel_is_paused"),
    script<channel_is_playing_first<cd>>("cdchannel_is_playing"),
    script<channel_is<cd, &Channel::playing>>("cdchannel_is_playing"),
    script<channel_mute<cd, true>>("cdchannel_mute"),
    script<channel_pause<cd, true>>("cdchannel_pause"),
    script<channel_pause<cd, false>>("cdchannel_resume"),
    script<channel_set<cd, pan_setting>>("cdchannel_set_pan"),
    script<channel_set<cd, cd_speed_setting>>("cdchannel_set_speed"),
    script<channel_seek<cd, seconds_seek>>("cdchannel_set_time"),
    script<channel_seek<cd, ms_seek>>("cdchannel_set_timems"),
    script<cdchannel_set_track>("cdchannel_set_track"),
    script<channel_set<cd, volume_setting>>("cdchannel_set_volume"),
    script<channel_stop_all<cd>>("cdchannel_stop"),
    script<channel_stop<cd>>("cdchannel_stop"),
    script<channel_mute<cd, false>>("cdchannel_unmute"),

    script<audiolib_get_cdchannels>("audiolib_get_cdchannels"),
    script<audiolib_get_cdsloaded>("audiolib_get_cdsloaded"),
    script<audiolib_get_cdsplaying>("audiolib_get_cdsplaying"),
    script<audiolib_get_channelsplaying>("audiolib_get_channelsplaying"),
    script<audiolib_get_cpuusage>("audiolib_get_cpuusage"),
    script<audiolib_get_driver>("audiolib_get_driver"),
    script<audiolib_get_drivername>("audiolib_get_drivername"),
    script<audiolib_get_hardwarechannels>("audiolib_get_hardwarechannels"),
    script<audiolib_get_memoryusage>("audiolib_get_memoryusage"),
    script<audiolib_get_numcddrives>("audiolib_get_numcddrives"),
    script<audiolib_get_numdrivers>("audiolib_get_numdrivers"),
    script<audiolib_get_softwarechannels>("audiolib_get_softwarechannels"),
    script<audiolib_get_songchannels>("audiolib_get_songchannels"),
    script<audiolib_get_songsloaded>("audiolib_get_songsloaded"),
    script<audiolib_get_songsplaying>("audiolib_get_songsplaying"),
    script<audiolib_get_soundchannels>("audiolib_get_soundchannels"),
    script<audiolib_get_soundsloaded>("audiolib_get_soundsloaded"),
    script<audiolib_get_soundsplaying>("audiolib_get_soundsplaying"),
};
// Counts records, not names or functions. An overloaded name takes one record for each parameter
// list, so `sound_load` counts three times, and a function known by two names takes one record for
// each, as `song_play` does under `song` and `song_play`. A new overload or alias therefore raises
// the number. The check notices a lost or an extra record but not two that were swapped, and since
// the order matters to game programs, it has to be kept by hand when the table is edited.
static_assert(functions.size() == 227);

// The init hook makes the state that the other two work on. Both of them test for its absence, so
// a frame or a shutdown without a state does no harm: the frame returns at once, and the shutdown
// only withdraws the service table. A second shutdown behaves the same way, because the first one
// has reset the state. The hooks are template arguments, which lets the table be a compile-time
// constant.
constexpr auto hooks = std::array{
    hook<sound_init_hook>(HookKind::init),
    hook<sound_frame_hook>(HookKind::frame),
    hook<sound_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::sound_legacy

// Describes the module without touching the state or building the declarations, so nothing needs
// to run before it. The last property is left empty with `nullopt`. The result is that of
// `set_properties`, passed on unchanged.
QZV_MODULE_EXPORT std::int32_t QZV_mod_soundlgy_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::sound, qzv::Family::legacy_graphics, std::nullopt});
}

// Hands over the constants, declarations, functions and hooks in one call. No audio is opened
// here; that waits for the init hook. The first call also builds the two declaration strings,
// which allocate and may therefore throw. An exception must not leave through an exported function
// into the host, so the whole body stands inside the `try`.
QZV_MODULE_EXPORT std::int32_t QZV_mod_soundlgy_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::sound_legacy;
    // Without the memory for its declarations the module does not register.
    try {
        // The record is a temporary that ends with this call, while the tables and strings behind
        // it have static storage and outlast it. Designated initialisers have to follow the order
        // in which the members are declared, so these lines cannot be rearranged freely.
        return qzv::register_module(table, {.int_constants = constants,
                                            .types = types_declaration().c_str(),
                                            .globals = globals_declaration().c_str(),
                                            .functions = functions,
                                            .hooks = hooks});
    } catch (...) {
        // Catches whatever was thrown, not only a lack of memory, and answers 0. Otherwise the
        // caller gets the result of `register_module` itself.
        return 0;
    }
}
