// SettingsReaderFuzz.cpp — libFuzzer target for the settings file reader: any bytes must read
// without a crash, and values the reader accepts must survive being written and read again.
#include "settings/SettingsReader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    settings::parseDecimal(bytes);
    settings::parseHexadecimal(bytes);

    std::istringstream in(bytes);
    const settings::StoredValues values = settings::readStoredValues(in);
    if (!settings::usable(values)) {
        return 0;
    }
    std::ostringstream out;
    out << "version=" << values.version << "\nmusic=" << values.music << "\neffects=" << values.effects
        << "\nfullscreen=" << values.fullscreen << "\nrussian=" << values.russian << "\nchecksum=" << std::hex
        << values.checksum << "\n";
    std::istringstream again(out.str());
    const settings::StoredValues reread = settings::readStoredValues(again);
    if (reread.music != values.music || reread.effects != values.effects || reread.checksum != values.checksum ||
        reread.fullscreen != values.fullscreen || reread.russian != values.russian || !reread.checksumRead) {
        std::abort();
    }
    return 0;
}
