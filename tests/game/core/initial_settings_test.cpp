/*
 * Enters a scene with an IntroScene component and checks what it sets up: the language, the
 * allowed orientations, the lasting service objects and the intro's sounds. Several tests enter
 * the scene or restart the app more than once, because what must not happen again matters as much
 * as what happens the first time.
 */
#include "game/core/initial_settings.h"
#include "engine/app.h"
#include "engine/ports/screen.h"
#include "engine/scene/world.h"
#include "engine/services/localisation.h"
#include "engine/services/services.h"
#include "support/app_test.h"

namespace TesselUtils {
namespace {

class StartUp : public support::AppTest {
 protected:
  void EnterFirstScene(const std::string& fields) {
    // The given fields are placed after a comma inside the component's braces; YAML allows that
    // comma to be the last thing, so they may be empty.
    EnterScene(R"(
  - name: Start-up
    components:
      IntroScene: {introAnimationData: intro/opening, audioFiles: [sounds/click, sounds/bg], )" +
               fields + "}");
  }
  static int Count(const std::string& name) {
    // Looks only at the roots of the world, where the services stand.
    return static_cast<int>(std::ranges::count(TheWorld().Roots(), name, &Object::name));
  }
  static std::vector<std::string> Sounding() {
    std::vector<std::string> clips;
    for (const AudioSource* source : Named("AUDIO").FindAllInChildren<AudioSource>()) {
      if (source->IsPlaying()) clips.push_back(source->clip->name);
    }
    return clips;
  }
};

TEST_F(StartUp, SpeaksTheDeviceLanguageAndTurnsOnlyAsAsked) {
  const std::pair<const char*, const char*> languages[] = {{"sh", "Croatian"}, {"lt", "German"}};
  for (const auto& [code, language] : languages) {
    SCOPED_TRACE(code);
    phone.language = code;
    Restart();
    // Set before the scene is entered, so that sh shows the device's language replacing it, while
    // lt must end on German.
    TheLocalisation().SetCurrentLanguage("German");
    EnterFirstScene("orientation: Portrait");
    Frames();
    EXPECT_EQ(TheLocalisation().CurrentLanguage(), language);
    const Orientations& allowed = TheDevice().screen.wishes.orientations;
    EXPECT_FALSE(allowed.landscapeLeft || allowed.landscapeRight);
    EXPECT_TRUE(allowed.portraitUpsideDown);
  }
}

TEST_F(StartUp, AgainMakesNoSecondServiceAndReadsNoDelayAgain) {
  EnterFirstScene("");
  Frames();
  // This interval is malformed on purpose. If the second entry read it, the log would say so, and
  // the count below would not be 0.
  EnterFirstScene("firstNotificationInterval: x.0.0.0");
  Frames();
  for (const char* service :
       {"[Scene Transition Controller]", "[Shelf Data Controller]", "[Notification Controller]",
        "[Background Music Controller]", "AUDIO"}) {
    EXPECT_EQ(Count(service), 1) << service;
  }
  EXPECT_EQ(TimesLogged("not correct entry"), 0);
  // The message comes from the first entry, when there was no AUDIO yet; a second one would mean
  // that the object had not been found again.
  EXPECT_EQ(TimesLogged("AUDIO NOT FOUND"), 1);
}

TEST_F(StartUp, AnEventPlaysTheClipThatItNamesWithOrWithoutItsExtension) {
  EnterFirstScene("");
  Frames();
  EXPECT_THAT(Sounding(), testing::ElementsAre("bg"));
  auto& start = Named("Start-up").Get<IntroScene>();
  const auto entry = Named("Intro Animation").Get<SkeletonView>().State().Current(1);
  // Only the part before the extension has to match a clip of the scene: click.wav and click both
  // play click, bg.ogg plays bg, and clack.wav matches none.
  for (const char* text : {"click.wav", "click", "clack.wav", "bg.ogg"}) {
    start.OnUserDefinedEvent(*entry, {.name = "sound", .text = text});
  }
  // An event of another name plays nothing, even if its text names a clip.
  start.OnUserDefinedEvent(*entry, {.name = "step", .text = "click"});
  EXPECT_THAT(Sounding(), testing::ElementsAre("bg", "click", "click", "bg"));
}

}  // namespace
}  // namespace TesselUtils
