/*
 * Gathers costs frame by frame and prints them as tables at the end. Each frame is booked to the
 * scene of the current visit, either as loading or as play, and the texture pages of a scene's
 * heaviest moment are kept with it. The end of a round adds a snapshot of heap, process memory and
 * sounds, so that growth from round to round shows. Printing ends with the comparison against a
 * bare window, which launches other programs.
 */
#include "autoplay/bench.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "autoplay/bare_window.h"
#include "autoplay/sight.h"
#include "desktop/system_clock.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"

namespace autoplay {
namespace {

constexpr double kMegabyte = 1 << 20;

std::size_t AudioSourceCount() {
  std::size_t count = 0;
  for (const auto& root : engine::TheWorld().Roots()) {
    count += root->FindAllInChildren<engine::AudioSource>(true).size();
  }
  return count;
}

}  // namespace

void Bench::Histogram::Add(double seconds) {
  // Steps are 5 microseconds wide, so 1.2 ms falls in step 240, while 12.3 ms would be step 2460
  // and is held to the last, 1999.
  ++counts_[std::clamp<double>(seconds / kStep, 0, counts_.size() - 1)];
  ++frames_;
  sum_ += seconds;
}

// Counts up from the shortest frames until the share is reached, and gives the upper edge of that
// step. The result is at most 10 ms, however long the frames were, whereas the mean uses the true
// sum. With no frames it is 0.
double Bench::Histogram::Percentile(double share) const {
  std::size_t step = 0;
  for (int below = 0; below < share * frames_; ++step) below += counts_[step];
  return step * kStep;
}

Bench::Bench(Tablet& tablet) : tablet_(tablet) {
  tablet.screen.eager = true;
  tablet.workers.eager = true;
  tablet.speaker.heard = true;
}

// The reference holds only until another scene is added, since the vector may then move its
// elements. Visits with the same title share one entry.
Bench::Scene& Bench::SceneOf(const Visit& visit) {
  const auto found = std::ranges::find(scenes_, visit.Title(), &Scene::title);
  return found != scenes_.end() ? *found : scenes_.emplace_back(visit.Title());
}

void Bench::OnFrame() {
  Scene& scene = SceneOf(tablet_.visit);
  scene.drawCalls = std::max(scene.drawCalls, tablet_.screen.DrawCalls());
  // Only a new maximum replaces the list of pages, so it belongs to the same moment as
  // `textureBytes`.
  if (tablet_.screen.TextureBytes() > scene.textureBytes) {
    scene.textureBytes = tablet_.screen.TextureBytes();
    scene.pages = PagesHeld();
  }
  // Pages from that moment may be drawn larger later on, so those still alive keep lowering their
  // figure. A page that is gone keeps its last one.
  for (PageHeld& held : scene.pages) {
    if (const auto page = held.page.lock()) {
      held.texelsPerPixel = std::min(held.texelsPerPixel, page->leastTexelsPerPixel);
    }
  }
  // Enough for the driver to take the memory that it takes in play.
  constexpr int kFramesToADrawnOne = 200;
  if (tablet_.Frames() % kFramesToADrawnOne == 0) tablet_.screen.DrawLastFrame();
  // The other threads get the time that a device would give them before the next frame.
  const desktop::SystemClock wall;
  // What is left of the frame's time: a 16 ms frame that cost 4 ms leaves 12.
  const double rest = tablet_.FrameSeconds() - tablet_.LastFrameCost();
  tablet_.workers.WaitUntilIdle(rest);

  // Loading is what happens behind the closed fade, the switch itself, and the first picture.
  const bool first = std::exchange(drawnVisit_, tablet_.VisitCount()) != tablet_.VisitCount();
  // Costs add up over these frames until the first one of a new visit books the sum to that
  // visit's scene: 30 ms faded, 200 ms switching and 20 ms for the first picture make a load of
  // 250 ms. Such frames stay out of the histogram and the longest frame.
  if (first || tablet_.SceneJustSwitched() || FadedOut()) {
    load_ += tablet_.LastFrameCost();
    if (!first) return;
    scene.load = std::max(scene.load, std::exchange(load_, 0));
    return;
  }
  // Drops what was gathered in a fade that led to no new visit, or after the first picture, so
  // that it does not count towards the next load.
  load_ = 0;
  scene.work.Add(tablet_.LastFrameWork());
  scene.longestFrame = std::max(scene.longestFrame, tablet_.LastFrameCost());
}

void Bench::EndRound() {
  // Until the sounds of the way back have ended.
  tablet_.Wait(5);
  const struct mallinfo2 heap = mallinfo2();
  // uordblks is what is in use in malloc's arenas and hblkhd what it mapped separately for large
  // blocks. Freed memory that malloc still keeps shows in the resident figure instead.
  rounds_.push_back({static_cast<double>(heap.uordblks + heap.hblkhd), ProcessBytes("VmRSS:"),
                     ProcessBytes("VmHWM:"), AudioSourceCount(),
                     tablet_.machine.speaker.VoiceCount()});
}

void Bench::Print() const {
  std::printf("\n%-22s %8s %8s %11s %8s %6s %12s\n", "scene", "mean ms", "99% ms", "longest ms",
              "load ms", "draws", "textures MB");
  for (const Scene& scene : scenes_) {
    std::printf("%-22s %8.3f %8.3f %11.1f %8.1f %6d %12.1f\n", scene.title.c_str(),
                1e3 * scene.work.Mean(), 1e3 * scene.work.Percentile(0.99),
                1e3 * scene.longestFrame, 1e3 * scene.load, scene.drawCalls,
                scene.textureBytes / kMegabyte);
  }
  std::printf("\n%-6s %8s %12s %8s %14s %7s\n", "round", "heap MB", "resident MB", "peak MB",
              "audio sources", "voices");
  for (int number = 0; const Round& round : rounds_) {
    std::printf("%-6d %8.2f %12.1f %8.1f %14zu %7zu\n", ++number, round.heapBytes / kMegabyte,
                round.residentBytes / kMegabyte, round.peakBytes / kMegabyte, round.audioSources,
                round.voices);
  }
  // The menu is where a device has least to spare: it is seen at every round.
  PrintPages("MainMenu");
  // Comes last because it can throw, and the tables are printed by then.
  CompareWithBareWindow(tablet_.screen.Size(), ProcessBytes("VmHWM:"));
}

std::vector<Bench::PageHeld> Bench::PagesHeld() {
  std::vector<PageHeld> held;
  for (const auto& page : engine::TheResources().DecodedPages()) {
    // The page is held weakly, so that measuring does not keep it in memory; its name and size are
    // copied to outlast it.
    held.push_back({page, page->File(), page->DecodedBytes(), page->leastTexelsPerPixel});
  }
  std::ranges::sort(held, std::greater(), &PageHeld::bytes);
  return held;
}

void Bench::PrintPages(const std::string& title) const {
  const auto found = std::ranges::find(scenes_, title, &Scene::title);
  if (found == scenes_.end() || found->pages.empty()) return;
  double total = 0;
  for (const PageHeld& page : found->pages) total += page.bytes;
  std::printf("\n%s at its most: %zu pages, %.1f MB\n%-44s %8s %16s\n", title.c_str(),
              found->pages.size(), total / kMegabyte, "page", "MB", "texels a pixel");
  for (const PageHeld& page : found->pages) {
    std::printf("%-44s %8.2f ", page.file.c_str(), page.bytes / kMegabyte);
    // An infinite figure was never lowered by a drawing.
    if (std::isfinite(page.texelsPerPixel)) {
      std::printf("%16.2f\n", page.texelsPerPixel);
    } else {
      std::printf("%16s\n", "not drawn");
    }
  }
}

}  // namespace autoplay
