// The registration export, seen through a table that records every call.
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "math_support.h"
#include "qzv/host_api.h"
#include "qzv/registration.h"
#include "tests/support/recorded_registration.h"
#include "tests/support/test_host.h"

namespace qzv::test::math {
namespace {

using Recorded = RecordedRegistration;

// Shared source for the MathRegistration tests that look at the raw record. They hold the result
// by reference while they read it and do not change it, so none depends on another having run
// first.
const Recorded& registration() { return recorded_registration("QZV_mod_math"); }

// Whole vectors are compared, so a missing, repeated or reordered call fails as well as a wrong
// one. Constants and types are recorded before the functions whose signatures use those types, and
// get_host_api comes last.
TEST(MathRegistration, SetsItsPropertiesAndMakesSevenCallsInOrder) {
    const Recorded& r = registration();
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{0, 0, 0xc000}));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "float_constants", "double_constants", "types",
                                                 "functions", "hooks", "get_host_api"}));
}

TEST(MathRegistration, RegistersItsConstantsWithTheirExactBits) {
    const Recorded& r = registration();
    // The order of the pairs counts as well as their values. PI is an integer constant of 180000
    // here, separate from the floating M_PI_F and M_PI below.
    EXPECT_EQ(r.ints, (std::vector<std::pair<std::string, std::int32_t>>{{"PI", 180000},
                                                                         {"FIX_8", 8},
                                                                         {"FIX_16", 16},
                                                                         {"FIX_24", 24},
                                                                         {"math_degree_unit", 0},
                                                                         {"math_radian_unit", 1}}));
    // ASSERT rather than EXPECT: the lines below index the vector, and a shorter one must end the
    // test before they run.
    ASSERT_EQ(r.floats.size(), 3u);
    EXPECT_EQ(r.floats[0].first, "M_E_F");
    // These are not the floats nearest to e and pi. M_E_F is 0x402df851 where rounding e gives
    // 0x402df854, and M_PI_F is 0x40490fd8 where rounding pi gives 0x40490fdb, three steps lower
    // in both cases. Taking the values from a standard header would change them and fail here.
    EXPECT_EQ(bits(r.floats[0].second), 0x402df851u);
    // Widening a float to double is exact, so the decimal literal can be compared with plain
    // equality.
    EXPECT_EQ(static_cast<double>(r.floats[0].second), 2.7182810306549072265625);
    EXPECT_EQ(r.floats[1].first, "M_PI_F");
    EXPECT_EQ(bits(r.floats[1].second), 0x40490fd8u);
    EXPECT_EQ(static_cast<double>(r.floats[1].second), 3.1415920257568359375);
    EXPECT_EQ(r.floats[2].first, "INFINITY");
    // An all-ones exponent with a zero fraction and a clear sign bit: positive infinity.
    EXPECT_EQ(bits(r.floats[2].second), 0x7f800000u);
    ASSERT_EQ(r.doubles.size(), 2u);
    EXPECT_EQ(r.doubles[0].first, "M_E");
    // Unlike their float namesakes, the two doubles are the values nearest to e and pi.
    EXPECT_EQ(bits(r.doubles[0].second), 0x4005bf0a8b145769u);
    EXPECT_EQ(r.doubles[1].first, "M_PI");
    EXPECT_EQ(bits(r.doubles[1].second), 0x400921fb54442d18u);
}

// The 39 types are 3 boxes, 27 matrices (nine shapes in three element types) and 9 vectors (three
// sizes in three element types). The text is checked by its length, its two ends and two joints in
// the middle, so a type added or resized in between still shows in the length or the count.
TEST(MathRegistration, DeclaresTheThirtyNineTypesInOneLine) {
    const std::string& text = registration().types;
    EXPECT_EQ(text.size(), 1204u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // The fields of a box run l, b, r, t, the same order as the struct B in the test support.
    // Values are exchanged as raw bytes of that layout, so reordering the fields here would
    // misplace them there.
    EXPECT_TRUE(
        text.starts_with("type bbox float l;float b;float r;float t;end "
                         "type ibbox int l;int b;int r;int t;end "
                         "type dbbox double l;double b;double r;double t;end "
                         "type mat2 float m[4];end type mat2x3 float m[6];end "));
    EXPECT_TRUE(
        text.ends_with("type dvec3 double x;double y;double z;end "
                       "type dvec4 double x;double y;double z;double w;end "));
    // The two joints fix the order of the groups: float matrices end at mat4 where the integer
    // ones begin, and the double matrices end at dmat4 where the vectors begin.
    EXPECT_NE(text.find("type mat4 float m[16];end type imat2 int m[4];end "), std::string::npos);
    EXPECT_NE(text.find("type dmat4 double m[16];end type vec2 float x;float y;end "), std::string::npos);
    std::size_t types = 0;
    // Starting the next search one past the last hit moves on without counting the same place
    // twice. The trailing blank in the pattern makes it match the keyword that opens a
    // declaration.
    for (std::size_t at = text.find("type "); at != std::string::npos; at = text.find("type ", at + 1)) ++types;
    EXPECT_EQ(types, 39u);
}

TEST(MathRegistration, HasOneInitHook) {
    const Recorded& r = registration();
    // The size is asserted first because the next lines read element 0.
    ASSERT_EQ(r.hooks.size(), 1u);
    EXPECT_EQ(r.hooks[0].kind, 1);
    EXPECT_NE(r.hooks[0].hook, nullptr);
}

// The first and last records anchor the table, and the sets prove that no signature and no native
// function appears twice. A row copied without changing its function pointer would leave the set
// of natives one short of 1142.
TEST(MathRegistration, RegistersAllRecordsEachWithItsOwnFunction) {
    const auto& f = registration().functions;
    ASSERT_EQ(f.size(), 1142u);
    EXPECT_EQ(f.front().signature, "abs(I)");
    EXPECT_EQ(f.front().return_code, "I");
    EXPECT_EQ(f.back().signature, "mathlib_set_angleunit(I)");
    EXPECT_EQ(f.back().return_code, "I");
    std::set<NativeFunction> natives;
    std::set<std::string> signatures;
    for (const auto& record : f) {
        // The signature is streamed into the message, since the loop would otherwise not tell
        // which record failed.
        EXPECT_EQ(record.blocking, 0) << record.signature;
        natives.insert(record.native);
        signatures.insert(record.signature);
    }
    EXPECT_EQ(natives.size(), 1142u);
    EXPECT_EQ(signatures.size(), 1142u);
}

// The script names in record order, with the length of each run: the order of the registration table's rows.
TEST(MathRegistration, KeepsTheOrderOfTheTables) {
    // The lengths add up to 1142, the record count asserted in the other tests. Many follow from
    // the types covered: 27 is nine matrix shapes in three element types, mat_identity has 9 as it
    // takes square shapes alone, and mat_mul has 108, a scalar and three matrix partners for each
    // of the 27. Adding an overload means changing the length here along with the total.
    const std::vector<std::pair<std::string, int>> runs = {{"abs", 12},
                                                           {"ceil", 8},
                                                           {"clamp", 17},
                                                           {"copysign", 3},
                                                           {"dtofix", 1},
                                                           {"fixtod", 1},
                                                           {"fixtof", 1},
                                                           {"fixtoi", 1},
                                                           {"floor", 8},
                                                           {"fmod", 2},
                                                           {"fract", 8},
                                                           {"frexp", 2},
                                                           {"ftofix", 1},
                                                           {"isfinite", 2},
                                                           {"isinfinite", 2},
                                                           {"isnan", 2},
                                                           {"imod", 1},
                                                           {"itofix", 1},
                                                           {"ldexp", 2},
                                                           {"lerp", 8},
                                                           {"lerpconst", 4},
                                                           {"near_value", 3},
                                                           {"max", 33},
                                                           {"mid", 12},
                                                           {"min", 33},
                                                           {"modf", 2},
                                                           {"normalstep", 14},
                                                           {"rand", 3},
                                                           {"rand_seed", 1},
                                                           {"slerp", 2},
                                                           {"slerpconst", 2},
                                                           {"trunc", 8},
                                                           {"round", 8},
                                                           {"roundeven", 8},
                                                           {"smoothstep", 14},
                                                           // exponential
                                                           {"exp", 8},
                                                           {"exp2", 8},
                                                           {"inversesqrt", 8},
                                                           {"log", 22},
                                                           {"log2", 8},
                                                           {"log10", 8},
                                                           {"pow", 16},
                                                           {"sqrt", 9},
                                                           // geometric
                                                           {"cross", 12},
                                                           {"distance", 8},
                                                           {"distancesq", 8},
                                                           {"dot", 12},
                                                           {"faceforward", 12},
                                                           {"fget_angle", 1},
                                                           {"fget_dist", 1},
                                                           {"fget_distsq", 1},
                                                           {"get_distx", 1},
                                                           {"get_disty", 1},
                                                           {"length", 8},
                                                           {"lengthsq", 8},
                                                           {"normalize", 8},
                                                           {"near_angle", 1},
                                                           {"reflect", 8},
                                                           {"refract", 8},
                                                           // trigonometric
                                                           {"acos", 12},
                                                           {"asin", 12},
                                                           {"atan", 12},
                                                           {"atan2", 12},
                                                           {"cos", 12},
                                                           {"cosh", 8},
                                                           {"degtomil", 12},
                                                           {"degtorad", 8},
                                                           {"hypot", 14},
                                                           {"miltodeg", 12},
                                                           {"radtodeg", 8},
                                                           {"sin", 12},
                                                           {"sinh", 8},
                                                           {"tan", 12},
                                                           {"tanh", 8},
                                                           // boxes
                                                           {"bbox_contains", 6},
                                                           {"bbox_expand", 3},
                                                           {"bbox_get_area", 6},
                                                           {"bbox_get_fraction", 2},
                                                           {"bbox_intersects", 5},
                                                           {"bbox_merge", 3},
                                                           {"bbox_new", 12},
                                                           // matrices
                                                           {"mat_add", 27},
                                                           {"mat_compmult", 27},
                                                           {"mat_eq", 27},
                                                           {"mat_identity", 9},
                                                           {"mat_mul", 108},
                                                           {"mat_ne", 27},
                                                           {"mat_neg", 27},
                                                           {"mat2_new", 5},
                                                           {"mat2x3_new", 5},
                                                           {"mat2x4_new", 5},
                                                           {"mat3x2_new", 5},
                                                           {"mat3_new", 5},
                                                           {"mat3x4_new", 5},
                                                           {"mat4x2_new", 5},
                                                           {"mat4x3_new", 5},
                                                           {"mat4_new", 5},
                                                           {"mat_null", 27},
                                                           {"mat_outerproduct", 27},
                                                           {"mat_sub", 27},
                                                           {"mat_transpose", 27},
                                                           // vectors
                                                           {"vec_add", 9},
                                                           {"vec_forangle", 2},
                                                           {"vec_eq", 9},
                                                           {"vec_ge", 9},
                                                           {"vec_gt", 9},
                                                           {"vec_le", 9},
                                                           {"vec_lt", 9},
                                                           {"vec_ne", 9},
                                                           {"vec_mul", 9},
                                                           {"vec_near", 3},
                                                           {"vec_neg", 9},
                                                           {"vec_new", 9},
                                                           {"vec_perp", 3},
                                                           {"vec_project", 3},
                                                           {"vec_rotate", 3},
                                                           {"vec_rperp", 3},
                                                           {"vec_sub", 9},
                                                           {"vec_toangle", 2},
                                                           {"vec_unrotate", 3},
                                                           // angle unit
                                                           {"mathlib_get_angleunit", 1},
                                                           {"mathlib_set_angleunit", 1}};
    // Collapses the records into (name, length) runs. A new run opens whenever the name differs
    // from the previous record's, so a name whose records were split by another would appear twice
    // and fail the comparison, where a count by name would not notice.
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& record : registration().functions) {
        // The script name is what precedes the first parenthesis: "abs(I)" is cut at index 3 and
        // gives "abs".
        const std::string name = record.signature.substr(0, record.signature.find('('));
        // The new run starts at 0 because the increment below also counts the record that opened
        // it.
        if (seen.empty() || seen.back().first != name) seen.emplace_back(name, 0);
        ++seen.back().second;
    }
    EXPECT_EQ(seen, runs);
}

// Whole rows of the tables, record by record.
TEST(MathRegistration, WritesEachRowAsItsTableSays) {
    // Groups the records by script name. The map sorts the names, but each vector keeps its
    // records in table order, so an index below is the position within that name's run. The fixed
    // indices rely on the run lengths checked in KeepsTheOrderOfTheTables; when overloads are
    // inserted into a run, the indices after them must move too.
    std::map<std::string, std::vector<std::string>> by_name;
    for (const auto& record : registration().functions) {
        const std::string name = record.signature.substr(0, record.signature.find('('));
        by_name[name].push_back(record.signature + " -> " + record.return_code);
    }
    using L = std::vector<std::string>;
    // Integer records come first here, then float, then double, each as a scalar followed by sizes
    // 2, 3 and 4. Other names, such as cross and the matrix functions, start with float, so an
    // index cannot be carried over from one name to another.
    EXPECT_EQ(
        by_name["abs"],
        (L{"abs(I) -> I", "abs(T(ivec2)) -> T(ivec2)", "abs(T(ivec3)) -> T(ivec3)", "abs(T(ivec4)) -> T(ivec4)",
           "abs(F) -> F", "abs(T(vec2)) -> T(vec2)", "abs(T(vec3)) -> T(vec3)", "abs(T(vec4)) -> T(vec4)",
           "abs(D) -> D", "abs(T(dvec2)) -> T(dvec2)", "abs(T(dvec3)) -> T(dvec3)", "abs(T(dvec4)) -> T(dvec4)"}));
    // A copy of the run. The five records with mixed arguments, scalar limits or a box, come
    // first; the plain three-argument forms start at index 5 with float, which puts the integer
    // scalar at 5 + 4 = 9.
    const L clamp = by_name["clamp"];
    EXPECT_EQ(
        L(clamp.begin(), clamp.begin() + 7),
        (L{"clamp(T(vec2),F) -> T(vec2)", "clamp(T(vec2),T(bbox)) -> T(vec2)", "clamp(T(ivec2),T(ibbox)) -> T(ivec2)",
           "clamp(T(dvec2),D) -> T(dvec2)", "clamp(T(dvec2),T(dbbox)) -> T(dvec2)", "clamp(F,F,F) -> F",
           "clamp(T(vec2),T(vec2),T(vec2)) -> T(vec2)"}));
    EXPECT_EQ(clamp[9], "clamp(I,I,I) -> I");
    // The two-argument forms take seven records per element type: the scalar, three vectors with a
    // scalar and three vectors with a vector. So the three-argument forms start at 3 * 7 = 21, and
    // with four records per type the float ones start at 25.
    const L max = by_name["max"];
    EXPECT_EQ(L(max.begin(), max.begin() + 8),
              (L{"max(I,I) -> I", "max(T(ivec2),I) -> T(ivec2)", "max(T(ivec3),I) -> T(ivec3)",
                 "max(T(ivec4),I) -> T(ivec4)", "max(T(ivec2),T(ivec2)) -> T(ivec2)",
                 "max(T(ivec3),T(ivec3)) -> T(ivec3)", "max(T(ivec4),T(ivec4)) -> T(ivec4)", "max(F,F) -> F"}));
    EXPECT_EQ(max[21], "max(I,I,I) -> I");
    EXPECT_EQ(max[25], "max(F,F,F) -> F");
    // The element types are not symmetric: integers have the scalar form alone, and double has an
    // additional pow(D,I) ahead of pow(D,D).
    EXPECT_EQ(by_name["pow"],
              (L{"pow(I,I) -> I", "pow(F,F) -> F", "pow(T(vec2),F) -> T(vec2)", "pow(T(vec3),F) -> T(vec3)",
                 "pow(T(vec4),F) -> T(vec4)", "pow(T(vec2),T(vec2)) -> T(vec2)", "pow(T(vec3),T(vec3)) -> T(vec3)",
                 "pow(T(vec4),T(vec4)) -> T(vec4)", "pow(D,I) -> D", "pow(D,D) -> D", "pow(T(dvec2),D) -> T(dvec2)",
                 "pow(T(dvec3),D) -> T(dvec3)", "pow(T(dvec4),D) -> T(dvec4)", "pow(T(dvec2),T(dvec2)) -> T(dvec2)",
                 "pow(T(dvec3),T(dvec3)) -> T(dvec3)", "pow(T(dvec4),T(dvec4)) -> T(dvec4)"}));
    EXPECT_EQ(by_name["normalstep"][1], "normalstep(F,T(vec2)) -> T(vec2)");
    EXPECT_EQ(by_name["smoothstep"][9], "smoothstep(D,D,T(dvec3)) -> T(dvec3)");
    // The eight one-argument forms fill indices 0 to 7, so index 8 is the first one with two
    // arguments.
    EXPECT_EQ(by_name["log"][8], "log(F,F) -> F");
    EXPECT_EQ(by_name["log"][9], "log(T(vec2),F) -> T(vec2)");
    // The result type depends on the dimension: two 2-vectors give a scalar, a 2-vector and a
    // scalar give a 2-vector in either order, and two 3-vectors give a 3-vector. That makes four
    // records per element type.
    EXPECT_EQ(
        by_name["cross"],
        (L{"cross(T(vec2),T(vec2)) -> F", "cross(T(vec2),F) -> T(vec2)", "cross(F,T(vec2)) -> T(vec2)",
           "cross(T(vec3),T(vec3)) -> T(vec3)", "cross(T(ivec2),T(ivec2)) -> I", "cross(T(ivec2),I) -> T(ivec2)",
           "cross(I,T(ivec2)) -> T(ivec2)", "cross(T(ivec3),T(ivec3)) -> T(ivec3)", "cross(T(dvec2),T(dvec2)) -> D",
           "cross(T(dvec2),D) -> T(dvec2)", "cross(D,T(dvec2)) -> T(dvec2)", "cross(T(dvec3),T(dvec3)) -> T(dvec3)"}));
    // The function takes vectors but returns a scalar, so argument and return codes differ. The
    // same holds for length below, whose double records start at index 4.
    EXPECT_EQ(by_name["distance"][3], "distance(T(vec4),T(vec4)) -> F");
    EXPECT_EQ(by_name["faceforward"][4], "faceforward(I,I,I) -> I");
    EXPECT_EQ(by_name["length"][5], "length(T(dvec2)) -> D");
    EXPECT_EQ(by_name["hypot"][1], "hypot(T(vec2),F) -> T(vec2)");
    // The form with a box and two points exists for float and double but not for integers, hence
    // five records and not six.
    EXPECT_EQ(by_name["bbox_intersects"],
              (L{"bbox_intersects(T(bbox),T(bbox)) -> I", "bbox_intersects(T(bbox),T(vec2),T(vec2)) -> I",
                 "bbox_intersects(T(ibbox),T(ibbox)) -> I", "bbox_intersects(T(dbbox),T(dbbox)) -> I",
                 "bbox_intersects(T(dbbox),T(dvec2),T(dvec2)) -> I"}));
    EXPECT_EQ(by_name["bbox_new"][4], "bbox_new(I,I,I,I) -> T(ibbox)");
    EXPECT_EQ(by_name["bbox_new"][7], "bbox_new(T(ivec2),I) -> T(ibbox)");
    // Matrix rows run through nine shapes, mat2, mat2x3, mat2x4, mat3x2, mat3, mat3x4, mat4x2,
    // mat4x3, mat4, first in float, then int, then double. Index 12 is 9 + 3, the integer mat3x2,
    // and index 20 below is 18 + 2, the double mat2x4.
    EXPECT_EQ(by_name["mat_add"][12], "mat_add(TP(imat3x2),TP(imat3x2)) -> T(imat3x2)");
    EXPECT_EQ(by_name["mat_eq"][20], "mat_eq(TP(dmat2x4),TP(dmat2x4)) -> I");
    // With square shapes alone there are three records per element type, so index 5 is 3 + 2, the
    // integer mat4.
    EXPECT_EQ(by_name["mat_identity"][5], "mat_identity(TP(imat4)) -> I");
    // Each left operand has four records: the scalar, then right operands with 2, 3 and 4 as their
    // second number. The first number of the right operand equals the second number of the left,
    // and the result takes the two outer ones: 2x3 times 3x4 gives 2x4.
    EXPECT_EQ(L(by_name["mat_mul"].begin(), by_name["mat_mul"].begin() + 8),
              (L{"mat_mul(TP(mat2),F) -> T(mat2)", "mat_mul(TP(mat2),TP(mat2)) -> T(mat2)",
                 "mat_mul(TP(mat2),TP(mat2x3)) -> T(mat2x3)", "mat_mul(TP(mat2),TP(mat2x4)) -> T(mat2x4)",
                 "mat_mul(TP(mat2x3),F) -> T(mat2x3)", "mat_mul(TP(mat2x3),TP(mat3x2)) -> T(mat2)",
                 "mat_mul(TP(mat2x3),TP(mat3)) -> T(mat2x3)", "mat_mul(TP(mat2x3),TP(mat3x4)) -> T(mat2x4)"}));
    // 36 skips the nine float shapes of four records, 3 * 4 skips three integer shapes to reach
    // imat3x2, and the final 3 picks its last partner, imat2x4. The sum is 51.
    EXPECT_EQ(by_name["mat_mul"][36 + 3 * 4 + 3], "mat_mul(TP(imat3x2),TP(imat2x4)) -> T(imat3x4)");
    EXPECT_EQ(by_name["mat_mul"][107], "mat_mul(TP(dmat4),TP(dmat4)) -> T(dmat4)");
    // The five constructor forms in order: empty, one scalar, one scalar per element, vectors, and
    // a pointer to the matrix of the swapped shape. A mat4x3 takes three vec4 in the vector form,
    // and a mat3x2 two vec3.
    EXPECT_EQ(by_name["mat4x3_new"],
              (L{"mat4x3_new() -> T(mat4x3)", "mat4x3_new(F) -> T(mat4x3)",
                 "mat4x3_new(F,F,F,F,F,F,F,F,F,F,F,F) -> T(mat4x3)", "mat4x3_new(T(vec4),T(vec4),T(vec4)) -> T(mat4x3)",
                 "mat4x3_new(TP(mat3x4)) -> T(mat4x3)"}));
    EXPECT_EQ(by_name["mat3x2_new"][3], "mat3x2_new(T(vec3),T(vec3)) -> T(mat3x2)");
    // 9 skips the float shapes and 6 is the place of mat4x2 among the nine.
    EXPECT_EQ(by_name["mat_null"][9 + 6], "mat_null(TP(imat4x2)) -> I");
    // The result shape names the second vector's size first: a vec3 and a vec2 give a mat2x3. The
    // first operand's size varies fastest, which makes the results follow the usual order of the
    // nine shapes.
    EXPECT_EQ(L(by_name["mat_outerproduct"].begin(), by_name["mat_outerproduct"].begin() + 9),
              (L{"mat_outerproduct(T(vec2),T(vec2)) -> T(mat2)", "mat_outerproduct(T(vec3),T(vec2)) -> T(mat2x3)",
                 "mat_outerproduct(T(vec4),T(vec2)) -> T(mat2x4)", "mat_outerproduct(T(vec2),T(vec3)) -> T(mat3x2)",
                 "mat_outerproduct(T(vec3),T(vec3)) -> T(mat3)", "mat_outerproduct(T(vec4),T(vec3)) -> T(mat3x4)",
                 "mat_outerproduct(T(vec2),T(vec4)) -> T(mat4x2)", "mat_outerproduct(T(vec3),T(vec4)) -> T(mat4x3)",
                 "mat_outerproduct(T(vec4),T(vec4)) -> T(mat4)"}));
    // 18 + 5, the sixth shape of the double block: dvec4 and dvec3 give a dmat3x4.
    EXPECT_EQ(by_name["mat_outerproduct"][23], "mat_outerproduct(T(dvec4),T(dvec3)) -> T(dmat3x4)");
    EXPECT_EQ(by_name["mat_transpose"][1], "mat_transpose(TP(mat2x3)) -> T(mat3x2)");
    EXPECT_EQ(by_name["mat_transpose"][26], "mat_transpose(TP(dmat4)) -> T(dmat4)");
    // Three sizes per element type with float first, so index 4 is 3 + 1, the integer 3-vector.
    EXPECT_EQ(by_name["vec_mul"][4], "vec_mul(T(ivec3),I) -> T(ivec3)");
    // This function has one record per element type, for 2-vectors, which makes index 1 the
    // integer one.
    EXPECT_EQ(by_name["vec_near"][1], "vec_near(T(ivec2),T(ivec2),I) -> I");
    EXPECT_EQ(by_name["vec_new"][3], "vec_new(I,I) -> T(ivec2)");
    EXPECT_EQ(by_name["vec_toangle"][1], "vec_toangle(T(dvec2)) -> D");
    EXPECT_EQ(by_name["vec_forangle"][0], "vec_forangle(F) -> T(vec2)");
    EXPECT_EQ(by_name["mathlib_get_angleunit"][0], "mathlib_get_angleunit() -> I");
    // The codes FP, DP and IP mark arguments passed by pointer. In frexp the second one stays an
    // integer pointer for the double form too, while in modf it follows the element type.
    EXPECT_EQ(by_name["modf"], (L{"modf(F,FP) -> F", "modf(D,DP) -> D"}));
    EXPECT_EQ(by_name["frexp"], (L{"frexp(F,IP) -> F", "frexp(D,IP) -> D"}));
}

// Everything the records name, the host knows: the module loads in the stand-in host.
TEST(MathRegistration, LoadsInTheHost) {
    auto host = host_with({"QZV_mod_math"});
    host->start();
    EXPECT_EQ(host->constant("PI"), 180000);
    // 0 is the value registered as math_degree_unit, so a freshly started module works in degrees
    // until a script sets another unit.
    EXPECT_EQ(host->call<std::int32_t>("mathlib_get_angleunit"), 0);
}

// Compares all the records with a list kept in a file, one "signature -> return code" per line, so
// a change in any row shows up, including those the tests above do not spell out. A deliberate
// change to the table needs the same change in that list, at the same position.
TEST(MathRecords, AreEveryOneInItsPlace) {
    std::vector<std::string> expected;
    // QZV_MATH_RECORDS supplies the path of the list. If the file cannot be opened the loop reads
    // nothing, and the size check below stops the test with 0 lines instead of 1142.
    std::ifstream list(QZV_MATH_RECORDS);
    for (std::string line; std::getline(list, line);) expected.push_back(line);
    ASSERT_EQ(expected.size(), 1142u);
    auto host = host_with({"QZV_mod_math"});
    std::vector<std::string> registered;
    // The functions are read from the host's own view of the module, not from the recording table,
    // and without calling start(). Each is written in the format of the list, since the final
    // comparison is by text and by position.
    for (const host::FunctionInfo& f : host->module("QZV_mod_math").functions) {
        registered.push_back(f.signature + " -> " + f.return_code);
        EXPECT_FALSE(f.blocking) << f.signature;
    }
    EXPECT_EQ(registered, expected);
}

}  // namespace
}  // namespace qzv::test::math
