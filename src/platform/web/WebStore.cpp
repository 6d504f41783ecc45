// The browser's side of the data folder. The page's script (pre.js) keeps the count of flushes
// asked for and ended in Module.bbStore; everything here runs that script on the page's main
// thread, where the file system lives, and waits for it only on other threads.
#include "platform/web/WebStore.h"

#include "base/Blocking.h"
#include "base/Files.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <thread>

namespace bb::platform::web {
namespace {

void waitFor(int ticket) {
    if (!threads::mayBlock()) return;
    while (MAIN_THREAD_EM_ASM_INT({ return Module.bbStore.ended; }) < ticket)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

} // namespace

void flushStore() { waitFor(MAIN_THREAD_EM_ASM_INT({ return Module.bbStore.flush(); })); }

void waitForStore() { waitFor(MAIN_THREAD_EM_ASM_INT({ return Module.bbStore.asked; })); }

void flushStoreAfterEachChange() { files::setChangeListener(flushStore); }

void tellPageEnded() {
    MAIN_THREAD_EM_ASM({
        if (Module.bbEnded) Module.bbEnded();
    });
}

} // namespace bb::platform::web
