/*
 * Checks the JSON text the engine writes, from single numbers and strings up to a nested document.
 * Results are compared with exact expected text, and float and string output is also parsed by
 * nlohmann::json, so a second reader confirms that the value survives. The writer is driven by
 * chained calls in document order, a key before its value and an end for each begin; complete()
 * tells whether the text is one finished value, and take() hands it over and resets the writer.
 */
#include "engine/JsonText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using eng::formatFloat;
using eng::JsonWriter;
using eng::quoteJsonString;

TEST(JsonText, FloatsPrintInTheirShortestFormWithAPointOnWholeValues) {
    // JSON has no literal for infinity or NaN, so the infinities become the largest finite float
    // with their sign, and NaN becomes 0.0.
    struct Case { float value; const char* text; } cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1.0f, "1.0"},
        {-3.0f, "-3.0"},
        {0.1f, "0.1"},
        {2.5f, "2.5"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {123.456f, "123.456"},
        {16777216.0f, "16777216.0"},
        {1e-7f, "1e-07"},
        {3.0e10f, "3e+10"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "-3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << c.text;
}

// The loop ends below 0x7F800000, the pattern of infinity, so each sample is finite. Its step is
// smaller than the 2^23 patterns that share one exponent, which gives about seven samples for
// each.
TEST(JsonText, EveryPrintedFloatIsJsonThatReadsBackAsTheSameFloat) {
    // A spread of bit patterns across every exponent, plus the smallest subnormal.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00123457u) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        for (float v : {f, -f}) {
            const std::string text = formatFloat(v);
            const auto parsed = nlohmann::json::parse(text);
            // A whole value printed without its point, such as 3, would parse as an integer and
            // fail here.
            ASSERT_TRUE(parsed.is_number_float()) << text;
            ASSERT_EQ(parsed.get<float>(), v) << text;
        }
    }
}

TEST(JsonText, DoublesFollowTheSameRules) {
    EXPECT_EQ(eng::formatDouble(1.0), "1.0");
    EXPECT_EQ(eng::formatDouble(0.1), "0.1");
    // Floats of this size lie 128 apart, so the half survives only if the digits come from the
    // double itself.
    EXPECT_EQ(eng::formatDouble(1798020000.5), "1798020000.5");
}

TEST(JsonText, StringsAreEscapedAsJsonRequiresAndUtf8PassesThrough) {
    // The input is a std::string with an explicit length of 5 in the NUL case, because a plain
    // literal would end at the NUL and drop the x.
    struct Case { std::string in; const char* out; } cases[] = {
        {"plain", R"("plain")"},
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"slash / stays", R"("slash / stays")"},
        {"Rutsche \xC3\xBC \xE2\x82\xAC \xF0\x9F\x8C\x8A", "\"Rutsche \xC3\xBC \xE2\x82\xAC \xF0\x9F\x8C\x8A\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteJsonString(c.in), c.out);
        EXPECT_EQ(nlohmann::json::parse(quoteJsonString(c.in)).get<std::string>(), c.in) << c.out;
    }
}

TEST(JsonText, WriterKeepsMembersInTheOrderWrittenWithNoWhiteSpace) {
    JsonWriter w;
    w.beginObject()
        .member("zeta", 1)
        .member("alpha", 2.5f)
        .member("on", true)
        .member("name", "Float \"Park\"")
        .key("empty").beginObject().endObject()
        .key("kinds").beginArray().value(3).value(std::string("BOX")).beginArray().endArray().null().endArray()
        .key("rows").beginArray().beginObject().member("a", -1).endObject().beginObject().endObject().endArray()
        .member("big", std::uint64_t{18446744073709551615ull})
        .member("when", 1798020000.0)
        .endObject();
    EXPECT_TRUE(w.complete());
    EXPECT_EQ(w.text(),
              R"({"zeta":1,"alpha":2.5,"on":true,"name":"Float \"Park\"","empty":{},"kinds":[3,"BOX",[],null],)"
              R"("rows":[{"a":-1},{}],"big":18446744073709551615,"when":1798020000.0})");
    EXPECT_TRUE(nlohmann::json::accept(w.text()));
}

TEST(JsonText, WriterTakesItsTextAndStartsOver) {
    JsonWriter w;
    // raw() puts in ready-made JSON as one value; the writer still adds the comma before it.
    w.beginArray().value(false).raw(R"({"x":1})").endArray();
    EXPECT_EQ(w.take(), R"([false,{"x":1}])");
    EXPECT_FALSE(w.complete());
    // After take() nothing of the old array may linger: a bare 7 is a finished document by itself,
    // with no comma in front.
    w.value(7);
    EXPECT_EQ(w.text(), "7");
    EXPECT_TRUE(w.complete());
}

TEST(JsonText, AnUnfinishedWriterIsNotComplete) {
    JsonWriter w;
    w.beginObject().key("a");
    EXPECT_FALSE(w.complete());
    w.value(1);
    EXPECT_FALSE(w.complete());
    w.endObject();
    EXPECT_TRUE(w.complete());
}
