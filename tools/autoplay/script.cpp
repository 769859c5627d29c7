/*
 * Turns a text file into steps and plays them on the tablet. The constructor splits a line into
 * words, and Parse looks for the entry of kForms whose pattern they match and binds its function
 * to the arguments, so a misspelt line is reported before anything is played. Play then runs the
 * steps in order against the Cast. Steps that press an object wait for it through Source, while
 * Goal reads where to move to without waiting.
 */
#include "autoplay/script.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "engine/base/frame.h"

namespace autoplay {
namespace {

using Words = std::vector<std::string>;

/// As a place, stands for the end of the hint that fits: its start to press, its goal to move to.
constexpr char kHint[] = "hint";
/// How long a step waits for its scene or object.
constexpr double kPatienceSeconds = 30;
constexpr double kDragSeconds = 0.4;
constexpr double kRestSeconds = 0.6;
constexpr double kFlingSeconds = 0.15;

// A # starts a comment at the beginning of a word, not inside one, and quotes keep spaces
// together: tap "Close Button" # now gives the two words tap and Close Button.
Words Split(const std::string& line) {
  Words words;
  std::istringstream in(line);
  for (std::string word; (in >> std::ws).peek() != '#' && in >> std::quoted(word);) {
    words.push_back(word);
  }
  return words;
}

std::optional<double> ReadNumber(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // The whole text must be a number from 0 up to, but not including, a million. The range is
  // tested in the negative so that "nan", which from_chars accepts, is refused too.
  if (error != std::errc() || end != text.end() || !(number >= 0 && number < 1e6)) return {};
  return number;
}

double Number(const std::string& word) { return ReadNumber(word).value(); }

/// "640,360" in pixels or "50%,50%" of the screen, from the top left as in a picture.
std::optional<Vec2> ReadPoint(std::string_view text) {
  // On a screen of 1280 by 720, "50%,25%" is 640 across and 180 down, which becomes 640,540 as the
  // engine counts from the bottom. Text that fails here is taken for an object's name by the
  // callers.
  const auto comma = text.find(',');
  if (comma == text.npos) return {};
  const Vec2 screen = engine::ScreenPixels();
  Vec2 point;
  for (const int axis : {0, 1}) {
    std::string_view part = axis == 0 ? text.substr(0, comma) : text.substr(comma + 1);
    const bool percent = part.ends_with('%');
    part.remove_suffix(percent);
    const auto number = ReadNumber(part);
    if (!number) return {};
    point[axis] = static_cast<float>(percent ? *number * screen[axis] / 100 : *number);
  }
  return Vec2(point.x, screen.y - point.y);
}

// The condition is tested before the first step, so one that already holds costs no time. An app
// that has quit ends the wait at once instead of using up the 30 seconds.
void WaitUntil(const Cast& cast, const std::function<bool()>& condition, const std::string& what) {
  for (const double end = cast.tablet.Now() + kPatienceSeconds; !condition(); cast.tablet.Step()) {
    if (cast.tablet.HasQuit()) throw Failure("the app has quit");
    if (cast.tablet.Now() > end) throw Failure("waited in vain for " + what);
  }
}

std::optional<Vec2> AimAtNamed(const std::string& name) {
  if (name == kHint)
    return Hints().empty() || HintsPaused() ? std::nullopt : AimAt(Hints().front());
  for (const Object* object : ObjectsNamed(name)) {
    if (const auto aim = AimAt(*object)) return aim;
  }
  return {};
}

/// Where to press: a point, or an object as soon as a finger can reach it and it has come to rest.
Vec2 Source(const Cast& cast, const std::string& place) {
  constexpr double kLongestSlide = 1.5;
  if (const auto point = ReadPoint(place)) return *point;
  std::optional<Vec2> aim;
  double firstSeen = 0;
  const auto settled = [&] {
    // Compares the aim with that of the frame before, so at least two frames in reach are needed.
    // Less than a pixel between them counts as rest; a thing that keeps moving is taken after 1.5
    // s. Losing sight of it starts that time again.
    const auto before = std::exchange(aim, AimAtNamed(place));
    if (!before) firstSeen = cast.tablet.Now();
    return aim && before &&
           (glm::distance(*aim, *before) < 1 || cast.tablet.Now() - firstSeen > kLongestSlide);
  };
  WaitUntil(cast, settled, "an object " + place + " that a finger can reach");
  return *aim;
}

/// Where to move to: a point, or any active object.
Vec2 Goal(const std::string& place) {
  if (const auto point = ReadPoint(place)) return *point;
  // Paused hints are accepted here, unlike in AimAtNamed, because they pause while a piece is
  // held, and that is just when a goal is needed.
  if (place == kHint && !Hints().empty()) return PlaceOf(*Hints().front().to);
  const auto objects = ObjectsNamed(place);
  if (objects.empty()) throw Failure("there is no object " + place);
  return PlaceOf(*objects.front());
}

/// The scene of that name, or an object that a finger can reach, or one that takes no touches and
/// is on the screen and has not shrunk to nothing.
bool IsThere(const Cast& cast, const std::string& name) {
  if (cast.tablet.visit.scene == name) return true;
  if (name == kHint) return AimAtNamed(name).has_value();
  return std::ranges::any_of(ObjectsNamed(name), [](const Object* each) {
    return TakesTouches(*each) ? AimAt(*each).has_value()
                               : OnScreen(PlaceOf(*each)) && each->WorldMatrix().Invertible();
  });
}

void Drag(const Cast& cast, const Words& places, double seconds, double restSeconds) {
  // Looked up before the goal, since it may wait many frames, in which the goal can move.
  const Vec2 from = Source(cast, places[0]);
  cast.hand.Drag(from, Goal(places[1]), seconds, restSeconds);
}

void Expect(bool met) {
  if (!met) throw Failure("it is not so");
}

/// In a pattern, a word in capitals stands for an argument; SECONDS and COUNT are numbers.
struct Form {
  const char* pattern;
  void (*act)(const Cast& cast, const Words& arguments);
};

using C = const Cast&;
using W = const Words&;

// Parse takes the first form that fits. No two of these fit the same words, since they differ in
// length, in a fixed word or in asking for a number, so their order is free; a new form should
// keep it that way.
const Form kForms[] = {
    {"wait SECONDS", [](C c, W w) { c.tablet.Wait(Number(w[0])); }},
    {"wait for NAME",
     [](C c, W w) {
       WaitUntil(
           c, [&] { return IsThere(c, w[0]) && !Fading(); }, w[0]);
     }},
    {"wait for the fade", [](C c, W) { WaitUntil(c, Fading, "a fade"); }},
    {"tap PLACE", [](C c, W w) { c.hand.Tap(Source(c, w[0])); }},
    {"drag PLACE to PLACE", [](C c, W w) { Drag(c, w, kDragSeconds, kRestSeconds); }},
    {"fling PLACE to PLACE", [](C c, W w) { Drag(c, w, kFlingSeconds, 0); }},
    {"press PLACE",
     [](C c, W w) {
       c.hand.Press(Source(c, w[0]));
       c.tablet.Step();
     }},
    {"move to PLACE", [](C c, W w) { c.hand.Slide(Goal(w[0]), kDragSeconds); }},
    {"release",
     [](C c, W) {
       c.hand.Release();
       c.tablet.Step();
     }},
    {"back", [](C c, W) { c.hand.Back(); }},
    {"background SECONDS", [](C c, W w) { c.hand.Background(Number(w[0])); }},
    {"restart", [](C c, W) { c.tablet.Launch(); }},
    {"pack NAME", [](C c, W w) { c.player.Choose(w[0]); }},
    {"play until NAME", [](C c, W w) { c.player.PlayUntil(w[0]); }},
    {"play COUNT moves", [](C c, W w) { c.player.PlayMoves(static_cast<int>(Number(w[0]))); }},
    {"play to the end", [](C c, W) { c.player.PlayLastMove(); }},
    {"monkey SECONDS", [](C c, W w) { c.monkey.Romp(Number(w[0]), false); }},
    {"shot NAME", [](C c, W w) { c.photographer.Shoot(w[0]); }},
    {"objects", [](C, W) { PrintScene(std::cout); }},
    {"expect NAME", [](C c, W w) { Expect(!c.tablet.HasQuit() && IsThere(c, w[0])); }},
    {"expect no NAME", [](C c, W w) { Expect(!IsThere(c, w[0])); }},
    {"expect pack NAME", [](C c, W w) { Expect(!c.tablet.HasQuit() && CurrentPack() == w[0]); }},
    {"expect the app quit", [](C c, W) { Expect(c.tablet.HasQuit()); }},
};

/// The arguments, when the words have the form.
std::optional<Words> Match(const Form& form, const Words& words) {
  const Words pattern = Split(form.pattern);
  if (pattern.size() != words.size()) return {};
  Words arguments;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool isNumber = pattern[i] == "SECONDS" || pattern[i] == "COUNT";
    if (isNumber && !ReadNumber(words[i])) return {};
    // A capital first letter marks an argument, so fixed words must begin in lower case. The line
    // play 3 moves fits "play COUNT moves" with the argument 3, but fails "play until NAME" at its
    // second word.
    if (std::isupper(pattern[i].front())) {
      arguments.push_back(words[i]);
    } else if (pattern[i] != words[i]) {
      return {};
    }
  }
  return arguments;
}

Script::Action Parse(const Words& words, const std::string& line) {
  std::string alike;
  for (const Form& form : kForms) {
    if (const auto arguments = Match(form, words)) {
      // Holds the form by reference, which is sound because kForms lasts as long as the program,
      // and the arguments by copy, because the words do not outlive the constructor's loop.
      return [&form, arguments](const Cast& cast) { form.act(cast, *arguments); };
    }
    // Forms with the same first word are gathered for the message: drag A B is answered with
    // expected "drag PLACE to PLACE".
    if (Split(form.pattern).front() == words.front()) {
      alike += (alike.empty() ? "expected " : " or ") + ('"' + std::string(form.pattern) + '"');
    }
  }
  throw std::runtime_error(line + ": " + (alike.empty() ? "there is no such step" : alike));
}

}  // namespace

Script::Script(const std::string& path) {
  std::ifstream file(path);
  if (!file || std::filesystem::is_directory(path)) throw std::runtime_error("cannot read " + path);
  int number = 0;
  for (std::string text; std::getline(file, text);) {
    // Blank and comment lines are numbered too, though they yield no step, so the number agrees
    // with the one an editor shows.
    const std::string line = path + ':' + std::to_string(++number) + ": " + text;
    if (const Words words = Split(text); !words.empty()) {
      steps_.push_back({line, Parse(words, line)});
    }
  }
}

void Script::Play(const Cast& cast) const {
  for (const Step& step : steps_) {
    cast.tablet.journal.Note(step.line);
    try {
      step.action(cast);
    } catch (const std::runtime_error& failure) {
      // Puts the line in front of the reason, as in "file:3: tap Close: the app has quit", since
      // the helpers that throw do not know which step they serve.
      throw Failure(step.line + ": " + failure.what());
    }
  }
}

}  // namespace autoplay
