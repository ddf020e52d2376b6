// Audio discs through libcdio, from a drive or from a CUE sheet standing in for one. A read runs through the track
// list, one track after the other, sector by sector: 588 frames of 16-bit stereo at 44.1 kHz each.
#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "decoder.h"

namespace qzv::audio {
namespace {

constexpr int disc_rate = 44100;
constexpr int frames_per_sector = 588;
constexpr int sector_bytes = frames_per_sector * 4;
constexpr int sectors_a_read = 8;
constexpr float sample_scale = 1.0f / 32768.0f;

// The ending alone picks the driver, in all small or all capital letters; ".cue" with nothing
// before it does not count.
bool is_cue_sheet(const std::string& name) {
    return name.size() > 4 && (name.ends_with(".cue") || name.ends_with(".CUE"));
}

struct Track {
    lsn_t first = 0;
    std::int64_t sectors = 0;
    std::string name;
};

// position_ is the length of the list entries before entry_ plus frame_in_track_; read and seek
// must move the three together. The end is entry_ equal to the list's size.
class DiscDecoder final : public Decoder {
public:
    // Takes over the open disc, which the destructor closes. Until set_track_list is called, the
    // list runs through each audio track once.
    DiscDecoder(CdIo_t* disc, std::vector<Track> tracks) : disc_(disc), tracks_(std::move(tracks)) {
        for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) list_.push_back(i);
    }
    ~DiscDecoder() override { cdio_destroy(disc_); }
    DiscDecoder(const DiscDecoder&) = delete;
    DiscDecoder& operator=(const DiscDecoder&) = delete;

    int channels() const override { return 2; }
    int rate() const override { return disc_rate; }
    int bytes_per_frame() const override { return 4; }
    std::int64_t frames() const override {
        std::int64_t sum = 0;
        for (int t : list_) sum += track_frames(t);
        return sum;
    }
    std::uint64_t memory() const override { return sizeof(*this) + tracks_.size() * sizeof(Track) + sizeof buffer_; }

    int read(float* out, int frames) override {
        int done = 0;
        while (done < frames && entry_ < list_.size()) {
            const Track& track = tracks_[static_cast<std::size_t>(list_[entry_])];
            const std::int64_t left = track.sectors * frames_per_sector - frame_in_track_;
            // The step to the next entry waits for the read that finds the track used up, so
            // place() still names the old track right after its last frame. With nothing given yet
            // the loop goes on, since a return of 0 would mean the end.
            if (left <= 0) {
                ++entry_;
                frame_in_track_ = 0;
                if (done > 0) break;  // the next track starts with the next read
                continue;
            }
            // The drive gives whole sectors only. Frame 1000 of a track lies in sector 1, behind
            // 412 frames that are skipped, so this pass gives at most 8 * 588 - 412 = 4292 frames.
            const std::int64_t sector = frame_in_track_ / frames_per_sector;
            const int skip = static_cast<int>(frame_in_track_ % frames_per_sector);
            const int sectors = static_cast<int>(std::min<std::int64_t>(sectors_a_read, track.sectors - sector));
            const bool ok = cdio_read_audio_sectors(disc_, buffer_, static_cast<lsn_t>(track.first + sector),
                                                    static_cast<unsigned>(sectors)) == DRIVER_OP_SUCCESS;
            const int n = static_cast<int>(std::min<std::int64_t>(frames - done, sectors * frames_per_sector - skip));
            convert(ok, skip, n, out + std::ptrdiff_t{2} * done);
            // The place moves on after a failed read too, so the silence lasts as long as the
            // sound that it stands for.
            done += n;
            frame_in_track_ += n;
            position_ += n;
        }
        return done;
    }

    // Takes whole entries off `frame` until the rest falls inside one. With two tracks of 588000
    // frames each, 600000 is entry 1 at frame 12000; 1200000 leaves 24000 over past the end, so
    // position_ is pulled back to 1176000 and reads give 0. Only a negative frame is refused.
    bool seek(std::int64_t frame) override {
        if (frame < 0) return false;
        std::size_t entry = 0;
        std::int64_t left = frame;
        while (entry < list_.size() && left >= track_frames(list_[entry])) left -= track_frames(list_[entry++]);
        entry_ = entry;
        frame_in_track_ = entry < list_.size() ? left : 0;
        position_ = frame - (entry < list_.size() ? 0 : left);
        return true;
    }

    Place place() const override {
        return {.frame = position_, .track = static_cast<std::int32_t>(entry_), .track_frame = frame_in_track_};
    }

    int tracks() const override { return static_cast<int>(tracks_.size()); }
    std::int64_t track_frames(int track) const override {
        return tracks_[static_cast<std::size_t>(track)].sectors * frames_per_sector;
    }
    std::string track_name(int track) const override { return tracks_[static_cast<std::size_t>(track)].name; }

    // The numbers are all checked before the list changes, so a refused call leaves list and place
    // as they were. A track may be listed twice; an empty list has no frames.
    bool set_track_list(std::span<const int> tracks) override {
        for (int t : tracks) {
            if (t < 0 || t >= this->tracks()) return false;
        }
        list_.assign(tracks.begin(), tracks.end());
        return seek(0);
    }

private:
    // Little-endian 16-bit pairs from the sector buffer; a sector that would not read is silence.
    void convert(bool ok, int skip, int n, float* out) const {
        for (int f = 0; f < n; ++f) {
            for (int c = 0; c < 2; ++c) {
                const int at = 4 * (skip + f) + 2 * c;
                // The cast brings the sign back: the bytes 0x00 0x80 make 32768, which becomes
                // -32768 and, scaled, -1.0.
                const auto v = static_cast<std::int16_t>(buffer_[at] | buffer_[at + 1] << 8);
                out[2 * f + c] = ok ? static_cast<float>(v) * sample_scale : 0.0f;
            }
        }
    }

    CdIo_t* disc_;
    std::vector<Track> tracks_;
    std::vector<int> list_;
    std::size_t entry_ = 0;
    std::int64_t frame_in_track_ = 0;
    std::int64_t position_ = 0;
    std::uint8_t buffer_[sectors_a_read * sector_bytes] = {};
};

void discard_log(cdio_log_level_t, const char*) {}

void quiet_cdio() {
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(discard_log); });
}

// The disc's CD-Text title when there is one and it is not empty, else the number in two digits,
// as in "Track 02".
std::string track_title(CdIo_t* disc, track_t number) {
    if (cdtext_t* text = cdio_get_cdtext(disc)) {
        if (const char* title = cdtext_get_const(text, CDTEXT_FIELD_TITLE, number); title != nullptr && *title) {
            return title;
        }
    }
    char name[16];
    std::snprintf(name, sizeof name, "Track %02d", number);
    return name;
}

}  // namespace

Decoded open_disc(const std::string& drive) {
    quiet_cdio();
    CdIo_t* disc = cdio_open(drive.c_str(), is_cue_sheet(drive) ? DRIVER_BINCUE : DRIVER_DEVICE);
    if (disc == nullptr) return {nullptr, Status::not_found};
    const track_t first = cdio_get_first_track_num(disc);
    const track_t count = cdio_get_num_tracks(disc);
    std::vector<Track> tracks;
    if (first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK) {
        // Tracks that hold data or cannot be located are left out, so an index into `tracks` is
        // not the disc's own number: behind a data track 1, index 0 is track 2.
        for (track_t t = first; t < first + count; ++t) {
            const lsn_t start = cdio_get_track_lsn(disc, t);
            const lsn_t last = cdio_get_track_last_lsn(disc, t);
            if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) continue;
            if (cdio_get_track_format(disc, t) != TRACK_FORMAT_AUDIO) continue;
            // The last sector belongs to the track: 0 to 299 is 300 sectors, or 4 seconds.
            tracks.push_back({start, std::int64_t{last} - start + 1, track_title(disc, t)});
        }
    }
    if (tracks.empty()) {
        cdio_destroy(disc);
        return {nullptr, Status::broken};  // no disc, or none with audio
    }
    return {std::make_unique<DiscDecoder>(disc, std::move(tracks)), Status::ok};
}

std::vector<std::string> machine_drives() {
    quiet_cdio();
    std::vector<std::string> names;
    if (char** list = cdio_get_devices(DRIVER_DEVICE)) {
        // The names are copied before the library's list is freed.
        for (char** d = list; *d != nullptr; ++d) names.emplace_back(*d);
        cdio_free_device_list(list);
    }
    return names;
}

}  // namespace qzv::audio
