#pragma once

#include "game/core/engine.h"

class TransformUtility {
 public:
  /// They go at the end of the frame.
  static void DestroyChildren(const Ref<Object>& transform) {
    if (!transform) return;
    for (Object* child : transform->Children()) Destroy(child);
  }
  static std::vector<Object*> GetChildren(const Ref<Object>& transform) {
    return transform->Children();
  }
};
