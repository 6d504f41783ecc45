/*
 * Picks the answer at build time, asking about the thread only under Emscripten.
 */
#include "base/Blocking.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>
#endif

namespace bb::threads {

bool mayBlock() {
#ifdef __EMSCRIPTEN__
    return !emscripten_is_main_browser_thread();
#else
    return true;
#endif
}

} // namespace bb::threads
