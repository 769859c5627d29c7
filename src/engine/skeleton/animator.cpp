/*
 * Reads keyed clips from scene data and plays one at a time on the object and its children.
 * Triggers only leave a name in `pending_`; `OnAnimate` begins that clip at its next run, poses
 * the targets and then makes the timed calls. `touched_` outlives the single clips: it keeps each
 * property's value from before the first clip, on which offsets build, and the last keyed value,
 * from which a following clip can set out.
 */
#include "engine/skeleton/animator.h"

#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"

namespace engine {

LUMO_COMPONENT(Animator);

void Animator::Describe(Fields& fields) {
  fields.Parsed("clips", clips_, [this](const Data& data) { return ReadClips(data); });
  fields("entry", pending_, ClipCheck())("events", events_, ClipCheck())
      .Operation("SetTrigger", this, &Animator::SetTrigger);
}

void Animator::SetTrigger(const std::string& name) {
  if (!FindClip(name)) throw std::invalid_argument(ClipCheck()(name));
  pending_ = name;
}

float Animator::ClipLength(const std::string& name) const {
  const KeyedClip* clip = FindClip(name);
  return clip ? clip->length : 0;
}

// The check looks the name up when it is called, not when it is made, and holds `this`, so it must
// not outlive the animator. An empty text means that the name is fine.
NameCheck Animator::ClipCheck() const {
  return [this](const std::string& name) -> std::string {
    return FindClip(name) ? "" : "the animator of " + object().Path() + " has no clip " + name;
  };
}

Animator::Clips Animator::ReadClips(const Data& data) const {
  Clips clips;
  // The whole data goes along so that a clip's `then` may name one that is read later.
  for (const Data::Entry& entry : data.Entries()) clips[entry.key] = ReadClip(entry, data);
  return clips;
}

Animator::KeyedClip Animator::ReadClip(const Data::Entry& entry, const Data& all) const {
  KeyedClip clip{entry.key};
  for (const Data::Entry& setting : entry.value.Entries()) {
    const auto line = KeyLine::Of(setting);
    if (!line) {
      // The index is not needed: `Choice` is called to reject a setting that is neither a key line
      // nor one of these words.
      setting.value.WithText(setting.key).Choice("length loop then");
      continue;
    }
    if (line->property == Property::Color || line->property == Property::Show) {
      line->data.Fail("an animator keys move, rotate, scale and alpha");
    }
    if (!Target(line->target)) line->data.Fail("there is no child " + line->target);
    clip.channels.push_back({line->target, line->property, line->Read()});
    clip.length = std::max(clip.length, clip.channels.back().keys.End());
  }
  // A given length overrides the end of the latest key, whether it is shorter or longer.
  if (const Data* length = entry.value.Find("length")) clip.length = length->Number();
  // A clip without length cannot loop, since `OnAnimate` takes the time modulo the length.
  if (const Data* loop = entry.value.Find("loop")) clip.loop = loop->Flag() && clip.length > 0;
  if (const Data* then = entry.value.Find("then")) {
    if (!all.Find(then->Text())) then->Fail("there is no clip " + then->Text());
    clip.then = then->Text();
  }
  // Has to wait until here, when the length is final.
  for (Channel& channel : clip.channels) channel.keys.RepeatUntil(clip.length);
  return clip;
}

const Animator::KeyedClip* Animator::FindClip(const std::string& name) const {
  return clips_ && clips_->contains(name) ? &clips_->at(name) : nullptr;
}

Object* Animator::Target(const std::string& path) const {
  Object* target = &object();
  if (path == "self") return target;
  for (const std::string_view name : Split(path, '/')) {
    // Once a name is not found the target stays null, so a gap anywhere in the path gives null.
    if (target) target = target->FindChild(name);
  }
  return target;
}

Animator::Touched& Animator::Touch(Object& target, Property property) {
  const auto [entry, isNew] = touched_.try_emplace({target, property});
  Touched& touched = entry->second;
  // The rest value is taken only once. With a rest of 10 and a key of 5 the object stands at 15;
  // taking 15 as the new rest would move it to 20 the next time.
  if (!isNew) return touched;
  if (property == Property::Move) touched = {target.anchoredPosition, Vec3(0)};
  if (property == Property::Rotate) touched = {Vec3(target.rotation), Vec3(0)};
  if (property == Property::Scale) touched = {target.scale, Vec3(1)};
  // Alpha is keyed outright and not relative to a rest, so the present alpha counts as the last
  // key. The group is added here because `Pose` expects one.
  if (property == Property::Alpha) touched = {Vec3(1), Vec3(target.FindOrAdd<CanvasGroup>().alpha)};
  return touched;
}

void Animator::Begin(const KeyedClip& clip) {
  clip_ = &clip;
  time_ = 0;
  playing_.clear();
  for (const Channel& channel : clip.channels) {
    Object* target = Target(channel.path);
    if (!target) continue;
    const Vec3 present = Touch(*target, channel.property).keyed;
    Keys& keys = playing_.emplace_back(target, channel.property, channel.keys).keys;
    // A clip whose first key comes later than 0 glides from where the last one left the property:
    // after a move of 30, a single key of 0 at 0.5 s leads from 30 to 0. A loop keeps the rest
    // value, as its start comes round again. `keys` is a copy, so the clip itself stays as read.
    if (keys.openStart && !clip.loop) keys.keys[0].value = present;
  }
}

void Animator::OnAnimate(float seconds) {
  // Relies on `pending_` holding only names of existing clips, as `FindClip` gives null for
  // others. The name is cleared first, so a trigger from a call below is kept for the next update.
  if (!pending_.empty()) Begin(*FindClip(std::exchange(pending_, "")));
  if (!clip_) return;
  const KeyedClip& clip = *clip_;
  const float from = time_;
  const bool completes = from + seconds >= clip.length;
  time_ =
      clip.loop ? std::fmod(from + seconds, clip.length) : std::min(from + seconds, clip.length);
  // Posing comes before the calls, which thus find the objects in their new places.
  Pose();
  if (!completes) return Call(from, time_);
  // No upper bound, because a call set exactly at the clip's length would otherwise be left out.
  // In a loop of 1 s, a step of 0.2 from 0.9 makes the calls from 0.9 on, then those before 0.1.
  Call(from, std::numeric_limits<float>::infinity());
  if (clip.loop) return Call(0, time_);
  // Only now, since `Call` reads the clip's name through `clip_`. The pose stays as it is.
  clip_ = nullptr;
  // A trigger set by one of the calls wins over the clip's own successor.
  if (pending_.empty()) pending_ = clip.then;
}

void Animator::Pose() {
  for (const auto& [target, property, keys] : playing_) {
    // The object may have gone since the clip began.
    if (!target) continue;
    auto& [rest, keyed] = Touch(*target, property);
    keyed = keys.At(time_);
    if (property == Property::Move) target->anchoredPosition = rest + Vec3(Vec2(keyed), 0);
    if (property == Property::Rotate) target->rotation = rest.x + keyed.x;
    if (property == Property::Scale) target->scale = rest * Vec3(Vec2(keyed), 1);
    // Easings such as back and elastic overshoot, so the value is clamped for the group, while
    // `keyed` keeps it as it came.
    if (property == Property::Alpha)
      target->Get<CanvasGroup>().alpha = glm::clamp(keyed.x, 0.f, 1.f);
  }
}

/// Makes the calls of the running clip from one time up to, but without, the other.
void Animator::Call(float from, float to) const {
  for (const TimedCall& event : events_) {
    if (event.clip == clip_->name && event.at >= from && event.at < to) event.call();
  }
}

}  // namespace engine
