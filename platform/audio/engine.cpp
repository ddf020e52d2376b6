/*
 * Carries a sound from its file to the mixer and measures what that costs. Loading finds the
 * format, opens a decoder and wraps it as a clip decoded whole or as a stream; playing hands the
 * sound's source to the mixer and gets a voice back. Streams are filled by feed, run by a thread
 * that start makes for a threaded back end, or by the back end itself. Loading and playing are
 * refused until start has succeeded.
 */
#include "engine.h"

#include <algorithm>
#include <fstream>
#include <new>

#include "decoder.h"

namespace qzv::audio {
namespace {

// The feeder looks at the streams this often when nothing wakes it: well inside what a ring holds.
constexpr auto feeder_period = std::chrono::milliseconds(4);
constexpr int stream_sample_bytes = 2;
constexpr double percent = 100.0;

std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives the growth of a running count and moves the reading `then` up to `now`, so the next call
// counts from here.
std::uint64_t since(std::uint64_t now, std::uint64_t& then) {
    const std::uint64_t d = now - then;
    then = now;
    return d;
}

}  // namespace

MemoryUse& MemoryUse::operator+=(const MemoryUse& other) {
    mixer += other.mixer;
    samples += other.samples;
    streams += other.streams;
    decoders += other.decoders;
    return *this;
}

const char* describe(Status status) {
    switch (status) {
        case Status::ok:
            return "no error";
        case Status::not_found:
            return "file not found";
        case Status::unrecognised:
            return "unrecognised format";
        case Status::broken:
            return "the file is damaged or of an unsupported kind";
        case Status::invalid:
            return "invalid handle or value";
        case Status::no_device:
            return "no audio output";
        case Status::failed:
            return "the audio output failed";
    }
    return "unknown error";
}

// Only the thread is ended here, as it works on members about to go. close_output belongs to the
// derived class, already gone by now, so a back end calls stop() in its own destructor.
MixerEngine::~MixerEngine() { stop_feeder(); }

// Must be given the same amounts that hold was given, or the totals drift.
void MixerEngine::let_go(const MemoryUse& use) {
    held_.mixer -= use.mixer;
    held_.samples -= use.samples;
    held_.streams -= use.streams;
    held_.decoders -= use.decoders;
}

// A running engine is stopped first, so a start that fails leaves it stopped. Values out of range
// are pulled in, not refused: a rate of 4000 becomes 8000, and 0 or 6 channels become 2. Only a
// driver number out of range is an error.
Status MixerEngine::start(const Settings& asked, std::string* detail) {
    stop();
    if (asked.driver < 0 || asked.driver >= driver_count()) return Status::no_device;
    Settings granted = asked;
    granted.rate = std::clamp(granted.rate, 8000, 192000);
    granted.channels = granted.channels == 1 ? 1 : 2;
    granted.voices = std::clamp(granted.voices, 1, max_voices);
    granted.buffer_frames = std::clamp(granted.buffer_frames, 64, 65536);
    granted.buffer_count = std::clamp(granted.buffer_count, 2, 32);
    granted.stream_bytes = std::clamp(granted.stream_bytes, 64, 1 << 20);
    mixer_.configure(granted.rate, granted.channels, granted.resampler, granted.voices);
    if (const Status opened = open_output(granted, detail); opened != Status::ok) return opened;
    settings_ = granted;
    started_ = true;
    if (threaded_) {
        feeder_stopping_ = false;
        feeder_ = std::thread([this] { feeder_loop(); });
    }
    return Status::ok;
}

// The output closes first, while the mixer that its thread calls still has its voices; the feeder
// is joined before the voices go. A second call does nothing.
void MixerEngine::stop() {
    if (!started_) return;
    close_output();
    stop_feeder();
    mixer_.stop_all();
    started_ = false;
}

void MixerEngine::stop_feeder() {
    if (!feeder_.joinable()) return;
    {
        // The flag is set under the lock so that the feeder cannot miss it between its check and
        // its wait. The lock is free again before join, since the feeder needs it to leave its
        // loop.
        std::lock_guard lock(feeder_lock_);
        feeder_stopping_ = true;
    }
    feeder_wake_.notify_all();
    feeder_.join();
}

void MixerEngine::feed() {
    const auto started = std::chrono::steady_clock::now();
    for (const auto& stream : mixer_.streams()) stream->fill();
    const auto spent = std::chrono::steady_clock::now() - started;
    feeding_ns_.fetch_add(static_cast<std::uint64_t>(std::chrono::nanoseconds(spent).count()),
                          std::memory_order_relaxed);
}

void MixerEngine::feeder_loop() {
    std::unique_lock lock(feeder_lock_);
    while (!feeder_stopping_) {
        // Decoding runs without the lock, which guards only the stopping flag.
        lock.unlock();
        feed();
        lock.lock();
        feeder_wake_.wait_for(lock, feeder_period, [this] { return feeder_stopping_; });
    }
}

void MixerEngine::update() {
    const auto started = std::chrono::steady_clock::now();
    mixer_.collect();
    update_ns_ +=
        static_cast<std::uint64_t>(std::chrono::nanoseconds(std::chrono::steady_clock::now() - started).count());
}

Loaded MixerEngine::load(const std::string& path, const LoadOptions& options) {
    if (!started_) return {nullptr, Status::no_device};
    // A file's header decides much of what its load allocates: memory that cannot be had fails the load as a
    // broken file does.
    try {
        return load_file(path, options);
    } catch (const std::bad_alloc&) {
        return {nullptr, Status::broken};
    }
}

Loaded MixerEngine::load_file(const std::string& path, const LoadOptions& options) {
    Format format = Format::raw_pcm8;
    // A raw load takes the bytes as they are and only checks that the file opens. Otherwise
    // identify has already tried the file's decoder, and the file is opened afresh below.
    if (!options.raw) {
        const Identified found = identify(path);
        if (found.status != Status::ok) return {nullptr, found.status};
        format = found.format;
    } else if (!std::ifstream(path)) {
        return {nullptr, Status::not_found};
    }
    Decoded decoded = open_decoder(path, format);
    if (decoded.decoder == nullptr) return {nullptr, decoded.status};
    const std::string name = file_name_of(path);
    if (options.stream) {
        // The buffer size is given in bytes of 16-bit samples, whatever the source holds: 65536
        // bytes are 16384 stereo frames or 32768 mono ones. Counted before the decoder is moved
        // into the sound.
        const int frames = settings_.stream_bytes / (stream_sample_bytes * decoded.decoder->channels());
        return {make_stream_sound(*this, format, std::move(decoded.decoder), name, options.loop, frames), Status::ok};
    }
    Status status = Status::ok;
    // The clip only borrows the decoder, which goes when this function returns.
    auto sound = make_clip_sound(*this, format, *decoded.decoder, name, options.loop, status);
    return {std::move(sound), status};
}

Status MixerEngine::mount_image(const std::string& cue_path) {
    if (!std::ifstream(cue_path)) return Status::not_found;
    images_.push_back(cue_path);
    return Status::ok;
}

int MixerEngine::drive_count() { return static_cast<int>(machine_drives().size() + images_.size()); }

// The machine's drives are numbered first and the mounted images after them: with one drive and
// two images, 2 is the second image. The drives are listed anew on each call, so an image's number
// shifts when a drive comes or goes. An empty name means no such drive.
std::string MixerEngine::drive_name(int drive) {
    const std::vector<std::string> machine = machine_drives();
    if (drive < 0) return {};
    if (static_cast<std::size_t>(drive) < machine.size()) return machine[static_cast<std::size_t>(drive)];
    const std::size_t image = static_cast<std::size_t>(drive) - machine.size();
    return image < images_.size() ? images_[image] : std::string{};
}

Loaded MixerEngine::open_drive(int drive, bool loop) {
    if (!started_) return {nullptr, Status::no_device};
    const std::string name = drive_name(drive);
    if (name.empty()) return {nullptr, Status::not_found};
    Decoded decoded = open_disc(name);
    if (decoded.decoder == nullptr) return {nullptr, decoded.status};
    const int frames = settings_.stream_bytes / (stream_sample_bytes * decoded.decoder->channels());
    return {make_stream_sound(*this, Format::cd, std::move(decoded.decoder), name, loop, frames), Status::ok};
}

Voice MixerEngine::play(Sound& sound, const PlayOptions& options) {
    if (!started_) return {};
    bool loop = false;
    int repeats = -1;
    Source source = source_of(sound, loop, repeats);
    if (source.clip == nullptr && source.stream == nullptr) return {};
    loop = options.loop.value_or(loop);
    repeats = options.loop_count.value_or(repeats);
    // Tested before anything is stopped, so a refused call leaves a stream that is playing alone.
    if (repeats < -1) return {};
    if (source.stream == nullptr) return mixer_.play(std::move(source), options, loop, repeats);
    // A stream plays once at a time; it starts again from its beginning, made ready under its decoder's lock while
    // no voice plays it.
    mixer_.stop_owner(&sound);
    // A share of our own, as `source` is moved into the mixer while the guard below still holds
    // the stream's lock.
    const std::shared_ptr<Stream> stream = source.stream;
    std::lock_guard decoding(stream->decoder_lock());
    stream->restart(0);
    const Voice voice = mixer_.play(std::move(source), options, loop, repeats);
    if (threaded_) feeder_wake_.notify_all();
    return voice;
}

// Each call covers the time since the one before. 10 ms of mixing for 44100 frames at 44.1 kHz is
// 1 percent, however fast they were rendered; with no frames mixed, mixing and streaming are 0.
CpuUse MixerEngine::cpu() {
    const auto now = std::chrono::steady_clock::now();
    const double wall_ns = static_cast<double>(std::chrono::nanoseconds(now - cpu_read_at_).count());
    cpu_read_at_ = now;
    const double mixing = static_cast<double>(since(mixer_.mixing_nanoseconds(), cpu_mixing_ns_));
    const double feeding = static_cast<double>(since(feeding_ns_.load(std::memory_order_relaxed), cpu_feeding_ns_));
    const double frames = static_cast<double>(since(mixer_.mixed_frames(), cpu_frames_));
    // The mixer and the feeder against the time that the audio they made lasts; update against the wall clock.
    const double audio_ns = frames * 1e9 / settings_.rate;
    CpuUse use;
    use.mixing = audio_ns > 0 ? static_cast<float>(mixing / audio_ns * percent) : 0.0f;
    use.streaming = audio_ns > 0 ? static_cast<float>(feeding / audio_ns * percent) : 0.0f;
    use.update = wall_ns > 0 ? static_cast<float>(static_cast<double>(update_ns_) / wall_ns * percent) : 0.0f;
    update_ns_ = 0;
    use.total = use.mixing + use.streaming + use.update;
    return use;
}

// The mixer's own use and what the loaded sounds have reported through hold.
MemoryUse MixerEngine::memory() {
    MemoryUse use = mixer_.memory();
    use += held_;
    return use;
}

}  // namespace qzv::audio
