#pragma once

#include <filesystem>
#include <map>

#include "autoplay/tablet.h"

namespace autoplay {

/// Takes the pictures of a run.
class Photographer : public Watcher {
 public:
  struct Settings {
    std::string folder;
    bool ofEachScene = false;  ///< Its start, middle and end.
    double everySeconds = 0;   ///< 0 for never.
  };

  Photographer(Tablet& tablet, Settings settings)
      : tablet_(tablet), settings_(std::move(settings)) {}

  /// Of the last frame, as <name>.png in the folder; nothing without one.
  void Shoot(const std::string& name) { Save(tablet_.screen.Snap(), name); }

  void OnFrame() override;
  void OnLeave(const Visit& visit) override;

 private:
  std::string NameOf(const Visit& visit, const std::string& moment) const;
  void Save(const LazyScreen::Snapshot& snapshot, const std::string& name);

  Tablet& tablet_;
  Settings settings_;
  /// Of this visit, by their time. Where its middle lies is known only when it is over.
  std::map<double, LazyScreen::Snapshot> film_;
  std::map<std::string, std::size_t> mostMoves_;  ///< By pack and scene.
  double nextTimed_ = 0;                          ///< Seconds into the visit.
};

}  // namespace autoplay
