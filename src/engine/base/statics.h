#pragma once

#include <utility>

namespace engine {

class Resettable {
 public:
  Resettable(const Resettable&) = delete;
  Resettable& operator=(const Resettable&) = delete;

  /// Puts every static back on its first value. The app does this when it starts and ends.
  static void ResetAll() {
    for (Resettable* each = first_; each; each = each->next_) each->Reset();
  }

 protected:
  Resettable() : next_(std::exchange(first_, this)) {}
  ~Resettable() = default;
  virtual void Reset() = 0;

 private:
  static inline Resettable* first_ = nullptr;
  Resettable* next_;
};

/// State that belongs to one run of the app. Only for variables with static storage:
/// `static inline Static<int> clipId{-1};`, then `*clipId` or `clipId = 3`.
template <class T>
class Static final : Resettable {
 public:
  Static() = default;
  explicit Static(T first) : initial_(first), value_(std::move(first)) {}

  T& operator*() { return value_; }
  T* operator->() { return &value_; }
  Static& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }

 private:
  void Reset() override { value_ = initial_; }

  T initial_{};
  T value_{};
};

}  // namespace engine
