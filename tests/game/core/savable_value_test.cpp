/*
 * Checks how single values are kept in the preferences as encoded text: the exact text written,
 * what a damaged entry gives, and how objects that refer to others come back. A SavableValue reads
 * its entry when it is made, falls back on its default and writes that back, and stores and
 * announces each later assignment. The audio controller serves as the real user of such values,
 * and Pet as a class with shared members.
 */
#include "game/core/savable_value.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "game/core/audio_controller.h"
#include "support/app_test.h"

namespace TesselUtils::SoundManager::Audio {
namespace {

using engine::ThePreferences;

// Made apart from the code under test, from the format's records.
constexpr char kTrue[] = "AAEAAAD/////AQAAAAAAAAAEAQAAAA5TeXN0ZW0uQm9vbGVhbgEAAAAHbV92YWx1ZQABAQs=";
constexpr char kFalse[] =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAA5TeXN0ZW0uQm9vbGVhbgEAAAAHbV92YWx1ZQABAAs=";
constexpr char kOne[] =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAA1TeXN0ZW0uU2luZ2xlAQAAAAdtX3ZhbHVlAAsAAIA/Cw==";
constexpr char kHalf[] =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAA1TeXN0ZW0uU2luZ2xlAQAAAAdtX3ZhbHVlAAsAAAA/Cw==";
const std::string kKey = "SoundManager.Audio.AudioController.";

struct Pet {
  static constexpr const char* kClassName = "Pet";
  // Names each member for the encoder and the decoder. The order of the fields themselves matters
  // too, since the tests build a Pet and match it by position: name, age, playmate, neighbour.
  void ListMembers(auto& members) {
    members("name", name);
    members("age", age);
    members("playmate", playmate);
    members("neighbour", neighbour);
  }

  std::string name;
  int age = 0;
  std::shared_ptr<Pet> playmate;
  std::shared_ptr<Pet> neighbour;
};

using SavableValueTest = support::AppTest;

TEST_F(SavableValueTest, TheAudioSettingsAreStoredByteForByte) {
  AudioController controller;
  const auto stored = [] {
    std::vector<std::string> texts;
    for (const char* name : {"soundEnabled", "musicEnabled", "soundVolume", "musicVolume"}) {
      texts.push_back(ThePreferences().GetText(kKey + name));
    }
    return texts;
  };
  // Making the controller is enough to write all four defaults.
  EXPECT_THAT(stored(), testing::ElementsAre(kTrue, kTrue, kOne, kOne));
  controller.SetMusicEnabled(false);
  controller.SetSoundVolume(0.5f);
  // A volume above the range leaves the stored text of 1.
  controller.SetMusicVolume(7);
  EXPECT_THAT(stored(), testing::ElementsAre(kTrue, kFalse, kHalf, kOne));
}

TEST_F(SavableValueTest, AChangedSettingSurvivesAKillOneFrameLater) {
  // The child changes the setting in its own copy of the memory, so the parent can learn of it
  // only through what was stored. SIGKILL lets no destructor or exit handler run, which leaves the
  // one frame as the only chance to save.
  const pid_t child = fork();
  if (child == 0) {
    AudioController().SetMusicEnabled(false);
    Frames();
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Makes sure that the child got as far as its own signal and did not end earlier in some other
  // way.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  Restart();
  EXPECT_FALSE(AudioController().IsMusicEnabled());
}

TEST_F(SavableValueTest, EveryAssignmentIsAnnouncedAndRemembersTheValueBefore) {
  EXPECT_THROW(SavableValue<bool>("", true), std::invalid_argument);
  ThePreferences().SetText("volume", kHalf);
  SavableValue<float> volume("volume", 1);
  // Before the first assignment the previous value is the default, although the value itself is
  // the stored 0.5, as the first change below shows.
  EXPECT_EQ(volume.PrevValue(), 1);
  std::vector<std::pair<float, float>> changes;
  volume.OnChanged += {&engine::Object::Create("Slider").Add<engine::Component>(),
                       [&] { changes.emplace_back(volume.PrevValue(), volume.Value()); }};
  volume.SetValue(0);
  // Setting the same value again is announced too, with both sides of the pair equal.
  volume.SetValue(0);
  EXPECT_THAT(changes, testing::ElementsAre(std::pair(0.5f, 0.f), std::pair(0.f, 0.f)));
}

TEST_F(SavableValueTest, AnUnreadableEntryGivesTheDefaultWhichIsWrittenBack) {
  std::vector<std::string> entries = {
      "not Base64!!",
      kHalf,
      EncodeRecords({}),
      EncodeRecords({1, {{1, {"System.Boolean"}}}}),
      "AAEAAAD/////AQAAAAAAAAAEAQAAAA5TeXN0ZW0uQm9vbGVhbv///38HbV92YWx1ZQABAAs=",  // Claims two
                                                                                   // thousand
                                                                                   // million
                                                                                   // members.
  };
  // Adds every beginning of the text for false, from nothing up to one letter short of the whole;
  // sizeof also counts the closing zero. As the default is true, a beginning accepted by mistake
  // would show up as false.
  for (std::size_t length = 0; length < sizeof kFalse - 1; ++length)
    entries.emplace_back(kFalse, length);
  for (const std::string& entry : entries) {
    ThePreferences().SetText("flag", entry);
    EXPECT_TRUE(SavableValue<bool>("flag", true).Value()) << entry;
    EXPECT_EQ(ThePreferences().GetText("flag"), kTrue) << entry;
  }
}

TEST_F(SavableValueTest, AClassComesBackWithItsSharedObjectsOrAsNone) {
  using SavedPet = SavableValue<std::shared_ptr<Pet>>;
  const auto mouse = std::make_shared<Pet>(std::string(200, 'm'), 1);
  // With no entry there yet, making the value stores its default, the cat whose playmate and
  // neighbour are one mouse.
  SavedPet("pet", std::make_shared<Pet>("Cat", 3, mouse, mouse));
  const std::string stored = ThePreferences().GetText("pet");

  SavedPet pet("pet", nullptr);
  const auto cat = pet.Value();
  ASSERT_TRUE(cat && cat->playmate);
  // The two pointers are compared crosswise, which holds only if both lead to the same object
  // again and not to two equal copies.
  EXPECT_THAT(*cat, testing::FieldsAre("Cat", 3, cat->neighbour, cat->playmate));
  EXPECT_THAT(*cat->playmate, testing::FieldsAre(mouse->name, 1, nullptr, nullptr));
  pet.SetValue(nullptr);
  // A stored null is a value of its own and wins over the default. An entry of another type,
  // below, gives the default.
  EXPECT_EQ(SavedPet("pet", mouse).Value(), nullptr);
  ThePreferences().SetText("pet", kTrue);
  EXPECT_EQ(SavedPet("pet", mouse).Value(), mouse);

  // No damaged letter may lead the reader astray; the sanitizers watch.
  for (std::size_t at = 0; at < stored.size(); ++at) {
    for (const char letter : {'A', 'Q', '/'}) {
      EXPECT_NO_THROW(DecodeRecords(std::string(stored).replace(at, 1, 1, letter)));
    }
  }
}

}  // namespace
}  // namespace TesselUtils::SoundManager::Audio
