// Formats by their content. Each format is recognised by a signature that noise does not make: a tag of four or
// more fixed bytes, or for MPEG, three frame headers in a row, each where the one before ends, or an ID3v2 tag and
// a frame header where the tag says that it ends.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "decoder.h"

namespace qzv::audio {
namespace {

constexpr std::size_t head_size = 8192;  // enough for every signature below and for three MPEG frames
constexpr std::size_t id3_header = 10;
constexpr std::uint8_t id3_footer_flag = 0x10;

bool has(std::span<const std::uint8_t> head, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return head.size() >= at + n && std::memcmp(head.data() + at, tag, n) == 0;
}

bool digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The four bytes at 1080 of a module of 31 samples name its channel count.
bool mod_signature(std::span<const std::uint8_t> head) {
    constexpr std::size_t at = 1080;
    if (head.size() < at + 4) return false;
    for (const char* tag : {"M.K.", "M!K!", "M&K!", "N.T.", "FLT4", "FLT8", "CD81", "OKTA", "OCTA"}) {
        if (has(head, at, tag)) return true;
    }
    const std::uint8_t* s = head.data() + at;
    if (digit(s[0]) && std::memcmp(s + 1, "CHN", 3) == 0) return true;  // 6CHN
    if (digit(s[0]) && digit(s[1]) && (std::memcmp(s + 2, "CH", 2) == 0 || std::memcmp(s + 2, "CN", 2) == 0))
        return true;
    return std::memcmp(s, "TDZ", 3) == 0 && digit(s[3]);
}

// The length in bytes of the MPEG layer 2 or 3 frame whose header starts at `p`, or 0 when it is no such header.
std::size_t mpeg_frame_length(const std::uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    const int version = (p[1] >> 3) & 3;  // 0 2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const int layer = (p[1] >> 1) & 3;    // 1 layer 3, 2 layer 2
    const int bitrate_index = p[2] >> 4;
    const int rate_index = (p[2] >> 2) & 3;
    if (version == 1 || (layer != 1 && layer != 2) || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) {
        return 0;
    }
    constexpr int layer2_v1[] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    constexpr int layer3_v1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    constexpr int v2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    constexpr int rates[] = {44100, 48000, 32000};
    const int kbps = version == 3 ? (layer == 2 ? layer2_v1 : layer3_v1)[bitrate_index] : v2[bitrate_index];
    const int rate = rates[rate_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = (p[2] >> 1) & 1;
    const int per_frame = (layer == 1 && version != 3) ? 72 : 144;  // layer 3 of MPEG-2 and 2.5 has half the samples
    return static_cast<std::size_t>(per_frame) * static_cast<std::size_t>(kbps) * 1000 /
               static_cast<std::size_t>(rate) +
           static_cast<std::size_t>(padding);
}

// Where an ID3v2 tag at the file's start says that it ends: its size is four 7-bit bytes, after a header of ten and
// before a footer of ten where the flags name one. At most 256 MiB on, whatever the tag holds.
std::optional<std::uint64_t> id3_tag_end(std::span<const std::uint8_t> head) {
    if (!has(head, 0, "ID3") || head.size() < id3_header) return std::nullopt;
    const std::uint64_t size = (std::uint64_t{head[6]} & 0x7F) << 21 | (std::uint64_t{head[7]} & 0x7F) << 14 |
                               (std::uint64_t{head[8]} & 0x7F) << 7 | (std::uint64_t{head[9]} & 0x7F);
    return id3_header + size + ((head[5] & id3_footer_flag) != 0 ? id3_header : 0);
}

bool mpeg_signature(std::span<const std::uint8_t> head, std::uint64_t size) {
    std::size_t at = 0;
    constexpr int frames_in_a_row = 3;
    for (int n = 0; n < frames_in_a_row; ++n) {
        if (at + 4 > head.size()) return at >= size && n > 1;  // a short file ends after whole frames
        const std::size_t length = mpeg_frame_length(head.data() + at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// The format that a file's first bytes name, if any. `size` is the whole file's.
std::optional<Format> format_of(std::span<const std::uint8_t> head, std::uint64_t size) {
    if (has(head, 0, "RIFF") && has(head, 8, "WAVE")) return Format::wav;
    if (has(head, 0, "OggS") && has(head, 28, "\x01vorbis")) return Format::ogg_vorbis;
    if (has(head, 0, "MThd") && head.size() >= 8 && head[4] == 0 && head[5] == 0 && head[6] == 0 && head[7] == 6) {
        return Format::midi;
    }
    if (has(head, 0, "Extended Module: ")) return Format::xm;
    if (has(head, 0, "IMPM")) return Format::it;
    if (has(head, 44, "SCRM")) return Format::s3m;
    if (mod_signature(head)) return Format::mod;
    if (mpeg_signature(head, size)) return Format::mpeg;
    return std::nullopt;
}

// Up to head_size bytes of the file from `at`.
std::vector<std::uint8_t> read_at(std::FILE* file, std::uint64_t at) {
    std::vector<std::uint8_t> bytes(head_size);
    if (at > static_cast<std::uint64_t>(LONG_MAX) || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return bytes;
}

std::uint64_t size_of(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    return end >= 0 ? static_cast<std::uint64_t>(end) : 0;
}

// An MPEG file behind an ID3v2 tag, of any size: the tag is passed over by a seek, and one frame header must stand
// where it ends, inside the file.
bool tagged_mpeg(std::FILE* file, std::uint64_t tag_end, std::uint64_t size) {
    if (tag_end + 4 > size) return false;
    const std::vector<std::uint8_t> after = read_at(file, tag_end);
    return after.size() >= 4 && mpeg_frame_length(after.data()) != 0;
}

std::optional<Format> format_in(std::FILE* file) {
    const std::vector<std::uint8_t> head = read_at(file, 0);
    const std::uint64_t size = std::max<std::uint64_t>(size_of(file), head.size());
    if (const std::optional<std::uint64_t> tag_end = id3_tag_end(head)) {
        return tagged_mpeg(file, *tag_end, size) ? std::optional(Format::mpeg) : std::nullopt;
    }
    return format_of(head, size);
}

}  // namespace

Identified signature_of(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {Format::raw_pcm8, errno == ENOENT || errno == ENOTDIR ? Status::not_found : Status::broken};
    const std::optional<Format> format = format_in(file);
    std::fclose(file);
    if (!format) return {Format::raw_pcm8, Status::unrecognised};
    return {*format, Status::ok};
}

}  // namespace qzv::audio
