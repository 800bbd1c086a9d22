// SettingsReader.cpp — the lenient pair reader behind the settings file.
#include "settings/SettingsReader.hpp"

#include <cstdint>
#include <string>

namespace settings {

namespace {

// A fixed set, independent of the locale and well defined for negative char values, unlike a bare
// std::isspace call.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

// Returns -1 for anything that is not a hexadecimal digit. Letters give 10 to 15, which
// readMagnitude rejects when the base is 10.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Skips leading white space and one sign; returns whether the sign was a minus.
bool skipBlanksAndSign(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    // Only one sign is taken: in "+-5" the minus stays, no digit is found there and the parse
    // fails.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        return text[pos++] == '-';
    }
    return false;
}

// Reads digits of the given base from pos into a magnitude capped just above `limit`.
std::optional<std::uint64_t> readMagnitude(std::string_view text, std::size_t pos, int base,
                                           std::uint64_t limit) {
    std::uint64_t magnitude = 0;
    bool anyDigit = false;
    for (; pos < text.size(); ++pos) {
        const int digit = hexDigit(text[pos]);
        if (digit < 0 || digit >= base) {
            // Text after the digits is ignored, so "80\r" reads as 80.
            break;
        }
        anyDigit = true;
        // Once past the limit the value stops growing but digits are still consumed. A long number
        // therefore cannot overflow 64 bits and come back looking small.
        if (magnitude <= limit) {
            magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    return magnitude;
}

// On failure the field keeps its earlier value and checksumRead is cleared, until a later checksum
// pair parses and sets it again.
void storeDecimal(std::string_view value, std::int32_t& field, StoredValues& values) {
    if (const auto number = parseDecimal(value)) {
        field = *number;
    } else {
        values.checksumRead = false;
    }
}

// Pairs apply in file order, so a repeated key overwrites the earlier value. Keys must match
// exactly; unknown ones are ignored.
void handlePair(std::string_view key, std::string_view value, StoredValues& values) {
    if (key == "version") {
        storeDecimal(value, values.version, values);
    } else if (key == "music") {
        storeDecimal(value, values.music, values);
    } else if (key == "effects") {
        storeDecimal(value, values.effects, values);
    } else if (key == "fullscreen") {
        storeDecimal(value, values.fullscreen, values);
    } else if (key == "russian") {
        storeDecimal(value, values.russian, values);
    } else if (key == "checksum") {
        if (const auto number = parseHexadecimal(value)) {
            values.checksum = *number;
            values.checksumRead = true;
        } else {
            values.checksumRead = false;
        }
    }
}

} // namespace

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    std::size_t pos = 0;
    const bool negative = skipBlanksAndSign(text, pos);
    constexpr std::uint64_t largest = 2147483648u; // magnitude of the most negative value
    const auto magnitude = readMagnitude(text, pos, 10, largest);
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (!magnitude || *magnitude > (negative ? largest : largest - 1)) {
        return std::nullopt;
    }
    // Negated in 64 bits because 2147483648 does not fit in an int32_t.
    const auto signedMagnitude = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

std::optional<std::uint32_t> parseHexadecimal(std::string_view text) {
    std::size_t pos = 0;
    const bool negative = skipBlanksAndSign(text, pos);
    // "0x" counts as a prefix only when a hexadecimal digit follows; otherwise the 0 is the number.
    if (pos + 2 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        hexDigit(text[pos + 2]) >= 0) {
        pos += 2;
    }
    constexpr std::uint64_t largest = 0xFFFFFFFFu;
    const auto magnitude = readMagnitude(text, pos, 16, largest);
    if (!magnitude || *magnitude > largest) {
        return std::nullopt;
    }
    const auto number = static_cast<std::uint32_t>(*magnitude);
    // A minus wraps modulo 2^32, so "-1" becomes 0xFFFFFFFF.
    return negative ? static_cast<std::uint32_t>(0u - number) : number;
}

// The key runs to the next '=', across line breaks. A line without '=' is therefore joined to the
// following key, which then matches nothing. The value is the rest of the line, and a last line
// without a newline still counts.
StoredValues readStoredValues(std::istream& in) {
    StoredValues values;
    std::string key;
    std::string value;
    while (std::getline(in, key, '=')) {
        if (in.eof()) {
            break; // a key that ran into the end of the file has no value
        }
        if (!std::getline(in, value)) {
            break; // the file ended right after the '='
        }
        handlePair(key, value, values);
    }
    return values;
}

// Checks ranges and that a checksum was read, not that it matches; loadSettings compares it. A
// flag of 2 is refused here, not taken as off.
bool usable(const StoredValues& values) {
    const auto percent = [](std::int32_t v) { return v >= 0 && v <= 100; };
    const auto flag = [](std::int32_t v) { return v == 0 || v == 1; };
    return values.version == 1 && percent(values.music) && percent(values.effects) &&
           flag(values.fullscreen) && flag(values.russian) && values.checksumRead;
}

} // namespace settings
