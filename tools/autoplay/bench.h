#pragma once

#include <array>
#include <map>
#include <memory>

#include "autoplay/tablet.h"
#include "engine/assets/sprite.h"

namespace autoplay {

/// Measures what each scene costs, and what a round of packs leaves behind.
class Bench : public Watcher {
 public:
  /// From here on the tablet decodes and mixes as a device does.
  explicit Bench(Tablet& tablet);

  void OnFrame() override;
  void EndRound();
  void Print() const;

 private:
  /// Counts frames by their work, in memory that does not grow with the run.
  class Histogram {
   public:
    void Add(double seconds);
    double Mean() const { return frames_ ? sum_ / frames_ : 0; }
    double Percentile(double share) const;

   private:
    static constexpr double kStep = 5e-6;
    std::array<int, 2000> counts_{};  ///< The last takes all that is longer.
    int frames_ = 0;
    double sum_ = 0;
  };

  struct PageHeld {
    std::weak_ptr<const engine::Page> page;
    std::string file;
    std::size_t bytes;
    float texelsPerPixel;  ///< Where it was drawn largest; none when it was not drawn.
  };

  /// The last four are the worst seen.
  struct Scene {
    std::string title;
    Histogram work;
    double longestFrame = 0;
    double load = 0;
    int drawCalls = 0;
    std::size_t textureBytes = 0;
    /// The pages that it held when its textures were the most.
    std::vector<PageHeld> pages;
  };

  struct Round {
    double heapBytes;
    double residentBytes;
    double peakBytes;
    std::size_t audioSources;
    std::size_t voices;
  };

  Scene& SceneOf(const Visit& visit);
  static std::vector<PageHeld> PagesHeld();
  void PrintPages(const std::string& title) const;

  Tablet& tablet_;
  std::vector<Scene> scenes_;  ///< In the order first played.
  std::vector<Round> rounds_;
  int drawnVisit_ = 0;
  double load_ = 0;  ///< Of the change of scene that is under way.
};

}  // namespace autoplay
