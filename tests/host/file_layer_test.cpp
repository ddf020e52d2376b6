#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file_layer.h"
#include "qzv/host_system.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const Bytes compressed_marker{'g', 'z', '!', 0x1a, 0x0d, 0x0a, 0xff, 0x00};

// A stream that compresses well but has no short period that a misplaced read could hide in.
Bytes stream_of(std::size_t length) {
    Bytes b(length);
    for (std::size_t i = 0; i < length; ++i)
        b[i] = static_cast<unsigned char>((((i >> 4) ^ (i & 15)) + (i >> 12)) & 0xff);
    return b;
}

Bytes with_marker(std::size_t length) {
    Bytes b = stream_of(length);
    std::copy(compressed_marker.begin(), compressed_marker.end(), b.begin());
    return b;
}

// A host, in a folder of its own that is the current folder while the test runs.
struct FileLayerTest : ::testing::Test {
    std::unique_ptr<host::Host> host;
    fs::path folder;
    fs::path previous;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("file-layer-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
        host = host_with({"QZV_test_probe"});
    }
    void TearDown() override {
        host.reset();
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    HostSystem& sys() { return host->system(); }

    // Writes the stream in pieces of `piece` bytes, enciphered or not, and closes the file.
    void write(const char* name, std::int32_t mode, const Bytes& bytes, const char* key = nullptr,
               std::int32_t encipher = 0, std::size_t piece = 1000) {
        HostFile* f = sys().file_open(name, mode, 1, key);
        ASSERT_NE(f, nullptr);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            const auto n = static_cast<std::int32_t>(std::min(piece, bytes.size() - at));
            ASSERT_EQ(sys().file_write(bytes.data() + at, 1, n, encipher, f), n);
        }
        ASSERT_EQ(sys().file_close(f), 0);
    }
    // Everything that the file gives in that mode, read `piece` bytes at a time.
    Bytes read_all(const char* name, std::int32_t mode, const char* key = nullptr, std::int32_t decipher = 0,
                   std::size_t piece = 777) {
        HostFile* f = sys().file_open(name, mode, 1, key);
        if (f == nullptr) return {};
        Bytes all;
        Bytes buffer(piece);
        std::int32_t n = 0;
        while ((n = sys().file_read(buffer.data(), 1, static_cast<std::int32_t>(piece), decipher, f)) > 0) {
            all.insert(all.end(), buffer.begin(), buffer.begin() + n);
        }
        EXPECT_EQ(sys().file_eof(f), 1);
        EXPECT_EQ(sys().file_close(f), 0);
        return all;
    }
};

TEST_F(FileLayerTest, APlainFileComesBackAsWritten) {
    const Bytes bytes = stream_of(5000);
    write("plain.bin", host_file_write, bytes);
    EXPECT_EQ(fs::file_size(folder / "plain.bin"), 5000u);
    EXPECT_EQ(read_all("plain.bin", host_file_read), bytes);
}

// Mode 7 gives the stream again whatever its length, around the clear head of 8 bytes too.
TEST_F(FileLayerTest, TheCompressedContainerGivesTheStreamBack) {
    for (std::size_t length : {0u, 3u, 8u, 9u, 4096u, 100000u}) {
        SCOPED_TRACE(length);
        const Bytes bytes = stream_of(length);
        write("packed.bin", host_file_write_compressed, bytes);
        EXPECT_EQ(read_all("packed.bin", host_file_read_compressed), bytes);
    }
    EXPECT_LT(fs::file_size(folder / "packed.bin"), 100000u / 4) << "the body is deflated";
}

// What a reader that opens the file plainly sees: the marker at bytes 8..15, as the probe reads them.
TEST_F(FileLayerTest, ACompressedStreamShowsItsMarkerAtBytes8To15InMode1) {
    write("marked.bin", host_file_write_compressed, with_marker(20000));
    HostFile* f = sys().file_open("marked.bin", host_file_read, 1, nullptr);
    ASSERT_NE(f, nullptr);
    std::array<unsigned char, 8> buffer{};
    EXPECT_EQ(sys().file_read(buffer.data(), 1, 4, 0, f), 4);
    EXPECT_EQ(sys().file_read(buffer.data(), 1, 4, 0, f), 4);
    EXPECT_EQ(sys().file_read(buffer.data(), 1, 8, 0, f), 8);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), compressed_marker);
    EXPECT_EQ(sys().file_close(f), 0);
    EXPECT_EQ(read_all("marked.bin", host_file_read_compressed), with_marker(20000));
}

TEST_F(FileLayerTest, Mode7SeeksForwardsAndBackwards) {
    const Bytes bytes = stream_of(50000);
    write("seek.bin", host_file_write_compressed, bytes);
    HostFile* f = sys().file_open("seek.bin", host_file_read_compressed, 1, nullptr);
    ASSERT_NE(f, nullptr);
    struct Case {
        std::int32_t offset, whence, result, position;
    };
    // Each seek that lands before the end is followed by a read of one byte, which moves the position on by one.
    const Case cases[] = {
        {30000, 0, 0, 30000},  {5, 0, 0, 5},           {100, 1, 0, 106}, {-50, 1, 0, 57},
        {-1, 2, 0, 49999},     {0, 2, 0, 50000},       {3, 0, 0, 3},     {20000, 1, 0, 20004},
        {50001, 0, -1, 50000}, {-60000, 2, -1, 50000}, {0, 0, 0, 0},     {7, 3, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " from " + std::to_string(c.whence));
        EXPECT_EQ(sys().file_seek(f, c.offset, c.whence), c.result);
        EXPECT_EQ(sys().file_tell(f), c.position);
        unsigned char b = 0;
        if (c.result == 0 && c.position < 50000) {
            ASSERT_EQ(sys().file_read(&b, 1, 1, 0, f), 1);
            EXPECT_EQ(b, bytes[static_cast<std::size_t>(c.position)]);
            EXPECT_EQ(sys().file_tell(f), c.position + 1);
        }
    }
    EXPECT_EQ(sys().file_close(f), 0);
}

// A reader that seeks back and forth over a compressed stream, as a font whose glyph offsets alternate between the
// stream's two ends does, inflates no more than a few times the stream: a seek does not start inflating again from
// the stream's start, nor from where the reader stands when that is far from the place sought.
TEST_F(FileLayerTest, SeeksBackAndForthInflateAFewTimesTheStream) {
    // Long enough that the places which the layer keeps to inflate from again must thin out as it is read.
    constexpr std::int64_t length = std::int64_t{9} << 20;
    const Bytes bytes = stream_of(static_cast<std::size_t>(length));
    write("far.bin", host_file_write_compressed, bytes, nullptr, 0, 1 << 20);
    HostFile* f = sys().file_open("far.bin", host_file_read_compressed, 1, nullptr);
    ASSERT_NE(f, nullptr);
    const std::uint64_t before = host::inflated_bytes();
    // The length first, as a reader that bounds what it reads by the stream asks it, then 64 seeks that alternate
    // between the two ends, from the start, from the end and from where the reader stands. Near the start they land
    // on multiples of 64 KiB and just before them, and in the stream's clear head.
    ASSERT_EQ(sys().file_seek(f, 0, 2), 0);
    ASSERT_EQ(sys().file_tell(f), length);
    ASSERT_EQ(sys().file_seek(f, 4108, 0), 0);
    const std::int64_t near_start[] = {4000, 65536, 65528, 131077, 3, 262144};
    for (std::int32_t i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        const std::int64_t at = i % 2 == 0 ? length - 1000 - std::int64_t{4096} * i : near_start[i / 2 % 6];
        const std::int64_t here = sys().file_tell(f);
        const std::int32_t whence = i % 3;
        const std::int64_t base = whence == 0 ? 0 : whence == 1 ? here : length;
        ASSERT_EQ(sys().file_seek(f, static_cast<std::int32_t>(at - base), whence), 0);
        Bytes part(16);
        ASSERT_EQ(sys().file_read(part.data(), 1, 16, 0, f), 16);
        EXPECT_EQ(part, Bytes(bytes.begin() + at, bytes.begin() + at + 16));
    }
    EXPECT_LE(host::inflated_bytes() - before, static_cast<std::uint64_t>(4 * length));
    EXPECT_EQ(sys().file_close(f), 0);
}

// A read that ends at the last byte leaves eof clear; the next one comes up short and sets it; a seek clears it.
// The items counted are the whole ones.
TEST_F(FileLayerTest, AShortReadAtTheEndCountsWholeItemsAndSetsEof) {
    const Bytes bytes = stream_of(10);
    for (auto [write_mode, read_mode] : {std::pair{host_file_write, host_file_read},
                                         std::pair{host_file_write_compressed, host_file_read_compressed}}) {
        SCOPED_TRACE(read_mode);
        write("short.bin", write_mode, bytes);
        HostFile* f = sys().file_open("short.bin", read_mode, 1, nullptr);
        ASSERT_NE(f, nullptr);
        std::array<unsigned char, 12> buffer{};
        EXPECT_EQ(sys().file_read(buffer.data(), 2, 3, 0, f), 3);
        EXPECT_EQ(sys().file_eof(f), 0);
        EXPECT_EQ(sys().file_read(buffer.data(), 4, 3, 0, f), 1) << "4 bytes left: one item of 4";
        EXPECT_EQ(sys().file_eof(f), 1);
        EXPECT_EQ(sys().file_read(buffer.data(), 1, 1, 0, f), 0);
        EXPECT_EQ(sys().file_seek(f, 2, 0), 0);
        EXPECT_EQ(sys().file_eof(f), 0);
        EXPECT_EQ(sys().file_read(buffer.data(), 1, 12, 0, f), 8);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), Bytes(bytes.begin() + 2, bytes.end()));
        EXPECT_EQ(sys().file_close(f), 0);
    }
}

struct Container {
    const char* what;
    std::int32_t write_mode, read_mode;
};
const Container containers[] = {{"plain", host_file_write, host_file_read},
                                {"compressed", host_file_write_compressed, host_file_read_compressed}};

TEST_F(FileLayerTest, TheKeyThatEnciphersDeciphers) {
    const Bytes bytes = stream_of(9000);
    for (const Container& c : containers) {
        SCOPED_TRACE(c.what);
        write("secret.bin", c.write_mode, bytes, "blue moon", 1, 333);
        EXPECT_EQ(read_all("secret.bin", c.read_mode, "blue moon", 1), bytes);
        EXPECT_NE(read_all("secret.bin", c.read_mode, "blue mood", 1), bytes);
        EXPECT_NE(read_all("secret.bin", c.read_mode, nullptr, 1), bytes);
        EXPECT_NE(read_all("secret.bin", c.read_mode, "", 1), bytes);
        EXPECT_NE(read_all("secret.bin", c.read_mode, "blue moon", 0), bytes);
        EXPECT_EQ(read_all("secret.bin", c.read_mode, "blue moon", 1, 1), bytes) << "byte by byte";

        // A reader that starts in the middle of the enciphered run.
        HostFile* f = sys().file_open("secret.bin", c.read_mode, 1, "blue moon");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(sys().file_seek(f, 4321, 0), 0);
        Bytes part(1000);
        EXPECT_EQ(sys().file_read(part.data(), 1, 1000, 1, f), 1000);
        EXPECT_EQ(part, Bytes(bytes.begin() + 4321, bytes.begin() + 5321));
        EXPECT_EQ(sys().file_close(f), 0);
    }
}

TEST_F(FileLayerTest, ANullOrEmptyKeyLeavesTheBytesAsTheyAre) {
    const Bytes bytes = stream_of(3000);
    for (const Container& c : containers) {
        for (const char* key : {static_cast<const char*>(nullptr), ""}) {
            SCOPED_TRACE(std::string(c.what) + (key == nullptr ? " null key" : " empty key"));
            write("open.bin", c.write_mode, bytes, key, 1);
            EXPECT_EQ(read_all("open.bin", c.read_mode, nullptr, 0), bytes);
            EXPECT_EQ(read_all("open.bin", c.read_mode, key, 1), bytes);
        }
    }
}

// The sequence that the module's container probe runs over a compressed, enciphered file.
TEST_F(FileLayerTest, TheProbeSequenceFindsBothContainers) {
    const Bytes enciphered_marker{'q', 'z', '!', 0x1a, 0x0d, 0x0a, 0xff, 0x00};
    const Bytes check = stream_of(16);
    const Bytes magic{'f', 'p', 'g', 0x1a, 0x0d, 0x0a, 0x08, 0x00};
    HostFile* f = sys().file_open("both.fpg", host_file_write_compressed, 1, "key");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(sys().file_write(compressed_marker.data(), 1, 8, 0, f), 8);
    EXPECT_EQ(sys().file_write(enciphered_marker.data(), 1, 8, 0, f), 8);
    EXPECT_EQ(sys().file_write(check.data(), 1, 16, 1, f), 16);
    EXPECT_EQ(sys().file_write(magic.data(), 1, 8, 0, f), 8);
    EXPECT_EQ(sys().file_tell(f), 40);
    EXPECT_EQ(sys().file_seek(f, 0, 0), -1) << "a compressed writer cannot seek";
    EXPECT_EQ(sys().file_close(f), 0);

    f = sys().file_open("both.fpg", host_file_read_compressed, 1, "key");
    ASSERT_NE(f, nullptr);
    Bytes buffer(16);
    EXPECT_EQ(sys().file_read(buffer.data(), 1, 8, 0, f), 8);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), compressed_marker);
    EXPECT_EQ(sys().file_read(buffer.data(), 1, 8, 0, f), 8);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), enciphered_marker);
    EXPECT_EQ(sys().file_read(buffer.data(), 1, 16, 1, f), 16);
    EXPECT_EQ(buffer, check);
    EXPECT_EQ(sys().file_read(buffer.data(), 1, 8, 0, f), 8);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), magic);
    EXPECT_EQ(sys().file_close(f), 0);
}

TEST_F(FileLayerTest, CloseTellsAWriteThatFailed) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no full device";
    const Bytes bytes = stream_of(100);
    for (std::int32_t mode : {host_file_write, host_file_write_compressed}) {
        SCOPED_TRACE(mode);
        HostFile* f = sys().file_open("/dev/full", mode, 1, nullptr);
        ASSERT_NE(f, nullptr);
        sys().file_write(bytes.data(), 1, 100, 0, f);
        EXPECT_NE(sys().file_close(f), 0);
    }
}

TEST_F(FileLayerTest, RefusedNamesModesAndMissingFiles) {
    write("there.bin", host_file_write, stream_of(40));
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_EQ(sys().file_name_test(name, "PAL"), -1);
        EXPECT_EQ(sys().resolve_path(name, 1), nullptr);
        for (std::int32_t mode : {1, 2, 7, 8}) EXPECT_EQ(sys().file_open(name, mode, 1, nullptr), nullptr);
    }
    EXPECT_EQ(sys().file_name_test("there.bin", "PAL"), 0);
    EXPECT_STREQ(sys().resolve_path("there.bin", 1), "there.bin");
    EXPECT_STREQ(sys().resolve_path("new.bin", 2), "new.bin");
    EXPECT_EQ(sys().resolve_path("there.bin", 3), nullptr);

    char given[] = "there.bin";
    char* name = given;
    sys().resolve_path_in_place(&name);
    EXPECT_STREQ(name, "there.bin");
    char empty[] = "";
    name = empty;
    sys().resolve_path_in_place(&name);
    EXPECT_EQ(name, empty) << "a refused name is left as it is";
    sys().resolve_path_in_place(nullptr);

    EXPECT_EQ(sys().file_open("missing.bin", host_file_read, 1, nullptr), nullptr);
    EXPECT_EQ(sys().file_open("missing.bin", host_file_read_compressed, 1, nullptr), nullptr);
    EXPECT_EQ(sys().file_open("there.bin", host_file_read_compressed, 1, nullptr), nullptr) << "not a container";
    EXPECT_EQ(sys().file_open("no-folder/new.bin", host_file_write, 1, nullptr), nullptr);
    for (std::int32_t mode : {0, 3, 6, 9}) EXPECT_EQ(sys().file_open("there.bin", mode, 1, nullptr), nullptr);
}

TEST_F(FileLayerTest, EveryHandleHasAKindOtherThan1) {
    write("kind.bin", host_file_write_compressed, stream_of(10));
    for (std::int32_t mode : {1, 7, 2, 8}) {
        HostFile* f = sys().file_open(mode < 2 || mode == 7 ? "kind.bin" : "kind-new.bin", mode, 1, nullptr);
        ASSERT_NE(f, nullptr) << mode;
        EXPECT_NE(f->kind, 1) << mode;
        std::int32_t a = 5, b = 5;
        EXPECT_EQ(sys().file_chunk_sizes(&a, &b, f), 0);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(sys().file_close(f), 0);
    }
}

// A handle reads or writes, as it was opened, never both.
TEST_F(FileLayerTest, AReaderDoesNotWriteNorAWriterRead) {
    write("one-way.bin", host_file_write_compressed, stream_of(10));
    unsigned char b = 0;
    for (std::int32_t mode : {1, 7}) {
        HostFile* f = sys().file_open("one-way.bin", mode, 1, nullptr);
        EXPECT_EQ(sys().file_write(&b, 1, 1, 0, f), 0) << mode;
        EXPECT_EQ(sys().file_close(f), 0);
    }
    for (std::int32_t mode : {2, 8}) {
        HostFile* f = sys().file_open("new.bin", mode, 1, nullptr);
        EXPECT_EQ(sys().file_read(&b, 1, 1, 0, f), 0) << mode;
        EXPECT_EQ(sys().file_close(f), 0);
    }
}

TEST_F(FileLayerTest, ANullHandleIsRefusedEverywhere) {
    unsigned char b = 0;
    std::int32_t a = 5, c = 5;
    EXPECT_EQ(sys().file_read(&b, 1, 1, 0, nullptr), 0);
    EXPECT_EQ(sys().file_write(&b, 1, 1, 0, nullptr), 0);
    EXPECT_EQ(sys().file_seek(nullptr, 0, 0), -1);
    EXPECT_EQ(sys().file_tell(nullptr), -1);
    EXPECT_EQ(sys().file_eof(nullptr), 0);
    EXPECT_NE(sys().file_close(nullptr), 0);
    EXPECT_EQ(sys().file_chunk_sizes(&a, &c, nullptr), 0);
}

}  // namespace
}  // namespace qzv::test
