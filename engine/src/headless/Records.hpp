// Records.hpp — the process-wide state of the headless backend: the keys that tests hold and
// what the game asked of the audio engine and the window. Single-threaded, like the tests.
#pragma once

#include "kelvo/headless/Headless.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo::headless::detail {

// One slot per value of kelvo::Key; value 4 has no key and stays unused.
constexpr std::size_t keySlots = 13;

struct Records {
    std::array<bool, keySlots> heldKeys{};
    std::vector<PlayedSound> sounds;
    std::vector<MusicCall> music;
    std::vector<bool> fullscreen;
    std::uint64_t frameLimit = 0;
};

Records& records();

} // namespace kelvo::headless::detail
