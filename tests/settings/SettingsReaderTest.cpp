// SettingsReaderTest.cpp — the number conversions behind the settings file's values.
#include "settings/SettingsReader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// One text and the number it must give. An empty optional means that the text starts with no
// number, or with one outside the range of std::int32_t.
struct DecimalCase {
    std::string_view text;
    std::optional<std::int32_t> number;
};

// Only the leading number counts: "0x10" gives 0 because reading stops at the x, and "35 7" gives
// 35. A digit must follow the sign at once, so "+-3" and "- 3" give nothing.
TEST(SettingsReader, DecimalSkipsWhiteSpaceTakesOneSignAndStopsAtTheFirstOtherCharacter) {
    // Taken from numeric_limits because C++ has no negative literals: 2147483648 would not fit a
    // 32-bit int before the minus applies.
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    const DecimalCase cases[] = {
        {"35", 35},
        {" 35", 35},
        {"\t35", 35},
        {"\r35", 35},
        {"\v35", 35},
        {"\f35", 35},
        {" \t\r\v\f35", 35},
        {"+35", 35},
        {"-35", -35},
        {"35abc", 35},
        {"35 7", 35},
        {"0x10", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", lowest},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"-21474836480", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"_35", std::nullopt},
        {"- 3", std::nullopt},
    };
    for (const DecimalCase& c : cases) {
        // The quotes in the message make leading white space and the empty text visible.
        EXPECT_EQ(settings::parseDecimal(c.text), c.number) << '"' << c.text << '"';
    }
}

struct HexCase {
    std::string_view text;
    std::optional<std::uint32_t> number;
};

// A minus sign wraps modulo 2^32: "-0x10" is 4294967296 - 16 = 0xfffffff0. The value decides what
// overflows, not the number of digits: "0000000000ff" is 0xff, while "100000000" is 2^32 and gives
// nothing.
TEST(SettingsReader, HexadecimalTakesEitherCaseAPrefixAndASignModulo32Bits) {
    const HexCase cases[] = {
        {"ff", 0xffu},
        {"FF", 0xffu},
        {"aBcDeF", 0xabcdefu},
        {"09afAF", 0x09afafu},
        {"1234abcg", 0x1234abcu},
        {"0x1f", 0x1fu},
        {"0X1F", 0x1fu},
        {" \t\r\v\f1a", 0x1au},
        {"+1a", 0x1au},
        {"-1", 0xffffffffu},
        {"-0x10", 0xfffffff0u},
        {"ffffffff", 0xffffffffu},
        {"0000000000ff", 0xffu},
        // "0x" is a prefix only when a digit follows; otherwise the 0 is the number.
        {"0x", 0u},
        {"0xg", 0u},
        {"100000000", std::nullopt},
        {"ffffffff0", std::nullopt},
        {"", std::nullopt},
        {"g", std::nullopt},
        {"x1", std::nullopt},
        {"-", std::nullopt},
    };
    for (const HexCase& c : cases) {
        EXPECT_EQ(settings::parseHexadecimal(c.text), c.number) << '"' << c.text << '"';
    }
}

} // namespace
