// CD audio through the host, from disc images mounted as drives: plays of one track or of a track and those that
// follow, looped or not, the track that plays, the drive's settings and the CD channel's, and the limits of the
// tables of drives and tracks.
#include <gtest/gtest.h>

#include <filesystem>

#include "sound_host.h"

namespace qzv::test {
namespace {

// The root mean square of a sine with a peak of 16000: 16000 / 32768 is about 0.488, and times
// 0.7071 that is about 0.345. Levels divided by it read 1.0 at full volume.
constexpr double track_rms = 16000.0 / 32768 * 0.70710678;  // the tones of the disc images

// The folder must exist before the disc is written into it. The path that comes back is the one to
// mount.
std::filesystem::path disc_in(const std::filesystem::path& folder, std::span<const DiscTrack> tracks) {
    std::filesystem::create_directories(folder);
    return write_disc(folder, tracks);
}

// A host with a disc of three one-second tracks in drive `drive`, the one after the machine's own.
struct CdHost : SoundHost {
    explicit CdHost(std::int32_t cd_channels = 1) : folder(audio_folder("cd")) {
        const DiscTrack tracks[] = {{441, 1}, {882, 1}, {1323, 1}};
        cue = disc_in(folder / "disc", tracks).string();
        EXPECT_EQ(engine->mount_image(cue), audio::Status::ok);
        // A mounted image becomes the last drive, so images that a test mounts later are drive +
        // 1, drive + 2 and so on.
        drive = engine->drive_count() - 1;
        if (cd_channels != 1) {
            // The channel count is set before reset_sound, which starts the sound again with it.
            global("audio_setup.cd_channels") = cd_channels;
            EXPECT_EQ(call("reset_sound"), 1);
        }
    }
    // The pitch and level of the next 0.2 s, on the left.
    std::pair<double, double> heard() {
        // Listening moves the play on by 0.2 s, so the tests below count each call of heard in
        // their times.
        const auto left = channel_of(play(0.2), 2, 0);
        return {crossing_frequency(left, 44100), rms(left) / track_rms};
    }
    std::filesystem::path folder;
    std::string cue;
    std::int32_t drive = 0;
};

TEST(CdAudio, AContinuousPlayRunsThroughTheTracksThatFollow) {
    CdHost s;
    EXPECT_EQ(s.call("audiolib_get_numcddrives"), s.drive + 1);
    EXPECT_EQ(s.call("cd_play", s.drive, 1, s.host->constant("cd_playcontinuous")), 0);
    EXPECT_EQ(s.call("cd_get_numtracks", s.drive), 3);
    EXPECT_EQ(s.call("cd_get_lengthms", s.drive), 3000);
    EXPECT_EQ(s.call("cd_get_length", s.drive), 3);
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 1);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 1);
    EXPECT_EQ(s.flag(280), 1);
    EXPECT_EQ(s.call("cdchannel_get_drive", 0), s.drive);
    // The constant passed to cd_play reads back as mode 1.
    EXPECT_EQ(s.call("cdchannel_get_mode", 0), 1);
    // A pass takes 0.2 + 0.2 + 0.6 s, exactly one track. The checks fall 0.4 s into it, hence 400
    // ms and 0 whole seconds, and pitch / 441 gives tracks 1, 2 and 3.
    for (const double pitch : {441.0, 882.0, 1323.0}) {
        s.play(0.2);
        const auto [frequency, level] = s.heard();
        EXPECT_NEAR(frequency, pitch, 1);
        EXPECT_NEAR(level, 1.0, 0.01);
        const std::int32_t track = static_cast<std::int32_t>(pitch / 441);
        EXPECT_EQ(s.call("cdchannel_get_trackplaying", 0), track);
        EXPECT_EQ(s.text("cdchannel_get_trackname", 0), "Track 0" + std::to_string(track));
        EXPECT_EQ(s.call("cdchannel_get_tracklengthms", 0), 1000);
        EXPECT_EQ(s.call("cdchannel_get_tracklength", 0), 1);
        EXPECT_EQ(s.call("cdchannel_get_tracktimems", 0), 400);
        EXPECT_EQ(s.call("cdchannel_get_tracktime", 0), 0);
        s.play(0.6);
    }
    // The passes used up the 3.0 s of the disc; a little more output lets the end be noticed.
    s.play(0.1);
    EXPECT_EQ(s.call("cdchannel_is_playing", 0), 0);
    EXPECT_EQ(s.call("cd_get_numtracks", s.drive), -1) << "the disc closed with the end of its play";
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 0);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 0);
    EXPECT_EQ(s.text("cdchannel_get_trackname", 0), "(null)");
}

TEST(CdAudio, OneTrackPlaysOnceOrLooped) {
    struct Case {
        std::int32_t mode;
        double after, pitch;
        bool playing;
    };
    // The play starts at track 2. Mode 0 is over by 1.2 s, and mode 2 still gives track 2 at 1.5
    // s. Mode 3 plays tracks 2, 3, 2, 3 in successive seconds, so 3.3 s falls in track 3; a loop
    // back to track 1 would give 882 there instead.
    for (const Case c : {Case{0, 1.2, 0, false}, Case{2, 1.5, 882, true}, Case{3, 3.3, 1323, true}}) {
        CdHost s;
        EXPECT_EQ(s.call("cd_play", s.drive, 2, c.mode), 0);
        EXPECT_NEAR(s.heard().first, 882, 1) << c.mode;
        // The 0.2 s already heard count towards the time of the case.
        s.play(c.after - 0.2);
        EXPECT_EQ(s.call("cdchannel_is_playing"), c.playing ? 1 : 0) << c.mode;
        if (c.playing) {
            EXPECT_NEAR(s.heard().first, c.pitch, 1) << c.mode;
        }
    }
}

TEST(CdAudio, PlaysThatCannotBe) {
    CdHost s;
    struct Case {
        std::vector<host::Argument> arguments;
        std::int32_t result;
    };
    // Tracks count from 1 and this disc has three, so 0 and 4 are both out. Modes end at 3, and
    // drive 24 is the first past the table. The drive after the mounted one is refused too,
    // although the table has room for it.
    const Case cases[] = {
        {{s.drive, 4, 0}, INT_MIN}, {{s.drive, 101, 0}, INT_MIN},   {{s.drive, 0, 0}, INT_MIN},
        {{s.drive, 1, 4}, INT_MIN}, {{s.drive, 1, -1}, INT_MIN},    {{24, 1, 0}, INT_MIN},
        {{-1, 1, 0}, INT_MIN},      {{s.drive + 1, 1, 0}, INT_MIN}, {{INT_MIN, INT_MAX, INT_MAX}, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(s.host->call_with("cd_play", c.arguments).int_value, c.result);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 0);
    EXPECT_EQ(s.call("cd_get_numtracks", s.drive), 3) << "the disc stays open after a track it does not have";
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 1);
    // The disc is already open from the refused plays, so a good play must not count it a second
    // time.
    EXPECT_EQ(s.call("cd_play", s.drive, 3, 0), 0);
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 1);
}

TEST(CdAudio, ADrivePlayedAgainKeepsItsChannel) {
    // Two channels are needed here: with one, the second play would land on the same channel
    // whether or not the drive kept it.
    CdHost s(2);
    EXPECT_EQ(s.call("cd_play", s.drive, 1, 0), 0);
    s.play(0.1);
    EXPECT_EQ(s.call("cd_play", s.drive, 3, 0), 0);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 1);
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 1);
    EXPECT_NEAR(s.heard().first, 1323, 1);
    EXPECT_EQ(s.call("cdchannel_stop", -1), 1);
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 0);
}

// With one CD channel, a play of another drive takes it over: the first disc closes, and nothing is counted twice
// whatever the later plays do.
TEST(CdAudio, ThePlayThatAChannelDisplacesIsLetGo) {
    CdHost s;
    const DiscTrack other[] = {{661.5, 1}};
    ASSERT_EQ(s.engine->mount_image(disc_in(s.folder / "other", other)), audio::Status::ok);
    const std::int32_t second = s.drive + 1;
    // The first play loops, so it cannot have ended by itself: what closes its disc is the play on
    // the next line.
    EXPECT_EQ(s.call("cd_play", s.drive, 1, 2), 0);
    EXPECT_EQ(s.call("cd_play", second, 1, 0), 0);
    EXPECT_EQ(s.call("cd_get_numtracks", s.drive), -1);
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 1);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 1);
    EXPECT_EQ(s.call("audiolib_get_channelsplaying"), 1);
    EXPECT_NEAR(s.heard().first, 661.5, 1);
    // The disc has one track, so this fails, yet it ends the play that was running. By the count
    // below just 0.2 + 0.5 s of the one-second track have passed, and nothing plays.
    EXPECT_EQ(s.call("cd_play", second, 2, 0), INT_MIN);
    s.play(0.5);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 0);
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 1) << "the disc of the failed play stays open";
    EXPECT_EQ(s.call("stop_cd"), 0);
}

TEST(CdAudio, TheDrivesSettingsAreForItsNextPlay) {
    CdHost s;
    EXPECT_EQ(s.call("cd_set_volume", s.drive, 100), 1);
    EXPECT_EQ(s.call("cd_set_speed", s.drive, 512), 1);
    EXPECT_EQ(s.call("cd_set_pan", s.drive, -50), 1);
    // Setting works on a drive whose disc is closed, while reading needs an open disc.
    EXPECT_EQ(s.call("cd_get_speed", s.drive), -1) << "no disc open";
    EXPECT_EQ(s.call("cd_set_volume", 24, 1), INT_MIN);
    EXPECT_EQ(s.call("cd_get_volume", -1), INT_MIN);
    EXPECT_EQ(s.call("cd_play", s.drive, 1, 2), 0);
    // Of the three settings the speed alone lasts into the play: volume and pan read as the disc's
    // own 256 and 0, not 100 and -50.
    EXPECT_EQ(s.call("cd_get_volume", s.drive), 256) << "the disc's own";
    EXPECT_EQ(s.call("cd_get_speed", s.drive), 512);
    EXPECT_EQ(s.call("cd_get_pan", s.drive), 0);
    // Speed 256 is normal, so 512 doubles the rate, 44100 * 512 / 256 = 88200, and the 441 Hz
    // track sounds at 882.
    EXPECT_EQ(s.call("cdchannel_get_frequency", 0), 88200);
    const auto out = s.play(0.2);
    EXPECT_NEAR(crossing_frequency(channel_of(out, 2, 0), 44100), 882, 1);
    EXPECT_NEAR(rms(channel_of(out, 2, 0)) / track_rms, 1.0, 0.01);
    // Pan 0 is fully left, so the right side is silent.
    EXPECT_NEAR(rms(channel_of(out, 2, 1)), 0.0, 0.001);
    // Had this reached the running play, the pitch would fall back to 441.
    EXPECT_EQ(s.call("cd_set_speed", s.drive, 256), 1);
    EXPECT_NEAR(s.heard().first, 882, 1) << "the play keeps its own";
}

TEST(CdAudio, TheChannelsSettingsChangeThePlay) {
    CdHost s;
    EXPECT_EQ(s.call("cd_play", s.drive, 1, 2), 0);
    EXPECT_EQ(s.call("cdchannel_set_speed", 0, 128), 1);
    EXPECT_EQ(s.call("cdchannel_get_speed", 0), 128);
    // Unlike the drive's settings, these act at once: 128 / 256 halves the rate to 22050 and the
    // pitch to 220.5.
    EXPECT_EQ(s.call("cdchannel_get_frequency", 0), 22050);
    EXPECT_NEAR(s.heard().first, 220.5, 1);
    EXPECT_EQ(s.call("cdchannel_set_volume", 0, 64), 1);
    EXPECT_EQ(s.call("cdchannel_set_pan", 0, 512), 1);
    const auto out = s.play(0.2);
    // Volume 64 of 256 gives a quarter of the level, and pan 512 puts all of it on the right.
    EXPECT_NEAR(rms(channel_of(out, 2, 1)) / track_rms, 0.25, 0.01);
    EXPECT_NEAR(rms(channel_of(out, 2, 0)), 0, 0.001);
    EXPECT_EQ(s.call("cdchannel_get_volume", 0), 64);
    // The length of the track itself is still a valid position, and one millisecond more is
    // refused, as are 2 whole seconds.
    EXPECT_EQ(s.call("cdchannel_set_timems", 0, 1000), 1);
    EXPECT_EQ(s.call("cdchannel_set_timems", 0, 1001), 0);
    EXPECT_EQ(s.call("cdchannel_set_time", 0, 2), 0);
    EXPECT_EQ(s.call("cdchannel_set_time", 0, 0), 1);
    // Nothing was played since the move to 0, so the time is exactly 0.
    EXPECT_EQ(s.call("cdchannel_get_tracktimems", 0), 0);
}

// The track playing follows the play by its position in the track list. While the position cannot be had the track
// stays as it was, and a play that ends is let go all the same.
TEST(CdAudio, TheTrackStaysWhileThePositionCannotBeHad) {
    CdHost s;
    EXPECT_EQ(s.call("cd_play", s.drive, 1, s.host->constant("cd_playcontinuous")), 0);
    s.play(1.2);
    EXPECT_EQ(s.call("cdchannel_get_trackplaying", 0), 2);
    s.memory().refuse_positions = true;
    // The play is now 2.2 s in, inside track 3, but the channel goes on reporting the last track
    // it could find out.
    s.play(1.0);
    EXPECT_EQ(s.call("cdchannel_get_trackplaying", 0), 2);
    EXPECT_EQ(s.call("cdchannel_get_tracktimems", 0), -1);
    EXPECT_NEAR(s.heard().first, 1323, 1) << "the third track plays on";
    s.memory().refuse_positions = false;
    // Positions can be had again, and a short stretch of output is enough for the track to catch
    // up.
    s.play(0.02);
    EXPECT_EQ(s.call("cdchannel_get_trackplaying", 0), 3);
    s.memory().refuse_positions = true;
    // This passes the end at 3.0 s with positions refused, so the end must be noticed without
    // them.
    s.play(1.0);
    EXPECT_EQ(s.call("cdchannel_is_playing", 0), 0);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 0);
    EXPECT_EQ(s.call("audiolib_get_cdsloaded"), 0);
}

// A disc has at most 99 tracks, and a sheet that names more is no disc; a play runs to the last of them.
TEST(CdAudio, TheLargestDiscPlaysToItsLastTrack) {
    CdHost s;
    std::vector<DiscTrack> tracks(99, DiscTrack{441, 1});
    // Index 97 is track 98 and index 98 is track 99. Their own pitches tell the last two tracks
    // from the rest.
    tracks[97].frequency = 882;
    tracks[98].frequency = 1323;
    ASSERT_EQ(s.engine->mount_image(disc_in(s.folder / "largest", tracks)), audio::Status::ok);
    tracks.push_back({});
    // Mounting the sheet of 100 tracks succeeds; it is opening it for a play that fails, which the
    // -1 tracks below show.
    ASSERT_EQ(s.engine->mount_image(disc_in(s.folder / "over", tracks)), audio::Status::ok);
    const std::int32_t largest = s.drive + 1, over = s.drive + 2;
    struct Case {
        std::int32_t drive, track, result, tracks;
    };
    // The good play comes last, because the checks after the loop listen to it. The refused tracks
    // of the largest disc still leave it open with 99 tracks.
    for (const Case c : {Case{largest, 100, INT_MIN, 99}, Case{largest, 101, INT_MIN, 99}, Case{over, 1, INT_MIN, -1},
                         Case{over, 100, INT_MIN, -1}, Case{largest, 98, 0, 99}}) {
        EXPECT_EQ(s.call("cd_play", c.drive, c.track, s.host->constant("cd_playcontinuous")), c.result) << c.track;
        EXPECT_EQ(s.call("cd_get_numtracks", c.drive), c.tracks) << c.track;
    }
    EXPECT_EQ(s.call("cd_get_lengthms", largest), 99000);
    // A pass takes 0.2 + 0.8 s, one whole track, so the second starts right at track 99.
    for (const auto& [pitch, track] : {std::pair{882.0, 98}, std::pair{1323.0, 99}}) {
        EXPECT_NEAR(s.heard().first, pitch, 1);
        EXPECT_EQ(s.call("cdchannel_get_trackplaying", 0), track);
        s.play(0.8);
    }
    s.play(0.1);
    EXPECT_EQ(s.call("cdchannel_is_playing", 0), 0);
}

// Another track starts as the channel stood, paused or muted, and is the play that the next start displaces.
TEST(CdAudio, AnotherTrackOnAChannelKeepsItsState) {
    CdHost s;
    EXPECT_EQ(s.call("cd_play", s.drive, 1, 0), 0);
    EXPECT_EQ(s.call("cdchannel_pause", 0), 1);
    EXPECT_EQ(s.call("cdchannel_set_track", 0, 3), 1);
    EXPECT_EQ(s.call("cdchannel_is_paused", 0), 1);
    EXPECT_EQ(s.call("cdchannel_get_trackplaying", 0), 3);
    // The level is exactly zero, not just small: a paused channel adds nothing to the output.
    EXPECT_EQ(s.heard().second, 0.0);
    EXPECT_EQ(s.call("cdchannel_resume", 0), 1);
    EXPECT_NEAR(s.heard().first, 1323, 1);
    EXPECT_EQ(s.call("cdchannel_mute", 0), 1);
    EXPECT_EQ(s.call("cdchannel_set_track", 0, 2), 1);
    EXPECT_EQ(s.heard().second, 0.0) << "still muted";
    // A track that the disc lacks gives 0, as does a channel with no play, while numbers outside
    // the tables give INT_MIN.
    EXPECT_EQ(s.call("cdchannel_set_track", 0, 4), 0);
    EXPECT_EQ(s.call("cdchannel_set_track", 0, 101), INT_MIN);
    EXPECT_EQ(s.call("cdchannel_set_track", 1, 1), 0) << "a free channel";
    EXPECT_EQ(s.call("cdchannel_set_track", 24, 1), INT_MIN);
    // If the channel still held the play from before the track changes, the counts below would
    // show two.
    EXPECT_EQ(s.call("cd_play", s.drive, 1, 0), 0);
    EXPECT_EQ(s.call("audiolib_get_channelsplaying"), 1);
    EXPECT_EQ(s.call("audiolib_get_cdsplaying"), 1);
}

// The drive's name, as the layer gives it, cut to the length of a text result.
TEST(CdAudio, ADriveWithADiscOpenIsNamed) {
    CdHost s;
    auto deep = s.folder;
    // Six folders of 48 letters and their separators make 294 characters, past the 256 of a text
    // result, while each single name stays short enough for the file system.
    for (const char letter : std::string("abcdef")) deep /= std::string(48, letter);
    const DiscTrack one[] = {{441, 1}};
    const std::string cue = disc_in(deep, one).string();
    ASSERT_GT(cue.size(), 256u);
    ASSERT_EQ(s.engine->mount_image(cue), audio::Status::ok);
    // The image is mounted but not yet played, so its disc is not open and has no name.
    EXPECT_EQ(s.text("cd_get_name", s.drive), "(null)");
    EXPECT_EQ(s.text("cd_get_name", 24), "(null)");
    s.call("cd_play", s.drive, 1, 0);
    EXPECT_EQ(s.text("cd_get_name", s.drive), s.cue);
    s.call("cd_play", s.drive + 1, 1, 0);
    EXPECT_EQ(s.text("cd_get_name", s.drive + 1), cue.substr(0, 256));
}

// The table names 24 drives, the last of them too, and no name is read past them however many the layer counts;
// a drive beyond the table is not there.
TEST(CdAudio, TheTableNamesTwentyFourDrives) {
    const auto folder = audio_folder("cd-limits");
    SoundHost s;
    const DiscTrack one[] = {{441, 1}};
    constexpr int counted = 30;
    // Counting on from the drives already there makes each folder's name the number of its drive,
    // which the check of drive 23 relies on.
    for (int d = s.engine->drive_count(); d < counted; ++d) {
        ASSERT_EQ(s.engine->mount_image(disc_in(folder / std::to_string(d), one)), audio::Status::ok);
    }
    // The count is passed on as the layer gives it, not cut to the table's 24.
    EXPECT_EQ(s.call("audiolib_get_numcddrives"), counted);
    EXPECT_EQ(s.call("cd_play", 23, 1, 0), 0);
    EXPECT_EQ(s.text("cd_get_name", 23), (folder / "23" / "disc.cue").string());
    EXPECT_EQ(s.call("cd_play", 24, 1, 0), INT_MIN);
    EXPECT_EQ(s.text("cd_get_name", 24), "(null)");
}

}  // namespace
}  // namespace qzv::test
