#pragma once
// Whether the calling thread may wait for another one.
//
// The browser runs the page's main thread as an event loop: while it waits, no worker can start,
// and every file a worker opens goes through it. So on that thread the app never joins a thread or
// waits on a condition: what the desktop waits for there is polled once a frame instead, and the
// work goes on in the frames that follow. Everywhere else (the desktop, the browser's workers)
// waiting is fine.
namespace bb::threads {

/// False on the browser's main thread, true on every other thread and on the desktop.
bool mayBlock();

} // namespace bb::threads
