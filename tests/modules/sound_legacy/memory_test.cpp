// A song whose table of music channels cannot be had, at its load and at a rebuild's reload, and a sound whose name
// cannot be kept. One allocation fails on demand, so this program runs alone.
#include <gtest/gtest.h>

#include <functional>

#include "modules/sound_legacy/clips.h"
#include "sound_host.h"
#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"
#include "tests/support/script_errors.h"

namespace qzv::test {
namespace {

constexpr int music_channels = 22;

TEST(SoundMemory, ASongWithoutItsMusicChannelTableIsOutOfMemory) {
    const auto dir = audio_folder("song-memory");
    write_bytes(dir / "song.xm", xm_bytes({.channels = music_channels}));
    const std::string file = (dir / "song.xm").string();
    struct Case {
        const char* name;
        std::function<void(SoundHost&)> before;
        std::function<std::int32_t(SoundHost&)> fail;  // the call whose table cannot be had
        std::int32_t result, loaded;
        std::function<void(SoundHost&)> recover;  // what brings the song back
    };
    const auto rebuild_at = [](SoundHost& s, std::int32_t rate) {
        s.global("audio_setup.rate") = rate;
        return s.call("reset_sound");
    };
    const Case cases[] = {
        // The slot stays free, and the next load takes it.
        {"a load", [](SoundHost&) {}, [&](SoundHost& s) { return s.call("song_load", file); }, INT_MIN, 0,
         [&](SoundHost& s) { EXPECT_EQ(s.call("song_load", file), 0); }},
        // The slot keeps the song without its audio, until a later rebuild brings it back.
        {"a rebuild's reload", [&](SoundHost& s) { EXPECT_EQ(s.call("song_load", file), 0); },
         [&](SoundHost& s) { return rebuild_at(s, 22050); }, 1, 1,
         [&](SoundHost& s) { EXPECT_EQ(rebuild_at(s, 44100), 1); }},
    };
    // libopenmpt asks for blocks of the table's size too as it reads the module; the table is the last of a load.
    const std::size_t table = music_channels * sizeof(sound_legacy::MusicChannel);
    std::size_t before_table = 0;
    {
        SoundHost s;
        s.host->start();
        count_allocations_of(table);
        ASSERT_EQ(s.call("song_load", file), 0);
        ASSERT_GE(allocations_counted(), 1u);
        before_table = allocations_counted() - 1;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundHost s;
        s.host->start();
        c.before(s);
        fail_allocation_of(table, before_table);
        EXPECT_EQ(c.fail(s), c.result);
        EXPECT_TRUE(allocation_failed());
        EXPECT_EQ(take_script_errors(*s.host), (std::vector<Reported>{{100, "SONG_LOAD", 0, 0}}));
        EXPECT_EQ(s.call("audiolib_get_songsloaded"), c.loaded);
        EXPECT_EQ(s.call("song_play", 0), INT_MIN);
        c.recover(s);
        EXPECT_EQ(s.call("song_get_numchannels", 0), music_channels);
        EXPECT_EQ(s.call("song_play", 0), 0);
        EXPECT_GT(rms(s.play(0.5)), 0.01);
        EXPECT_TRUE(take_script_errors(*s.host).empty());
    }
}

// The sound is decoded before its slot keeps the file's name: a name that cannot be kept refuses the load, and the
// sound goes with it instead of staying behind a slot that reads as free.
TEST(SoundMemory, ASoundWhoseNameCannotBeKeptIsNotKept) {
    const auto dir = audio_folder("sound-name-memory");
    // A name long enough to be kept on the heap, of a length that nothing else of a load asks for.
    const std::string file = (dir / std::string(97, 'n').append(".wav")).string();
    ASSERT_TRUE(write_tone(file, ToneFile::wav16, {}));
    const std::size_t name_block = file.size() + 1;
    std::size_t before_name = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the first pass makes what the process makes once
        SoundHost s;
        s.host->start();
        count_allocations_of(name_block);
        ASSERT_EQ(s.call("sound_load", file), 0);
        ASSERT_GE(allocations_counted(), 1u);
        before_name = allocations_counted() - 1;  // the slot's copy is the last
    }
    SoundHost s;
    s.host->start();
    const auto memory = [&] { return static_cast<std::uint32_t>(s.call("audiolib_get_memoryusage")); };
    const std::uint32_t empty = memory();
    fail_allocation_of(name_block, before_name);
    EXPECT_EQ(s.call("sound_load", file), INT_MIN);
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(s.call("audiolib_get_soundsloaded"), 0);
    EXPECT_EQ(memory(), empty) << "the decoded sound is let go";
    EXPECT_EQ(s.call("sound_load", file), 0);
    EXPECT_GT(memory(), empty);
}

}  // namespace
}  // namespace qzv::test
