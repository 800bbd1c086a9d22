// Records.cpp — the one instance of the headless records and the call that forgets them.
#include "headless/Records.hpp"

namespace kelvo::headless {

detail::Records& detail::records() {
    static Records instance;
    return instance;
}

void clearRecords() {
    detail::Records& r = detail::records();
    r.sounds.clear();
    r.music.clear();
    r.fullscreen.clear();
}

} // namespace kelvo::headless
