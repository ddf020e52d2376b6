#include "codecs.h"

#include <array>

namespace qzv::graphics2d {
namespace {

// In probe order.
constexpr std::array<Codec, 0> codecs{};

}  // namespace

std::span<const Codec> image_codecs() { return codecs; }

const Codec* image_codec(ImageFormat format) {
    for (const Codec& c : codecs) {
        if (c.format == format) return &c;
    }
    return nullptr;
}

const Codec* probe_image(const char* name) {
    for (const Codec& c : codecs) {
        if (!c.probe(name)) continue;
        if (c.format == ImageFormat::pcx) {
            const Codec* tga = image_codec(ImageFormat::tga);
            if (tga != nullptr && tga->probe(name)) return tga;
        }
        return &c;
    }
    return nullptr;
}

}  // namespace qzv::graphics2d
