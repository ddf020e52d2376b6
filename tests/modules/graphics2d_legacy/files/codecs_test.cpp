/*
 * Checks that probing a file yields the codec of its format, using a PNG and a JPEG made by the
 * converter, a text file and a name without a file.
 */
#include "codecs.h"

#include <cstdint>
#include <string>

#include "files_support.h"

namespace qzv::test::files {
namespace {

using graphics2d::Codec;
using graphics2d::ImageFormat;

TEST_F(Codecs, ProbesFindTheFormatOfAFile) {
    ASSERT_TRUE(convert("rose: in.png"));
    ASSERT_TRUE(convert("rose: in.jpg"));
    write_bytes("text.txt", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    const struct {
        const char* name;
        const Codec* codec;
    } cases[] = {{"in.png", graphics2d::image_codec(ImageFormat::png)},
                 {"in.jpg", graphics2d::image_codec(ImageFormat::jpeg)},
                 {"missing.png", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares addresses, so the probe must return the very codec object that the lookup by
        // format gives, and null for the missing file.
        EXPECT_EQ(graphics2d::probe_image(path(c.name).c_str()), c.codec);
    }
    for (ImageFormat format : {ImageFormat::png, ImageFormat::jpeg}) {
        EXPECT_FALSE(graphics2d::image_codec(format)->probe(path("text.txt").c_str()));
    }
}

}  // namespace
}  // namespace qzv::test::files
