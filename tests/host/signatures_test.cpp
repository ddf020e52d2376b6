/*
 * Reads the texts with which modules register their functions, and checks that malformed ones are
 * refused. A text is a name and a list of parameter codes in brackets, each with an optional
 * default.
 */
#include "signatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qzv_host/host.h"

namespace qzv::host {
namespace {

TEST(Signatures, ReadsNamesCodesAndDefaults) {
    const Signature s = parse_signature("clamp(T(vec2),F,TP(render_entity),I=0)");
    EXPECT_EQ(s.name, "clamp");
    ASSERT_EQ(s.parameters.size(), 4u);
    EXPECT_EQ(s.parameters[0].code, "T(vec2)");
    EXPECT_EQ(s.parameters[2].code, "TP(render_entity)");
    EXPECT_EQ(s.parameters[3].code, "I");
    // The default is kept as text and split from the code, so "I=0" gives the code "I" and the
    // default "0".
    EXPECT_EQ(s.parameters[3].default_value, "0");
    EXPECT_TRUE(parse_signature("mode_get_bpp()").parameters.empty());
    EXPECT_EQ(struct_type_of("TP(render_entity)"), "render_entity");
    EXPECT_EQ(struct_type_of("IP"), "");
}

TEST(Signatures, RefusesMalformedTexts) {
    // Each text breaks a rule of its own, such as an empty struct name, a parameter without a
    // default after one that has it, a default on S, or a fraction for an int.
    for (const char* text :
         {"one(I,)", "one(", "one", "(I)", "one(X)", "one(T())", "one(I=0,I)", "one(S=1)", "one(I=zero)", "2one(I)",
          "one(T(a b))", "one(I=1.5)", "one(I=inf)", "one(I= 1)", "one(F=1e999x)"}) {
        EXPECT_THROW(parse_signature(text), Error) << text;
    }
    EXPECT_THAT([] { parse_signature("one(I,Q)"); },
                ::testing::ThrowsMessage<Error>("bad signature \"one(I,Q)\": unknown parameter code \"Q\""));
    // A struct may be returned by value, but neither pointer code may.
    EXPECT_NO_THROW(check_return_code("T(vec2)"));
    EXPECT_THROW(check_return_code("IP"), Error);
    EXPECT_THROW(check_return_code("TP(vec2)"), Error);
}

}  // namespace
}  // namespace qzv::host
