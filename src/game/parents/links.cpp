/*
 * Turns taps into pages or a mail on the phone. A link in a text gives an id, and the id becomes
 * an address made from the build settings; the two button components start from addresses in their
 * fields instead. All three paths end in one helper that drops an empty address, so an unknown id
 * or an unset field opens nothing.
 */
#include "game/parents/links.h"

#include <algorithm>

#include "engine/ports/phone.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "game/core/native_bindings.h"
#include "game/core/parental_gate.h"

LUMO_COMPONENT(LinkOpener);
LUMO_COMPONENT(OpenURL);
LUMO_COMPONENT(OpenUrlByPlatform);

namespace {

void OpenUnlessEmpty(const std::string& address) {
  if (!address.empty()) ThePhone().OpenUrl(address);
}

/// "com.velmora.lumo.pip" gives "Lumo pip".
std::string AppWords(const std::string& applicationId) {
  // Taking the smaller length keeps substr from throwing on a short id: one of 5 characters is cut
  // at 5 and leaves an empty string.
  constexpr std::size_t kMakerPrefixLength = 12;
  std::string words = applicationId.substr(std::min(kMakerPrefixLength, applicationId.size()));
  std::ranges::replace(words, '.', ' ');
  return *LinkOpener::FirstLetterToUpper(words);
}

std::string ContactMail(const BuildSettings& build) {
  std::string link =
      "mailto:" + (build.amazonStore ? build.amazonSupportMailbox : build.supportMailbox) +
      "?subject=" + AppWords(build.applicationId) + " build " + MyNativeBindings::GetBuildNumber() +
      " Feedback";
  // The search resumes where the blank was, which is enough because the text put in holds no
  // blank: "build 7 Feedback" becomes "build%207%20Feedback".
  for (auto blank = link.find(' '); blank != link.npos; blank = link.find(' ', blank)) {
    link.replace(blank, 1, "%20");
  }
  return link;
}

std::string AddressOf(const std::string& id) {
  const BuildSettings& build = TheBuildSettings();
  if (id == "privacy") return build.legalUrl + "/privacy-policy/";
  if (id == "terms") return build.legalUrl + "/terms-of-use";
  return id == "contact_us" ? ContactMail(build) : "";
}

}  // namespace

std::optional<std::string> LinkOpener::FirstLetterToUpper(std::optional<std::string> str) {
  return TesselUtils::ParentalGate::FirstLetterToUpper(std::move(str));
}

void LinkOpener::Describe(Fields& fields) {
  fields("canOpenUrl", canOpenUrl);
  fields.Operation("OnLinkPressed", this, &LinkOpener::OnLinkPressed);
}

void LinkOpener::OnPointerClicked(const PointerEvent& event) {
  const std::string id = object().Get<Text>().LinkAt(event.position);
  if (!id.empty()) OnLinkPressed(id);
}

// Not tied to the object: hidden within the second, it would stay blocked for good.
void LinkOpener::OnLinkPressed(const std::string& urlID) { Spawn(Open(urlID)); }

Task<> LinkOpener::Open(std::string urlID) {
  // Reads and clears the flag in one step, so a second tap leaves here until the wait below has
  // ended. An id without an address starts that wait too.
  if (!std::exchange(canOpenUrl, false)) co_return;
  OpenUnlessEmpty(AddressOf(urlID));
  co_await Seconds(1);
  Log("CAN OPEN URL");
  canOpenUrl = true;
}

void OpenURL::Describe(Fields& fields) {
  fields("url", url).Operation("OnUrlButtonPressed", this, &OpenURL::OnUrlButtonPressed);
}

void OpenURL::OnUrlButtonPressed() { OpenUnlessEmpty(url); }

void OpenUrlByPlatform::Describe(Fields& fields) {
  fields("urlIOS", urlIOS)("urlAndroid", urlAndroid)("urlAmazon", urlAmazon);
  fields.Operation("OnUrlButtonPressed", this, &OpenUrlByPlatform::OnUrlButtonPressed);
}

void OpenUrlByPlatform::OnUrlButtonPressed() {
  if (ThePhone().Kind() != Platform::Android) return OpenUnlessEmpty(urlIOS);
  // The store is asked about only on Android; elsewhere the choice is already made above.
  OpenUnlessEmpty(TheBuildSettings().amazonStore ? urlAmazon : urlAndroid);
}
