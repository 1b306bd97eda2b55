/*
 * Turns a colour written as HTML text into a Color. Text with a leading '#' goes to the hex
 * parser; anything else is looked up in a fixed table of names, ignoring case. Both paths hand
 * channels from 0 to 255 to Color::FromBytes, and text that neither accepts gives nullopt.
 */
#include "platform/Colour.h"

#include <array>
#include <cstdint>

namespace rt {

namespace {

struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;  // 0xRRGGBB
};

// The colour names of HTML, with their usual values.
constexpr std::array<NamedColour, 23> kNamedColours{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x00008B}, {"fuchsia", 0xFF00FF},   {"gray", 0x808080},
    {"green", 0x008000},   {"grey", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lies outside 0 to 15, so ParseHex can tell a bad character from the digit 0.
    return -1;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// `digits` without the '#': 3 or 4 digits (each one doubled) or 6 or 8.
std::optional<Color> ParseHex(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 255, so the 3 and 6 digit forms come out opaque.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (std::size_t c = 0; c < channels; ++c) {
        // In the short form both halves read the same digit: "F80" gives 15 * 16 + 15 = 255, 8 *
        // 16 + 8 = 136 and 0. In the long form channel c takes digits 2c and 2c + 1.
        int high = HexDigit(digits[shortForm ? c : 2 * c]);
        int low = HexDigit(digits[shortForm ? c : 2 * c + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[c] = high * 16 + low;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
    // The whole text must match, so surrounding spaces or an empty text find nothing. The shifts
    // split 0xRRGGBB: orange, 0xFFA500, gives 255, 165 and 0.
    for (const NamedColour& named : kNamedColours)
        if (EqualsIgnoringCase(text, named.name))
            return Color::FromBytes(int(named.rgb >> 16), int(named.rgb >> 8 & 0xFF),
                                    int(named.rgb & 0xFF));
    return std::nullopt;
}

}  // namespace rt
