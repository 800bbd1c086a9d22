// Phrase.hpp — a text of the screens in both languages; the language setting picks one at
// the place and in the frame where it is drawn.
#pragma once

#include <string_view>

namespace drawing {

struct Phrase {
    std::string_view english;
    std::string_view russian;

    constexpr std::string_view in(bool useRussian) const { return useRussian ? russian : english; }
};

} // namespace drawing
