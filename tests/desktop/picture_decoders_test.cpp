#include "desktop/picture_decoders.h"

#include <gmock/gmock.h>

#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace desktop {
namespace {

/// Stands for a decoder held at a latch in the middle of a picture: it goes on for as long as it is
/// wanted, and then says where it stopped.
class HeldDecoder {
 public:
  PictureDecoders::Decode Decode() {
    return [this](const std::string& path, glm::ivec2, bool, const GoOn& goOn) {
      {
        const std::lock_guard lock(guard_);
        begun_.insert(path);
        started_[path].set_value();
      }
      while (goOn()) std::this_thread::yield();
      ended_[path].set_value();
      return engine::FittedPicture{.refusal = "stopped"};
    };
  }
  /// Before the pool starts.
  void Expect(const std::string& path) {
    starts_[path] = started_[path].get_future();
    ends_[path] = ended_[path].get_future();
  }
  void WaitUntilStarted(const std::string& path) { starts_.at(path).wait(); }
  void WaitUntilEnded(const std::string& path) { ends_.at(path).wait(); }
  std::set<std::string> Begun() {
    const std::lock_guard lock(guard_);
    return begun_;
  }

 private:
  std::mutex guard_;
  std::set<std::string> begun_;
  std::map<std::string, std::promise<void>> started_;
  std::map<std::string, std::promise<void>> ended_;
  std::map<std::string, std::future<void>> starts_;
  std::map<std::string, std::future<void>> ends_;
};

TEST(PictureDecoders, AScreenThatGoesDropsWhatWaitsAndStopsWhatRuns) {
  HeldDecoder decoder;
  for (const char* path : {"banner", "icon", "other"}) decoder.Expect(path);
  PictureDecoders decoders(1, decoder.Decode());
  std::optional<engine::Decoding> banner = decoders.Add("banner", glm::ivec2(64), false);
  std::optional<engine::Decoding> icon = decoders.Add("icon", glm::ivec2(64), false);
  decoder.WaitUntilStarted("banner");
  EXPECT_FALSE(banner->Done());

  icon.reset();
  banner.reset();
  decoder.WaitUntilEnded("banner");
  // The one thread goes on to the next that is wanted, never to the one that was dropped.
  engine::Decoding other = decoders.Add("other", glm::ivec2(64), false);
  decoder.WaitUntilStarted("other");
  EXPECT_THAT(decoder.Begun(), testing::ElementsAre("banner", "other"));
}

TEST(PictureDecoders, QuittingWaitsForNoDecodeThatIsStillWanted) {
  HeldDecoder decoder;
  for (const char* path : {"a", "b", "c"}) decoder.Expect(path);
  std::optional<PictureDecoders> decoders(std::in_place, 2, decoder.Decode());
  std::vector<engine::Decoding> wanted;
  for (const char* path : {"a", "b", "c"})
    wanted.push_back(decoders->Add(path, glm::ivec2(64), false));
  decoder.WaitUntilStarted("a");
  decoder.WaitUntilStarted("b");

  decoders.reset();
  for (engine::Decoding& each : wanted) {
    ASSERT_TRUE(each.Done());
    const engine::FittedPicture picture = each.Take();
    EXPECT_TRUE(picture.abandoned);
    EXPECT_TRUE(picture.bitmap.pixels.empty());
  }
  EXPECT_THAT(decoder.Begun(), testing::ElementsAre("a", "b"));
}

}  // namespace
}  // namespace desktop
