// The page's calls into the app (exported to pre.js, always on the page's main thread) and the
// app's calls to the page.
#include "platform/web/WebPage.h"

#include "platform/LateFiles.h"
#include "platform/SystemBack.h"

#include <emscripten.h>

extern "C" {

/// pre.js: every file of the rest of the asset tree is in the memory file system.
EMSCRIPTEN_KEEPALIVE void bb_web_assets_arrived() { bb::platform::late::assetsArrive(); }

/// pre.js: a font file has been added to the font folders.
EMSCRIPTEN_KEEPALIVE void bb_web_fonts_arrived() { bb::platform::late::fontsArrive(); }

/// pre.js: the browser's back (the page's history went back), which the app takes as its back key.
EMSCRIPTEN_KEEPALIVE void bb_web_back() { bb::platform::systemBack::request(); }

} // extern "C"

namespace bb::platform::web {

void expectLateFiles() {
    // A scripted run, or a page whose files came from the service worker's cache fast enough,
    // may already have them all.
    if (!EM_ASM_INT({ return Module.bbLate && Module.bbLate.assetsIn ? 1 : 0; })) late::expectAssets();
}

void tellFirstFrame() {
    EM_ASM({
        if (Module.bbFirstFrame) Module.bbFirstFrame();
    });
}

} // namespace bb::platform::web
