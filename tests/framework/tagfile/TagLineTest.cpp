/*
 * Covers how the text arguments of a tag line are read as typed values and how typed values are
 * written as text. Reader tests wrap one argument in a line and check both the returned flag and
 * the output, because a failed read normally replaces the output with a default; the pair and word
 * readers leave it alone. Writer tests build a line with the typed adders and compare its text.
 * The last test passes written values back through the readers, so the two sides must agree on
 * format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/tagfile/TagLine.h"

namespace {

// AddTag takes the text as one argument without splitting it, so a list with blanks such as "[1 2
// 3]" is still argument 0. The name "k" isn't counted as an argument.
KR::TagLine LineWith(const std::string& arg) {
    KR::TagLine line("k");
    line.AddTag(arg);
    return line;
}

TEST(TagLineReaders, OutOfRangeIndexFailsWithDefault) {
    const KR::TagLine line = LineWith("5");
    for (int argc : {-1, 1, 100}) {
        // The outputs start at values other than their defaults, so one that was left untouched
        // would be noticed.
        std::string s = "x";
        int32_t i = 7;
        float f = 7;
        bool b = true;
        glm::vec3 v(7);
        glm::vec4 c(7);
        EXPECT_FALSE(line.GetArgString(argc, s));
        EXPECT_FALSE(line.GetArgInt(argc, i));
        EXPECT_FALSE(line.GetArgFloat(argc, f));
        EXPECT_FALSE(line.GetArgBool(argc, b));
        EXPECT_FALSE(line.GetArgVector3(argc, v));
        EXPECT_FALSE(line.GetArgColor(argc, c));
        EXPECT_EQ(s, "");
        EXPECT_EQ(i, 0);
        EXPECT_EQ(f, 0.0f);
        EXPECT_FALSE(b);
        EXPECT_EQ(v, glm::vec3(0));
        // A colour falls back to opaque white, where the other readers fall back to zero, false or
        // empty.
        EXPECT_EQ(c, glm::vec4(1));
        EXPECT_EQ(line.GetOrgArg(argc), "");
    }
}

TEST(TagLineReaders, StringDropsOneLayerOfDoubleQuotes) {
    // Quotes are dropped only as a pair at both ends. A lone quote stays, and in "a" b" the outer
    // two go while the inner one is kept.
    const struct {
        std::string arg, value;
    } cases[] = {{"\"x\"", "x"}, {"plain", "plain"}, {"", ""},
                 {"\"", "\""},   {"\"\"", ""},       {"\"a\" b\"", "a\" b"}};
    for (const auto& c : cases) {
        std::string value = "stale";
        EXPECT_TRUE(LineWith(c.arg).GetArgString(0, value)) << c.arg;
        EXPECT_EQ(value, c.value) << c.arg;
    }
}

TEST(TagLineReaders, Integers) {
    // Apart from blanks around it, the whole text must be a decimal integer: a trailing letter, a
    // comma or a point fails it. A value past the range, such as 2147483648, gives failure and 0
    // instead of being clamped.
    const struct {
        std::string arg;
        bool ok;
        int32_t value;
    } ints[] = {{"12", true, 12},
                {"-5", true, -5},
                {"+7", true, 7},
                {" 3 ", true, 3},
                {"-2147483648", true, INT32_MIN},
                {"2147483648", false, 0},
                {"12a", false, 0},
                {"1,000", false, 0},
                {"", false, 0},
                {"- 1", false, 0},
                {"1.0", false, 0},
                {"0x10", false, 0}};
    for (const auto& c : ints) {
        int32_t value = 99;
        EXPECT_EQ(LineWith(c.arg).GetArgInt(0, value), c.ok) << c.arg;
        EXPECT_EQ(value, c.value) << c.arg;
    }

    uint32_t dword = 9;
    EXPECT_TRUE(LineWith("4294967295").GetArgDword(0, dword));
    EXPECT_EQ(dword, 4294967295u);
    // The sign alone isn't refused for an unsigned value. Minus zero fits, while -1 fails rather
    // than wrapping round to 4294967295.
    EXPECT_TRUE(LineWith("-0").GetArgDword(0, dword));
    EXPECT_EQ(dword, 0u);
    EXPECT_FALSE(LineWith("-1").GetArgDword(0, dword));

    int64_t big = 0;
    EXPECT_TRUE(LineWith("-9223372036854775808").GetArgInt64(0, big));
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_FALSE(LineWith("9223372036854775808").GetArgInt64(0, big));
}

TEST(TagLineReaders, Floats) {
    const float inf = std::numeric_limits<float>::infinity();
    // Commas after a digit are skipped, so 1,234.5 reads as 1234.5, but a leading comma fails. Too
    // small a number succeeds as 0 (1e-50), while one beyond the float range fails (1e39).
    // Infinity must be spelled out.
    const struct {
        std::string arg;
        bool ok;
        float value;
    } floats[] = {{"1.5", true, 1.5f},    {"-0.25", true, -0.25f}, {"1,234.5", true, 1234.5f},
                  {"1e3", true, 1000.0f}, {"2.5E-1", true, 0.25f}, {"1e+2", true, 100.0f},
                  {".5", true, 0.5f},     {"5.", true, 5.0f},      {" 2 ", true, 2.0f},
                  {"1e-50", true, 0.0f},  {"Infinity", true, inf}, {"-infinity", true, -inf},
                  {"1e39", false, 0.0f},  {"abc", false, 0.0f},    {".", false, 0.0f},
                  {"1.5f", false, 0.0f},  {",5", false, 0.0f},     {"1e", false, 0.0f},
                  {"inf", false, 0.0f},   {"0x1p3", false, 0.0f}};
    for (const auto& c : floats) {
        float value = 99;
        EXPECT_EQ(LineWith(c.arg).GetArgFloat(0, value), c.ok) << c.arg;
        EXPECT_EQ(value, c.value) << c.arg;
    }
    float nan = 0;
    // NaN never equals itself, so it can't go in the table and is checked with isnan.
    EXPECT_TRUE(LineWith("NaN").GetArgFloat(0, nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(TagLineReaders, Bools) {
    // A capital Y or N is enough whatever follows, as in "Yonder" and "Nope", while a lone
    // lower-case y or n is refused. Numbers other than 1 can be true as well, as 10 shows.
    const struct {
        std::string arg;
        bool ok, value;
    } cases[] = {{"yes", true, true}, {"Y", true, true},      {"TRUE", true, true},    {"true", true, true},
                 {"1", true, true},   {"10", true, true},     {"Yonder", true, true},  {"no", true, false},
                 {"N", true, false},  {"False", true, false}, {"0", true, false},      {"Nope", true, false},
                 {"y", false, false}, {"n", false, false},    {"maybe", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        // Starting from the opposite value catches a reader that reports a result without storing
        // it.
        bool value = !c.value;
        EXPECT_EQ(LineWith(c.arg).GetArgBool(0, value), c.ok) << c.arg;
        EXPECT_EQ(value, c.value) << c.arg;
    }
}

TEST(TagLineReaders, Vectors) {
    // Brackets are required at both ends but needn't be of the same kind. Too few components fail
    // with zeros; too many fail but leave the first three in the output. A component such as 1.5f
    // or 1-2 becomes 0 while the read still succeeds, so the returned flag doesn't vouch for each
    // number.
    const struct {
        std::string arg;
        bool ok;
        glm::vec3 value;
    } cases[] = {{"[1, 2, 3]", true, {1, 2, 3}},
                 {"[1 2]", false, {0, 0, 0}},
                 {"[1 2 3 4]", false, {1, 2, 3}},
                 {"(1 2 3]", true, {1, 2, 3}},
                 {"[ -1.5 ,2e1,  .5 ]", true, {-1.5f, 20, 0.5f}},
                 {"[1.5f 2 3]", true, {0, 2, 3}},
                 {"[1-2 2 3]", true, {0, 2, 3}},
                 {"[+1 2 3]", false, {0, 0, 0}},
                 {"1 2 3", false, {0, 0, 0}},
                 {"[1 2 3", false, {0, 0, 0}},
                 {"[]", false, {0, 0, 0}},
                 {"[", false, {0, 0, 0}},
                 {"]", false, {0, 0, 0}},
                 {"[1 2 3 x]", false, {1, 2, 3}}};
    for (const auto& c : cases) {
        glm::vec3 value(9);
        EXPECT_EQ(LineWith(c.arg).GetArgVector3(0, value), c.ok) << c.arg;
        EXPECT_EQ(value, c.value) << c.arg;
    }
    glm::vec2 v2(9);
    EXPECT_TRUE(LineWith("(4 5)").GetArgVector2(0, v2));
    EXPECT_EQ(v2, glm::vec2(4, 5));
    EXPECT_FALSE(LineWith("(4)").GetArgVector2(0, v2));
    EXPECT_EQ(v2, glm::vec2(0, 0));
}

TEST(TagLineReaders, ColoursScaleByteListsUnlessForced) {
    glm::vec4 c;
    // Values of 255 mark the list as bytes, so each component is divided by 255: 128 becomes about
    // 0.502. A list that stays within 0 to 1, like the next one, is taken as it is.
    EXPECT_TRUE(LineWith("[255 128 0 255]").GetArgColor(0, c));
    EXPECT_NEAR(c.r, 1.0f, 1e-5f);
    EXPECT_NEAR(c.g, 0.502f, 1e-3f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 1.0f, 1e-5f);

    EXPECT_TRUE(LineWith("[1 0.5 0 1]").GetArgColor(0, c));
    EXPECT_EQ(c, glm::vec4(1, 0.5f, 0, 1));
    // The third argument turns the scaling off, so the components come back as written.
    EXPECT_TRUE(LineWith("[255 128 0 255]").GetArgColor(0, c, true));
    EXPECT_EQ(c, glm::vec4(255, 128, 0, 255));
    // This reader scales as well: 2 becomes 2 / 255, about 0.0078.
    EXPECT_TRUE(LineWith("[2 0 0 1]").GetArgRawFloatColor(0, c));
    EXPECT_NEAR(c.r, 2.0f / 255.0f, 1e-6f);

    EXPECT_FALSE(LineWith("[255 0 0]").GetArgColor(0, c));
    EXPECT_EQ(c, glm::vec4(1));
}

TEST(TagLineReaders, Quaternions) {
    glm::quat q;
    EXPECT_TRUE(LineWith("[0 0 0 2]").GetArgQuaternion(0, q, true));
    // The glm constructor takes w first, so this is the identity rotation: [0 0 0 2] has length 2
    // and normalizes to w = 1. It is also the default after a failed read.
    EXPECT_EQ(q, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(LineWith("[1 2 3 4]").GetArgQuaternion(0, q, false));
    EXPECT_EQ(q, glm::quat(4, 1, 2, 3));  // written x y z w
    // A zero list normalized stays zero rather than NaN.
    EXPECT_TRUE(LineWith("[0 0 0 0]").GetArgQuaternion(0, q, true));
    EXPECT_EQ(q, glm::quat(0, 0, 0, 0));
    EXPECT_FALSE(LineWith("[1 2]").GetArgQuaternion(0, q, true));
    EXPECT_EQ(q, glm::quat(1, 0, 0, 0));
}

TEST(TagLineReaders, PairAndWordHaveNoReader) {
    std::array<int32_t, 2> pair{3, 4};
    uint16_t word = 5;
    // Both calls fail without writing, so callers keep whatever the variables held before.
    EXPECT_FALSE(LineWith("[1 2]").GetArgInt2(0, pair));
    EXPECT_FALSE(LineWith("6").GetArgWord(0, word));
    EXPECT_EQ(pair, (std::array<int32_t, 2>{3, 4}));
    EXPECT_EQ(word, 5);
}

TEST(TagLineWriters, ToStringJoinsTheWrittenForms) {
    KR::TagLine line("entry");
    line.AddTag("plain");
    // The flag asks for double quotes, which keep the blank from splitting the value when the line
    // is tokenized again.
    line.AddTag("two words", true);
    line.AddTagInt(-12);
    line.AddTagDword(4000000000u);
    line.AddTagFloat(0.5f);
    line.AddTagBool(true);
    line.AddTagBool(false);
    line.AddTagVector2({1, 2.5f});
    line.AddTagVector3({1, 2, 3});
    line.AddTagInt2({7, 8});
    line.AddTagInt3({7, 8, 9});
    line.AddTagColor({1, 0.5f, 0, 1});
    line.AddTagQuaternion(glm::quat(4, 1, 2, 3));
    EXPECT_EQ(line.ToString(),
              "entry plain \"two words\" -12 4000000000 0.5 1 0 [1 2.5] [1 2 3] [7 8] [7 8 9] [1 0.5 0 1] [1 "
              "2 3 4]");
    KR::TagLine bare("alone");
    EXPECT_EQ(bare.ToString(), "alone");
}

TEST(TagLineWriters, WrittenNumbersReadBackExactly) {
    // These values lose digits easily: 0.1 has no exact binary form, 1.17549435e-38 is the
    // smallest normal float and 1e-45 rounds to the smallest denormal. The text must carry enough
    // digits to give back the same float.
    const float values[] = {0.1f, -3.4e38f, 1e20f, 1.17549435e-38f, 1e-45f, 123456.789f, -0.0f};
    for (float v : values) {
        KR::TagLine line("k");
        line.AddTagFloat(v);
        line.AddTagVector3({v, v, v});
        line.AddTagColor({v, v, v, v});
        float f = 0;
        glm::vec3 vec;
        glm::vec4 colour;
        ASSERT_TRUE(line.GetArgFloat(0, f)) << line.ToString();
        ASSERT_TRUE(line.GetArgVector3(1, vec)) << line.ToString();
        // Without the forced form, values above 1 such as 1e20 would be scaled as bytes and not
        // read back equal.
        ASSERT_TRUE(line.GetArgColor(2, colour, true)) << line.ToString();
        // Equality treats -0.0 and 0.0 as the same, so the sign of zero isn't checked here.
        EXPECT_EQ(f, v);
        EXPECT_EQ(vec, glm::vec3(v));
        EXPECT_EQ(colour, glm::vec4(v));
    }
    KR::TagLine special("k");
    // The float reader refuses "inf", so the writer has to use a spelling that the reader knows.
    special.AddTagFloat(std::numeric_limits<float>::infinity());
    special.AddTagFloat(std::numeric_limits<float>::quiet_NaN());
    float f = 0;
    EXPECT_TRUE(special.GetArgFloat(0, f));
    EXPECT_TRUE(std::isinf(f));
    EXPECT_TRUE(special.GetArgFloat(1, f));
    EXPECT_TRUE(std::isnan(f));
}

}  // namespace
