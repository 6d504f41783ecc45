// The browser. The window's frames come from the page's animation loop: main hands the app over
// and returns, and the app lives on in the page. An off-screen script runs on a thread of its
// own, where the run may wait for its workers exactly as on the desktop (so it repeats exactly)
// while the page's main thread, which must never wait, stays free to serve the files and the
// workers. Every file change is flushed to IndexedDB right after it is made.
#include "engine/ScriptDriver.h"
#include "main/Run.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebStore.h"

#include <emscripten.h>
#include <pthread.h>

#include <iostream>
#include <sstream>

namespace bb::app {
namespace {

// The script's thread runs the whole app, as main's thread does on the desktop.
constexpr std::size_t kScriptStack = 8u * 1024u * 1024u;

// The window's frames. Each new screen is named on the console, for the page's tests and for
// anyone looking at the page's console.
std::string g_shownScreen;

void frame(void* arg) {
    auto* app = static_cast<App*>(arg);
    if (app->engine().quitting()) {
        // The menu's quit: the page cannot close itself, so the app stops drawing and says so.
        emscripten_cancel_main_loop();
        app->finish();
        platform::web::waitForStore();
        platform::web::tellPageEnded();
        return;
    }
    app->engine().runFrame();
    static bool first = true;
    if (first) {
        // Only now does the page fetch what it left for later, so those downloads do not hold
        // back the first picture. The console line is what the browser tests and the benchmark
        // wait for.
        first = false;
        std::cout << "first frame" << std::endl;
        platform::web::tellFirstFrame();
    }
    if (std::string name = app->engine().screens().activeName(); name != g_shownScreen) {
        g_shownScreen = name;
        std::cout << "screen " << name << std::endl;
    }
}

struct Failure {
    std::size_t line = 0;
    std::string text;
    std::string reason;
};

void* scriptThread(void* arg) {
    std::unique_ptr<AppOptions> options(static_cast<AppOptions*>(arg));
    Failure failure;
    std::ostringstream err;
    const int status = runScriptHere(*options, err, [&failure](engine::ScriptDriver& driver) {
        driver.setLineReport([&failure](std::size_t n, std::string_view line, const Status& s) {
            if (line.empty() || line.front() == '#') return;
            std::cout << (s ? "ok " : "failed ") << n << ": " << line << std::endl;
            if (!s) failure = Failure{n, std::string(line), s.error().message};
        });
    });
    // What the run wrote is in IndexedDB before the run says it is over, so a page opened after
    // the last line finds it.
    platform::web::waitForStore();
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) std::cout << line << std::endl;
    if (status == 0) {
        std::cout << "script passed" << std::endl;
    } else if (failure.line > 0) {
        std::cout << "script failed: " << failure.line << ": " << failure.text << ": " << failure.reason << std::endl;
    } else {
        const char* why = status == 2 ? "the script cannot be read"
                          : status == kExitAlreadyOpen ? "the app is already open on this store"
                                                       : "the app did not start";
        std::cout << "script failed: 0: " << why << std::endl;
    }
    return nullptr;
}

} // namespace

int runScript(const AppOptions& options) {
    platform::web::flushStoreAfterEachChange();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kScriptStack);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    auto* copy = new AppOptions(options);
    const int rc = pthread_create(&thread, &attr, scriptThread, copy);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete copy;
        std::cout << "script failed: 0: no thread for the script" << std::endl;
        return 1;
    }
    return 0;
}

int runWindow(const AppOptions& options) {
    platform::web::flushStoreAfterEachChange();
    platform::web::expectLateFiles();
    int status = 0;
    auto app = bootApp(options, status);
    if (!app) return status;
    // The app lives as long as the page; the browser calls frame() before each repaint.
    emscripten_set_main_loop_arg(frame, app.release(), 0, false);
    return 0;
}

} // namespace bb::app
