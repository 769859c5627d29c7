/*
 * Plays the game turn by turn until a goal is met. PlayWhile tests the goal, has CheckProgress
 * refresh the hints, then lets Turn take one action that suits the scene, so FollowHint relies on
 * hints stored just before it. Actions leave in obstacle_ what they are held up by, and Progress
 * resets the clock; once that runs past kPatience, obstacle_ becomes the text of the failure.
 * OnLeave gathers the chosen pack's finished activities in reached_, which tells when the pack is
 * through.
 */
#include "autoplay/player.h"

#include <algorithm>

#include "game/activities/dance/bubbles.h"
#include "game/core/quit_popup.h"
#include "game/flow/pack_buttons.h"
#include "game/flow/pack_carousel.h"

namespace autoplay {
namespace {

using Velmora::tessel_utils::QuitGameScreen::QuitGamePopup;

// Seconds.
constexpr double kPatience = 40;
constexpr double kLongestVisit = 900;
constexpr double kGlance = 0.05;
constexpr double kLookAround = 2;
constexpr double kFirstThought = 1.5;
constexpr double kThought = 0.7;
constexpr double kThinkingStep = 0.4;
constexpr double kAfterMove = 0.5;
constexpr double kBetweenBackKeys = 0.7;
constexpr double kSnap = 1.1;
constexpr double kCatchUp = 0.2;
constexpr double kAftermath = 3;

// Shares of the screen's height.
constexpr float kUnderFinger = 0.02f;
constexpr float kBeyondSnapping = 0.25f;

constexpr double kFirstMistakeChance = 0.5;
constexpr double kMistakeChance = 0.15;
constexpr std::size_t kBubbles = 5;

// In shares of the height, so the limits hold at any resolution: 36 pixels on a screen 720 high
// are 0.05.
float Apart(Vec2 a, Vec2 b) { return glm::distance(a, b) / ScreenPixels().y; }

bool WellInside(Vec2 point) {
  return Rect{Vec2(0.1f, 0.3f), Vec2(0.9f, 0.8f)}.Contains(point / ScreenPixels());
}

std::string Where(const Object& object) {
  return object.Path() + " at " + PointText(PlaceOf(object));
}

std::string WhyNot(const Hint& hint) {
  if (!hint.from->ActiveInHierarchy()) return "the hinted " + Where(*hint.from) + " is inactive";
  for (const Ref<Object>& end : {hint.from, hint.to}) {
    if (!OnScreen(PlaceOf(*end))) return "the hinted " + Where(*end) + " is off the screen";
  }
  const Object* touched = TouchedAt(PlaceOf(*hint.from));
  return "the hinted " + Where(*hint.from) + " cannot be hit" +
         (touched ? "; a press there meets " + touched->Path() : "");
}

bool QuitPopupShown() {
  return QuitGamePopup::Instance() && QuitGamePopup::Instance()->IsPopupShowed();
}

bool PopupShown() { return QuitPopupShown() || GateShown(); }

Scroll& Carousel() {
  if (auto* scroll = FindInScene<Scroll>()) return *scroll;
  throw Failure("the menu has no carousel");
}

}  // namespace

void Player::Choose(const std::string& pack) {
  if (std::ranges::count(PackNames(), pack) == 0) throw Failure("there is no pack " + pack);
  tablet_.pack = pack;
  reached_.clear();
}

// Counts what has been reached since the last Choose or PlayUntil, as it does not empty the set
// itself. The monkey's remaining time is spent before the menu is checked.
void Player::PlayPack() {
  PlayWhile([this] { return reached_.size() < kActivities.size() || !Settled(kMenu); });
  if (!monkey_.HasPlayed()) return;

  while (monkey_.SecondsLeft() > 0) {
    if (tablet_.HasQuit()) tablet_.Launch();
    monkey_.Romp(monkey_.SecondsLeft(), true);
  }
  monkey_.Allow(0);
  // What it has set going may still open a popup or another scene.
  const auto atRest = [this] { return Settled(kMenu) && InputLock().empty() && !PopupShown(); };
  // Rest must hold again after three more seconds with no new visit in between, since a touch may
  // take effect late. The visit count is therefore noted before the wait.
  for (int visit = 0; !atRest() || visit != tablet_.VisitCount(); tablet_.Wait(kAftermath)) {
    PlayWhile(std::not_fn(atRest));
    visit = tablet_.VisitCount();
  }
  CheckMenuAnswers();
}

void Player::PlayUntil(const std::string& scene) {
  if (scene != kMenu && !IsActivity(scene)) throw Failure("no play leads to a scene " + scene);
  // With a full set, Turn would leave an activity for the menu instead of staying in it.
  reached_.clear();
  PlayWhile([&] { return !Settled(scene) || (scene != kMenu && CurrentPack() != tablet_.pack); });
}

void Player::PlayMoves(int count) {
  PlayWhile([this, goal = moves_ + count] { return moves_ < goal; });
}

// A scene may offer no hint before its first move, so a move is awaited first, and then the end of
// the hints. Either wait also ends when the scene changes.
void Player::PlayLastMove() {
  const int visit = tablet_.VisitCount();
  PlayWhile([&] { return tablet_.visit.moves.empty() && tablet_.VisitCount() == visit; });
  PlayWhile([&] { return !Hints().empty() && tablet_.VisitCount() == visit; });
}

// The clock starts afresh, so time spent between two calls is not held against the player. The
// goal is tested before the patience, so one already met is not reported as stuck.
void Player::PlayWhile(const std::function<bool()>& condition) {
  if (tablet_.pack.empty()) Choose(CurrentPack());
  for (Progress(); condition(); Turn()) CheckProgress();
}

bool Player::Settled(std::string_view scene) const {
  return tablet_.visit.scene == scene && !Fading() && !tablet_.HasQuit();
}

void Player::OnLeave(const Visit& visit) {
  Progress();
  offeredSince_.reset();
  if (IsActivity(visit.scene) && visit.pack == tablet_.pack) reached_.insert(visit.scene);
}

void Player::CheckProgress() {
  if (const auto hints = Hints(); hints != hints_) {
    hints_ = hints;
    Progress();
  }
  const Visit& visit = tablet_.visit;
  if (tablet_.Now() - lastProgress_ > kPatience) throw Failure("stuck: " + obstacle_);
  // The monkey's time is not charged to the visit: begun at 100 s, with 60 s of monkey, it has
  // lasted 890 s at 1050 and may go on.
  if (tablet_.Now() - visit.began - visit.monkeySeconds > kLongestVisit) {
    throw Failure("stuck: the scene never ends");
  }
}

void Player::Turn() {
  if (tablet_.HasQuit()) return tablet_.Launch();
  if (monkey_.Interrupt()) return Progress();
  const std::string scene = tablet_.visit.scene;
  if (scene == kIntro) return WaitFor("the intro does not lead on");
  if (const std::string lock = InputLock(); !lock.empty()) return WaitFor(lock);
  if (tablet_.Now() - tablet_.visit.began < kLookAround) return WaitFor("");
  if (scene == kMenu) return UseMenu();
  if (!IsActivity(scene)) {
    if (monkey_.CatchUp()) return Progress();
    hand_.Back();
    obstacle_ = "the back key does not lead out";
    return tablet_.Wait(kBetweenBackKeys);
  }
  // The dance is excepted because Dance has its own ways out. A scene of another pack is left for
  // the menu, where the chosen tile can be found.
  const bool done = reached_.size() == kActivities.size() && scene != kDance;
  if (done || CurrentPack() != tablet_.pack) return TapButton<ButtonToMenuHandler>();
  if (scene == kDance) return Dance();
  FollowHint();
}

void Player::CountMove() {
  tablet_.visit.moves.push_back(tablet_.Now());
  ++moves_;
  erred_ = false;
}

void Player::WaitFor(std::string what) {
  obstacle_ = std::move(what);
  tablet_.Wait(kGlance);
}

void Player::UseMenu() {
  if (PopupShown()) return ClosePopup();
  const std::vector<std::string> packs = PackNames();
  // The position of the name in PackNames serves as the index into the carousel, so both must keep
  // the same order.
  const Object& tile =
      *Carousel().objects.at(std::ranges::find(packs, tablet_.pack) - packs.begin());
  const float offset = PlaceOf(tile).x / ScreenPixels().x - 0.5f;
  obstacle_ = "the tile " + Where(tile) + " does not open";
  CountMove();
  // On a screen 1280 wide, a tile at x 960 has the offset 0.25, and near means within 64 pixels of
  // the middle. A near tile in reach is always tapped, one further off three times in five;
  // otherwise a swipe pulls it towards the middle.
  const bool near = std::abs(offset) < 0.05f;
  if (const auto aim = AimAt(tile); aim && (near || dice_.Chance(0.6))) {
    tablet_.journal.Note("taps " + Where(tile));
    hand_.Tap(*aim);
  } else {
    Swipe(offset < 0 ? 1 : -1);
  }
  for (const double end = tablet_.Now() + kSnap; tablet_.Now() < end && !Fading();) tablet_.Step();
}

void Player::ClosePopup() {
  obstacle_ = "a popup does not close";
  const auto decline =
      QuitPopupShown() ? AimAt(QuitGamePopup::Instance()->declineButton->object()) : std::nullopt;
  decline ? hand_.Tap(*decline) : hand_.Back();
  tablet_.Wait(kBetweenBackKeys);
}

void Player::Swipe(float direction) {
  tablet_.journal.Note(direction > 0 ? "swipes right" : "swipes left");
  const Vec2 middle = ScreenPixels() / 2.f;
  const Vec2 half(direction * 0.4f * ScreenPixels().y, 0);
  hand_.Drag(middle - half, middle + half, 0.6, 0.6);
}

/// Nothing else would notice a menu that the monkey has left deaf at the end of a run.
void Player::CheckMenuAnswers() {
  const Ref<Object> tile = Carousel().GetCurrentObjectInCenter();
  const Vec2 before = PlaceOf(*tile);
  const Vec2 middle = ScreenPixels() / 2.f;
  hand_.Press(middle);
  hand_.Slide(middle + Vec2(0.2f * ScreenPixels().y, 0), 0.5);
  // Measured while the finger is still down, since after the release the carousel may snap and
  // hide whether it followed. At 720 high the finger slides 144 pixels, and the tile must move at
  // least 14.4.
  if (Apart(PlaceOf(*tile), before) < kUnderFinger) throw Failure("the carousel takes no touches");
  hand_.Release();
  tablet_.Wait(kSnap);
}

void Player::FollowHint() {
  const double now = tablet_.Now();
  // Taken out at every call and put back just while thinking, so a hint that pauses, vanishes or
  // gets out of reach is thought over from the start.
  const double since = std::exchange(offeredSince_, std::nullopt).value_or(now);
  if (HintsPaused()) return WaitFor("the hints stay paused");
  if (hints_.empty()) return WaitFor("there is no hint, and the scene does not end");
  const Hint hint = hints_.front();
  const auto seen = AimAt(hint);
  if (!seen) return WaitFor(WhyNot(hint));
  // After the first move the thought lasts 0.7 s in steps of 0.4, so the looks at 0 and 0.4 wait
  // and the one at about 0.8 acts.
  if (now - since < (tablet_.visit.moves.empty() ? kFirstThought : kThought)) {
    offeredSince_ = since;
    return tablet_.Wait(kThinkingStep);
  }
  // A child presses what has come to rest, or drifts no faster than a finger follows.
  tablet_.Wait(kGlance);
  const auto aim = AimAt(hint);
  if (!aim || HintsPaused() || Apart(*aim, *seen) > kUnderFinger / 2) {
    obstacle_ = "the hinted thing does not hold still";
    return;
  }

  const Visit& visit = tablet_.visit;
  const double mistakeChance = visit.mistakes == 0 ? kFirstMistakeChance : kMistakeChance;
  if (!erred_ && !visit.moves.empty() && dice_.Chance(mistakeChance)) {
    MakeMistake(hint, *aim);
  } else {
    const std::string move = (hint.IsTap() ? "" : Where(*hint.from) + " to ") + Where(*hint.to);
    tablet_.journal.Note((hint.IsTap() ? "taps " : "drags ") + move);
    obstacle_ = "nothing comes of " + ((hint.IsTap() ? "tapping " : "dragging ") + move);
    CountMove();
    hint.IsTap() ? hand_.Tap(*aim) : DragPiece(hint, *aim);
  }
  tablet_.Wait(kAfterMove);
}

void Player::DragPiece(const Hint& hint, Vec2 aim) {
  // Keeps the piece, not the finger, on course for the goal. A piece at 100,100 pressed at 110,95
  // has the grip 10,-5, so for a goal at 400,300 the finger goes to 410,295.
  const Vec2 grip = aim - PlaceOf(*hint.from);
  hand_.Press(aim);
  tablet_.Step();
  // The second time follows a goal that has moved meanwhile.
  for (const double seconds : {dice_.Between(0.3, 0.6), kCatchUp}) {
    if (hint.to) hand_.Slide(PlaceOf(*hint.to) + grip, seconds);
  }
  hand_.Release();
  tablet_.Step();
}

void Player::MakeMistake(const Hint& hint, Vec2 aim) {
  // Set even when no wrong target turns up, so that the next turn follows the hint. CountMove
  // clears it, which keeps two mistakes from coming without a proper move between them.
  erred_ = true;
  if (hint.IsTap() || dice_.Chance(0.4)) {
    std::vector<Vec2> others;
    for (const Object* thing : Touchables()) {
      const auto point = thing == ListenerOf(*hint.from) ? std::nullopt : AimAt(*thing);
      if (point && !LeadsOut(*point)) others.push_back(*point);
    }
    if (others.empty()) return;
    ++tablet_.visit.mistakes;
    const Vec2 point = dice_.Pick(others);
    tablet_.journal.Note("taps " + PointText(point) + " by mistake");
    return hand_.Tap(point);
  }

  const Vec2 start = PlaceOf(*hint.from);
  // Drawn again while it lies within 180 pixels of the goal at 720 high, where the piece might
  // snap into place.
  Vec2 drop = dice_.Point();
  while (Apart(drop, PlaceOf(*hint.to)) < kBeyondSnapping) drop = dice_.Point();
  ++tablet_.visit.mistakes;
  tablet_.journal.Note("drops " + Where(*hint.from) + " on " + PointText(drop) + " by mistake");
  hand_.Press(aim);
  tablet_.Step();
  // The hints pause for as long as a piece is held.
  bool held = HintsPaused();
  hand_.Slide(drop, 0.4);
  tablet_.Wait(kCatchUp);
  // The piece is compared with the finger only if the hints were paused both before and after the
  // slide, it still exists and the hints are unchanged. Otherwise the game may have moved it
  // itself.
  held = held && HintsPaused() && hint.from && Hints() == hints_;
  if (held && Apart(PlaceOf(*hint.from) + aim - start, *hand_.Position()) > kUnderFinger) {
    throw Failure("the held " + Where(*hint.from) + " is not under the finger at " +
                  PointText(drop));
  }
  hand_.Release();
  tablet_.Step();
}

void Player::Dance() {
  if (tablet_.visit.moves.size() >= kBubbles) {
    if (monkey_.CatchUp()) return Progress();
    return dice_.Chance(0.5) ? TapButton<ButtonToNextInMenu>() : TapButton<ButtonToMenuHandler>();
  }
  for (const Ref<DanceBubbleController> bubble : FindAllInScene<DanceBubbleController>()) {
    const auto aim = AimAt(bubble->object());
    // One that has only just come in is left to fly a while.
    if (!aim || !WellInside(*aim)) continue;
    tablet_.journal.Note("pops " + Where(bubble->object()));
    obstacle_ = "the bubbles do not pop";
    hand_.Tap(*aim);
    // A bubble that still exists was missed. That is neither a move nor progress, so repeated
    // misses use up the patience.
    if (bubble) return;
    CountMove();
    Progress();
    return tablet_.Wait(dice_.Between(1, 2.5));
  }
  WaitFor("no bubble comes within reach");
}

template <class Button>
void Player::TapButton() {
  const Button* button = FindInScene<Button>();
  const auto aim = button ? AimAt(button->object()) : std::nullopt;
  if (!aim) throw Failure("no " + TypeName(typeid(Button)) + " can be reached");
  tablet_.journal.Note("taps " + Where(button->object()));
  obstacle_ = Where(button->object()) + " does not lead out";
  hand_.Tap(*aim);
}

}  // namespace autoplay
