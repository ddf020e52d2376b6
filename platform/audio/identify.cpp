// What a file holds: the format that its content names, taken only when that format's decoder reads the file.
#include "decoder.h"

namespace qzv::audio {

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
    const Identified found = signature_of(path);
    if (found.status != Status::ok) return found;
    if (!readable(path, found.format)) return {found.format, Status::broken};
    return found;
}

}  // namespace qzv::audio
