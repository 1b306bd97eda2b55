#pragma once
// The one place that knows where the coroutine support lives: the standard
// header on current toolchains, <experimental/coroutine> on clang 14 with libc++.

#if __has_include(<coroutine>) && !defined(ANIMALS_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace rt::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace rt::coro
#else
#include <experimental/coroutine>
// This library's coroutine support is the older one by design; its
// deprecation notice would otherwise fail every build with warnings as errors.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace rt::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace rt::coro
#endif
