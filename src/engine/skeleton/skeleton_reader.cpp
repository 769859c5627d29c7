/*
 * Builds a skeleton's shared data from a file in two passes. BodyReader loads the sheet and makes
 * the bones and slots, adding a bone after those it depends on by recursion. AnimationReader then
 * resolves the lines of animations against those bones and slots, so it has to run second. An
 * animation is drafted in its written times, on top of a base if it has one, and Finish repeats
 * the keys and applies the speed at the end. Content that breaks a rule is reported through Fail
 * on the piece of data at fault.
 */
#include <algorithm>
#include <set>

#include "engine/base/log.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {
namespace {

/// Art whose middle is nearer its joint than this, such as a pair of wings, counts as hanging down.
constexpr float kShortestLever = 40;

/// Bounds of what a file may ask for. The rig has 31 bones, its moves last from 0.5 to 9 seconds
/// and play at 0.8 to 2.6 times their speed.
constexpr std::size_t kMostBones = 256;
// Applied to a written length, and again in Finish to the length that is left after the speed.
constexpr float kShortestAnimation = 0.01f, kLongestAnimation = 600;  // Seconds.
constexpr float kSlowest = 0.05f, kFastest = 20;
constexpr float kLongestFade = 10;  // Seconds.
/// Of one line, once it is repeated.
constexpr std::size_t kMostKeys = 10'000;

// A sprite "head" with neither attribute goes into a slot "head" on a bone "head".
std::string_view AttributeOrName(const Sprite& sprite, std::string_view key) {
  const std::string_view value = sprite.Attribute(key);
  return value.empty() ? sprite.name : value;
}

/// Makes the bones and slots from the `bones` of a file and the groups of its sheet.
class BodyReader {
 public:
  // Keeps references into the file and the skeleton, so both must outlive the reader.
  BodyReader(const Data& file, SkeletonData& skeleton)
      : art_(file["art"]), bones_(file.Find("bones")), skeleton_(skeleton) {}

  void Read() {
    try {
      skeleton_.art = Load<Sheet>(art_.Text());
    } catch (const ContentError& failure) {
      // Reports the failure at the entry that names the sheet, where it can be put right.
      art_.Fail(failure.what());
    }
    // Takes index 0, which Bone uses as the parent when none is named.
    skeleton_.bones.push_back({"root"});
    if (bones_) {
      // The loop over the sprites would miss a listed bone that has a joint but carries no sprite.
      for (const auto& [name, settings] : bones_->Entries()) Bone(name, settings);
    }
    for (const Sprite& sprite : skeleton_.art->sprites) Attach(sprite);
  }

 private:
  void Attach(const Sprite& sprite) {
    const std::string slotName(AttributeOrName(sprite, "slot"));
    // The first sprite of a slot fixes its place in the drawing order, so the order of the sheet
    // matters.
    if (skeleton_.FindSlot(slotName) == kNone) skeleton_.slots.push_back({slotName});
    SkeletonData::Slot& slot = skeleton_.slots[skeleton_.FindSlot(slotName)];
    // The sprite is added further down, so the present size is the index it will get. The first
    // sprite that is not hidden is shown; if all are hidden, the slot starts empty.
    if (!sprite.hidden && slot.shown == kNone)
      slot.shown = static_cast<int>(slot.attachments.size());
    const int bone = Bone(std::string(AttributeOrName(sprite, "bone")), art_);
    slot.attachments.push_back({sprite.name, bone, &sprite});
  }

  /// The bone's index. Adds it if it is new, after those that it depends on.
  int Bone(const std::string& name, const Data& where) {
    if (const int known = skeleton_.FindBone(name); known != kNone) return known;
    // Finished bones have returned above, so a name that is met again here is still being built. A
    // hand whose parent is an arm whose parent is that hand stops here instead of recursing
    // without end.
    if (!begun_.insert(name).second) where.Fail("bone " + name + " hangs on itself");
    if (skeleton_.bones.size() >= kMostBones) where.Fail("there are too many bones");
    const Data* listed = bones_ ? bones_->Find(name) : nullptr;
    const Data& settings = listed ? *listed : nothing_;
    settings.AllowOnly({"parent", "joint", "standsOn", "shadowOf", "upright", "follow"});

    std::vector<const Sprite*> carried;
    for (const Sprite& sprite : skeleton_.art->sprites) {
      if (AttributeOrName(sprite, "bone") == name) carried.push_back(&sprite);
    }
    // Joint falls back on the first carried sprite, so without a `joint` there must be one.
    if (carried.empty() && !settings.Find("joint")) {
      where.Fail("bone " + name + " has neither a group in " + art_.Text() + " nor a joint");
    }

    // Related adds the bones named here before this one is pushed, which gives the order that
    // SetPose needs.
    SkeletonData::Bone bone{name, Related(settings, "parent"), Joint(settings, carried),
                            Related(settings, "standsOn"), Related(settings, "shadowOf")};
    if (bone.parent == kNone) {
      // A parent set in the file goes before one named by a sprite; the root comes last.
      const Sprite* naming = FirstWith(carried, "parent");
      bone.parent = naming ? Bone(std::string(naming->Attribute("parent")), art_) : 0;
    }
    if (const Data* upright = settings.Find("upright")) bone.upright = upright->Number();
    if (const Data* follow = settings.Find("follow")) bone.follow = follow->Number();
    if (!carried.empty()) {
      // Art centred 120 to the right of the joint gives a lever of (1, 0). At 30 it is too near to
      // give a clear direction, and the default, straight down, stays.
      const Vec2 lever = carried.front()->bounds.Centre() - bone.joint;
      if (glm::length(lever) > kShortestLever) bone.lever = glm::normalize(lever);
    }
    skeleton_.bones.push_back(std::move(bone));
    // Worked out after the push, since the calls above may have added other bones.
    return static_cast<int>(skeleton_.bones.size()) - 1;
  }

  int Related(const Data& settings, std::string_view relation) {
    const Data* name = settings.Find(relation);
    return name ? Bone(name->Text(), *name) : kNone;
  }

  static Vec2 Joint(const Data& settings, const std::vector<const Sprite*>& carried) {
    // A `pivot` attribute on a carried sprite goes before the `joint` of the file, and the first
    // sprite's pivot is the last resort.
    if (const Sprite* pivoted = FirstWith(carried, "pivot")) return pivoted->pivot;
    const Data* joint = settings.Find("joint");
    return joint ? joint->AsVec2() : carried.front()->pivot;
  }

  static const Sprite* FirstWith(const std::vector<const Sprite*>& sprites, std::string_view key) {
    const auto found = std::ranges::find_if(
        sprites, [&](const Sprite* sprite) { return !sprite->Attribute(key).empty(); });
    return found == sprites.end() ? nullptr : *found;
  }

  const Data& art_;
  const Data* bones_;
  const Data nothing_;
  SkeletonData& skeleton_;
  std::set<std::string> begun_;
};

/// Makes the animations from the `library` and the `animations` of a file.
class AnimationReader {
 public:
  AnimationReader(const Data& file, SkeletonData& skeleton) : skeleton_(skeleton) {
    if (const Data* speed = file.Find("speed")) librarySpeed_ = Speed(*speed);
    // Both lists must be complete before the first Build, because BaseOf searches them.
    Collect(file.Find("library"), library_);
    Collect(file.Find("animations"), own_);
  }

  void Read() {
    for (const auto& [name, data] : own_) Finish(name, Build({name, data, false}), *data);
    for (const auto& [name, data] : library_) {
      // The file's own animation hides a library one of the same name, but may still be built on
      // it.
      if (!own_.contains(name)) Finish(name, Build({name, data, true}), *data);
    }
  }

 private:
  using Sources = std::map<std::string, const Data*>;
  struct Source {
    std::string name;
    const Data* data;
    bool inLibrary;
  };
  /// An animation in the times that were written, so that one made from it can use the same.
  struct Draft {
    Animation animation;
    float speed = 1;
  };

  static void Collect(const Data* list, Sources& sources) {
    if (!list) return;
    for (const auto& [name, data] : list->Entries()) sources[name] = &data;
  }

  static float Speed(const Data& data) {
    // The range is negated as a whole so that a NaN fails too.
    if (!(data.Number() >= kSlowest && data.Number() <= kFastest)) {
      data.Fail("a speed is from " + ToText(kSlowest) + " to " + ToText(kFastest));
    }
    return data.Number();
  }

  Draft Build(const Source& source) {
    const Data& data = *source.data;
    // Holds the sources being built, by address, so the file's "walk" can build on the library's
    // "walk". Each is erased when it is done, so that several animations can share a base.
    if (!begun_.insert(&data).second) data.Fail(source.name + " is made from itself");
    const std::optional<Source> base = BaseOf(source);
    // A base hands on its keys, events, length and speed. The library's speed enters once, at the
    // start of a chain, and later speeds multiply: a library speed of 2 and an own speed of 1.5
    // play at 3.
    Draft draft = base ? Build(*base) : Draft{{}, source.inLibrary ? librarySpeed_ : 1};
    Animation& animation = draft.animation;
    // Comes before the lines are read, so it turns what the base brought, while lines written here
    // stay as written.
    if (const Data* mirror = data.Find("mirror"); mirror && mirror->Flag()) {
      for (Animation::Channel& channel : animation.bones) Mirror(channel);
    }
    for (const Data::Entry& entry : data.Entries()) {
      if (const auto line = KeyLine::Of(entry)) {
        ReadLine(*line, source.inLibrary, animation);
      } else {
        // A key without a dot has to be one of these settings, so that a misspelt one does not go
        // unnoticed.
        entry.value.WithText(entry.key).Choice("from mirror length speed fade letGo events");
      }
    }
    if (const Data* events = data.Find("events")) ReadEvents(*events, animation);
    // Comes after the lines and events, whose times can raise the duration, so that a written
    // length wins even when it is shorter.
    if (const Data* length = data.Find("length")) {
      animation.duration = length->Number();
      if (!(animation.duration >= kShortestAnimation && animation.duration <= kLongestAnimation)) {
        length->Fail("a length is from " + ToText(kShortestAnimation) + " to " +
                     ToText(kLongestAnimation) + " seconds");
      }
    }
    if (const Data* speed = data.Find("speed")) draft.speed *= Speed(*speed);
    if (const Data* fade = data.Find("fade")) {
      animation.fade = fade->Number();
      if (!(animation.fade >= 0 && animation.fade <= kLongestFade)) {
        fade->Fail("a fade is from 0 to " + ToText(kLongestFade) + " seconds");
      }
    }
    if (const Data* letGo = data.Find("letGo")) animation.letGo = letGo->Flag();
    begun_.erase(&data);
    return draft;
  }

  std::optional<Source> BaseOf(const Source& source) const {
    const Data* from = source.data->Find("from");
    const bool hasKeys = std::ranges::any_of(source.data->Entries(), [](const Data::Entry& entry) {
      return KeyLine::Of(entry).has_value();
    });
    // An animation of the file with neither `from` nor key lines, say a "walk" that sets a speed,
    // goes on to look for the library's "walk". One with keys starts empty unless it names a base.
    if (!from && (hasKeys || source.inLibrary)) return {};
    const std::string& name = from ? from->Text() : source.name;
    // The file's own animations go first, except under the same name, which means the library's. A
    // library animation finds its base in the library alone.
    if (!source.inLibrary && name != source.name && own_.contains(name)) {
      return Source{name, own_.at(name), false};
    }
    if (library_.contains(name)) return Source{name, library_.at(name), true};
    if (from) from->Fail("there is no animation " + name);
    return {};
  }

  void ReadLine(const KeyLine& line, bool inLibrary, Animation& animation) const {
    const auto add = [&](std::vector<Animation::Channel>& channels, Animation::Channel channel) {
      animation.duration = std::max(animation.duration, channel.keys.End());
      // A line replaces the base's channel for the same target and property, so there is one of
      // each kind.
      std::erase_if(channels, [&](const Animation::Channel& other) {
        return other.index == channel.index && other.property == channel.property;
      });
      channels.push_back(std::move(channel));
    };
    const bool slotsOnly = line.property == Property::Color || line.property == Property::Show;
    const int slot = skeleton_.FindSlot(line.target);
    if (slot != kNone && (slotsOnly || line.property == Property::Alpha)) {
      const auto shown = [&](const Data& word) { return Shown(slot, word, inLibrary); };
      return add(animation.slots, {slot, line.property, line.Read(shown)});
    }
    if (slotsOnly) {
      // A library may name slots that this skeleton lacks, and such lines are skipped. A missing
      // bone fails in either case.
      if (!inLibrary) line.data.Fail("there is no slot " + line.target);
      return;
    }
    const bool pair = line.target.ends_with('*');
    // "arm-*" is read as "arm-right"; the left one then gets the mirrored keys.
    const int bone = skeleton_.FindBone(
        pair ? line.target.substr(0, line.target.size() - 1) + "right" : line.target);
    if (bone == kNone) line.data.Fail("there is no bone " + line.target);
    Animation::Channel channel{bone, line.property, line.Read()};
    // Adds a copy, because Mirror changes the channel next.
    add(animation.bones, channel);
    if (!pair) return;
    Mirror(channel);
    // Mirror leaves the index as it was when it finds no partner.
    if (channel.index == bone) line.data.Fail(line.target + " has no left one");
    add(animation.bones, std::move(channel));
  }

  int Shown(int slot, const Data& word, bool inLibrary) const {
    if (word.Text() == "rest") return KeyLine::kRest;
    if (word.Text() == "none") return kNone;
    const int found = skeleton_.slots[slot].FindAttachment(word.Text());
    if (found != kNone) return found;
    // The slot keeps its look where a library word has no match here.
    if (inLibrary) return KeyLine::kRest;
    word.Fail("slot " + skeleton_.slots[slot].name + " has no attachment " + word.Text());
  }

  void Mirror(Animation::Channel& channel) const {
    const std::string& name = skeleton_.bones[channel.index].name;
    // Without a dash, rfind gives npos, and adding 1 wraps to 0: the stem is empty, and bones
    // named just "left" and "right" still pair up.
    const std::string stem = name.substr(0, name.rfind('-') + 1);
    int other = kNone;
    if (name == stem + "left") other = skeleton_.FindBone(stem + "right");
    if (name == stem + "right") other = skeleton_.FindBone(stem + "left");
    if (other != kNone) channel.index = other;
    // Sideways moves and turns change sign, also for a bone without a partner: a move of (10, 5)
    // becomes (-10, 5). Scale and alpha are the same on both sides.
    if (channel.property != Property::Move && channel.property != Property::Rotate) return;
    for (Keys::Key& key : channel.keys.keys) key.value.x = -key.value.x;
  }

  static void ReadEvents(const Data& events, Animation& animation) {
    // Events written here replace those of the base as a whole.
    animation.events.clear();
    for (const Data& item : events.Items()) {
      const Timed timed(item);
      const std::string& words = timed.text.Text();
      // The first blank ends the name: "step left foot" gives the name "step" and the text "left
      // foot".
      const auto blank = words.find(' ');
      animation.events.push_back(
          {timed.time, words.substr(0, blank), blank == words.npos ? "" : words.substr(blank + 1)});
      animation.duration = std::max(animation.duration, timed.time);
    }
    // Stable, so that events at the same time stay in the order they were written.
    std::ranges::stable_sort(animation.events, {}, &AnimationEvent::time);
  }

  /// Its keys and events give it a length too, which is bounded as a written one is.
  void Finish(const std::string& name, Draft draft, const Data& where) {
    Animation& animation = draft.animation;
    // A length of 0 is allowed, as for a pose with its keys at time 0.
    const float played = animation.duration / draft.speed;
    if (played != 0 && !(played >= kShortestAnimation && played <= kLongestAnimation)) {
      where.Fail(name + " would last " + ToText(played) + " seconds; an animation lasts from " +
                 ToText(kShortestAnimation) + " to " + ToText(kLongestAnimation));
    }
    for (auto* channels : {&animation.bones, &animation.slots}) {
      for (Animation::Channel& channel : *channels) {
        const Keys& keys = channel.keys;
        // Estimates the count before the keys are laid out, so that a tiny loop in a long
        // animation cannot fill the memory. A loop of 0.5 seconds with 4 keys over 10 seconds
        // comes to 80.
        if (keys.repeats && keys.End() > 0 &&
            animation.duration / keys.End() * static_cast<float>(keys.keys.size()) > kMostKeys) {
          where.Fail(name + " repeats its keys too often");
        }
        // Repeating waits until here because a later length can change the duration. It has to
        // come before the division, while keys and duration are both in written time; at a speed
        // of 2, a key at 1 second then moves to 0.5.
        channel.keys.RepeatUntil(animation.duration);
        for (Keys::Key& key : channel.keys.keys) key.time /= draft.speed;
      }
    }
    for (AnimationEvent& event : animation.events) event.time /= draft.speed;
    animation.duration /= draft.speed;
    animation.name = name;
    skeleton_.animations[name] = std::make_shared<Animation>(std::move(animation));
  }

  SkeletonData& skeleton_;
  float librarySpeed_ = 1;
  Sources library_;
  Sources own_;
  std::set<const Data*> begun_;
};

}  // namespace

Asset<SkeletonData> SkeletonData::Read(const std::string& path) {
  const Data file = Data::Load(path);
  file.AllowOnly({"art", "bones", "library", "speed", "animations"});
  auto skeleton = std::make_shared<SkeletonData>();
  skeleton->name = path;
  // The readers point into the local file, so both finish before it goes away.
  BodyReader(file, *skeleton).Read();
  AnimationReader(file, *skeleton).Read();
  return skeleton;
}

}  // namespace engine
