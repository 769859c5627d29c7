/*
 * Deals out ice creams at random and shows their parts on the monster's skeleton. The pool expands
 * its configured toppings, cones and creams into whole combinations and removes each one it
 * serves. SetPart then swaps in a part's attachment and plays the animation for that kind.
 */
#include "game/activities/monster/ice_cream.h"

#include <stdexcept>

#include "game/core/game_utility.h"

LUMO_COMPONENT(MonsterIceCreamAttachment);

void MonsterIceCreamAttachment::IceCreamPart::Describe(Fields& fields) {
  fields("Type", Type)("TapType", TapType)("Sprite", Sprite)("slot", slot);
  fields("attachment", attachment);
}

auto MonsterIceCreamAttachment::IceCream::Part(IceCreamPartType iceCreamPartType) const
    -> const IceCreamPart& {
  switch (iceCreamPartType) {
    case IceCreamPartType::Cone:
      return Cone;
    case IceCreamPartType::Cream:
      return Cream;
    case IceCreamPartType::Topping:
      return Topping;
  }
  throw std::out_of_range("iceCreamPartType " + std::to_string(static_cast<int>(iceCreamPartType)));
}

// Pairs each topping with each cone and the creams listed for that cone. Two toppings and two
// cones with 3 and 2 creams give 2 * (3 + 2) = 10 ice creams.
void MonsterIceCreamAttachment::IceCreamPool::Init() {
  someIceCream.clear();
  for (const IceCreamPart& topping : Topping) {
    for (const auto& body : IceCreamBody) {
      for (const IceCreamPart& cream : body.Cream) {
        someIceCream.push_back({topping, body.Cone, cream});
      }
    }
  }
}

// Refills the list only when it is empty, so no entry returns within a round. The last of one
// round may still be the first of the next.
auto MonsterIceCreamAttachment::IceCreamPool::GetAnyIceCream() -> IceCream {
  if (someIceCream.empty()) Init();
  const int count = static_cast<int>(someIceCream.size());
  const auto drawn =
      someIceCream.begin() + GameUtility::CreatingArrayWithShuffledIndices(count).at(0);
  // Moved out before erase, which invalidates the iterator.
  IceCream iceCream = std::move(*drawn);
  someIceCream.erase(drawn);
  return iceCream;
}

void MonsterIceCreamAttachment::Describe(Fields& fields) {
  const NameCheck animation = AnimationOf(uiSkeleton);
  fields("uiSkeleton", uiSkeleton);
  fields("Topping", Topping, animation)("Cone", Cone, animation)("Cream", Cream, animation);
  fields("iceCreamPool", iceCreamPool, SlotOrAttachmentOf(uiSkeleton));
}

void MonsterIceCreamAttachment::SetPart(const IceCream& iceCream,
                                        IceCreamPartType iceCreamPartType) {
  // The attachment is set first, so the animation shows the new part.
  SetAttachment(iceCream.Part(iceCreamPartType));
  PlayPart(iceCreamPartType);
}

void MonsterIceCreamAttachment::HideParts() {
  constexpr float kSpeed = 3;
  for (const auto type :
       {IceCreamPartType::Cone, IceCreamPartType::Cream, IceCreamPartType::Topping}) {
    animationUtility.BackwardSkeletalAnimation(PlayPart(type), *uiSkeleton, kSpeed);
  }
}

void MonsterIceCreamAttachment::SetAttachment(const IceCreamPart& part) {
  uiSkeleton->GetSkeleton().SetAttachment(part.slot, part.attachment);
}

std::shared_ptr<TrackEntry> MonsterIceCreamAttachment::SetAnimation(
    int trackIndex, const std::string& animationName) {
  return uiSkeleton->Play(trackIndex, animationName, false);
}

// The array must follow the enum's values: Cone 0, Cream 1, Topping 2. Each kind gets its own
// track, 1 to 3, so one part's animation does not replace another's, and HideParts can run all
// three together.
std::shared_ptr<TrackEntry> MonsterIceCreamAttachment::PlayPart(IceCreamPartType type) {
  const std::string* const animations[] = {&Cone, &Cream, &Topping};
  const int part = static_cast<int>(type);
  return SetAnimation(part + 1, *animations[part]);
}
