#pragma once

// The C++20 coroutine names in std. The browser build's libc++ (13) still keeps them under
// std::experimental, which its compiler (clang 14) accepts for C++20 coroutines too.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
