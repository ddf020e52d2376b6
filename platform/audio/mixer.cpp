/*
 * Sums the playing voices into stereo blocks and copies them to the output, or folds them to mono,
 * while other calls start, change and stop voices under the same lock. play puts a source in a
 * free slot and returns a handle made of the slot's index and a generation, which find checks on
 * later calls so that an old handle does not reach a newer voice. A voice that runs out during the
 * mix is only marked inactive; its source stays in the slot until collect, a stop by owner or the
 * next play there moves it out, to be released after the lock. Clips are sought directly in their
 * slot, but a stream is sought under its decoder's lock with its voice held out of the mix.
 */
#include "mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qzv::audio {
namespace {

// A handle's low 9 bits hold the slot index + 1 and the upper 23 its generation: slot 4 in
// generation 3 is 3 << 9 | 5 = 1541. The + 1 keeps 0 free to mean no voice.
constexpr int index_bits = 9;  // max_voices fits below 1 << index_bits
static_assert(max_voices < (1 << index_bits));
constexpr std::uint32_t generation_limit = (std::uint32_t{1} << (32 - index_bits)) - 1;
// A voice steps at most this many source frames an output frame: past that every rate sounds alike, and a clip
// voice stays one short run a frame. A stream is held closer, to what its ring can feed.
constexpr double max_clip_step = 1024;
constexpr double max_stream_step = 16;
constexpr std::size_t block_frames = 512;

// A value held to lo .. hi, NaN taken as `otherwise`.
float held(float value, float lo, float hi, float otherwise) {
    // NaN has to be caught first, since std::clamp would hand it back unchanged.
    return std::isnan(value) ? otherwise : std::clamp(value, lo, hi);
}

// A frame number from a position in a unit of time or bytes, held to `frames`; nothing for another unit.
std::optional<std::int64_t> frame_in(std::int64_t position, Unit unit, std::int64_t rate, int bytes_per_frame,
                                     std::int64_t frames) {
    switch (unit) {
        case Unit::ms:
            // The position is held before it is multiplied, so a huge one cannot overflow. The + 1
            // ms lets the result pass the end: with 44100 frames at 44100 Hz, anything from 1001
            // ms up gives frame 44144. For a clip set_position cuts that back to the length.
            return std::min(position, frames * 1000 / rate + 1) * rate / 1000;
        case Unit::frames:
            return std::min(position, frames);
        case Unit::bytes:
            return std::min<std::int64_t>(position / std::max(bytes_per_frame, 1), frames);
        default:
            return std::nullopt;
    }
}

}  // namespace

void Mixer::configure(int rate, int channels, Resampler resampler, int voices) {
    std::lock_guard lock(lock_);
    rate_ = rate;
    channels_ = channels;
    resampler_ = resampler;
    voices_ = std::clamp(voices, 0, max_voices);
    // Sized here for a full stereo block, because mix writes to it without growing it.
    block_.assign(2 * block_frames, 0.0f);
}

// To be called with lock_ held, and the pointer used only until it is let go; after that the slot
// may pass to another voice.
Mixer::Slot* Mixer::find(Voice voice) {
    // If the low bits are 0, the unsigned - 1 wraps to a huge index, which the range test below
    // rejects.
    const std::uint32_t index = (voice.id & ((1u << index_bits) - 1)) - 1;
    if (voice.id == 0 || index >= static_cast<std::uint32_t>(max_voices)) return nullptr;
    Slot& slot = slots_[index];
    // The generation stays in the slot after a voice ends, so without the test of `active` the
    // handle of an ended voice would still match.
    return slot.active && slot.generation == voice.id >> index_bits ? &slot : nullptr;
}

// Turns a frequency into the fixed-point number of source frames to move for each output frame:
// 22050 Hz into a 44100 Hz output is half of one_frame. A frequency of 0 gives a step of 0, and
// the voice stands still. rate_ must not be 0.
void Mixer::set_step(Slot& slot, float frequency) {
    const double limit = slot.source.stream != nullptr ? max_stream_step : max_clip_step;
    slot.frequency = held(frequency, 0.0f, static_cast<float>(limit * rate_), 0.0f);
    // Held a second time, because rounding the limit to float may have put the frequency slightly
    // above it.
    const double ratio = std::min(static_cast<double>(slot.frequency) / rate_, limit);
    slot.step = static_cast<std::uint64_t>(ratio * static_cast<double>(one_frame));
}

Voice Mixer::play(Source source, const PlayOptions& options, bool loop, int repeats) {
    // Declared before the lock, so it is destroyed after the lock is released; freeing a large
    // source then does not keep mix waiting.
    Source displaced;
    std::lock_guard lock(lock_);
    int free = -1;
    for (int i = 0; i < voices_ && free < 0; ++i) {
        if (!slots_[static_cast<std::size_t>(i)].active) free = i;
    }
    if (free < 0) return {};
    Slot& slot = slots_[static_cast<std::size_t>(free)];
    displaced = std::move(slot.source);  // what an ended voice left, freed once the lock is let go
    // The generation outlives the reset of the slot below, so handles to its earlier voices stop
    // matching. It goes from the limit back to 1, as a higher value would not fit the handle.
    const std::uint32_t generation = slot.generation == generation_limit ? 1 : slot.generation + 1;
    slot = Slot{};
    slot.generation = generation;
    slot.source = std::move(source);
    // A stream is told about looping because it repeats by itself; for a clip, mix_clip reads the
    // slot's own copies.
    if (slot.source.stream != nullptr) {
        slot.source.stream->set_loop(loop);
        slot.source.stream->set_repeats(repeats);
    }
    // Has to come after the source is in place, since set_step chooses its limit by whether there
    // is a stream.
    set_step(slot, options.frequency.value_or(static_cast<float>(slot.source.rate)));
    slot.volume = held(options.volume, 0.0f, 1.0f, 0.0f);
    slot.pan = held(options.pan, -1.0f, 1.0f, 0.0f);
    slot.muted = options.muted;
    slot.paused = options.paused;
    slot.loop = loop;
    slot.repeats = repeats;
    // gains multiplies the group's volume by the master's, so a voice placed in master would have
    // that volume applied twice: 0.5 would become 0.25.
    slot.group = options.group == Group::master ? Group::sounds : options.group;
    slot.active = true;
    return Voice{slot.generation << index_bits | static_cast<std::uint32_t>(free + 1)};
}

Status Mixer::stop(Voice voice) {
    Source gone;
    std::lock_guard lock(lock_);
    Slot* slot = find(voice);
    if (slot == nullptr) return Status::invalid;
    slot->active = false;
    gone = std::move(slot->source);
    return Status::ok;
}

// A null owner matches every slot. Inactive slots are searched too, so a source left behind by an
// ended voice is also given up to its owner's call.
void Mixer::stop_owner(const void* owner) {
    std::vector<Source> gone;
    // Room is made before locking, so that the loop need not allocate while mix may be waiting.
    gone.reserve(max_voices);
    std::lock_guard lock(lock_);
    for (Slot& slot : slots_) {
        if (slot.source.owner == owner || owner == nullptr) {
            slot.active = false;
            gone.push_back(std::move(slot.source));
            slot.source = {};
        }
    }
}

void Mixer::stop_all() { stop_owner(nullptr); }

bool Mixer::playing(Voice voice) {
    // Only the handle is tested, so a paused or muted voice still counts as playing.
    return read<bool>(voice, [](const Slot&) { return true; }).has_value();
}

std::optional<bool> Mixer::paused(Voice voice) {
    return read<bool>(voice, [](const Slot& s) { return s.paused; });
}

Status Mixer::set_paused(Voice voice, bool paused) {
    return change(voice, [&](Slot& s) { s.paused = paused; });
}

Status Mixer::set_muted(Voice voice, bool muted) {
    return change(voice, [&](Slot& s) { s.muted = muted; });
}

std::optional<float> Mixer::volume(Voice voice) {
    return read<float>(voice, [](const Slot& s) { return s.volume; });
}

Status Mixer::set_volume(Voice voice, float volume) {
    return change(voice, [&](Slot& s) { s.volume = held(volume, 0.0f, 1.0f, 0.0f); });
}

Status Mixer::set_pan(Voice voice, float pan) {
    return change(voice, [&](Slot& s) { s.pan = held(pan, -1.0f, 1.0f, 0.0f); });
}

std::optional<float> Mixer::frequency(Voice voice) {
    return read<float>(voice, [](const Slot& s) { return s.frequency; });
}

Status Mixer::set_frequency(Voice voice, float frequency) {
    return change(voice, [&](Slot& s) { set_step(s, frequency); });
}

Status Mixer::set_loop(Voice voice, bool loop) {
    return change(voice, [&](Slot& s) {
        s.loop = loop;
        if (s.source.stream != nullptr) s.source.stream->set_loop(loop);
    });
}

Status Mixer::set_loop_count(Voice voice, int count) {
    // The count is of repeats after the first pass: 0 plays a clip once, 2 plays it three times
    // and -1 has no limit. It matters for a clip only while its loop flag is set.
    if (count < -1) return Status::invalid;
    return change(voice, [&](Slot& s) {
        s.repeats = count;
        if (s.source.stream != nullptr) s.source.stream->set_repeats(count);
    });
}

Status Mixer::set_group(Voice voice, Group group) {
    // Refused for the same reason that play replaces master with sounds.
    if (group == Group::master) return Status::invalid;
    return change(voice, [&](Slot& s) { s.group = group; });
}

Status Mixer::set_group_volume(Group group, float volume) {
    std::lock_guard lock(lock_);
    // Setting master scales every voice, as gains multiplies it in on top of the voice's own
    // group.
    group_volume_[static_cast<std::size_t>(group)] = held(volume, 0.0f, 1.0f, 0.0f);
    return Status::ok;
}

Status Mixer::set_group_paused(Group group, bool paused) {
    std::lock_guard lock(lock_);
    group_paused_[static_cast<std::size_t>(group)] = paused;
    return Status::ok;
}

Status Mixer::stop_group(Group group) {
    std::vector<Source> gone;
    gone.reserve(max_voices);
    std::lock_guard lock(lock_);
    for (Slot& slot : slots_) {
        // Master stands for all groups here. Ended voices are passed over and their sources left
        // for collect.
        if (slot.active && (group == Group::master || slot.group == group)) {
            slot.active = false;
            gone.push_back(std::move(slot.source));
            slot.source = {};
        }
    }
    return Status::ok;
}

int Mixer::playing_count() {
    std::lock_guard lock(lock_);
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; }));
}

// Hands out shared pointers, so a stream stays alive for the caller even if its voice is stopped
// right after the lock is released.
std::vector<std::shared_ptr<Stream>> Mixer::streams() {
    std::vector<std::shared_ptr<Stream>> found;
    found.reserve(max_voices);
    std::lock_guard lock(lock_);
    for (const Slot& slot : slots_) {
        if (slot.active && slot.source.stream != nullptr) found.push_back(slot.source.stream);
    }
    return found;
}

// Releases what voices that ended in the mix left behind. mix itself frees no source, as that
// could take long in the middle of a block; here the sources move to `gone`, which is destroyed
// after the lock.
void Mixer::collect() {
    std::vector<Source> gone;
    gone.reserve(max_voices);
    std::lock_guard lock(lock_);
    for (Slot& slot : slots_) {
        if (!slot.active && (slot.source.clip != nullptr || slot.source.stream != nullptr)) {
            gone.push_back(std::move(slot.source));
            slot.source = {};
        }
    }
}

MemoryUse Mixer::memory() {
    std::lock_guard lock(lock_);
    return {.mixer = sizeof(*this) + block_.capacity() * sizeof(float)};
}

Gains Mixer::gains(const Slot& slot) const {
    // mix does not skip a muted voice as it does a paused one, so it moves on in silence and is at
    // the right place when unmuted.
    if (slot.muted) return {};
    const float level = slot.volume * group_volume_[static_cast<std::size_t>(slot.group)] *
                        group_volume_[static_cast<std::size_t>(Group::master)];
    // Balance: the centre keeps both sides whole, and a side fades out as the pan moves away from it.
    return {level * std::min(1.0f, 1.0f - slot.pan), level * std::min(1.0f, 1.0f + slot.pan)};
}

void Mixer::mix_clip(Slot& slot, float* mix, int frames, Gains g) {
    const Clip& clip = *slot.source.clip;
    const std::uint64_t end = static_cast<std::uint64_t>(clip.frames) << fraction_bits;
    while (frames > 0) {
        if (slot.position >= end) {
            const bool repeat = slot.loop && slot.repeats != 0 && clip.frames > 0;
            // A large step on a short clip may jump over whole passes. At frame 250 of a clip of
            // 100, passes is 2 and the position goes back to 50. With repeats at 2 that uses them
            // up and this pass is the last; with repeats at 1 the voice ends. An empty clip never
            // repeats, which also keeps the division from meeting 0.
            const std::uint64_t passes =
                repeat ? (slot.position >> fraction_bits) / static_cast<std::uint64_t>(clip.frames) : 0;
            if (!repeat || (slot.repeats > 0 && passes > static_cast<std::uint64_t>(slot.repeats))) {
                slot.active = false;
                return;
            }
            slot.position -= passes * end;
            if (slot.repeats > 0) slot.repeats -= static_cast<int>(passes);
        }
        int n = frames;
        if (slot.step > 0)
            n = static_cast<int>(std::min<std::uint64_t>(n, (end - slot.position + slot.step - 1) / slot.step));
        resample_clip(resampler_, clip.channels, clip.start(), mix, n, slot.position, slot.step, g);
        mix += std::ptrdiff_t{2} * n;
        frames -= n;
    }
}

void Mixer::mix_stream(Slot& slot, float* mix, int frames, Gains g) {
    Stream& stream = *slot.source.stream;
    const std::uint64_t read = stream.read_count();
    const std::uint64_t written = stream.written();
    // The kernel reads up to max_taps_after frames past the position: frames up to `last` can be heard now.
    if (written <= read + max_taps_after) {
        if (stream.finished()) slot.active = false;
        return;  // not decoded yet: silence, and the position waits
    }
    const std::uint64_t last = written - read - max_taps_after - 1;  // the last whole frame that may be stood on
    // The furthest the position may move and still stand on `last`. With last at 9, a fraction of
    // 0 and a step of one frame, room / step + 1 is 10 output frames. If that is fewer than asked
    // for, this voice adds nothing to the rest of the block.
    const std::uint64_t room = ((last + 1) << fraction_bits) - 1 - slot.position;
    int n = frames;
    if (slot.step > 0) n = static_cast<int>(std::min<std::uint64_t>(n, room / slot.step + 1));
    const std::uint64_t base = read & stream.mask();
    std::uint64_t position = base << fraction_bits | slot.position;
    resample_ring(resampler_, stream.channels(), stream.ring(), stream.mask(), mix, n, position, slot.step, g);
    // The position was not masked after the resampling, so the difference from base is the true
    // number of frames passed, even across the ring's end.
    stream.consume((position >> fraction_bits) - base);
    slot.position = position & (one_frame - 1);
}

void Mixer::mix(float* out, int frames) {
    // Taken before the lock, so the time counted includes any wait for it.
    const auto started = std::chrono::steady_clock::now();
    {
        // Held for the whole call, so a change to a voice is heard from the start of a later call
        // and not partway through this one.
        std::lock_guard lock(lock_);
        const bool all_paused = group_paused_[static_cast<std::size_t>(Group::master)];
        // A request larger than block_ is done in parts: 1200 frames go as 512, 512 and 176.
        for (int done = 0; done < frames;) {
            const int n = std::min(static_cast<int>(block_frames), frames - done);
            // The voices add to the block, so it has to start from silence; this is also what is
            // heard when all are paused.
            std::fill_n(block_.begin(), 2 * n, 0.0f);
            for (int i = 0; i < voices_ && !all_paused; ++i) {
                Slot& slot = slots_[static_cast<std::size_t>(i)];
                if (!slot.active || slot.paused || slot.held || group_paused_[static_cast<std::size_t>(slot.group)]) {
                    continue;
                }
                const Gains g = gains(slot);
                if (slot.source.clip != nullptr) {
                    mix_clip(slot, block_.data(), n, g);
                } else {
                    // A voice without a clip must have a stream, which is used here untested.
                    mix_stream(slot, block_.data(), n, g);
                }
            }
            float* o = out + static_cast<std::ptrdiff_t>(done) * channels_;
            if (channels_ == 2) {
                std::copy_n(block_.begin(), 2 * n, o);
            } else {
                // Halving the sum keeps a centred voice at its level, since it has full gain on
                // both sides.
                for (std::size_t f = 0; f < static_cast<std::size_t>(n); ++f)
                    o[f] = 0.5f * (block_[2 * f] + block_[2 * f + 1]);
            }
            done += n;
        }
    }
    const auto spent = std::chrono::steady_clock::now() - started;
    // Relaxed order is enough, as these are running totals that no other data depends on.
    mixing_ns_.fetch_add(static_cast<std::uint64_t>(std::chrono::nanoseconds(spent).count()),
                         std::memory_order_relaxed);
    mixed_frames_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

std::int64_t Mixer::frame_of(const Slot& slot) const {
    if (slot.source.clip != nullptr) {
        // After a stretch the position may stand past the end until the next mix wraps it or ends
        // the voice, so it is held to the length.
        return std::min<std::int64_t>(static_cast<std::int64_t>(slot.position >> fraction_bits),
                                      slot.source.clip->frames);
    }
    return slot.source.stream->place().frame;
}

std::optional<std::int64_t> Mixer::position(Voice voice, Unit unit) {
    std::lock_guard lock(lock_);
    const Slot* slot = find(voice);
    if (slot == nullptr) return std::nullopt;
    const std::int64_t rate = slot->source.rate;
    const Place place = slot->source.stream != nullptr ? slot->source.stream->place() : Place{.frame = frame_of(*slot)};
    switch (unit) {
        case Unit::ms:
            // 66150 frames at 44100 Hz are 1500 ms; fractions of a ms are dropped.
            return place.frame * 1000 / rate;
        case Unit::frames:
            return place.frame;
        case Unit::bytes:
            return place.frame * slot->source.bytes_per_frame;
        case Unit::order:
            // A negative order, pattern, row or track means that the place has none, which the
            // caller gets as nothing rather than as a number.
            return place.order < 0 ? std::nullopt : std::optional<std::int64_t>(place.order);
        case Unit::pattern:
            return place.pattern < 0 ? std::nullopt : std::optional<std::int64_t>(place.pattern);
        case Unit::row:
            return place.row < 0 ? std::nullopt : std::optional<std::int64_t>(place.row);
        case Unit::track:
            return place.track < 0 ? std::nullopt : std::optional<std::int64_t>(place.track);
        case Unit::track_ms:
            return place.track < 0 ? std::nullopt : std::optional<std::int64_t>(place.track_frame * 1000 / rate);
    }
    return std::nullopt;
}

// For clips only, with lock_ held. Seeking to the length itself is allowed: the next mix then
// loops the clip or ends the voice. Any fraction of a frame is dropped.
Status Mixer::seek(Slot& slot, std::int64_t frame) {
    const Clip& clip = *slot.source.clip;
    slot.position = static_cast<std::uint64_t>(std::clamp<std::int64_t>(frame, 0, clip.frames)) << fraction_bits;
    return Status::ok;
}

Status Mixer::set_position(Voice voice, std::int64_t position, Unit unit) {
    if (position < 0) return Status::invalid;
    std::shared_ptr<Stream> stream;
    std::int64_t rate = 0;
    int bytes_per_frame = 0;
    {
        // lock_ covers only the lookup and a clip's seek. It has to be free again before the
        // decoder's lock is waited for, or mix would wait along with it, and because hold takes it
        // again. The shared pointer keeps the stream alive in between.
        std::lock_guard lock(lock_);
        Slot* slot = find(voice);
        if (slot == nullptr) return Status::invalid;
        rate = slot->source.rate;
        bytes_per_frame = slot->source.bytes_per_frame;
        if (slot->source.clip != nullptr) {
            const auto frame = frame_in(position, unit, rate, bytes_per_frame, slot->source.clip->frames);
            return frame ? seek(*slot, std::min(*frame, slot->source.clip->frames)) : Status::invalid;
        }
        stream = slot->source.stream;
    }
    // A stream moves under its decoder's lock alone, while its voice is held out of the mix; the voice takes the
    // new ring from its start.
    std::lock_guard decoding(stream->decoder_lock());
    const auto frame = frame_in(position, unit, rate, bytes_per_frame, held_frames(stream->decoder().frames()));
    // An order is not a number of frames, so for it `frame` is empty and is not read below.
    if (unit != Unit::order && !frame) return Status::invalid;
    // The voice may have ended while the decoder's lock was waited for, so hold looks it up
    // afresh.
    if (!hold(voice, stream, true)) return Status::invalid;
    // Every order past the int range is past the last one.
    const bool moved = unit == Unit::order
                           ? stream->restart_at_order(static_cast<int>(std::min<std::int64_t>(position, INT32_MAX)))
                           : stream->restart(*frame);
    // Done whether or not the restart worked, or the voice would stay silent for good.
    hold(voice, stream, false);
    if (moved) return Status::ok;
    // An order that cannot be reached is a bad argument, while a frame that was already held to
    // the length can only fail in the stream.
    return unit == Unit::order ? Status::invalid : Status::failed;
}

bool Mixer::hold(Voice voice, const std::shared_ptr<Stream>& stream, bool held) {
    std::lock_guard lock(lock_);
    Slot* slot = find(voice);
    // Comparing the stream as well makes sure that the slot still plays the one whose decoder is
    // locked.
    if (slot == nullptr || slot->source.stream != stream) return false;
    slot->held = held;
    // The fraction belongs to the old place in the ring and would shift the new start by part of a
    // frame.
    slot->position = 0;
    return true;
}

// Counts the slot and its stream's memory; a clip's samples are not included.
MemoryUse Mixer::memory(Voice voice) {
    std::lock_guard lock(lock_);
    const Slot* slot = find(voice);
    if (slot == nullptr) return {};
    MemoryUse use{.mixer = sizeof(Slot)};
    if (slot->source.stream != nullptr) use.streams = slot->source.stream->memory();
    return use;
}

}  // namespace qzv::audio
