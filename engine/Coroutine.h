#pragma once
// The coroutine types the routines are built on. A standard library that predates C++20's
// <coroutine> (the web build's libc++) ships the same types as <experimental/coroutine>; the
// engine names them through eng::coro so that both builds compile the same routines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eng::coro
#endif
