#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/math.h"

namespace engine {

std::vector<std::string_view> Split(std::string_view text, char separator);

/// A value of a YAML resource that remembers its file and line. Asking for what it is not throws a
/// `ContentError` that names them.
class Data {
 public:
  struct Entry;

  /// The resource `path` + ".yaml", with every `extends`, `$parameter` and `~/` worked in.
  static Data Load(const std::string& path);

  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsText() const { return kind_ == Kind::Text; }
  bool IsList() const { return kind_ == Kind::List; }
  bool IsMap() const { return kind_ == Kind::Map; }

  const std::string& Text() const;
  bool Flag() const;
  int Whole() const;
  float Number() const;
  /// [x, y], or one number for both.
  Vec2 AsVec2() const;
  /// [x, y, z], [x, y] with z 0, or one number for all.
  Vec3 AsVec3() const;
  /// "#rrggbb", "#rrggbbaa", or three or four numbers from 0 to 1.
  Color AsColor() const;
  /// Its place among names that are separated by blanks.
  int Choice(std::string_view names) const;

  /// Null counts as an empty list and as an empty map.
  const std::vector<Data>& Items() const;
  const std::vector<Entry>& Entries() const;
  /// None when the key is absent or its value null.
  const Data* Find(std::string_view key) const;
  const Data& operator[](std::string_view key) const;
  /// Fails on any other key.
  void AllowOnly(const std::vector<std::string_view>& keys) const;

  /// Another text from the same place.
  Data WithText(std::string text) const;
  /// Throws a `ContentError` with its file and line. A message that quotes much of the content is
  /// cut, so that a refusal costs little whatever it refuses.
  [[noreturn]] void Fail(const std::string& message) const;
  /// A text of the content as a message quotes it: cut where it is long.
  static std::string Shown(std::string_view text);

 private:
  friend class DataReader;
  enum class Kind { Null, Text, List, Map };

  Kind kind_ = Kind::Null;
  int line_ = 0;
  std::shared_ptr<const std::string> file_;
  std::string text_;
  std::vector<Data> items_;
  std::vector<Entry> entries_;
};

struct Data::Entry {
  std::string key;
  Data value;
};

}  // namespace engine
