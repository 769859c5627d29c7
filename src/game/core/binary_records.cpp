/*
 * Turns a RecordGraph into Base64 text and back. Writer does all its work in its constructor: a
 * header, the records in order of id, an end mark. Reader takes such a stream from front to back
 * and also accepts records nested in others. Both keep track of classes, because a later record of
 * a class names an earlier one instead of repeating its layout. A failed check throws Unreadable,
 * which DecodeRecords turns into an empty result.
 */
#include "game/core/binary_records.h"

#include <bit>
#include <cstring>
#include <set>

namespace TesselUtils::SoundManager::Audio {
namespace {

// Put and Take copy numbers as they lie in memory, and the format is little-endian.
static_assert(std::endian::native == std::endian::little);

using Link = RecordGraph::Link;
using Record = RecordGraph::Record;
using Value = RecordGraph::Value;

enum class RecordType : std::uint8_t {
  Header = 0,
  ClassWithId = 1,
  SystemClass = 4,
  Class = 5,
  Text = 6,
  Reference = 9,
  Null = 10,
  End = 11,
  Library = 12,
};
enum class MemberType : std::uint8_t { Primitive, Text, Object, SystemClass, Class };
enum class Primitive : std::uint8_t {
  // Marks a member whose value is a record of its own: a text, a reference, a null or a nested
  // object.
  None = 0,
  Boolean = 1,
  Double = 6,
  Int32 = 8,
  Int64 = 9,
  Single = 11
};

/// In the order of the alternatives of `Value`.
constexpr Primitive kPrimitives[] = {Primitive::Boolean, Primitive::Int32,  Primitive::Int64,
                                     Primitive::Single,  Primitive::Double, Primitive::None,
                                     Primitive::None};
constexpr std::string_view kLibraryName = "LumoPip";
constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct Unreadable {};

void Require(bool holds) {
  if (!holds) throw Unreadable();
}

// Old bits may fall off the top of `bits`, as only the lowest `count` are still needed. The byte
// 77 gives 77 >> 2 = 19, a T, then 77 << 4 & 63 = 16, a Q, and padding makes it TQ==.
std::string ToBase64(std::string_view bytes) {
  std::string text;
  unsigned bits = 0;
  int count = 0;
  for (const unsigned char byte : bytes) {
    bits = bits << 8 | byte;
    for (count += 8; count >= 6; count -= 6) text += kBase64[bits >> (count - 6) & 63];
  }
  if (count > 0) text += kBase64[bits << (6 - count) & 63];
  return text.append((4 - text.size() % 4) % 4, '=');
}

// TQ== loses its padding, T and Q make 19 << 6 | 16 = 1232, and 1232 >> 4 = 77 is the byte; the
// four bits left over are dropped. A third = fails, as it is not in the alphabet.
std::string FromBase64(std::string_view text) {
  Require(text.size() % 4 == 0);
  for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.remove_suffix(1);
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char letter : text) {
    Require(kBase64.find(letter) != kBase64.npos);
    bits = bits << 6 | static_cast<unsigned>(kBase64.find(letter));
    if ((count += 6) >= 8) bytes += static_cast<char>(bits >> (count -= 8));
  }
  return bytes;
}

class Writer {
 public:
  // Ids for the library and the texts count on from the highest record id, the last in the sorted
  // map, so they cannot clash with a record's.
  explicit Writer(const RecordGraph& graph)
      : lastId_(graph.records.empty() ? 0 : graph.records.rbegin()->first) {
    Put(RecordType::Header, graph.rootId, -1, 1, 0);
    if (graph.rootId == 0) Put(RecordType::Null);
    for (const auto& [id, record] : graph.records) PutRecord(id, record);
    Put(RecordType::End);
  }

  std::string bytes;

 private:
  // Each value takes up its own size, so the argument types fix the layout: a RecordType is one
  // byte, an int four.
  template <class... Values>
  void Put(Values... values) {
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
  }

  void PutText(std::string_view text) {
    std::size_t length = text.size();
    // Seven bits a byte, lowest first, the top bit set while more follow: 300 goes out as 172 and
    // 2.
    for (; length > 127; length >>= 7) Put(static_cast<std::uint8_t>(length | 128));
    Put(static_cast<std::uint8_t>(length));
    bytes += text;
  }

  void PutRecord(int id, const Record& record) {
    // Records that share a className must have the same members in the same order and of the same
    // types: after the first, only the values are written, to be read by the first one's layout.
    const auto [first, isNew] = firstOfClass_.emplace(record.className, id);
    if (isNew) {
      PutClass(id, record);
    } else {
      Put(RecordType::ClassWithId, id, first->second);
    }
    for (const auto& member : record.members) {
      std::visit([this](const auto& value) { PutValue(value); }, member.value);
    }
  }

  void PutClass(int id, const Record& record) {
    const bool system = record.className.starts_with("System.");
    if (!system && libraryId_ == 0) {
      Put(RecordType::Library, libraryId_ = ++lastId_);
      PutText(kLibraryName);
    }
    Put(system ? RecordType::SystemClass : RecordType::Class, id);
    PutText(record.className);
    Put(static_cast<std::int32_t>(record.members.size()));
    for (const auto& member : record.members) PutText(member.name);
    for (const auto& [name, value] : record.members) {
      Put(std::holds_alternative<Link>(value)          ? MemberType::Class
          : std::holds_alternative<std::string>(value) ? MemberType::Text
                                                       : MemberType::Primitive);
    }
    // These details come after the kinds of all members, and a text has none.
    for (const auto& [name, value] : record.members) {
      if (const auto* link = std::get_if<Link>(&value)) {
        PutText(link->className);
        Put(libraryId_);
      } else if (kPrimitives[value.index()] != Primitive::None) {
        Put(kPrimitives[value.index()]);
      }
    }
    if (!system) Put(libraryId_);
  }

  // Takes the five primitives only; for a text or a Link the overloads below win, as they are no
  // templates.
  void PutValue(auto primitive) { Put(primitive); }
  void PutValue(const std::string& text) {
    Put(RecordType::Text, ++lastId_);
    PutText(text);
  }
  void PutValue(const Link& link) {
    link.id == 0 ? Put(RecordType::Null) : Put(RecordType::Reference, link.id);
  }

  int lastId_;
  int libraryId_ = 0;
  std::map<std::string, int> firstOfClass_;
};

/// Every step uses up input, and nothing is reserved on the word of a length in it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes), copyBudget_(64 * bytes.size()) {}

  RecordGraph Read() {
    Require(Take<RecordType>() == RecordType::Header);
    graph_.rootId = Take<int>();
    Take<int>();
    Require(Take<int>() == 1 && Take<int>() == 0);
    if (Next(RecordType::Null)) {
      graph_.rootId = 0;
    } else {
      while (!rest_.starts_with(static_cast<char>(RecordType::End))) TakeObject(0);
      Require(graph_.records.contains(graph_.rootId));
    }
    Require(Next(RecordType::End) && rest_.empty());
    // Has to wait for the end, since a reference may come before the text it names.
    ResolveSharedTexts();
    return std::move(graph_);
  }

 private:
  struct Layout {
    std::string className;
    std::vector<std::pair<std::string, Primitive>> members;
  };

  // Bounds the recursion between TakeObject and TakeValue, so that input cannot use up the stack.
  // The check comes before the type is read, so at depth 32 even a null is refused.
  static constexpr int kDeepestNesting = 32;

  std::string_view TakeBytes(std::size_t count) {
    Require(count <= rest_.size());
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
  }

  template <class T>
  T Take() {
    T value;
    std::memcpy(&value, TakeBytes(sizeof value).data(), sizeof value);
    return value;
  }

  bool Next(RecordType type) {
    const bool comes = rest_.starts_with(static_cast<char>(type));
    if (comes) TakeBytes(1);
    return comes;
  }

  std::string TakeText() {
    std::uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
      Require(shift < 35);
      const std::uint64_t byte = Take<std::uint8_t>();
      length |= (byte & 127) << shift;
      if (byte < 128) return std::string(TakeBytes(length));
    }
  }

  int TakeNewId() {
    const int id = Take<int>();
    // 0 stands for no object, and a repeated id would overwrite an earlier record, layout or text.
    Require(id != 0 && ids_.insert(id).second);
    return id;
  }

  /// A few bytes can ask for another copy of a long name or text, so the copies have a limit too.
  const std::string& Copied(const std::string& text) {
    Require(text.size() <= copyBudget_);
    copyBudget_ -= text.size();
    return text;
  }

  Value TakeObject(int depth) {
    Require(depth < kDeepestNesting);
    while (Next(RecordType::Library)) {
      Take<int>();
      TakeText();
    }
    const auto type = Take<RecordType>();
    if (type == RecordType::Null) return Link();
    if (type == RecordType::Reference) return Link{Take<int>()};
    const int id = TakeNewId();
    if (type == RecordType::Text) return texts_[id] = TakeText();

    const int layoutId = type == RecordType::ClassWithId ? Take<int>() : id;
    if (type == RecordType::Class || type == RecordType::SystemClass) layouts_[id] = TakeLayout();
    if (type == RecordType::Class) Take<int>();
    // A type that TakeObject does not handle fails here at the latest, since its new id has no
    // layout.
    Require(layouts_.contains(layoutId));
    // This reference, and the loop over the layout, outlast nested calls that add records and
    // layouts. That works because a std::map never moves its elements.
    Record& record = graph_.records[id];
    record.className = Copied(layouts_[layoutId].className);
    for (const auto& [name, primitive] : layouts_[layoutId].members) {
      record.members.push_back({Copied(name), TakeValue(primitive, depth)});
    }
    return Link{id};
  }

  Layout TakeLayout() {
    Layout layout{TakeText()};
    for (auto left = Take<std::uint32_t>(); left > 0; --left) {
      layout.members.emplace_back(TakeText(), Primitive::None);
    }
    // All the kinds stand together, ahead of the details that the loop takes from the input for
    // each member in turn.
    const std::string_view types = TakeBytes(layout.members.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
      const auto type = static_cast<MemberType>(types[i]);
      Require(type <= MemberType::Class);
      if (type == MemberType::Primitive) layout.members[i].second = Take<Primitive>();
      if (type >= MemberType::SystemClass) TakeText();
      if (type == MemberType::Class) Take<int>();
    }
    return layout;
  }

  Value TakeValue(Primitive primitive, int depth) {
    switch (primitive) {
      case Primitive::None:
        return TakeObject(depth + 1);
      case Primitive::Boolean: {
        // Read as a number first, since a bool must not be given a byte other than 0 or 1.
        const auto byte = Take<std::uint8_t>();
        Require(byte <= 1);
        return byte == 1;
      }
      case Primitive::Int32:
        return Take<std::int32_t>();
      case Primitive::Int64:
        return Take<std::int64_t>();
      case Primitive::Single:
        return Take<float>();
      case Primitive::Double:
        return Take<double>();
    }
    // Take lets any byte through as a Primitive, so a kind without a case, such as 7, is refused
    // here.
    throw Unreadable();
  }

  /// A text that two members share stands once, and is referred to like an object.
  void ResolveSharedTexts() {
    for (auto& [id, record] : graph_.records) {
      for (auto& member : record.members) {
        const auto* link = std::get_if<Link>(&member.value);
        if (link && texts_.contains(link->id)) member.value = Copied(texts_[link->id]);
      }
    }
  }

  std::string_view rest_;
  std::size_t copyBudget_;
  RecordGraph graph_;
  std::set<int> ids_;
  std::map<int, Layout> layouts_;
  std::map<int, std::string> texts_;
};

}  // namespace

std::string EncodeRecords(const RecordGraph& graph) { return ToBase64(Writer(graph).bytes); }

std::optional<RecordGraph> DecodeRecords(std::string_view text) {
  try {
    // Reader holds only a view of the decoded bytes. They live until this whole expression is
    // done, and the graph has its own strings by then. Its links carry an id but no className,
    // which has to be filled in before the graph is encoded again.
    return Reader(FromBase64(text)).Read();
  } catch (const Unreadable&) {
    return std::nullopt;
  }
}

}  // namespace TesselUtils::SoundManager::Audio
