/*
 * Turns CMYK pixels into blue, green, red and a zero byte, in place, through Little CMS when the
 * file's profile is usable and by plain arithmetic when it is not. Ink values are inverted: 255
 * means no ink.
 */
#include "cmyk.h"

#include <lcms2.h>

#include <memory>
#include <type_traits>

namespace qzv::graphics2d {
namespace {

constexpr std::size_t pixel_bytes = 4;
constexpr std::size_t alpha = 3;
constexpr unsigned full_ink = 255;

struct CloseProfile {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct DeleteTransform {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<std::remove_pointer_t<cmsHPROFILE>, CloseProfile>;
using Transform = std::unique_ptr<std::remove_pointer_t<cmsHTRANSFORM>, DeleteTransform>;

// The transform from the file's profile to sRGB, or null when the profile does not open or is not CMYK.
Transform profile_transform(std::span<const std::uint8_t> data) {
    if (data.empty()) return nullptr;
    const Profile file(cmsOpenProfileFromMem(data.data(), static_cast<cmsUInt32Number>(data.size())));
    if (file == nullptr || cmsGetColorSpace(file.get()) != cmsSigCmykData) return nullptr;
    const Profile srgb(cmsCreate_sRGBProfile());
    if (srgb == nullptr) return nullptr;
    // Both profiles close on return; the library lets a transform outlive the profiles it was made
    // from.
    return Transform(cmsCreateTransform(file.get(), TYPE_CMYK_8_REV, srgb.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0));
}

void by_formula(std::uint8_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, pixels += pixel_bytes) {
        // All four values are taken out before the first write, since the result overwrites them.
        // With c = 128 and k = 128, red is 128 * 128 / 255 = 64.
        const unsigned c = pixels[0], m = pixels[1], y = pixels[2], k = pixels[3];
        pixels[0] = static_cast<std::uint8_t>(y * k / full_ink);
        pixels[1] = static_cast<std::uint8_t>(m * k / full_ink);
        pixels[2] = static_cast<std::uint8_t>(c * k / full_ink);
        pixels[alpha] = 0;
    }
}

}  // namespace

void cmyk_to_bgr0(std::uint8_t* pixels, std::size_t count, std::span<const std::uint8_t> profile) {
    const Transform transform = profile_transform(profile);
    if (transform == nullptr) {
        by_formula(pixels, count);
        return;
    }
    // A pixel block holds at most INT32_MAX bytes, so the count fits the library's 32 bits.
    cmsDoTransform(transform.get(), pixels, pixels, static_cast<cmsUInt32Number>(count));
    // The transform skips the fourth byte of its output, which would otherwise keep the pixel's
    // black value.
    for (std::size_t i = 0; i < count; ++i) pixels[i * pixel_bytes + alpha] = 0;
}

}  // namespace qzv::graphics2d
