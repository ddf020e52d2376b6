#include "declarations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "qzv_host/host.h"

namespace qzv::host {
namespace {

// Texts of the shape that the graphics module declares: nested types, vector defaults, pointers.
constexpr const char* vectors = "type ivec2 int x;int y;end type ivec3 int x;int y;int z;end ";
constexpr const char* entity =
    "type render_surface int fnt   = -1;int file  =  0;int graph =  0;end "
    "type render_asset int            *xgraph = null;render_surface  source;render_surface  target;end "
    "type render_visibility int ctype   = c_screen;int cnumber = 0;int region  = 0;int visible = 1;end "
    "type render_transform_set int anchor     = -1;int flags      = 0;int order      = 0;int resolution = 0;"
    "int tiled      = 0;end "
    "type render_transform_block int   used   = 0;ivec2 source = 0, 0;ivec2 target = 0, 0;int   width  = 0;"
    "int   height = 0;end "
    "type render_transform render_transform_set   set;render_transform_block block;ivec3                  "
    "position = 0, 0, 0;ivec3                  rotation = 0, 0, 0;ivec2                  scale    = 100, 100;"
    "ivec2                  shear    = 0, 0;end "
    "type render_fx int   mode   = 0;void *fxref  = null;int   alpha  = 255;int   filter = 0;end "
    "type render_entity render_asset      asset;render_visibility visibility;render_transform  transform;"
    "render_fx         fx;end ";

struct Fixture {
    TypeRegistry types;
    Scope globals{0};
    Scope locals{100};
    DeclarationContext context{types, [](std::string_view name) -> std::optional<ConstantValue> {
                                   if (name == "c_screen") return ConstantValue{false, 0, 0};
                                   if (name == "half") return ConstantValue{true, 0, 0.5};
                                   return std::nullopt;
                               }};
    Fixture() {
        parse_declarations(vectors, context, nullptr);
        parse_declarations(entity, context, nullptr);
    }
};

std::int32_t int_at(const std::vector<std::uint8_t>& image, std::int32_t offset) {
    std::int32_t v = 0;
    std::memcpy(&v, &image[static_cast<std::size_t>(offset)], 4);
    return v;
}

TEST(Declarations, LaysOutNestedTypesWithTheirDefaults) {
    Fixture f;
    parse_declarations("render_entity render;int           angle = 0;int           size  = 100;", f.context, &f.locals);
    EXPECT_EQ(f.types.find("render_entity")->size, 148);
    EXPECT_EQ(f.locals.offset_of("render"), 100);
    EXPECT_EQ(f.locals.offset_of("angle"), 248);
    EXPECT_EQ(f.locals.offset_of("size"), 252);
    struct Case {
        const char* name;
        std::int32_t offset;
        std::int32_t value;
    };
    const Case cases[] = {
        {"render.asset.xgraph", 0, 0},           {"render.asset.source.fnt", 4, -1},
        {"render.asset.target.fnt", 16, -1},     {"render.visibility.visible", 40, 1},
        {"render.transform.set.anchor", 44, -1}, {"render.transform.block.target.y", 80, 0},
        {"render.transform.position.z", 100, 0}, {"render.transform.scale.x", 116, 100},
        {"render.transform.scale.y", 120, 100},  {"render.fx.fxref", 136, 0},
        {"render.fx.alpha", 140, 255},           {"size", 152, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.locals.offset_of(c.name), 100 + c.offset) << c.name;
        EXPECT_EQ(int_at(f.locals.image(), 100 + c.offset), c.value) << c.name;
    }
    EXPECT_EQ(f.locals.offset_of("render.nothing"), -1);
    EXPECT_EQ(f.locals.offset_of("size.x"), -1);
}

TEST(Declarations, LaysOutGlobalsArraysStructsAndUntypedFields) {
    Fixture f;
    parse_declarations(
        "int dump_type         = 1;float f = 0.5f;float g = half;double d = -2;"
        "struct video_modes[64] int wide   = 0;int width  = 7;end "
        "int timer[10];angle = c_screen;dword w = 4000000000;",
        f.context, &f.globals);
    std::int32_t size = 0;
    EXPECT_EQ(f.globals.offset_of("video_modes", &size), 20);
    EXPECT_EQ(size, 64 * 8);
    EXPECT_EQ(f.globals.offset_of("video_modes.width"), 24);
    EXPECT_EQ(int_at(f.globals.image(), 20 + 63 * 8 + 4), 7);  // every element has its defaults
    EXPECT_EQ(f.globals.offset_of("timer", &size), 532);
    EXPECT_EQ(size, 40);
    EXPECT_EQ(f.globals.offset_of("angle"), 572);
    EXPECT_EQ(static_cast<std::uint32_t>(int_at(f.globals.image(), 576)), 4000000000u);
    float g = 0;
    std::memcpy(&g, &f.globals.image()[8], 4);
    EXPECT_EQ(g, 0.5f);
    double d = 0;
    std::memcpy(&d, &f.globals.image()[12], 8);
    EXPECT_EQ(d, -2.0);
}

TEST(Declarations, DescribeWhatTheyDeclareAsADeclarationWritesIt) {
    Fixture f;
    parse_declarations(
        "int dump_type = 1;float f = half;double d = -2;dword w = 4000000000;void *fxref = null;"
        "struct modes[64] int wide = 0;int width  = 7;end int timer[10];angle = c_screen;"
        "ivec2 scale = 100, 100;ivec2 shear;render_surface target;render_surface source = 2, 3, 4;",
        f.context, &f.globals);
    using D = DeclarationInfo;
    const std::vector<D> globals = {
        {.name = "dump_type", .type = "int", .size = 4, .default_value = "1"},
        {.name = "f", .type = "float", .size = 4, .default_value = "0.5f"},
        {.name = "d", .type = "double", .size = 8, .default_value = "-2.0"},
        {.name = "w", .type = "dword", .size = 4, .default_value = "4000000000"},
        {.name = "fxref", .type = "void", .pointer = true, .size = 4, .default_value = "null"},
        {.name = "modes",
         .count = 64,
         .size = 8,
         .members = {{.name = "wide", .type = "int", .size = 4, .default_value = "0"},
                     {.name = "width", .type = "int", .size = 4, .default_value = "7"}}},
        {.name = "timer", .type = "int", .count = 10, .size = 4, .default_value = "0"},
        {.name = "angle", .type = "int", .size = 4, .default_value = "0"},
        {.name = "scale", .type = "ivec2", .size = 8, .default_value = "100, 100"},
        {.name = "shear", .type = "ivec2", .size = 8},  // the type's own defaults
        {.name = "target", .type = "render_surface", .size = 12},
        {.name = "source", .type = "render_surface", .size = 12, .default_value = "2, 3, 4"},
    };
    EXPECT_EQ(describe(f.globals), globals);
    const D surface = {.name = "render_surface",
                       .size = 12,
                       .members = {{.name = "fnt", .type = "int", .size = 4, .default_value = "-1"},
                                   {.name = "file", .type = "int", .size = 4, .default_value = "0"},
                                   {.name = "graph", .type = "int", .size = 4, .default_value = "0"}}};
    EXPECT_EQ(describe(*f.types.find("render_surface")), surface);
    const D asset = describe(*f.types.find("render_asset"));
    ASSERT_EQ(asset.members.size(), 3U);
    EXPECT_EQ(asset.members[0],
              (D{.name = "xgraph", .type = "int", .pointer = true, .size = 4, .default_value = "null"}));
}

TEST(Declarations, NamesTheFaultAndChangesNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"int timer[10;", "expected ']' after the element count"},
        {"int x = ;", "expected a default value for 'x'"},
        {"int x = nowhere;", "'nowhere' is not a constant"},
        {"int x", "expected ';' after 'x'"},
        {"void v;", "'void' is only a pointer type"},
        {"int *p = 5;", "'p' is a pointer and takes null"},
        {"int x = 1.5f;", "'x' takes an integer"},
        {"ivec2 v = 1, 2, 3;", "too many values for 'v'"},
        {"int a[0];", "bad element count"},
        {"type ivec2 int x;end ", "type 'ivec2' is already declared"},
        {"type open int x;", "expected 'end' to close 'open'"},
        {"int x = 1; #", "unexpected character '#'"},
        {"int y = 2;int x = 3", "expected ';' after 'x'"},
        {"int x;int x = 5;", "'x' is declared twice"},
        {"int x = 99999999999;", "'x' takes a 32-bit value"},
        {"float f = 1.2.3f;", "'1.2.3f' is not a number"},
        {"int end;", "expected a name"},
        {"ivec9 v;", "unknown type 'ivec9'"},
        {"type big int a[16777216];end big b[64];", "'b' makes the declarations too large"},
    };
    for (const Case& c : cases) {
        Fixture f;
        try {
            parse_declarations(c.text, f.context, &f.globals);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(f.globals.size(), 0) << c.text;
        EXPECT_EQ(f.globals.offset_of("y"), -1) << c.text;
    }
}

TEST(Declarations, SeeOnlyTheTypesThatTheirContextAllows) {
    Fixture f;
    DeclarationContext mine{f.types, f.context.constants, "mine", [](const TypeDef& t) { return t.owner == "mine"; }};
    EXPECT_THROW(parse_declarations("ivec2 v;", mine, &f.globals), Error);
    parse_declarations("type ivec4 int x;int y;int z;int w;end ivec4 v = 1, 2, 3, 4;", mine, &f.globals);
    EXPECT_EQ(f.types.find("ivec4")->owner, "mine");
    EXPECT_EQ(int_at(f.globals.image(), 12), 4);
}

}  // namespace
}  // namespace qzv::host
