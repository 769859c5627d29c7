#include "engine/assets/data.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>

namespace engine {
namespace {

template <class... Base>
bool Parse(std::string_view text, std::integral auto& number, Base... base) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number, base...);
  return error == std::errc() && end == text.data() + text.size();
}

/// As `std::from_chars` reads a float, which not every standard library can. A numeral beyond the
/// float's range is refused, where fast_float alone would give an infinity or a zero.
bool Parse(std::string_view text, float& number) {
  float value = 0;
  const auto [end, error] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  const std::string_view numeral = text.substr(text.starts_with('-') ? 1 : 0);
  const bool spelled = numeral.find_first_not_of("0123456789.eE+-") != numeral.npos;
  const std::string_view digits = numeral.substr(0, numeral.find_first_of("eE"));
  const bool nonzero = digits.find_first_of("123456789") != digits.npos;
  if (!spelled && (std::isinf(value) || (value == 0 && nonzero))) return false;
  number = value;
  return true;
}

/// No value that the content means is near it, and so far from it each number stays exact enough
/// for whatever the game works out from it.
constexpr double kLargestNumber = 1e6;

/// At most `longest` bytes of a text, cut between two letters, with word of what is left out.
std::string Cut(std::string_view text, std::size_t longest) {
  if (text.size() <= longest) return std::string(text);
  std::size_t end = longest;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (auto end = text.find(separator); end != text.npos; end = text.find(separator)) {
    parts.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  parts.push_back(text);
  return parts;
}

const std::string& Data::Text() const {
  if (!IsText()) Fail("a single value is expected here");
  return text_;
}

bool Data::Flag() const { return Choice("false true") == 1; }

int Data::Whole() const {
  // Read wider than an int, so that no numeral of an int's range, its least included, overflows
  // on the way to the bound; a wider one is no whole number that the game knows.
  std::int64_t number = 0;
  if (!Parse(Text(), number)) Fail(Shown(text_) + " is not a whole number");
  if (number < -kLargestNumber || number > kLargestNumber) {
    Fail(Shown(text_) + " is beyond any that the game can use");
  }
  return static_cast<int>(number);
}

float Data::Number() const {
  float number = 0;
  if (!Parse(Text(), number) || !std::isfinite(number)) Fail(Shown(text_) + " is not a number");
  if (std::abs(number) > kLargestNumber)
    Fail(Shown(text_) + " is beyond any that the game can use");
  return number;
}

Vec2 Data::AsVec2() const {
  if (IsList() && items_.size() != 2) Fail("two numbers are expected here");
  return Vec2(AsVec3());
}

Vec3 Data::AsVec3() const {
  if (!IsList()) return Vec3(Number());
  if (items_.size() != 2 && items_.size() != 3) Fail("two or three numbers are expected here");
  return {items_[0].Number(), items_[1].Number(), items_.size() == 3 ? items_[2].Number() : 0};
}

Color Data::AsColor() const {
  Color color = kWhite;
  if (IsList() && (items_.size() == 3 || items_.size() == 4)) {
    for (std::size_t i = 0; i < items_.size(); ++i) color[static_cast<int>(i)] = items_[i].Number();
    return color;
  }
  bool sound = text_.starts_with('#') && (text_.size() == 7 || text_.size() == 9);
  for (std::size_t i = 0; sound && 2 * i + 1 < text_.size(); ++i) {
    unsigned channel = 0;
    sound = Parse(std::string_view(text_).substr(2 * i + 1, 2), channel, 16);
    color[static_cast<int>(i)] = static_cast<float>(channel) / 255;
  }
  if (!sound) Fail("a colour is \"#rrggbb\" or \"#rrggbbaa\" in quotes, or a list of numbers");
  return color;
}

int Data::Choice(std::string_view names) const {
  const auto choices = Split(names, ' ');
  const auto found = std::ranges::find(choices, Text());
  if (found == choices.end()) Fail(Shown(text_) + " is not one of: " + std::string(names));
  return static_cast<int>(found - choices.begin());
}

const std::vector<Data>& Data::Items() const {
  if (!IsList() && !IsNull()) Fail("a list is expected here");
  return items_;
}

const std::vector<Data::Entry>& Data::Entries() const {
  if (!IsMap() && !IsNull()) Fail("names with values are expected here");
  return entries_;
}

const Data* Data::Find(std::string_view key) const {
  for (const Entry& entry : Entries()) {
    if (entry.key == key) return entry.value.IsNull() ? nullptr : &entry.value;
  }
  return nullptr;
}

const Data& Data::operator[](std::string_view key) const {
  if (const Data* value = Find(key)) return *value;
  Fail(Shown(key) + " is missing");
}

void Data::AllowOnly(const std::vector<std::string_view>& keys) const {
  for (const Entry& entry : Entries()) {
    if (std::ranges::find(keys, entry.key) != keys.end()) continue;
    std::string known;
    for (const std::string_view key : keys) known.append(" ").append(key);
    entry.value.Fail("there is no field " + Shown(entry.key) + "; there are:" + known);
  }
}

Data Data::WithText(std::string text) const {
  Data other;
  other.kind_ = Kind::Text;
  other.file_ = file_;
  other.line_ = line_;
  other.text_ = std::move(text);
  return other;
}

std::string Data::Shown(std::string_view text) { return Cut(text, 64); }

void Data::Fail(const std::string& message) const {
  throw ContentError((file_ ? *file_ : "") + ":" + std::to_string(line_) + ": " +
                     Cut(message, 1024));
}

}  // namespace engine
