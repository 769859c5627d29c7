#pragma once

#include "engine/scene/object.h"
#include "engine/ui/image.h"

/// A copy of a template whose child "progress" is an image to fill. It is unseen until it has
/// progress to show.
class ProgressBar {
 public:
  ProgressBar() = default;
  ProgressBar(const engine::Object& barTemplate, engine::Object& parent, float scale);

  explicit operator bool() const { return static_cast<bool>(bar_); }
  engine::Image& Fill() const { return bar_->Child("progress").Get<engine::Image>(); }
  /// From 0 to 1.
  void Show(float progress) const;

 private:
  engine::Ref<engine::Object> bar_;
};
