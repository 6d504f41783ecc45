#pragma once
// The data folder in the browser: a folder of the page's memory file system that the page loads
// from IndexedDB before the app starts (src/platform/web/pre.js). These send the changes back.
namespace bb::platform::web {

/// Sends every change of the data folder to IndexedDB. On the page's main thread it starts the
/// transfer and returns (the transfer ends between frames); on any other thread it also waits
/// until IndexedDB holds the changes. Flushes asked for during a transfer make one more.
void flushStore();
/// Waits until every flush asked for so far has ended (on the page's main thread it only asks).
void waitForStore();
/// Makes every file change of the app (base/Files) flush the store right after it.
void flushStoreAfterEachChange();
/// Tells the page that the app has ended by its own quit.
void tellPageEnded();

} // namespace bb::platform::web
