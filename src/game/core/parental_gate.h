#pragma once

#include <ctime>
#include <map>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/engine.h"

namespace TesselUtils {

/// Switches touches and the back key off while a panel moves, and on again.
void SetInputEnabled(bool enabled);

/// Keeps the child out of the grown-ups' pages by asking for a year of birth.
class ParentalGate : public Component {
 public:
  using _CalbackOnSuccess = Callback;
  using _CalbackOnFailure = Callback;

  /// The gate that started last.
  static inline Static<Ref<ParentalGate>> _instance;

  static std::optional<std::string> FirstLetterToUpper(std::optional<std::string> str);
  /// Whole years of 365 days since the Unix epoch.
  static int ConvertedYear(std::time_t dateTime);
  /// In local time.
  static std::tm UnixTimeStampToDateTime(double unixTimeStamp);

  void Describe(Fields& fields) override;

  /// An opening ends with one of the two: success as the gate begins to hide, or failure, which may
  /// be empty, when it has gone.
  void ShowParentalGate(_CalbackOnSuccess calbackOnSuccess,
                        _CalbackOnFailure onFailureCallback = nullptr);
  void HideParentalGate();
  /// True until it has faded out.
  bool IsPopupShown() const { return isPopupShown; }
  bool IsShown() const { return isPopupShown; }

  void OnNumberPressed(int number);
  void OnClearButtonPressed();
  void OnAllClearButtonPressed();
  void OnCloseButtonPressed();
  void OnLocalize();

  /// Left to right. A cell's first child shows its digit.
  std::vector<Ref<Object>> listOfCells;
  Ref<Object> exitDarkLayer;
  /// The panel that slides.
  Ref<Object> Shelf;
  Asset<AudioClip> wrongSound;
  Asset<AudioClip> rightSound;
  Asset<AudioClip> clickSound;
  Asset<AudioClip> numberSound;
  Ref<Image> parentalGateTitle;
  std::vector<Asset<Sprite>> allNumbers_0_9;
  /// Years. The first passes, the second is too old.
  int lowerAgeBound = 18;
  int upperAgeBound = 100;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void LoadTitle();
  /// Stops whatever slide and fade were running, and gives the new fade.
  Tween Slide(float y, Ease ease, float alpha);
  /// Slides in once its pages are on the screen.
  Task<> SlideIn();
  void EndOpening();
  Object& ShowDigit(int cell, int number);
  bool EntryPasses() const;
  Task<> OnAllCellsFilled();
  Task<> Accept();
  Task<> Refuse();

  std::vector<Ref<Object>> allActiveNumbersInCells;
  std::vector<int> listOfNumbers;
  int currentCellToFill = 0;
  Ref<AudioSource> audioSource;
  Routine slidingIn;
  bool isfailedParentalGate = false;
  bool isClosingPopup = false;
  std::map<int, Asset<Sprite>> allNumbersDict;
  bool isPopupShown = false;
  _CalbackOnSuccess _onSuccessCallback;
  _CalbackOnFailure _onFailureCallback;
};

/// Fades its object out as the gate fades in, and back in with it: for a figure of the scene that
/// the gate's panel shows too, so that it is not seen twice.
class HiddenByParentalGate : public Component {
 public:
  void Describe(Fields& fields) override { fields("gate", gate); }

  Ref<ParentalGate> gate;

 protected:
  void OnCreate() override;
  /// After the gate's fade has moved in this frame.
  void OnLayout() override;

 private:
  Ref<CanvasGroup> group;
};

}  // namespace TesselUtils
