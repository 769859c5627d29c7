#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace engine {
namespace detail {

template <class T>
struct TaskResult {
  void return_value(T result) { value = std::move(result); }
  T Take() { return std::move(*value); }
  std::optional<T> value;
};

template <>
struct TaskResult<void> {
  void return_void() {}
  void Take() {}
};

}  // namespace detail

/// A coroutine that owns its frame. It starts when it is awaited or handed to `Spawn` or
/// `StartRoutine`, and runs to its first wait inside that call.
///
/// Coroutines take their parameters by value and are never capturing lambdas. g++ 12 destroys a
/// lambda or a braced temporary twice when it is written inside a `co_await` expression and holds
/// more than plain pointers and numbers: give it a name first.
template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type : detail::TaskResult<T> {
    struct ResumeCaller : std::suspend_always {
      std::coroutine_handle<> await_suspend(Handle done) noexcept { return done.promise().caller; }
    };

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() { return {}; }
    ResumeCaller final_suspend() noexcept { return {}; }
    void unhandled_exception() { failure = std::current_exception(); }

    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr failure;
  };

  Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
  Task& operator=(Task&& other) noexcept {
    std::swap(frame_, other.frame_);
    return *this;
  }
  ~Task() {
    if (frame_) frame_.destroy();
  }

  bool await_ready() const { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
    frame_.promise().caller = caller;
    return frame_;
  }
  T await_resume() {
    if (frame_.promise().failure) std::rethrow_exception(frame_.promise().failure);
    return frame_.promise().Take();
  }

 private:
  friend class Scheduler;
  explicit Task(Handle frame) : frame_(frame) {}

  Handle frame_;
};

}  // namespace engine
