/*
 * Runs the whole app inside a test, on a clock and background work that the test drives itself.
 * The screen draws nothing and knows pictures only by their size, while typesetting, sound mixing
 * and web access use the desktop code. Each step of a test pushes input or advances the clock,
 * runs a frame, then runs the work that the frame started, all on the test's own thread. Files
 * given by the test are mounted as resources next to the shipped ones. Every test has its own data
 * folder, which survives Restart and is removed at the end.
 */
#include "support/app_test.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "desktop/build_settings.h"
#include "desktop/curl_web.h"
#include "desktop/openal_speaker.h"
#include "desktop/pango_typesetter.h"
#include "desktop/pictures.h"
#include "desktop/webp.h"
#include "engine/assets/resources.h"
#include "engine/scene/camera.h"
#include "engine/services/files.h"

namespace support {

using namespace engine;

// Stands for a picture by its size alone. ready tells whether the pixels would have arrived, which
// DecodeAhead delays.
struct BlindTexture : Texture {
  explicit BlindTexture(Vec2 pixels, bool ready = true) : size(pixels), ready(ready) {}
  Vec2 Size() const override { return size; }
  bool Ready() const override { return ready; }
  Vec2 size;
  bool ready;
};

namespace {

// Keeps a reference, not a copy, so files added after mounting are found as well. The map has to
// outlive this source.
struct MemorySource : FileSource {
  explicit MemorySource(const std::map<std::string, std::string>& all) : files(all) {}
  bool Has(const std::string& path) const override { return files.contains(path); }
  std::optional<std::string> Read(const std::string& path) const override {
    return Has(path) ? std::optional(files.at(path)) : std::nullopt;
  }
  std::vector<std::string> List() const override { return {}; }
  const std::map<std::string, std::string>& files;
};

}  // namespace

std::string Repeated(std::string_view text, int times) {
  std::string all;
  // A negative count becomes zero first; cast to size_t as it is, it would ask for an enormous
  // reserve.
  all.reserve(text.size() * static_cast<std::size_t>(std::max(times, 0)));
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Builds only the start of a PNG, 33 bytes without any pixels, which is enough for SizeOfPicture.
// The literals hold zero bytes, so their lengths are given explicitly. Width and height follow at
// bytes 16 and 20, highest byte first: 8192 becomes 00 00 20 00.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  std::string header("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  for (const std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(side >> shift);
  }
  return header + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

std::optional<Vec2> BlindScreen::SizeOfPicture(std::string_view file) {
  if (const auto size = desktop::SizeOfWebp(file)) return size;
  // The size ends at byte 24, so a shorter file cannot be read and counts as no picture.
  if (file.size() < 24 || !file.starts_with("\x89PNG")) return std::nullopt;
  const auto number = [&](int at) {
    std::uint32_t value = 0;
    // The cast to an unsigned byte matters where char is signed: a byte of 0x80 or more would
    // otherwise fill the upper bits with ones.
    for (int i = 0; i < 4; ++i) value = value << 8 | std::uint8_t(file[at + i]);
    return static_cast<float>(value);
  };
  return Vec2(number(16), number(20));
}

std::shared_ptr<Texture> BlindScreen::DecodeTexture(std::string_view file) {
  const auto size = SizeOfPicture(file);
  return size ? std::make_shared<BlindTexture>(*size) : nullptr;
}

// The size is known at once but the texture is not ready; Present makes it ready after its
// background piece has finished. The box is at least one pixel a side, so a place without extent
// still gives a valid fit.
std::shared_ptr<Texture> BlindScreen::DecodeAhead(std::string file, Vec2 largest) {
  const auto size = SizeOfPicture(file);
  if (!size) return nullptr;
  const auto texture = std::make_shared<BlindTexture>(
      Vec2(desktop::FitWithin(glm::ivec2(*size), glm::max(glm::ivec2(largest), glm::ivec2(1)))),
      false);
  arrivals_.push_back(
      {texture, Background<bool>([](const StopFlag&) { return true; }, {.waitAtLetGo = false})});
  return texture;
}

void BlindScreen::Present(const DrawList& frame) {
  // Arrivals are settled before the frame is examined, so a texture that became ready by now does
  // not count as lacking. A texture nobody holds any more is dropped without waiting for its
  // decode.
  std::erase_if(arrivals_, [](Arrival& each) {
    if (!each.decode.Done()) return each.texture.expired();
    if (const auto texture = each.texture.lock()) texture->ready = true;
    return true;
  });
  lastFrame = frame;
  if (std::ranges::any_of(frame.batches, [](const DrawList::Batch& batch) {
        return batch.texture && !batch.texture->Ready();
      })) {
    // Goes up once a frame, however many of its batches lack pixels.
    ++framesLackingPixels;
  }
}

// decoded records the request at once, while decodesBegun rises only when the work really starts;
// the difference shows decodes that were dropped while waiting. The work captures no this, only
// copies, since letting go of it does not wait for it to end.
Decoding BlindScreen::DecodeToFit(std::string path, Vec2 largest, bool keepFitted) {
  decoded.push_back(path);
  return Decoding(
      [path, largest, keepFitted, begun = decodesBegun](const StopFlag&) {
        ++*begun;
        FittedPicture picture;
        const auto file = ReadFile(path, kLargestPictureBytes);
        const auto size = file ? SizeOfPicture(*file) : std::nullopt;
        if (!size) {
          picture.refusal = "The file is no picture";
        } else if (std::max(size->x, size->y) > kLargestPictureSide) {
          picture.refusal = "The picture is too large: " + std::to_string(int(size->x)) + " by " +
                            std::to_string(int(size->y));
        } else {
          const glm::ivec2 fitted = desktop::FitWithin(glm::ivec2(*size), glm::ivec2(largest));
          picture = {{fitted.x, fitted.y, std::vector<std::uint8_t>(4 * fitted.x * fitted.y)},
                     *size};
          // A picture that already fits needs no smaller file, so one is made only if the size
          // changed.
          if (keepFitted && picture.Scaled()) picture.fittedFile = PngHeader(fitted.x, fitted.y);
        }
        return picture;
      },
      {.priority = Priority::Low, .waitAtLetGo = false});
}

void DrivenWork::Start(std::function<void()> work, Priority priority) {
  const bool held = holdAll || (holdLow && priority == Priority::Low);
  (held ? held_ : waiting_).push_back(std::move(work));
}

void DrivenWork::Run() {
  while (!waiting_.empty()) {
    // The list is taken out before it is run, because a piece may start further work and so grow
    // waiting_ during the loop. The outer loop goes on until nothing new has come in.
    for (auto& each : std::exchange(waiting_, {})) each();
  }
}

void DrivenWork::RunHeld() {
  // Work that is held anew while these run stays for the next call; what they start unheld is
  // finished by Run.
  for (auto& each : std::exchange(held_, {})) each();
  Run();
}

std::shared_ptr<Texture> BlindScreen::MakeTexture(const Bitmap& bitmap) {
  return std::make_shared<BlindTexture>(Vec2(bitmap.width, bitmap.height));
}

// The loopback speaker mixes without a sound device, so tests run on machines that have none.
struct AppTest::Ports {
  explicit Ports(const Clock& clock)
      : speaker(desktop::OpenAlSpeaker::Kind::Loopback, clock), web(clock) {}
  desktop::PangoTypesetter typesetter;
  desktop::OpenAlSpeaker speaker;
  desktop::CurlWeb web;
};

AppTest::AppTest()
    : capture_([this](LogLevel level, std::string_view line) {
        (level == LogLevel::Error ? errors_ : log).emplace_back(line);
      }),
      ports_(std::make_unique<Ports>(clock)),
      device{screen, input, clock, ports_->typesetter, ports_->speaker, ports_->web, phone} {
  device.build = desktop::SettingsOfThisBuild();
  // Background work goes to the queue instead of a thread, so it runs only when the test lets it
  // and in the same order each time.
  device.startWork = [this](std::function<void()> piece, Priority priority) {
    work.Start(std::move(piece), priority);
  };
  device.shipped = std::make_shared<FolderSource>(desktop::ShippedFolder());
  // mkdtemp overwrites the six X in place, so it needs a string it can change.
  std::string folder = testing::TempDir() + "lumo-pip-XXXXXX";
  device.dataFolder = mkdtemp(folder.data());
  Restart();
}

AppTest::~AppTest() {
  // The app closes first: what it still writes lands before the folder goes, and what it logs as
  // an error still counts in the check below.
  app.reset();
  std::filesystem::remove_all(device.dataFolder);
  EXPECT_THAT(errors_, testing::IsEmpty());
}

void AppTest::Restart(bool mountBundledContent) {
  // emplace destroys the old app before it builds the new one. The data folder and files_ stay, so
  // the new app finds the saved state, but its resources have to be mounted again.
  app.emplace(device, 1);
  TheResources().Mount(std::make_shared<MemorySource>(files_));
  if (mountBundledContent) {
    TheResources().Mount(std::make_shared<FolderSource>(std::string(BakedFolder()) + "/baked"));
  }
  app->Frame();  // The first frame has no length.
  work.Run();
}

void AppTest::AddFile(const std::string& path, std::string text) {
  files_[path] = std::move(text);
  // Lets go of unused assets, so that a later load of this path reads the new text.
  UnloadUnusedAssets();
}

void AppTest::EnterScene(const std::string& objects, const std::string& name) {
  // The listener is added only where that component exists, because a scene naming an unknown one
  // could not be built.
  const char* listener = MakeComponent("AudioListener") ? ", AudioListener: {}" : "";
  AddFile("stage.yaml", std::string("children: [{name: Main Camera, components: {Camera: {}") +
                            listener + "}}, {name: EventSystem, components: {EventSystem: {}}}]");
  // The text goes under children unchanged, so the caller has to indent it as list items.
  AddFile("scenes/" + name + ".yaml", "extends: stage\nchildren:\n" + objects);
  if (!app->Start(name)) throw std::runtime_error(errors_.back());
}

void AppTest::Frames(int count) {
  // Work started in one frame is finished before the next, which is where its result can first
  // show. Hence the tests that wait two frames after a decode.
  for (int i = 0; i < count; ++i) {
    clock.Advance(frameSeconds);
    app->Frame();
    work.Run();
  }
}

// Rounds to the nearest frame, since a quotient just below a whole number would otherwise lose
// one.
void AppTest::Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / frameSeconds))); }

bool AppTest::RunUntil(const std::function<bool()>& condition, float atMostSeconds) {
  // A condition that already holds costs no frame and no time on the clock.
  for (float left = atMostSeconds; left > 0 && !condition(); left -= frameSeconds) Frames();
  return condition();
}

// For answers from a real connection, which need real time: it sleeps a millisecond a frame, about
// a minute at most, and does not advance the test's clock.
bool AppTest::RunUntilServed(const std::function<bool()>& condition) {
  // The limit only keeps a broken test from hanging.
  for (int frames = 0; frames < 60'000 && !condition(); ++frames) {
    app->Frame();
    work.Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

void AppTest::Press(Vec2 place, int finger) {
  input.Push({InputEvent::Kind::Press, WorldToScreen(place), finger});
  Frames();
}

void AppTest::MoveTo(Vec2 place, int finger) {
  input.Push({InputEvent::Kind::Move, WorldToScreen(place), finger});
  Frames();
}

void AppTest::Release(Vec2 place, int finger) {
  input.Push({InputEvent::Kind::Release, WorldToScreen(place), finger});
  Frames();
}

void AppTest::Send(InputEvent::Kind kind) {
  input.Push({kind});
  Frames();
}

void AppTest::Tap(const Object& object) {
  // The place is worked out once, before the press, as the object may move or vanish in the frame
  // that follows.
  const Vec2 place = object.WorldMatrix() * object.LocalRect().Centre();
  Press(place);
  Release(place);
}

void AppTest::Drag(Vec2 from, Vec2 to) {
  Press(from);
  // The finger arrives after a quarter of a second, being halfway at 0.125, then rests there for
  // another quarter, so that the release comes from a standstill.
  for (float time = frameSeconds; time < 0.5f + frameSeconds; time += frameSeconds) {
    MoveTo(glm::mix(from, to, std::min(time / 0.25f, 1.0f)));
  }
  Release(to);
}

// Throws instead of returning null, so a wrong name ends the test with a message that tells which
// object was missing.
Object& AppTest::Named(std::string_view name) {
  if (Object* found = FindObject(name)) return *found;
  throw std::logic_error("the scene has no active object " + std::string(name));
}

desktop::CurlWeb& AppTest::Network() { return ports_->web; }
desktop::OpenAlSpeaker& AppTest::Mixer() { return ports_->speaker; }

// Counts lines, not occurrences within a line. Error lines are kept apart in errors_ and are not
// counted here.
int AppTest::TimesLogged(std::string_view part) const {
  return static_cast<int>(std::ranges::count_if(
      log, [part](const std::string& line) { return line.find(part) != line.npos; }));
}

}  // namespace support
