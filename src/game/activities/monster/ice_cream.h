#pragma once

#include "engine/assets/sprite.h"
#include "engine/skeleton/ui_skeleton.h"
#include "game/puzzle/animation_utility.h"

/// Knows which ice creams there are, and builds one in the monster's hand.
class MonsterIceCreamAttachment : public Component {
 public:
  /// The values give the order in which the parts are chosen.
  enum class IceCreamPartType { Topping = 2, Cone = 0, Cream = 1 };
  friend constexpr std::string_view EnumNames(IceCreamPartType) { return "Cone Cream Topping"; }

  struct IceCreamPart {
    void Describe(Fields& fields);

    IceCreamPartType Type = IceCreamPartType::Cone;
    int TapType = 0;               ///< The id of the button that chooses it.
    Asset<engine::Sprite> Sprite;  ///< Its picture in the cloud.
    std::string slot;
    std::string attachment;
  };

  struct IceCreamBody {
    void Describe(Fields& fields) { fields("Cone", Cone)("Cream", Cream); }

    IceCreamPart Cone;
    std::vector<IceCreamPart> Cream;  ///< Those that fit on this cone.
  };

  struct IceCream {
    /// Throws on a value that is no kind of part.
    const IceCreamPart& Part(IceCreamPartType iceCreamPartType) const;

    IceCreamPart Topping;
    IceCreamPart Cone;
    IceCreamPart Cream;
  };

  /// Serves every combination once, in random order, and then starts over.
  class IceCreamPool {
   public:
    void Describe(Fields& fields) { fields("Topping", Topping)("IceCreamBody", IceCreamBody); }
    void Init();
    IceCream GetAnyIceCream();

    std::vector<IceCreamPart> Topping;
    std::vector<MonsterIceCreamAttachment::IceCreamBody> IceCreamBody;

   private:
    std::vector<IceCream> someIceCream;  ///< Not yet served.
  };

  void Describe(Fields& fields) override;

  IceCream GetNextIceCream() { return iceCreamPool.GetAnyIceCream(); }
  void SetPart(const IceCream& iceCream, IceCreamPartType iceCreamPartType);
  /// Plays the three parts' animations backwards. The attachments stay.
  void HideParts();
  void SetAttachment(const IceCreamPart& part);
  std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& animationName);

 private:
  std::shared_ptr<TrackEntry> PlayPart(IceCreamPartType type);

  Ref<UiSkeleton> uiSkeleton;
  /// The animations that show a part of each kind.
  std::string Topping;
  std::string Cone;
  std::string Cream;
  AnimationUtility animationUtility{this};
  IceCreamPool iceCreamPool;
};
