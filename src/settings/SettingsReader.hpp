// SettingsReader.hpp — reads the key=value pairs of a settings file into raw numbers.
//
// The reader is lenient about layout (any key order, duplicates, unknown lines, text after a
// number) and strict about meaning: only the checksum decides whether the values are trusted.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string_view>

namespace settings {

struct StoredValues {
    std::int32_t version = 0;
    std::int32_t music = -1;
    std::int32_t effects = -1;
    std::int32_t fullscreen = -1;
    std::int32_t russian = -1;
    std::uint32_t checksum = 0;
    bool checksumRead = false;
};

// Leading white space, an optional sign, decimal digits; the rest of the text is ignored.
// Empty when there is no digit or the number does not fit 32 signed bits.
std::optional<std::int32_t> parseDecimal(std::string_view text);
// Leading white space, an optional sign (a minus negates modulo 2^32), an optional 0x or 0X,
// hexadecimal digits in either case. Empty when there is no digit or it needs more than 32 bits.
std::optional<std::uint32_t> parseHexadecimal(std::string_view text);

// Reads pairs until the stream is exhausted. A key runs up to the next '=', across line ends;
// a value runs up to the next line feed.
StoredValues readStoredValues(std::istream& in);

// The values are in range and a checksum was read.
bool usable(const StoredValues& values);

} // namespace settings
