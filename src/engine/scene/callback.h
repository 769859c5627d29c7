#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

/// Logs the exception being handled, unless it is a dead reference met by an owner whose scene has
/// been left.
void ReportFailure(const Component* owner);

/// Runs game code so that its failure is logged and goes no further.
template <class Code>
void Guard(const Component* owner, Code&& code) {
  try {
    code();
  } catch (...) {
    ReportFailure(owner);
  }
}

/// What `Component::Bind` gives: code together with the component that it keeps in memory.
template <class Code>
struct Bound {
  std::shared_ptr<Component> owner;
  Code code;

  template <class... Args>
  auto operator()(Args&&... args) const -> decltype(code(std::forward<Args>(args)...)) {
    return code(std::forward<Args>(args)...);
  }
};

/// Code to run later. A bare lambda is refused, since nothing would keep its `this` alive: use
/// `Bind`. Calling an empty one does nothing.
template <class... Args>
class CallbackOf {
 public:
  CallbackOf() = default;
  CallbackOf(std::nullptr_t) {}
  template <std::invocable<Args...> Code>
  CallbackOf(Bound<Code> bound) : owner_(std::move(bound.owner)), code_(std::move(bound.code)) {}

  explicit operator bool() const { return static_cast<bool>(code_); }
  void operator()(Args... args) const {
    if (!code_) return;
    const CallbackOf held = *this;  // The call may replace this very callback.
    Guard(held.owner_.get(), [&] { held.code_(args...); });
  }

 private:
  std::shared_ptr<Component> owner_;
  std::function<void(Args...)> code_;
};

using Callback = CallbackOf<>;

/// For code that touches no component except through a `Ref`.
template <class Code>
Bound<Code> Unowned(Code code) {
  return {nullptr, std::move(code)};
}

}  // namespace engine
