/*
 * Runs ParseHtmlColor over two tables, one of texts it must turn into an exact colour and one of
 * texts it must refuse with an empty optional. The accepted forms are a hash with 3, 4, 6 or 8 hex
 * digits and a set of colour names in either letter case.
 */
#include <gtest/gtest.h>

#include "platform/Colour.h"

namespace rt {
namespace {

TEST(ColourTest, ParsesHexAndNames) {
    struct Case {
        const char* text;
        Color expected;
    };
    // In the short forms each digit is doubled, so "#1a2" gives 0x11, 0xAA, 0x22, and a fourth
    // digit is alpha: the 8 in "#1a28" becomes 0x88.
    const Case cases[] = {
        {"#F00", Color::FromBytes(255, 0, 0)},
        {"#1a2", Color::FromBytes(0x11, 0xAA, 0x22)},
        {"#1a28", Color::FromBytes(0x11, 0xAA, 0x22, 0x88)},
        {"#12aBcD", Color::FromBytes(0x12, 0xAB, 0xCD)},
        {"#12345678", Color::FromBytes(0x12, 0x34, 0x56, 0x78)},
        {"#00000000", Color::Clear()},
        {"#FFFFFF", Color::White()},
        {"red", Color::FromBytes(255, 0, 0)},
        {"RED", Color::FromBytes(255, 0, 0)},
        {"DarkBlue", Color::FromBytes(0, 0, 0x8B)},
        {"lightblue", Color::FromBytes(0xAD, 0xD8, 0xE6)},
        {"cyan", Color::FromBytes(0, 255, 255)},
        {"aqua", Color::FromBytes(0, 255, 255)},
        {"blue", Color::FromBytes(0, 0, 255)},
        {"purple", Color::FromBytes(0x80, 0, 0x80)},
        {"yellow", Color::FromBytes(255, 255, 0)},
        {"lime", Color::FromBytes(0, 255, 0)},
        {"green", Color::FromBytes(0, 0x80, 0)},
        {"fuchsia", Color::FromBytes(255, 0, 255)},
        {"magenta", Color::FromBytes(255, 0, 255)},
        {"white", Color::White()},
        {"silver", Color::FromBytes(0xC0, 0xC0, 0xC0)},
        {"grey", Color::FromBytes(0x80, 0x80, 0x80)},
        {"Gray", Color::FromBytes(0x80, 0x80, 0x80)},
        {"black", Color::Black()},
        {"orange", Color::FromBytes(0xFF, 0xA5, 0)},
        {"brown", Color::FromBytes(0xA5, 0x2A, 0x2A)},
        {"maroon", Color::FromBytes(0x80, 0, 0)},
        {"olive", Color::FromBytes(0x80, 0x80, 0)},
        {"navy", Color::FromBytes(0, 0, 0x80)},
        {"teal", Color::FromBytes(0, 0x80, 0x80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Color> parsed = ParseHtmlColor(c.text);
        // The next line reads the optional, so an empty one has to end the test here.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(ColourTest, RejectsEverythingElse) {
    const char* bad[] = {"",        "#",         "F00",        "FF0000",  "#F0",
                         "#F0000",  "#FF00000",  "#FF0000000", "#GG0000", "#12 456",
                         "#-12345", "# F00",     " red",       "red ",    "reds",
                         "re",      "darkblue2", "dark blue",  "#0x1234", "rgb(1,2,3)"};
    // The explicit length in the check after this loop keeps the zero byte in the text. Built from
    // a plain C string, the view would stop at "red" and parse.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseHtmlColor(text).has_value());
    }
    // A name with a zero byte inside is not the name.
    EXPECT_FALSE(ParseHtmlColor(std::string_view("red\0", 4)).has_value());
}

}  // namespace
}  // namespace rt
