// Draws a row of frames for each animation of a skeleton, from the baked content.

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>

#include "desktop/machine.h"
#include "engine/app.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/ports/clock.h"
#include "engine/ports/input.h"
#include "engine/skeleton/ui_skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

// The longest step by which an animation is advanced.
constexpr float kFrameSeconds = 1.0f / 60;
constexpr Color kPaper{0.87f, 0.93f, 0.98f, 1};

struct Request {
  std::string skeleton;
  std::vector<std::string> animations;
  std::string output = "strip.png";
  int frames = 12;
  int cellWidth = 160;

  // Whole pixels, so that cells meet without fractions: a width of 160 gives a height of 224.
  Vec2 Cell() const { return glm::round(Vec2(1, 1.4f) * static_cast<float>(cellWidth)); }
  // One column for each frame and one row for each animation: 12 frames of 3 animations at the
  // default width take 1920 by 672 pixels.
  Vec2 Size() const { return Cell() * Vec2(frames, animations.size()); }
};

/// A fresh app without a window, with all baked content.
struct Studio {
  explicit Studio(Vec2 pixels)
      : machine(desktop::Machine::Kind::Headless,
                {.screen = {static_cast<int>(pixels.x), static_cast<int>(pixels.y)}}, clock, input),
        app(machine.device, 1) {
    TheResources().Mount(std::make_shared<FolderSource>(BAKED_CONTENT));
  }

  // The order matters: the machine is built from the clock and the input, and the app from the
  // machine's device.
  SimulatedClock clock;
  InputQueue input;
  desktop::Machine machine;
  App app;
};

/// `at` is counted from the top left corner of the page.
Object& Put(Object& page, Vec2 at) {
  Object& object = Object::Create("Cell", &page);
  // Anchors and pivot all sit in the top left corner, where y points up; hence the minus below.
  object.anchorMin = object.anchorMax = object.pivot = {0, 1};
  object.anchoredPosition = {at.x, -at.y, 0};
  return object;
}

// Needs at least two frames, since the times are spread over the gaps between them.
void AddRow(Object& page, const Request& request, int row) {
  const Vec2 cell = request.Cell();
  const std::string& name = request.animations[row];
  const auto data = Load<SkeletonData>(request.skeleton);
  const float duration = data->GetAnimation(name)->duration;
  for (int frame = 0; frame < request.frames; ++frame) {
    // The point where the figure stands: the middle of the cell, 3% above its lower edge.
    Object& object = Put(page, cell * Vec2(frame + 0.5f, row + 0.97f));
    auto& figure = object.Add<UiSkeleton>();
    figure.SetData(data);
    // Leaves room above for a jump.
    const Rect body = figure.HitRect({});
    // The tighter side decides. In a cell of 160 by 224, a body of 200 by 300 gets the smaller of
    // 0.72 and 0.58. It is measured before Play, so the pose of a frame does not change its size.
    const float scale = std::min(cell.x * 0.9f / body.Size().x, cell.y * 0.78f / body.Size().y);
    object.scale = Vec3(scale);
    // Moves the middle of the body's lower edge, rather than the skeleton's origin, onto that
    // point.
    object.anchoredPosition -= Vec3(body.Centre().x, body.min.y, 0) * scale;
    figure.Play(0, name, false);
    // The first frame shows the start and the last one the very end: 12 frames of 1.1 seconds lie
    // 0.1 apart.
    const float time =
        duration * static_cast<float>(frame) / static_cast<float>(request.frames - 1);
    // Advances in short steps and ends with the remainder: 0.04 seconds become two full steps and
    // one of about 0.007. The first frame gets no update at all.
    for (float left = time; left > 0; left -= kFrameSeconds) {
      figure.State().Update(std::min(left, kFrameSeconds));
    }
  }
  Object& label = Put(page, cell * Vec2(0.04f, row));
  label.sizeDelta = cell * Vec2(3, 0.12f);
  auto& text = label.Add<Text>();
  // Rounds to hundredths, so 1.2345 is shown as 1.23.
  text.text = name + ", " + ToText(std::round(duration * 100) / 100) + " s";
  text.fontSize = cell.y * 0.09f;
}

// Takes a copy of the request, because the list of animations may be filled in here.
bool Draw(Request request) {
  if (request.animations.empty()) {
    // The size of the sheet depends on the number of animations, which is known only once the
    // skeleton is loaded. This small studio serves for that and is gone before the real one is
    // made.
    const Studio studio(request.Cell());
    const auto data = Load<SkeletonData>(request.skeleton);
    for (const auto& [name, animation] : data->animations) request.animations.push_back(name);
  }
  Studio studio(request.Size());
  Object& page = Object::Create("Page");
  page.Add<Canvas>().SetScaling(request.Size(), 1);
  page.Add<Image>().color = kPaper;
  for (int row = 0; row < std::ssize(request.animations); ++row) AddRow(page, request, row);
  studio.app.Frame();
  return studio.machine.screen.SavePicture(request.output);
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  CLI::App command("Draws a row of frames for each animation of a skeleton.");
  command.add_option("skeleton", request.skeleton, "Such as packs/pirate/skeleton")->required();
  command.add_option("animations", request.animations, "Without any, all of them");
  command.add_option("-o,--output", request.output, "The PNG file")->capture_default_str();
  // The lower bound of 2 also keeps AddRow from dividing by zero.
  command.add_option("--frames", request.frames, "In a row")->check(CLI::Range(2, 60));
  command.add_option("--width", request.cellWidth, "Of a frame, in pixels")
      ->check(CLI::Range(40, 1000));
  // Returns from main by itself after a request for help or a wrong argument.
  CLI11_PARSE(command, argc, argv);
  try {
    return Draw(request) ? 0 : 1;
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
}
