#pragma once

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>

#include "desktop/phone_model.h"
#include "engine/app.h"
#include "engine/base/log.h"
#include "engine/ports/clock.h"
#include "engine/ports/input.h"
#include "engine/ports/screen.h"
#include "engine/scene/object.h"

namespace desktop {
class CurlWeb;
class OpenAlSpeaker;
}  // namespace desktop

namespace support {

/// The build folder that holds share/, baked/ and site/.
const char* BakedFolder();

/// No more of a PNG file than its header, which claims that size. It is enough for a screen to
/// judge the file by, and to see that it is damaged once it decodes it.
std::string PngHeader(std::uint32_t width, std::uint32_t height);

/// `text` so many times over.
std::string Repeated(std::string_view text, int times);

/// The device's threads, played by the test: the work that a frame starts off the frame ends right
/// after that frame, so that no verdict depends on how fast a thread runs. Work can be held
/// instead, until the test lets it through.
class DrivenWork {
 public:
  void Start(std::function<void()> work, engine::Priority priority);
  /// All that waits and is not held, also what it starts in turn.
  void Run();
  /// The work that was held, and what it starts.
  void RunHeld();
  std::size_t Held() const { return held_.size(); }

  bool holdLow = false;  ///< Holds the low-priority work.
  bool holdAll = false;

 private:
  std::vector<std::function<void()>> waiting_;
  std::vector<std::function<void()>> held_;
};

struct BlindTexture;

/// Keeps the last frame and draws nothing. Whatever begins like a PNG header is a picture to it of
/// the size that the header claims, and so is a WebP file. One from outside is decoded as low-
/// priority work, to the size that a real screen would give it. A page decoded ahead is decoded as
/// work of its own, and has its pixels from the first frame presented after that work is done.
class BlindScreen : public engine::Screen {
 public:
  /// None for what it takes for no picture.
  static std::optional<engine::Vec2> SizeOfPicture(std::string_view file);

  engine::Vec2 Size() const override { return size; }
  std::shared_ptr<engine::Texture> DecodeTexture(std::string_view file) override;
  /// At the size that a real screen would give it.
  std::shared_ptr<engine::Texture> DecodeAhead(std::string file, engine::Vec2 largest) override;
  engine::Decoding DecodeToFit(std::string path, engine::Vec2 largest, bool keepFitted) override;
  std::shared_ptr<engine::Texture> MakeTexture(const engine::Bitmap& bitmap) override;
  void Present(const engine::DrawList& frame) override;

  engine::Vec2 size{1920, 1080};
  engine::DrawList lastFrame;
  /// Frames presented with a texture that had no pixels yet.
  int framesLackingPixels = 0;
  /// The paths of all decodes asked for.
  std::vector<std::string> decoded;
  /// Of those, the ones whose decode began: one that nobody waits for any more never does.
  std::shared_ptr<std::atomic<int>> decodesBegun = std::make_shared<std::atomic<int>>(0);

 private:
  struct Arrival {
    std::weak_ptr<BlindTexture> texture;
    engine::Background<bool> decode;
  };
  std::vector<Arrival> arrivals_;
};

/// A real app on a simulated clock, in a fresh data folder. It has all baked content mounted, the
/// bundle's too, and starts in an empty scene. An error in the log fails the test unless it is
/// taken.
class AppTest : public testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  /// Ends the app and starts another on the same device and data folder.
  void Restart(bool mountBundledContent = true);
  /// A resource for this test alone, such as "things/ball.yaml".
  void AddFile(const std::string& path, std::string text);
  /// Enters a scene whose top objects are the YAML list `objects`, beside a camera and an event
  /// system. No frame is played.
  void EnterScene(const std::string& objects, const std::string& name = "Test");

  void Frames(int count = 1);
  void Run(float seconds);
  /// False when it has not come about in time.
  bool RunUntil(const std::function<bool()>& condition, float atMostSeconds = 10);
  /// Plays frames in which no time passes, for what waits on a real server.
  bool RunUntilServed(const std::function<bool()>& condition);

  /// Each plays a frame. Places are in the world.
  void Press(engine::Vec2 place, int finger = 0);
  void MoveTo(engine::Vec2 place, int finger = 0);
  void Release(engine::Vec2 place, int finger = 0);
  void Send(engine::InputEvent::Kind kind);
  void Tap(const engine::Object& object);
  /// Takes half a second, and rests before it lifts.
  void Drag(engine::Vec2 from, engine::Vec2 to);

  /// An active object; throws when there is none.
  static engine::Object& Named(std::string_view name);
  template <class T>
  static T& The() {
    if (T* found = engine::FindInScene<T>()) return *found;
    throw std::logic_error("the scene has no " + engine::TypeName(typeid(T)));
  }
  int TimesLogged(std::string_view part) const;
  desktop::CurlWeb& Network();
  desktop::OpenAlSpeaker& Mixer();
  std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

  float frameSeconds = 1.0f / 60;
  DrivenWork work;
  std::vector<std::string> log;
  engine::SimulatedClock clock;
  engine::InputQueue input;
  BlindScreen screen;
  desktop::PhoneModel phone{clock};

 private:
  struct Ports;
  std::vector<std::string> errors_;
  engine::LogCapture capture_;
  std::map<std::string, std::string> files_;
  std::unique_ptr<Ports> ports_;

 protected:
  engine::Device device;
  std::optional<engine::App> app;
};

}  // namespace support
