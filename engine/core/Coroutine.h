#pragma once
// The coroutine library under its standard names. Some standard libraries (the browser build's
// libc++) still ship it only as <experimental/coroutine>; there its types are brought into std, and
// the compiler finds the traits in std::experimental by itself.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
