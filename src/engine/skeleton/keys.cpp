/*
 * Reads lines of timed keys and gives their value at any time between them. `KeyLine::Of` splits a
 * name into target and property, and `Read` turns the items into keys that start at time 0 and
 * rise strictly, an order on which the search in `At`, the slopes and `RepeatUntil` all depend.
 */
#include "engine/skeleton/keys.h"

#include <algorithm>
#include <cctype>

#include "engine/tween/ease.h"

namespace engine {
namespace {

template <Ease ease>
float Along(float share) {
  return Eased(ease, share);
}

// Holds the previous value for the whole span; the key's own value shows from its time on, when
// `At` has moved to the next span.
float Step(float) { return 0; }

Keys::Easing ReadEasing(const Data& word) {
  constexpr Keys::Easing kEasings[] = {
      Along<Ease::InQuad>,  Along<Ease::OutQuad>,   Along<Ease::Linear>,    Step,
      Along<Ease::OutBack>, Along<Ease::OutBounce>, Along<Ease::OutElastic>};
  // `Choice` gives the word's place in the list, so the words and the table must keep the same
  // order.
  return kEasings[word.Choice("in out linear step back bounce elastic")];
}

Keys::Key ReadNumbers(const Timed& timed, Property property) {
  Keys::Key key{timed.time};
  auto words = Split(timed.text.Text(), ' ');
  // Doubled spaces leave empty words, which would be counted as numbers.
  std::erase(words, "");
  const auto word = [&](std::size_t i) { return timed.text.WithText(std::string(words[i])); };
  // In "10 20 out" the last word is the easing. A lone word is never taken for one, so a key
  // without numbers fails when it is read as a number.
  if (words.size() > 1 && std::isalpha(static_cast<unsigned char>(words.back().front()))) {
    key.easing = ReadEasing(word(words.size() - 1));
    words.pop_back();
  }
  // A scale of "2" means "2 2".
  if (property == Property::Scale && words.size() == 1) words.push_back(words[0]);
  const bool flat = property == Property::Move || property == Property::Scale;
  const std::size_t count = property == Property::Color ? 3 : flat ? 2 : 1;
  if (words.size() != count)
    timed.text.Fail("this key takes " + std::to_string(count) + " numbers");
  for (std::size_t i = 0; i < count; ++i) key.value[static_cast<int>(i)] = word(i).Number();
  return key;
}

const Data::Entry& OnlyEntry(const Data& item) {
  if (!item.IsMap() || item.Entries().size() != 1) item.Fail("'seconds: value' is expected here");
  return item.Entries()[0];
}

Vec3 RestOf(Property property) {
  if (property == Property::Show) return {KeyLine::kRest, 0, 0};
  return Vec3(property == Property::Move || property == Property::Rotate ? 0 : 1);
}

/// The harmonic mean of the slopes on either side: zero where the motion turns back or rests.
Vec3 SlopeAt(const std::vector<Keys::Key>& keys, std::size_t i) {
  Vec3 slope(0);
  if (i == 0 || i + 1 == keys.size()) return slope;
  const Vec3 in = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
  const Vec3 out = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
  for (int axis = 0; axis < 3; ++axis) {
    // Slopes of 1 and 3 give 1.5, while 2 and -1 give 0. The test also keeps the sum in the
    // divisor from being zero.
    if (in[axis] * out[axis] > 0) slope[axis] = 2 * in[axis] * out[axis] / (in[axis] + out[axis]);
  }
  return slope;
}

}  // namespace

Vec3 Keys::At(float time) const {
  // Finds the first key later than `time`, so a time that equals a key's belongs to the span after
  // it. There must be at least one key, as both ends are read without a check.
  const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const std::size_t i = next - keys.begin() - 1;
  const float span = next->time - keys[i].time;
  const float t = (time - keys[i].time) / span;
  // An easing belongs to the key at the end of its span and shapes the way there.
  if (next->easing) return glm::mix(keys[i].value, next->value, next->easing(t));
  // A cubic through both keys with the slopes of `SlopeAt`, so that speed does not jump at a key.
  // For values 0, 1 and 3 at 0, 1 and 2 s, the slope at 1 s is 4/3, and the value at 0.5 s is 0.5
  // - 1/6 = 1/3.
  return glm::mix(keys[i].value, next->value, t * t * (3 - 2 * t)) +
         span * t * (1 - t) * ((1 - t) * SlopeAt(keys, i) - t * SlopeAt(keys, i + 1));
}

void Keys::RepeatUntil(float time) {
  const float period = End();
  // With a period of 0 the copies would never get past `time`, and the loop below would not end.
  if (!repeats || period <= 0) return;
  // Starts at 1 because a copy of key 0 would fall on the last key's time. `i` runs on into the
  // copies: keys at 0, 0.5 and 1 repeated until 2.2 gain 1.5, 2 and 2.5.
  for (std::size_t i = 1; End() < time; ++i) {
    Key again = keys[i];
    again.time += period;
    keys.push_back(again);
  }
}

std::optional<KeyLine> KeyLine::Of(const Data::Entry& entry) {
  // The last dot counts, so a target's name may hold dots itself: "arm.left.move" moves
  // "arm.left".
  const auto dot = entry.key.rfind('.');
  if (dot == std::string::npos) return {};
  const Data property = entry.value.WithText(entry.key.substr(dot + 1));
  // The cast needs `Property` to list its values in the order of these words.
  return KeyLine{entry.key.substr(0, dot),
                 static_cast<Property>(property.Choice("move rotate scale alpha color show")),
                 entry.value};
}

Keys KeyLine::Read(const std::function<int(const Data&)>& shown) const {
  Keys read;
  for (const Data& item : data.Items()) {
    // Only the last item may be "repeat"; anywhere else it is read as a key and fails.
    if (&item == &data.Items().back() && item.IsText() && item.Text() == "repeat") {
      read.repeats = true;
      break;
    }
    const Timed timed(item);
    if (!read.keys.empty() && timed.time <= read.End()) item.Fail("keys go in order of time");
    read.keys.push_back(property == Property::Show
                            ? Keys::Key{timed.time, Vec3(shown(timed.text), 0, 0), Step}
                            : ReadNumbers(timed, property));
  }
  // Keys that begin later than 0, or none at all, get a rest key at 0. `openStart` records that it
  // was not written, so that a player may put the present value there.
  if (read.keys.empty() || read.keys[0].time > 0) {
    read.openStart = true;
    read.keys.insert(read.keys.begin(), {0, RestOf(property)});
  }
  return read;
}

Timed::Timed(const Data& item)
    : text(OnlyEntry(item).value), time(text.WithText(OnlyEntry(item).key).Number()) {
  // Written as a negation so that a NaN fails too.
  if (!(time >= 0)) text.Fail("a time cannot be negative");
}

}  // namespace engine
