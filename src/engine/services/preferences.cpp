/*
 * Holds typed values in memory and keeps them in a JSON file. The constructor loads the file or
 * moves an unreadable one out of the way; after that, changes only mark the values as unsaved
 * until Flush writes them all.
 */
#include "engine/services/preferences.h"

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/log.h"
#include "engine/services/files.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFileBytes = 16 << 20;

// Looks at the link itself, so one that points nowhere still counts as existing and its name is
// not taken for free.
bool Exists(const std::string& path) {
  std::error_code ignored;
  return exists(std::filesystem::symlink_status(path, ignored));
}

// Compares as a double, which holds every int exactly: 3000000000 is out of range and is kept as a
// double. So is 3.0, which is no integer in JSON.
bool FitsInt(const nlohmann::json& number) {
  using Limits = std::numeric_limits<int>;
  const auto value = number.get<double>();
  return number.is_number_integer() && value >= Limits::min() && value <= Limits::max();
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  // A missing file is a normal first start. One that fails to load is moved away, since the next
  // Flush would replace it.
  if (Exists(path_) && !Load()) SetAside();
}

bool Preferences::Load() {
  const auto text = ReadFile(path_, kMaxFileBytes);
  // With exceptions off, malformed text gives a discarded value, which fails the object test
  // below.
  const auto document = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (!document.is_object()) return false;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else if (value.is_number()) {
      values_[key] = FitsInt(value) ? Value(value.get<int>()) : Value(value.get<double>());
    } else {
      Log("The preference " + key + " is neither a text nor a number and is ignored");
    }
  }
  return true;
}

void Preferences::SetAside() const {
  std::string aside = path_ + ".unreadable";
  for (int number = 2; Exists(aside); ++number) {
    aside = path_ + ".unreadable-" + std::to_string(number);
  }
  std::error_code error;
  std::filesystem::rename(path_, aside, error);
  Log(error ? "The preferences cannot be read, nor set aside: " + error.message()
            : "The preferences cannot be read and are set aside as " + aside);
}

std::string Preferences::GetText(const std::string& key, const std::string& fallback) const {
  // A value of another type gives null here, and so the fallback, as a missing key does.
  const auto* text = Has(key) ? std::get_if<std::string>(&values_.at(key)) : nullptr;
  return text ? *text : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  const int* number = Has(key) ? std::get_if<int>(&values_.at(key)) : nullptr;
  return number ? *number : fallback;
}

void Preferences::Set(const std::string& key, Value value) {
  // An equal value causes no write. The type counts too: a double 1.0 over an int 1 is a change.
  if (Has(key) && values_.at(key) == value) return;
  values_[key] = std::move(value);
  unsaved_ = true;
}

void Preferences::Delete(const std::string& key) { unsaved_ |= values_.erase(key) > 0; }

void Preferences::DeleteAll() {
  values_.clear();
  unsaved_ = true;
}

void Preferences::Flush() {
  if (!unsaved_) return;
  auto document = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    std::visit([&entry = document[key]](const auto& held) { entry = held; }, value);
  }
  // Text that is not valid UTF-8 gets replacement characters; by default the dump would throw.
  const std::error_code error = ReplaceFile(
      path_, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
  // After a failure the values stay unsaved, so the next Flush tries again.
  unsaved_ = static_cast<bool>(error);
  // Logs only when the outcome differs from the last one: of three failures in a row, the second
  // and third are silent.
  if (std::exchange(failing_, unsaved_) == unsaved_) return;
  Log(error ? "Cannot save " + path_ + ": " + error.message() : "Saved " + path_ + " after all");
}

}  // namespace engine
