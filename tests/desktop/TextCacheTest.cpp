/*
 * Checks how text becomes characters, lines and placed glyphs. The decoding test needs no font;
 * the layout tests share a fixture that opens the fonts on a fresh atlas for each test and gathers
 * the glyphs that the layout callback hands out. They then compare glyph corners, line counts and
 * measured widths with the box they asked for, with small tolerances because glyph shapes do not
 * fill their cells exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop/TextCache.h"
#include "app/desktop/TextureAtlas.h"

using desk::PlacedGlyph;
using desk::TextBox;
using desk::TextCache;

TEST(TextCache, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> chars;
    };
    const Case cases[] = {
        {"A", {U'A'}},
        {"\xC3\xA9", {0xE9}},                    // é
        {"\xE2\x82\xAC", {0x20AC}},              // €
        {"\xF0\x9F\x8E\x88", {0x1F388}},         // a balloon
        {"\x80Z", {0xFFFD, U'Z'}},               // stray continuation byte
        {"\xE2\x82", {0xFFFD, 0xFFFD}},          // cut off by the end
        {"\xC3Z", {0xFFFD, U'Z'}},               // a lead byte without its continuation
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // The loop has no step of its own: decode() moves i past what it read. It has to advance
        // on broken input too, or this would never end. The cut-off euro sign yields one
        // replacement for each of its two bytes.
        for (std::size_t i = 0; i < c.text.size();) got.push_back(TextCache::decode(c.text, i));
        EXPECT_EQ(got, c.chars) << c.text;
    }
}

class TextCacheLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running on a cache without fonts.
        if (!text.open(&error)) FAIL() << "the DejaVu fonts are needed: " << error;
    }
    std::vector<PlacedGlyph> layout(const std::string& s, const TextBox& box) {
        std::vector<PlacedGlyph> out;
        text.layout(s, box, [&](const PlacedGlyph& g) { out.push_back(g); });
        return out;
    }
    // Declared before the cache, which is built from it: members are initialised in this order and
    // destroyed in reverse.
    desk::TextureAtlas atlas{1024};
    TextCache text{atlas};
};

TEST_F(TextCacheLayout, BreaksLinesAtNewlinesOnly) {
    TextBox box;
    box.size = 10;
    EXPECT_EQ(text.lineCount("LV 3", box), 1);
    EXPECT_EQ(text.lineCount("BOX\nCAPACITY", box), 2);
    auto glyphs = layout("A\nB", box);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[1].y0 - glyphs[0].y0, 10, 0.5f);  // one line (the font size) further down
}

TEST_F(TextCacheLayout, WrapsAtSpacesWhenAskedToFitAWidth) {
    TextBox box;
    box.size = 20;
    const float oneWord = text.measure("CAPACITY", box);
    // Wide enough for the longest word but not for two words and a space, so three words need
    // three lines.
    box.width = oneWord * 1.2f;
    box.wrap = true;
    EXPECT_EQ(text.lineCount("CAPACITY SPEED MONEY", box), 3);
    for (const auto& g : layout("CAPACITY SPEED MONEY", box)) EXPECT_LE(g.x1, box.width + 1);
}

TEST_F(TextCacheLayout, CentresTheBlockInItsBox) {
    TextBox box;
    box.size = 30;
    box.width = 300;
    box.height = 100;
    auto glyphs = layout("$ 75", box);
    ASSERT_FALSE(glyphs.empty());
    float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
    for (auto& g : glyphs) {
        lo = std::min(lo, g.x0);
        hi = std::max(hi, g.x1);
        top = std::min(top, g.y0);
        bottom = std::max(bottom, g.y1);
    }
    EXPECT_NEAR((lo + hi) / 2, 150, 3);
    EXPECT_NEAR((top + bottom) / 2, 50, 6);
    // Moves the text from the default centring to the right edge, so the last glyph has to end
    // near the full width of 300.
    box.alignX = 1;
    float right = -1e9f;
    for (auto& g : layout("$ 75", box)) right = std::max(right, g.x1);
    EXPECT_NEAR(right, 300, 3);
}

TEST_F(TextCacheLayout, ScalesWithTheFontSize) {
    TextBox small, big;
    small.size = 10;
    big.size = 40;
    EXPECT_NEAR(text.measure("Float Park", big), 4 * text.measure("Float Park", small), 0.5f);
}
