#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "codecs.h"
#include "files_support.h"
#include "picture_rgba.h"

namespace qzv::test::files {
namespace {

using graphics2d::Codec;
using graphics2d::ImageFormat;

// A device that takes no byte makes every write short; a folder that is not there cannot take the file; an
// empty name is one that the host refuses. Each writer answers false, whatever the depth and option.
TEST_F(Codecs, WritersAnswerFalseWhenTheFileIsNotWrittenInFull) {
    const Pictures pictures;
    for (const ImageFormat format :
         {ImageFormat::bmp, ImageFormat::jpeg, ImageFormat::pcx, ImageFormat::png, ImageFormat::tga}) {
        const Codec* codec = graphics2d::image_codec(format);
        ASSERT_NE(codec, nullptr);
        for (const auto& [depth, has_alpha] : {std::pair{8, false}, {16, false}, {32, false}, {32, true}}) {
            for (std::int32_t option : {0, 1}) {
                SCOPED_TRACE(std::to_string(int(format)) + " " + std::to_string(depth) + " " + std::to_string(option));
                const PictureView view = pictures.view(depth, has_alpha);
                EXPECT_FALSE(codec->write("/dev/full", view, option));
                EXPECT_FALSE(codec->write(path("no/such/folder.img").c_str(), view, option));
                EXPECT_FALSE(codec->write("", view, option));
                EXPECT_TRUE(codec->write(path("out.img").c_str(), view, option));
            }
        }
    }
}

// What a missing or empty file gives: no codec takes it, and every reader and palette reader refuses it.
TEST_F(Codecs, MissingAndEmptyFiles) {
    write_bytes("empty", {});
    for (const std::string& name : {path("missing"), path("empty")}) {
        EXPECT_EQ(graphics2d::probe_image(name.c_str()), nullptr);
        for (const Codec& codec : graphics2d::image_codecs()) {
            EXPECT_FALSE(codec.read(name.c_str(), graphics2d::ReadContext{32, palette}));
            EXPECT_FALSE(codec.read_palette(name.c_str(), palette));
        }
    }
}

}  // namespace
}  // namespace qzv::test::files
