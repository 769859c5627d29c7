#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

/// Texts and ints that outlast the run, kept in one flat JSON object. The app flushes them at the
/// end of every frame.
class Preferences {
 public:
  /// A file that cannot be read is set aside, and the store starts empty.
  explicit Preferences(std::string path);

  bool Has(const std::string& key) const { return values_.contains(key); }
  /// Both give the fallback also when the entry is of the other kind.
  std::string GetText(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;

  void SetText(const std::string& key, const std::string& text) { Set(key, text); }
  void SetInt(const std::string& key, int number) { Set(key, number); }
  void Delete(const std::string& key);
  void DeleteAll();

  /// Writes the file if anything has changed. What cannot be written waits for the next call.
  void Flush();

 private:
  /// The game writes no fractions, but one that it finds in the file is kept.
  using Value = std::variant<std::string, int, double>;

  bool Load();
  void SetAside() const;
  void Set(const std::string& key, Value value);

  std::string path_;
  std::map<std::string, Value> values_;
  bool unsaved_ = false;
  bool failing_ = false;
};

}  // namespace engine
