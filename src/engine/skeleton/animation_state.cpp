/*
 * Plays animations on numbered tracks and poses a skeleton from them. Each track is a stack of
 * layers, in which a new one fades in over the older ones until it covers them and they are
 * erased. `Update` first moves time on, which only queues reports, then delivers them, lets
 * finished entries go and poses last, so the pose includes whatever the listeners changed.
 * Listeners run only from `Deliver`, outside the loops over the tracks, and may therefore set
 * animations freely.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

/// Where in its animation the entry stands.
float Phase(const TrackEntry& entry) {
  // With a duration of 2, a time of 2.5 gives 0.5 in a loop and 2 in a one-shot. The test for a
  // positive duration keeps `fmod` from dividing by zero.
  if (entry.Loops() && entry.Duration() > 0) return std::fmod(entry.time, entry.Duration());
  return std::min(entry.time, entry.Duration());
}

/// Takes the list by value: a listener may add to it or drop it.
template <typename Listener, typename... Arguments>
void Tell(std::vector<Listener> listeners, Arguments&... arguments) {
  // A listener added during this round is first told of the next report, and one dropped during it
  // is still told of this one.
  for (const Listener& listener : listeners) listener(arguments...);
}

}  // namespace

TrackEntry::Listener TrackEntry::IgnoringEntry(Callback callback) {
  return Unowned([callback = std::move(callback)](TrackEntry&) { callback(); });
}

void TrackEntry::DropListeners() {
  complete_.clear();
  end_.clear();
  event_.clear();
}

float AnimationState::Layer::Weight() const {
  // The comparison comes first so that a fade of 0 never reaches `smoothstep`, which would divide
  // by it. With a fade of 0.2, an age of 0.05 weighs about 0.16 and an age of 0.1 weighs 0.5.
  return age >= fade ? 1 : glm::smoothstep(0.0f, fade, age);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
  // An unknown name throws here, before the track is touched.
  const auto animation = skeleton_.GetData().GetAnimation(name);
  auto entry = std::make_shared<TrackEntry>(animation, track, loop);
  Replace(tracks_[track], {entry, animation->fade});
  // Tells the replaced entry's end before returning, unless a listener made this call: then the
  // report waits for the outer `Deliver`.
  Deliver();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::Current(int track) const {
  const auto found = tracks_.find(track);
  return found == tracks_.end() || found->second.empty() ? nullptr : found->second.back().entry;
}

void AnimationState::Replace(Track& track, Layer layer) {
  if (!track.empty()) {
    if (track.back().entry) reports_.push_back({Report::Kind::End, track.back().entry});
    // A layer that has had no time is dropped at once, so of two animations set in one frame the
    // second fades in from what was there before both.
    if (track.back().age == 0) track.pop_back();
  }
  // With nothing to fade from, the layer counts in full immediately. Thus the oldest layer of a
  // track always has weight 1.
  if (track.empty() || layer.fade <= 0) {
    track.clear();
    layer.fade = 0;
  }
  track.push_back(std::move(layer));
}

void AnimationState::Update(float seconds) {
  if (seconds > 0) {
    for (auto& [number, track] : tracks_) Advance(track, seconds);
    Deliver();
    // After the listeners, who may have put something else on the track.
    for (auto& [number, track] : tracks_) {
      const auto entry = Current(number);
      // `started_` holds back an entry whose first events are not queued yet, such as one that a
      // listener has just set.
      if (entry && entry->animation_->letGo && !entry->loop_ && entry->started_ &&
          entry->timeScale > 0 && entry->time >= entry->Duration()) {
        Replace(track, {nullptr, entry->animation_->fade});
      }
    }
    Deliver();
  }
  PoseSkeleton(seconds);
}

void AnimationState::Advance(Track& track, float seconds) {
  for (Layer& layer : track) {
    layer.age += seconds;
    if (!layer.entry || layer.entry->timeScale <= 0) continue;
    TrackEntry& entry = *layer.entry;
    // A loop is folded back before each step, while a one-shot's time runs on past its end, by
    // which `QueuePassed` knows that it has been reported.
    const float from = entry.loop_ ? Phase(entry) : entry.time;
    entry.time = from + seconds * entry.timeScale;
    // Layers that are fading away keep moving but report nothing.
    if (&layer == &track.back()) QueuePassed(layer.entry, from);
  }
  const auto covering = std::find_if(track.rbegin(), track.rend(),
                                     [](const Layer& layer) { return layer.Weight() >= 1; });
  // `base()` points one past the newest covering layer, so its predecessor is that layer, which
  // stays; all before it go.
  if (covering != track.rend()) track.erase(track.begin(), std::prev(covering.base()));
  if (track.size() == 1 && !track[0].entry) track.clear();
}

void AnimationState::QueuePassed(const std::shared_ptr<TrackEntry>& entry, float from) {
  const float duration = entry->Duration();
  const bool started = std::exchange(entry->started_, true);
  if (started && from >= duration) return;
  // A frame is at most 0.1 s and an animation at least 0.01 s, but code may speed one up: the
  // loops that one update reports are bounded, whatever the speed or a float's rounding makes.
  constexpr int kMostLoops = 100;
  int loops = 0;
  // With a duration of 1, a step from 0.75 to 2.25 is told as 0.75 to the end, a whole round, and
  // 0 to 0.25, with two completions.
  for (float to = entry->time; ++loops <= kMostLoops; from = 0, to -= duration) {
    const bool completes = to >= duration;
    for (const AnimationEvent& event : entry->animation_->events) {
      // An event exactly at `to` waits for the next update, unless the round completes, which
      // includes its very end.
      if (event.time >= from && (event.time < to || completes)) {
        reports_.push_back({Report::Kind::Event, entry, &event});
      }
    }
    if (completes) reports_.push_back({Report::Kind::Complete, entry});
    if (!completes || !entry->loop_ || duration <= 0) return;
  }
}

void AnimationState::Deliver() {
  // A call from within a listener returns here, and the loop already running takes up what it
  // queued.
  if (std::exchange(delivering_, true)) return;
  while (!reports_.empty()) {
    const Report report = std::move(reports_.front());
    reports_.pop_front();
    Deliver(report);
  }
  delivering_ = false;
}

void AnimationState::Deliver(const Report& report) {
  TrackEntry& entry = *report.entry;
  switch (report.kind) {
    case Report::Kind::Event:
      Tell(entry.event_, entry, *report.event);
      Tell(event_, entry, *report.event);
      break;
    case Report::Kind::Complete:
      Tell(entry.complete_, entry);
      Tell(complete_, entry);
      break;
    case Report::Kind::End:
      Tell(entry.end_, entry);
      entry.DropListeners();
      break;
  }
}

void AnimationState::PoseSkeleton(float seconds) {
  // The map goes from low to high numbers, so higher tracks are laid over lower ones.
  for (const auto& [number, track] : tracks_) {
    if (const auto entry = Current(number)) skeleton_.YieldTo(*entry->animation_, Phase(*entry));
  }
  Pose pose = skeleton_.UnkeyedPose();
  for (const auto& [number, track] : tracks_) Lay(track, pose);
  skeleton_.SetPose(pose, seconds);
}

void AnimationState::Lay(const Track& track, Pose& pose) {
  const auto key = [](const Layer& layer, Pose& onto) {
    if (layer.entry) onto.Key(*layer.entry->animation_, Phase(*layer.entry));
  };
  // A lone layer has full weight, so no blending is needed.
  if (track.size() == 1) return key(track[0], pose);
  const Pose below = pose;
  for (const Layer& layer : track) {
    // Each layer is keyed onto the pose below the track, not onto the layer before it, so what a
    // layer leaves unkeyed fades towards the lower tracks.
    Pose keyed = below;
    key(layer, keyed);
    pose.Blend(keyed, layer.Weight());
  }
}

void AnimationState::DropListeners() {
  for (const auto& [number, track] : tracks_) {
    for (const Layer& layer : track) {
      // A listener that holds its own entry would otherwise keep both alive in a cycle.
      if (layer.entry) layer.entry->DropListeners();
    }
  }
  complete_.clear();
  event_.clear();
}

}  // namespace engine
