#pragma once
// The coroutine library under its standard names. The web build's C++ library (libc++ 13) has it
// only as <experimental/coroutine>; there the names the engine uses are brought into std, and
// the web build turns off clang's warning that the experimental header is deprecated.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
