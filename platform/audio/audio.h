// The audio layer: one mixer of our own over the machine's output, and the decoders that feed it.
//
//   auto engine = qzv::audio::open({.backend = qzv::audio::Backend::automatic});
//   if (engine->start(settings) == qzv::audio::Status::ok) {
//       auto loaded = engine->load("shot.wav", {});
//       qzv::audio::Voice voice = engine->play(*loaded.sound, {.group = qzv::audio::Group::sounds, .volume = 0.5f});
//       engine->set_frequency(voice, 22050.0f);  // any voice setting changes while it plays
//   }
//
// Sounds are decoded whole when they are loaded; songs and CD tracks are streamed, decoded a little ahead of the
// mixer on a thread of the layer's own. The mixer runs on the machine's audio thread, or inside `render` of the
// memory back end; it never takes a lock that a load holds, and it never calls out of the layer.
//
// Every operation of an Engine and of a Sound runs on one thread at a time, the host's. Voices are numbered
// handles: a handle whose voice has ended or been stopped is refused (`Status::invalid`, or nothing), never
// followed, so a caller may keep one as long as it likes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qzv::audio {

// The version that the layer gives to whoever asks for one.
inline constexpr std::uint32_t layer_version = 0x44461;

enum class Status : std::uint8_t {
    ok,
    not_found,     // no such file or drive
    unrecognised,  // the file is there, but its content is no format that a decoder knows
    broken,        // the content names a format whose decoder cannot read it
    invalid,       // a handle, value or state that the operation does not take
    no_device,     // no output to open, or the engine is not started
    failed,        // the machine refused, for a reason of its own (see the detail where one is given)
};

// A short English text, fit for an error report.
const char* describe(Status status);

enum class Format : std::uint8_t {
    raw_pcm8,  // header-less unsigned 8-bit mono, at raw_pcm_rate
    wav,
    ogg_vorbis,
    mpeg,  // layers 2 and 3
    mod,
    s3m,
    xm,
    it,
    midi,
    cd,  // an audio disc, opened from a drive
};

inline constexpr int raw_pcm_rate = 11025;

// How a fractional source position becomes a sample, from the cheapest to the finest.
enum class Resampler : std::uint8_t { nearest, linear, cubic, spline, sinc };

enum class SampleFormat : std::uint8_t { pcm8, pcm16, pcm24, pcm32, float32 };

// The voices of the three kinds that a caller plays, and the master over them.
enum class Group : std::uint8_t { master, sounds, songs, cd };
inline constexpr int group_count = 4;

inline constexpr int max_voices = 256 + 24 + 24;

// What an output tells of itself.
struct DriverCaps {
    // The machine emulates the mixer behind the output, which answers late: blocks too short for it break up.
    bool emulated_mixing = false;
    friend bool operator==(const DriverCaps&, const DriverCaps&) = default;
};

struct Settings {
    int driver = 0;  // 0 .. driver_count() - 1
    int rate = 44100;
    SampleFormat format = SampleFormat::pcm16;
    int channels = 2;  // 1 mono, 2 stereo
    Resampler resampler = Resampler::linear;
    int buffer_frames = 1024;  // the mixer's block
    int buffer_count = 4;      // blocks that the machine may hold queued; SDL queues as it sees fit
    int stream_bytes = 16384;  // what a stream keeps decoded ahead, counted as 16-bit samples
    int voices = 66;           // 1 .. max_voices that may play at once
};

// Where a voice stands, or how long a sound is, in a unit.
enum class Unit : std::uint8_t {
    ms,
    frames,    // PCM sample frames at the sound's own rate
    bytes,     // PCM bytes: frames times the sound's bytes a frame (bytes_per_frame)
    order,     // tracker modules: the order list's entry playing; a length counts the orders
    pattern,   // tracker modules: the pattern playing; a length counts the patterns
    row,       // tracker modules: the row playing; a length counts the rows of the pattern playing
    track,     // CD: the entry of the track list playing (0 = the first listed)
    track_ms,  // CD: ms into the track playing
};

// Memory that the layer holds, in bytes, by what holds it.
struct MemoryUse {
    std::uint64_t mixer = 0;     // the voice table and the mixing buffers
    std::uint64_t samples = 0;   // decoded sounds
    std::uint64_t streams = 0;   // what streams keep decoded ahead
    std::uint64_t decoders = 0;  // decoder state: files read whole, synthesiser banks, CD tables
    std::uint64_t total() const { return mixer + samples + streams + decoders; }
    MemoryUse& operator+=(const MemoryUse& other);
};

// The share of the wall-clock time spent in each part, in percent.
struct CpuUse {
    float mixing = 0;     // the mixer, on the audio thread or in render
    float streaming = 0;  // the decoders that feed streams
    float update = 0;     // update(), on the caller's thread
    float total = 0;
};

// A loaded sound: a clip decoded whole, a stream, or an open CD. Owned by the caller, and gone before the engine
// that loaded it; destroying it stops every voice that plays it. A stream plays on one voice at a time, so playing it
// again ends its former voice.
class Sound {
public:
    virtual ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    virtual Format format() const = 0;
    virtual float frequency() const = 0;  // the rate that it plays at by default, in Hz
    virtual float volume() const = 0;     // its own volume, 0 .. 1
    virtual int bytes_per_frame() const = 0;
    // Its length in the unit; nothing for a unit that this kind of sound does not have.
    virtual std::optional<std::int64_t> length(Unit unit) const = 0;
    // Its title where the file names one, else the file's name without its folder.
    virtual std::string name() const = 0;
    virtual MemoryUse memory() const = 0;

    // What a voice started without its own loop settings takes. A count is the repeats after the first pass,
    // -1 for ever; it counts only while the loop is on.
    virtual void set_loop(bool loop) = 0;
    virtual bool loop() const = 0;
    virtual Status set_loop_count(int count) = 0;
    virtual int loop_count() const = 0;

    // Tracker modules and MIDI songs: the music channels, each with a volume 0 .. 1 (1 at load). Other sounds have
    // none.
    virtual int music_channels() const = 0;
    virtual std::optional<float> music_channel_volume(int channel) const = 0;
    virtual Status set_music_channel_volume(int channel, float volume) = 0;

    // CD: the disc's tracks (0 = the first track of the disc), and the tracks that a play runs through, in order.
    // A new list takes effect at the next play.
    virtual int track_count() const = 0;
    virtual std::optional<std::int64_t> track_length_ms(int track) const = 0;
    virtual std::string track_name(int track) const = 0;
    virtual Status set_track_list(std::span<const int> tracks) = 0;

protected:
    Sound() = default;
};

struct LoadOptions {
    bool stream = false;
    bool loop = false;
    bool raw = false;  // read the file as header-less unsigned 8-bit mono at raw_pcm_rate, whatever it holds
};

struct Loaded {
    std::unique_ptr<Sound> sound;  // null unless status is ok
    Status status = Status::ok;
};

struct Identified {
    Format format = Format::raw_pcm8;  // meaningful when status is ok
    Status status = Status::ok;
};

// What a file holds, told by its content: not_found, unrecognised (no format: the raw PCM case) or broken (a
// format whose decoder refuses the file). No format takes noise.
Identified identify(const std::string& path);

struct Voice {
    std::uint32_t id = 0;  // 0: no voice
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Voice, Voice) = default;
};

// A voice's settings at its start, all in force before its first sample is mixed.
struct PlayOptions {
    Group group = Group::sounds;
    float volume = 1;                // 0 .. 1
    float pan = 0;                   // -1 left .. +1 right
    std::optional<float> frequency;  // Hz; the sound's own when not given
    bool paused = false;
    bool muted = false;
    std::optional<bool> loop;       // the sound's when not given
    std::optional<int> loop_count;  // the sound's when not given
};

class Engine {
public:
    virtual ~Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::uint32_t version() const { return layer_version; }

    // The outputs that the machine offers; start takes one by number.
    virtual int driver_count() = 0;
    virtual std::string driver_name(int driver) = 0;
    // Nothing for a driver that is not there.
    virtual std::optional<DriverCaps> driver_caps(int driver) = 0;

    // Opens the output with the settings and starts the mixer. no_device when the driver is not one of
    // driver_count(); failed, with the machine's words in `detail`, when the output will not open. A started
    // engine is stopped first.
    virtual Status start(const Settings& settings, std::string* detail = nullptr) = 0;
    // Ends every voice and closes the output. Sounds stay loaded but cannot play until the next start.
    virtual void stop() = 0;
    virtual bool started() const = 0;
    // The settings in force; the voice count and the buffer sizes as the machine granted them.
    virtual Settings settings() const = 0;
    // Once a frame: lets go of what ended voices held.
    virtual void update() = 0;

    virtual Loaded load(const std::string& path, const LoadOptions& options) = 0;

    // CD drives: the machine's, then the disc images mounted, in order. An image is a CUE sheet of audio tracks in
    // one BIN file; its drive's name is the sheet's path.
    virtual Status mount_image(const std::string& cue_path) = 0;
    virtual int drive_count() = 0;
    virtual std::string drive_name(int drive) = 0;
    // The disc in the drive, as a streamed sound whose track list is the whole disc.
    virtual Loaded open_drive(int drive, bool loop) = 0;

    // A voice, or none when the engine is not started, the sound is empty or every voice plays.
    virtual Voice play(Sound& sound, const PlayOptions& options) = 0;
    virtual Status stop(Voice voice) = 0;
    // True from a play until the voice ends or is stopped, paused or not.
    virtual bool playing(Voice voice) = 0;
    virtual std::optional<bool> paused(Voice voice) = 0;
    virtual Status set_paused(Voice voice, bool paused) = 0;
    virtual Status set_muted(Voice voice, bool muted) = 0;
    virtual std::optional<float> volume(Voice voice) = 0;
    virtual Status set_volume(Voice voice, float volume) = 0;
    virtual Status set_pan(Voice voice, float pan) = 0;
    virtual std::optional<float> frequency(Voice voice) = 0;
    // 0 (and NaN) holds the position; a rate past what the mixer can step is held to that, which the voice then
    // reports.
    virtual Status set_frequency(Voice voice, float frequency) = 0;
    // A stream decodes a little ahead (Settings::stream_bytes): its loop settings take effect after what is
    // decoded already.
    virtual Status set_loop(Voice voice, bool loop) = 0;
    virtual Status set_loop_count(Voice voice, int count) = 0;
    virtual Status set_group(Voice voice, Group group) = 0;
    virtual std::optional<std::int64_t> position(Voice voice, Unit unit) = 0;
    // A position at or past the end ends a voice that does not loop, and starts a looping one again.
    virtual Status set_position(Voice voice, std::int64_t position, Unit unit) = 0;
    virtual MemoryUse memory(Voice voice) = 0;

    virtual Status set_group_volume(Group group, float volume) = 0;
    virtual Status set_group_paused(Group group, bool paused) = 0;
    virtual Status stop_group(Group group) = 0;  // the master stops every voice

    virtual int voices_playing() = 0;
    virtual CpuUse cpu() = 0;
    virtual MemoryUse memory() = 0;

protected:
    Engine() = default;
};

enum class Backend : std::uint8_t {
    automatic,  // the machine's output when it has one, else none
    sdl,        // the machine's output through SDL; no drivers when SDL has no output
    memory,     // no device: `render` mixes n frames into memory (memory_audio.h)
    none,       // no driver at all: start fails with no_device
};

struct OpenOptions {
    Backend backend = Backend::automatic;
};

// Never null.
std::unique_ptr<Engine> open(const OpenOptions& options);

// The engine of the process, for a module to use instead of opening its own: the one that a host or a test
// installed (which must outlive its installation), or null.
Engine* installed();
void install(Engine* engine);

}  // namespace qzv::audio
