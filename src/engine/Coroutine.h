#pragma once
// The coroutine library under one name: older libc++ (the browser build's) has it only as
// <experimental/coroutine>, in std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::co
#endif
