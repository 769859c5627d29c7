/*
 * Plays the "mermaid" and "alien" games, in which pieces are dragged to their places and a new
 * set, called a pair, follows when one is complete. The fixture counts the games' static events,
 * and the tests compare those counters with animations and the object tree. `PlacePiece` makes one
 * correct move from start to finish, while tests of wrong or early moves work the pointer
 * themselves. Pieces refuse clicks until they have slid in, so a drag has to wait for `AllSlidIn`.
 */
#include "activity_test.h"
#include "game/activities/alien/alien.h"
#include "game/activities/dance/dancer.h"
#include "game/activities/mermaid/mermaid.h"

namespace {

class MermaidAndAlien : public ActivityTest {
 protected:
  MermaidAndAlien() {
    Object& listener = Object::Create("PairListener");
    // The handlers below belong to a component of this object. It is created before any activity
    // is entered, so it has to outlive the scene changes that follow.
    listener.KeepAcrossScenes();
    Component* owner = &listener.Add<Component>();
    MiniGamePairController::OnTakeNewPair += {owner, [this] { ++newPairs; }};
    MiniGameLogicElement::ActionOnEndGameLevel += {owner, [this] { ++endings; }};
    HandlerWithActivator::ActionOnBadInteraction += {owner, [this] { ++wrongDrops; }};
    HandlerWithActivator::EventOnBadInteraction += {owner, [this] { ++returns; }};
  }

  /// Plays until the first pair is put in place.
  void EnterGame(const std::string& pack) {
    EnterActivity(pack, {"minigame"});
    ASSERT_TRUE(RunUntil(HasHint));
  }
  // An empty queue counts as not yet in, because `none_of` is also true when there are no pieces
  // at all.
  static bool AllSlidIn() {
    return !HintTarget::targetsTuple->empty() &&
           std::ranges::none_of(FindAllInScene<DragAndDropComponent>(),
                                &DragAndDropComponent::clicksBlocked);
  }
  /// The mermaid's game with other groups of pairs, given as the YAML list of its `groups`.
  void EnterMermaidWith(const std::string& groups) {
    // The list is pasted directly after the `groups:` key, so its items need the key's own
    // indentation of eight spaces to stay valid YAML.
    AddFile("packs/mermaid/regrouped.yaml", R"yaml(
extends: packs/mermaid/minigame
children:
- name: Steps
  children:
  - name: Game
    components:
      MermaidGamePairController:
        groups:
)yaml" + groups);
    EnterActivity("mermaid", {"regrouped"});
  }
  /// Plays until the drop is counted, and gives the piece.
  Ref<Object> PlacePiece() {
    EXPECT_TRUE(RunUntil(AllSlidIn));
    const auto [piece, place] = Hint();
    Drag(Place(*piece), Place(*place));
    // A counted drop takes the drag component off the piece, which makes its absence the sign that
    // the move is complete.
    EXPECT_TRUE(RunUntil([&] { return !piece->Find<DragAndDropComponent>(); }));
    return piece;
  }

  // The first pair is not counted: a game of two pairs ends with this at 1.
  int newPairs = 0;
  int endings = 0;
  int wrongDrops = 0;
  // Counts each piece sent back, also after a silent drop near its start that `wrongDrops` leaves
  // out.
  int returns = 0;
};

TEST_F(MermaidAndAlien, GroupsArePlayedInOrderWithThePairsThatTheirCropKeeps) {
  // The first group keeps one of its two pairs, Round2. The second may keep five but has only
  // Round0. With three pieces to a pair that makes six moves, and Round1 never appears.
  EnterMermaidWith(R"yaml(
        - shuffleParams: {useCrop: true, elementsAfterCrop: 1}
          gamePairs: [{parent: Round2}, {parent: Round1}]
        - shuffleParams: {useCrop: true, elementsAfterCrop: 5}
          gamePairs: [{parent: Round0}])yaml");
  std::vector<std::string> placed;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(endings, 0);
    placed.push_back(PlacePiece()->name);
  }
  EXPECT_THAT(placed,
              testing::ElementsAre("octopus", "whale", "scallop", "starfish", "fish", "jellyfish"));
  EXPECT_EQ(newPairs, 1);
  EXPECT_EQ(endings, 1);
}

TEST_F(MermaidAndAlien, AGroupPlaysEachOfItsPairsInTheirOrderUnlessItShufflesThem) {
  const auto firstPieces = [this](const char* shuffled) {
    EnterMermaidWith(std::string("        - shuffleParams: {useShuffle: ") + shuffled + R"yaml(}
          gamePairs: [{parent: Round2}, {parent: Round0}, {parent: Round1}])yaml");
    return PlacePiece()->name;
  };
  std::set<std::string> opening;
  // The set keeps distinct names only, so more than one entry means that the visits did not all
  // open with the same piece.
  for (int visit = 0; visit < 4; ++visit) opening.insert(firstPieces("true"));
  EXPECT_GT(opening.size(), 1);

  // The shuffled visits may have moved the counters, so they start afresh for the ordered one.
  newPairs = endings = 0;
  EXPECT_THAT(firstPieces("false"), testing::AnyOf("octopus", "whale", "scallop"));
  std::vector<std::string> placed;
  for (int i = 0; i < 5; ++i) placed.push_back(PlacePiece()->name);
  // `firstPieces` has already placed one piece of Round2, so the first two names here complete
  // that pair and the next three are Round0. The order of pieces within a pair is left open.
  EXPECT_THAT(std::vector(placed.begin() + 2, placed.end()),
              testing::UnorderedElementsAre("starfish", "fish", "jellyfish"));
  // Six of nine pieces are placed: the second change of pair has been counted, and with Round1
  // still to play nothing has ended.
  EXPECT_EQ(newPairs, 2);
  EXPECT_EQ(endings, 0);
}

TEST_F(MermaidAndAlien, AShapeBehindTheHatchRefusesPressesAndAllStillComeOut) {
  EnterGame("alien");
  const Ref<Object> last = Hint(2).first;
  // The button stays down while the pieces come out. A press that took hold would pull this one
  // towards the pointer, away from the zero position in its slot.
  Press(Place(*last));
  MoveTo({4, -4});
  Run(2.2f);
  for (const auto& [piece, place] : *HintTarget::targetsTuple) {
    EXPECT_EQ(piece->Parent()->name, piece->name + "-slot");
    EXPECT_EQ(piece->LocalPosition(), Vec3(0));
  }
}

TEST_F(MermaidAndAlien, ADropOnAnotherPiecesPlaceIsWrongAndOneNearItsStartIsSilent) {
  for (const char* pack : {"alien", "mermaid"}) {
    SCOPED_TRACE(pack);
    wrongDrops = returns = 0;
    EnterGame(pack);
    ASSERT_TRUE(RunUntil(AllSlidIn));
    const Ref<Object> piece = Hint().first;
    const Vec2 start = Place(*piece);
    // A drop 0.4 units from the start sends the piece back without counting as a mistake.
    Drag(start, start + Vec2(0.4f, 0));
    Run(1);
    EXPECT_EQ(std::pair(wrongDrops, returns), std::pair(0, 1));

    // Sideways first, so that it does not pass over its own place.
    const Vec2 wrong = Place(*Hint(1).second);
    Press(start);
    // Two legs: first across at the starting height, then straight to the wrong place.
    for (const Vec2 via : {Vec2(wrong.x, start.y), wrong}) {
      MoveTo(via);
      Run(0.3f);
    }
    Release(wrong);
    // Compares two truth values: the mermaid must play `wrong1`, and in the alien's game the
    // character must not.
    EXPECT_EQ(Playing(Named("Character")) == "wrong1", pack == std::string("mermaid"));
    Run(1.5f);
    EXPECT_EQ(std::pair(wrongDrops, returns), std::pair(1, 2));
    EXPECT_LT(glm::distance(Place(*piece), start), 0.01f);
  }
}

TEST_F(MermaidAndAlien, TheHatchIsShutWhileThePairsChangeAndTheShapeHasVanished) {
  EnterGame("alien");
  // The offset of the hatch's right half: 0 is shut, above 400 is open.
  const auto opening = [] { return Named("Right").anchoredPosition.x; };
  PlacePiece();
  PlacePiece();
  // The third piece completes the pair. The hatch is still open then, the shape shrinks away
  // first, and the hatch is shut by the time the new pair is counted.
  const Ref<Object> last = PlacePiece();
  EXPECT_GT(opening(), 400);
  Run(0.8f);
  EXPECT_LT(last->scale.x, 0.1f);
  ASSERT_TRUE(RunUntil([&] { return newPairs == 1; }));
  EXPECT_EQ(opening(), 0);
  ASSERT_TRUE(RunUntil(AllSlidIn));
  EXPECT_GT(opening(), 400);
}

TEST_F(MermaidAndAlien, APlacedShapeLosesItsHandlerAndKeepsItsOwnChildren) {
  EnterGame("alien");
  ASSERT_TRUE(RunUntil(AllSlidIn));
  const auto [piece, place] = Hint();
  Object& glow = Object::Create("Glow");
  glow.SetParent(&*piece);
  // Put first among the children, so that removing the handler by position would take this one
  // instead.
  glow.SetSiblingIndex(0);
  Drag(Place(*piece), Place(*place));
  ASSERT_TRUE(RunUntil([&] { return !piece->Find<DragAndDropComponent>(); }));
  Frames();
  EXPECT_EQ(piece->FindChild("Glow"), &glow);
  EXPECT_EQ(piece->FindInChildren<BaseHandler>(true), nullptr);
}

TEST_F(MermaidAndAlien, TheCreatureThatCompletesAPairOutlivesItAndTheMermaidCheers) {
  EnterGame("mermaid");
  PlacePiece();
  PlacePiece();
  EXPECT_NE(Playing(Named("Character")), "right1");
  const Ref<Object> last = PlacePiece();
  EXPECT_EQ(Playing(Named("Character")), "right1");
  Run(2);
  // The reference turns empty if its object is destroyed, so this fails if the creature went away
  // together with its pair.
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->IsWithin(Named("Friends")));
}

TEST_F(MermaidAndAlien, NoTapInterruptsTheMermaidsJoyEvenWhenItCutATapShort) {
  EnterGame("mermaid");
  auto& mermaid = The<MermaidCharacterAnimationController>();
  mermaid.TapAnimation();
  FindOperation(mermaid, "Joy").call({});
  Run(0.5f);
  mermaid.TapAnimation();
  EXPECT_EQ(Playing(mermaid.object()), "fun1");
  Run(2);
  mermaid.TapAnimation();
  // `tap2` is the second tap animation: the tap refused during the joy used up no turn, and the
  // one that the joy cut short left nothing blocked.
  EXPECT_EQ(Playing(mermaid.object()), "tap2");
}

TEST_F(MermaidAndAlien, TheMermaidDancesATailMoveForABubbleWithALegMove) {
  EnterActivity("mermaid", {"dance"});
  The<DanceCharacter>().Handler("dance-bounce");
  EXPECT_EQ(Playing(Named("Dancer")), "dance-flip");
}

}  // namespace
