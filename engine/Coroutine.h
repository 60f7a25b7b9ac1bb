#pragma once
// The coroutine types the routines are built on. Compilers whose library predates C++20's
// <coroutine> (the web build's libc++) still ship the same types as a technical specification;
// the engine names them through eng::coro so that both builds compile the same routines.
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
