/*
 * Keeps the list of moves to hint at and plays the first of them with the hand. Wait sets a flag
 * and raises an event, on which HandHint cancels its routine or starts a new one. Each routine
 * waits for a move, plays it, and starts the next round from the sequence's completion.
 */
#include "game/puzzle/hint.h"

#include <algorithm>

LUMO_COMPONENT(HandHint);

void HintTarget::RemoveTupleTarget(const HintPair& pair) {
  const auto found = std::ranges::find(*targetsTuple, pair);
  if (found != targetsTuple->end()) targetsTuple->erase(found);
}

void HintTarget::Wait(bool val) {
  // Set before the event, because the routine that Enable starts reads this flag.
  waitValue = val;
  (val ? DisableHint : EnableHint)();
}

Task<HintPair> HintTarget::GetTargetTuple() {
  while (*waitValue) co_await NextFrame();
  while (targetsTuple->empty()) co_await NextFrame();
  // The pair is left in the list, so it is shown again until a game removes it.
  co_return targetsTuple->front();
}

void HandHint::OnStart() {
  Spawn(Routine(cancellationTokenSource.Token()));
  Listen(HintTarget::DisableHint, this, &HandHint::Disable);
  Listen(HintTarget::EnableHint, this, &HandHint::Enable);
}

void HandHint::OnDisable() {
  HintTarget::ClearTargetsQueue();
  // A scene left in the middle of a drag must not leave the next one without its hand.
  HintTarget::waitValue = false;
  cancellationTokenSource.Cancel();
}

void HandHint::Disable() {
  cancellationTokenSource.Cancel();
  TweenAlpha(*image, 0, 0.1f);
}

void HandHint::Enable() {
  // The routine needs a token from the renewed source; the old one stays cancelled.
  cancellationTokenSource.Renew();
  Spawn(Routine(cancellationTokenSource.Token()));
}

Task<> HandHint::Routine(CancellationToken token) {
  HintPair pair;
  // The pair is tested after the delay, since either object may have been destroyed meanwhile. If
  // so, another pair is fetched.
  while (!pair.first || !pair.second) {
    pair = co_await HintTarget::GetTargetTuple();
    co_await Milliseconds(delayHint, token);
  }
  Object& hand = object();
  hand.SetWorldPosition(pair.first->WorldPosition());
  // Both positions are read once a round, so a target that moves is followed only from the next
  // round.
  sequence = Tween::Sequence(hand)
                 .Append(TweenAlpha(*image, 1, 0.2f))
                 .Append(TweenScale(hand, 0.8f, 0.2f))
                 .Append(TweenWorldPosition(hand, pair.second->WorldPosition(), animationDuration))
                 .Append(TweenScale(hand, 1, 0.2f))
                 .Append(TweenAlpha(*image, 0, 0.2f));
  sequence.OnComplete(Bind([this, token] {
    if (!token.Cancelled()) Spawn(Routine(token));
  }));
}
