#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object.h"

/// What the test player reads from the running scene. Nothing here changes it. Points are pixels
/// from the lower left corner.
namespace autoplay {

using engine::Object;
using engine::Ref;
using engine::Vec2;

inline constexpr char kIntro[] = "Intro";
inline constexpr char kMenu[] = "MainMenu";
inline constexpr char kDressUp[] = "dress-up";
inline constexpr char kPuzzles[] = "puzzles";
inline constexpr char kMiniGame[] = "mini-game";
inline constexpr char kDance[] = "dance";

/// A change of scene is under way: the fade layer takes the touches or can be seen.
bool Fading();
/// The fade layer hides the scene.
bool FadedOut();

Vec2 PlaceOf(const Object& object);
bool OnScreen(Vec2 point);
/// The topmost thing that takes touches there; may be none.
const Object* TouchedAt(Vec2 point);
/// The object itself or the nearest above it that listens for presses or clicks; may be none.
const Object* ListenerOf(const Object& object);
/// A press there is on the screen and goes to the object, or to a part of one that does not listen.
bool Reaches(Vec2 point, const Object& object);
/// A point on the screen where a press reaches the object, as near to its middle as can be found.
std::optional<Vec2> AimAt(const Object& object);
/// It, or a part of it, has an area for touches.
bool TakesTouches(const Object& object);
/// The active objects that listen for presses or clicks, wherever they are.
std::vector<Object*> Touchables();

/// The active objects with that name. "Gate/Close" is a Close anywhere below a Gate.
std::vector<Object*> ObjectsNamed(const std::string& path);
/// The active objects with their places, counted from the top left as in a picture.
void PrintScene(std::ostream& out);
/// Likewise: "640,360".
std::string PointText(Vec2 point);

}  // namespace autoplay
