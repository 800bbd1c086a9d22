// Input.cpp — headless keyboard: a key is held exactly while a test says so.
#include "headless/Records.hpp"
#include "kelvo/Input.hpp"

#include <optional>

namespace kelvo {

namespace {

// The record slot of a key; none for a value outside the enumeration, which reads as not held
// and cannot be held.
std::optional<std::size_t> keySlot(Key key) {
    switch (key) {
    case Key::W:
    case Key::A:
    case Key::S:
    case Key::D:
    case Key::Up:
    case Key::Left:
    case Key::Down:
    case Key::Right:
    case Key::Confirm1:
    case Key::Confirm2:
    case Key::Escape:
    case Key::F3:
        return static_cast<std::size_t>(key);
    }
    return std::nullopt;
}

} // namespace

bool Input::isKeyPressed(Key key) {
    const std::optional<std::size_t> slot = keySlot(key);
    return slot.has_value() && headless::detail::records().heldKeys[*slot];
}

namespace headless {

void setKeyHeld(Key key, bool held) {
    if (const std::optional<std::size_t> slot = keySlot(key)) {
        detail::records().heldKeys[*slot] = held;
    }
}

void releaseAllKeys() {
    detail::records().heldKeys.fill(false);
}

} // namespace headless

} // namespace kelvo
