/*
 * Writes small container files through the host's file layer and opens them again, to pin which
 * combinations of compression and key are accepted and what the reader then sees. The fixture
 * points the global host_api at its own table and works in a scratch folder, so the tests can use
 * bare file names. Files that the writer would not produce are put together byte by byte from the
 * markers and written past the file layer.
 */
#include "common/files/container.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/script/script_types.h"
#include "host/file_layer.h"

namespace qzv::test {
namespace {

namespace fs = std::filesystem;
using files::ContainerError;
using files::Key;
using Bytes = std::vector<std::uint8_t>;

constexpr files::Magic fpg_magic{'f', 'p', 'g', 0x1a, 0x0d, 0x08, 0x00, 0x00};
const Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The stand-in host's file layer behind a host API of our own, in a folder that is the current one.
struct ContainerTest : ::testing::Test {
    void SetUp() override {
        host::install_file_layer(system);
        api.host_system = &system;
        saved = host_api;
        host_api = &api;
        previous = fs::current_path();
        // The process id keeps test processes that run side by side out of each other's folders.
        // Anything left under the same name is removed before use.
        folder = fs::temp_directory_path() / ("qzv-container-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    // The current folder is restored first, so that the process is not left standing in a folder
    // that is being deleted.
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
        host_api = saved;
    }

    // An FPG-like stream: magic, a plain header word, an enciphered pixel block.
    static bool write_file(const char* name, bool compress, Key key) {
        files::HostStream s = files::create_container(name, compress, key);
        const std::array<std::uint8_t, 4> header{0xaa, 0xbb, 0xcc, 0xdd};
        s.write(fpg_magic.data(), fpg_magic.size());
        s.write(header.data(), header.size());
        // Only this write is told whether a key was given, so the header before it stays plain
        // even in an enciphered file.
        s.write(pixels.data(), pixels.size(), key.given());
        // The results of the single writes are not looked at; a failure in one of them has to come
        // out here.
        return s.close();
    }
    static Bytes raw(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put_raw(const char* name, const Bytes& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    HostSystem system{};
    HostApi api{};
    HostApi* saved = nullptr;
    fs::path folder, previous;
};

// When `error` is set the file must not open, and the two flags after it are not looked at.
struct Case {
    bool compress;
    const char* written_key;
    const char* read_key;
    std::optional<ContainerError> error;
    bool enciphered;
    bool pixels_back;  // the pixel block reads back as written
};

TEST_F(ContainerTest, WrittenFilesOpenByKey) {
    // A null key and an empty one are separate cases on both sides. A plain file opens with
    // whatever key is offered and its pixels come back unchanged, so a key does no harm where none
    // is needed.
    const std::array cases{
        Case{false, nullptr, nullptr, std::nullopt, false, true},
        Case{false, nullptr, "", std::nullopt, false, true},
        Case{false, nullptr, "k", std::nullopt, false, true},
        Case{false, "", nullptr, std::nullopt, false, true},  // an empty key writes no enciphered marker
        Case{false, "k", nullptr, ContainerError::key_refused, false, false},
        Case{false, "k", "", ContainerError::key_refused, false, false},
        Case{false, "k", "k", std::nullopt, true, true},
        Case{false, "k", "other", std::nullopt, true, false},  // a non-empty key is not compared
        Case{true, nullptr, nullptr, std::nullopt, false, true},
        Case{true, "k", "k", std::nullopt, true, true},
        Case{true, "k", nullptr, ContainerError::key_refused, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.compress << " " << (c.written_key ? c.written_key : "(none)") << " "
                                          << (c.read_key ? c.read_key : "(none)"));
        ASSERT_TRUE(write_file("a.fpg", c.compress, Key{c.written_key}));
        files::Container opened = files::open_container("a.fpg", Key{c.read_key});
        EXPECT_EQ(opened.error, c.error);
        if (c.error) {
            EXPECT_FALSE(opened.stream);
            continue;
        }
        EXPECT_TRUE(files::magic_matches(opened.magic, fpg_magic));
        EXPECT_EQ(opened.enciphered, c.enciphered);
        std::array<std::uint8_t, 4> header{};
        ASSERT_TRUE(opened.stream.read_all(header.data(), header.size()));
        // Holds for the key "other" too: the header was written plain, so a wrong key spoils only
        // the pixels.
        EXPECT_EQ(header[0], 0xaa);
        Bytes back(pixels.size());
        ASSERT_TRUE(opened.stream.read_all(back.data(), back.size(), opened.decipher_pixels));
        // Compared with the expected flag rather than just required to match, since a wrong key
        // must give different bytes, not merely be let through.
        EXPECT_EQ(back == pixels, c.pixels_back);
    }
}

TEST_F(ContainerTest, ACompressedFileShowsItsMarkerAtByteEight) {
    ASSERT_TRUE(write_file("a.fpg", true, Key{}));
    const Bytes bytes = raw("a.fpg");
    // The comparison below reads bytes 8 to 15, so a shorter file has to stop the test here.
    ASSERT_GE(bytes.size(), 16U);
    EXPECT_TRUE(std::equal(files::compressed_marker.begin(), files::compressed_marker.end(), bytes.begin() + 8));
}

TEST_F(ContainerTest, OpenFailuresAndShortFiles) {
    EXPECT_EQ(files::open_container("missing.fpg", Key{}).error, ContainerError::not_opened);
    EXPECT_EQ(files::open_container(nullptr, Key{}).error, ContainerError::not_opened);

    // The marker at byte 8 of a file that is no compressed container: the compressed stream cannot be opened.
    Bytes fake(24, 0);
    std::copy(files::compressed_marker.begin(), files::compressed_marker.end(), fake.begin() + 8);
    put_raw("fake.fpg", fake);
    EXPECT_EQ(files::open_container("fake.fpg", Key{}).error, ContainerError::not_reopened);

    // Shorter than 16 bytes: never compressed, read from byte 0, whatever its bytes 8 .. 14 hold.
    Bytes cut(fpg_magic.begin(), fpg_magic.end());
    // 8 bytes of magic and the marker without its last byte make 15, one short of the length at
    // which a marker is looked for.
    cut.insert(cut.end(), files::compressed_marker.begin(), files::compressed_marker.end() - 1);
    put_raw("cut.fpg", cut);
    files::Container c = files::open_container("cut.fpg", Key{});
    EXPECT_FALSE(c.error);
    EXPECT_TRUE(files::magic_matches(c.magic, fpg_magic));
}

TEST_F(ContainerTest, AnEmptyKeyOpensAFileWhoseCheckBlockIsPlain) {
    // Built by hand, because writing with an empty key gives a plain file without this marker. The
    // check block stands here unenciphered, and the magic follows it directly.
    Bytes file(files::enciphered_marker.begin(), files::enciphered_marker.end());
    file.insert(file.end(), files::cipher_check.begin(), files::cipher_check.end());
    file.insert(file.end(), fpg_magic.begin(), fpg_magic.end());
    put_raw("plain.fpg", file);
    files::Container c = files::open_container("plain.fpg", Key{""});
    EXPECT_FALSE(c.error);
    EXPECT_TRUE(c.enciphered);
    // The two flags differ here: `enciphered` tells that the file carries the marker,
    // `decipher_pixels` whether pixel reads have to go through the cipher. With an empty key there
    // is nothing to undo.
    EXPECT_FALSE(c.decipher_pixels);
    EXPECT_TRUE(files::magic_matches(c.magic, fpg_magic));
    EXPECT_EQ(files::open_container("plain.fpg", Key{}).error, ContainerError::key_refused);
    // A probe that only asks for the format takes it without a key.
    EXPECT_FALSE(files::open_container("plain.fpg", Key{}, files::KeyTest::skip).error);
}

TEST_F(ContainerTest, AWriteThatFailsMakesTheCloseFail) {
    // /dev/full can be opened, but the device refuses written data as if the disk were full, so
    // the failure shows only after the file was created.
    EXPECT_FALSE(write_file("/dev/full", false, Key{}));
    EXPECT_FALSE(files::create_container("", false, Key{}));
}

}  // namespace
}  // namespace qzv::test
