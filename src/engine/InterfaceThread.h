#pragma once
// Which thread runs the frames. The engine claims the thread it is made on; the node tree, the
// jobs' completions and everything a frame touches belong to that thread alone, and debug builds
// check it where the tree changes (BB_ON_INTERFACE_THREAD in the node's mutating functions).
#include "base/Check.h"

namespace bb::engine::interfaceThread {

/// Makes the calling thread the interface thread (the engine does, when it is made).
void claim();
/// Lets go of the claim (the engine, when it goes): then every thread passes the check.
void release();
/// True on the interface thread, and on every thread while none is claimed.
bool here();

} // namespace bb::engine::interfaceThread

/// Debug builds stop at once, as at any broken precondition, when the calling thread is not the
/// interface thread; release builds leave the check out.
#ifndef NDEBUG
#define BB_ON_INTERFACE_THREAD() \
    ((void)BB_REQUIRE(::bb::engine::interfaceThread::here(), "only the interface thread may touch this"))
#else
#define BB_ON_INTERFACE_THREAD() ((void)0)
#endif
