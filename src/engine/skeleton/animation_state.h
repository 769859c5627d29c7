#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/skeleton/skeleton.h"

namespace engine {

/// One playing of an animation on a track. Listeners run in the order added, before those of the
/// state, and may set animations; they are dropped once the entry has ended.
class TrackEntry {
 public:
  using Listener = CallbackOf<TrackEntry&>;
  using EventListener = CallbackOf<TrackEntry&, const AnimationEvent&>;

  TrackEntry(Asset<Animation> animation, int track, bool loop)
      : animation_(std::move(animation)), track_(track), loop_(loop) {}

  const std::string& Name() const { return animation_->name; }
  /// Of one round, in seconds.
  float Duration() const { return animation_->duration; }
  int Track() const { return track_; }
  bool Loops() const { return loop_; }

  /// At the end of every round.
  void OnComplete(Listener listener) { complete_.push_back(std::move(listener)); }
  void OnComplete(Callback listener) { OnComplete(IgnoringEntry(std::move(listener))); }
  /// Once, when the entry is replaced, finished or not, or lets go.
  void OnEnd(Listener listener) { end_.push_back(std::move(listener)); }
  void OnEnd(Callback listener) { OnEnd(IgnoringEntry(std::move(listener))); }
  void OnEvent(EventListener listener) { event_.push_back(std::move(listener)); }

  /// Seconds played; a loop starts over each round. Setting it by hand reports nothing.
  float time = 0;
  /// Not negative. At 0 the entry stands still and reports nothing.
  float timeScale = 1;

 private:
  friend class AnimationState;
  static Listener IgnoringEntry(Callback callback);
  void DropListeners();

  Asset<Animation> animation_;
  int track_;
  bool loop_;
  bool started_ = false;
  std::vector<Listener> complete_;
  std::vector<Listener> end_;
  std::vector<EventListener> event_;
};

/// What plays on one skeleton: numbered tracks, higher over lower, each touching only what it keys.
class AnimationState {
 public:
  /// The skeleton must outlive the state.
  explicit AnimationState(Skeleton& skeleton) : skeleton_(skeleton) {}
  ~AnimationState() { DropListeners(); }
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  /// Replaces what the track plays, with a short cross-fade. Throws on an unknown name.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  /// None when the track is empty. A finished one-shot stays, holding its last pose.
  std::shared_ptr<TrackEntry> Current(int track) const;

  /// Lets time pass, tells the listeners, and poses the skeleton. By zero it only poses.
  void Update(float seconds);
  /// Poses the skeleton for the entries' times as they stand.
  void Apply() { PoseSkeleton(0); }

  /// These hear every entry of every track.
  void OnComplete(TrackEntry::Listener listener) { complete_.push_back(std::move(listener)); }
  void OnEvent(TrackEntry::EventListener listener) { event_.push_back(std::move(listener)); }
  /// Forgets all listeners, the entries' too, and with them whatever they hold.
  void DropListeners();

 private:
  /// An entry that shows on a track. Without an entry, it fades the track out.
  struct Layer {
    std::shared_ptr<TrackEntry> entry;
    float fade = 0;  ///< Seconds until it covers the layers before it.
    float age = 0;
    float Weight() const;
  };
  /// Oldest first: the last is the current one, the others are fading away under it.
  using Track = std::vector<Layer>;

  struct Report {
    enum class Kind { Event, Complete, End } kind;
    std::shared_ptr<TrackEntry> entry;
    const AnimationEvent* event = nullptr;
  };

  void Replace(Track& track, Layer layer);
  void Advance(Track& track, float seconds);
  void QueuePassed(const std::shared_ptr<TrackEntry>& entry, float from);
  void Deliver();
  void Deliver(const Report& report);
  void PoseSkeleton(float seconds);
  static void Lay(const Track& track, Pose& pose);

  Skeleton& skeleton_;
  std::map<int, Track> tracks_;
  /// Reports wait their turn, so that what a listener causes is told after what it heard.
  std::deque<Report> reports_;
  bool delivering_ = false;
  std::vector<TrackEntry::Listener> complete_;
  std::vector<TrackEntry::EventListener> event_;
};

}  // namespace engine
