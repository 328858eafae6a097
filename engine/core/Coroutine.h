#pragma once
// std::coroutine_handle and the standard awaitables. The browser build's libc++ (13) still has
// them only as the coroutines TS, in <experimental/coroutine>; clang takes either.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
