#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "engine/base/statics.h"
#include "engine/scene/callback.h"
#include "engine/scene/ref.h"

namespace engine {

/// A component's subscription: `{this, &Closet::Fill}`, or `{this, lambda}`. It holds the component
/// weakly and falls silent when that is destroyed.
template <class... Args>
class Listener {
 public:
  template <class Owner, class Code>
  Listener(Owner* owner, Code code) : owner_(owner), component_(owner) {
    if constexpr (std::is_member_function_pointer_v<Code>) {
      static_assert(std::is_void_v<std::invoke_result_t<Code, Owner*, Args...>>,
                    "a task that nobody spawns never runs");
      static_assert(sizeof code == sizeof identity_);
      std::memcpy(identity_.data(), &code, sizeof code);
      code_ = [owner, code](Args... args) { (owner->*code)(args...); };
    } else {
      static const char lambdaKind = 0;
      identity_[0] = &lambdaKind;
      code_ = std::move(code);
    }
  }

  bool operator==(const Listener& other) const {
    return owner_ == other.owner_ && identity_ == other.identity_;
  }
  void operator()(Args... args) const {
    if (owner_) Guard(component_, [&] { code_(args...); });
  }

 private:
  Ref<Entity> owner_;
  const Component* component_;
  std::array<const void*, 2> identity_{};
  std::function<void(Args...)> code_;
};

/// Calls its listeners in subscription order, on the list as it stood at the raise.
template <class... Args>
class Event {
 public:
  void operator+=(Listener<Args...> listener) { listeners_.push_back(std::move(listener)); }
  /// Removes the last equal listener.
  void operator-=(const Listener<Args...>& listener) {
    for (auto each = listeners_.end(); each != listeners_.begin();) {
      if (*--each == listener) {
        listeners_.erase(each);
        return;
      }
    }
  }
  void Clear() { listeners_.clear(); }
  bool HasListeners() const { return !listeners_.empty(); }

  void operator()(Args... args) const {
    for (const auto& listener : std::vector(listeners_)) listener(args...);
  }

 private:
  std::vector<Listener<Args...>> listeners_;
};

/// An event with static storage, emptied with the app.
template <class... Args>
class StaticEvent final : public Event<Args...>, Resettable {
  void Reset() override { this->Clear(); }
};

}  // namespace engine
