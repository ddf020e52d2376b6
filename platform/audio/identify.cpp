// Formats by their content. Each format is recognised by a signature that noise does not make: a tag of four or
// more fixed bytes, or for MPEG without a tag, three frame headers in a row, each where the one before ends.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "decoder.h"

namespace qzv::audio {
namespace {

constexpr std::size_t head_size = 8192;  // enough for every signature below and for three MPEG frames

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

bool mpeg_signature(std::span<const std::uint8_t> head, std::uint64_t size) {
    std::size_t at = 0;
    if (has(head, 0, "ID3") && head.size() >= 10) {
        // A tag's size is four 7-bit bytes; past the tag, one frame header is enough.
        at = 10 + ((std::size_t{head[6]} & 0x7F) << 21 | (std::size_t{head[7]} & 0x7F) << 14 |
                   (std::size_t{head[8]} & 0x7F) << 7 | (std::size_t{head[9]} & 0x7F));
        return at + 4 <= head.size() && mpeg_frame_length(head.data() + at) != 0;
    }
    constexpr int frames_in_a_row = 3;
    for (int n = 0; n < frames_in_a_row; ++n) {
        if (at + 4 > head.size()) return at >= size && n > 1;  // a short file ends after whole frames
        const std::size_t length = mpeg_frame_length(head.data() + at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace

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

Decoded open_decoder(const std::string& path, Format format) {
    switch (format) {
        case Format::raw_pcm8:
        case Format::wav:
        case Format::ogg_vorbis:
        case Format::mpeg:
            return open_sndfile(path, format);
        case Format::mod:
        case Format::s3m:
        case Format::xm:
        case Format::it:
            return open_tracker(path);
        case Format::midi:
            return open_midi(path);
        case Format::cd:
            return open_disc(path);
    }
    return {nullptr, Status::invalid};
}

bool readable(const std::string& path, Format format) {
    if (format == Format::midi) return midi_readable(path);
    return open_decoder(path, format).decoder != nullptr;
}

Identified identify(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {Format::raw_pcm8, errno == ENOENT || errno == ENOTDIR ? Status::not_found : Status::broken};
    std::vector<std::uint8_t> head(head_size);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::uint64_t size = head.size();
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end >= 0) size = static_cast<std::uint64_t>(end);
    }
    std::fclose(file);
    const std::optional<Format> format = format_of(head, size);
    if (!format) return {Format::raw_pcm8, Status::unrecognised};
    if (!readable(path, *format)) return {*format, Status::broken};
    return {*format, Status::ok};
}

}  // namespace qzv::audio
