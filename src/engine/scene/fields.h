#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/scene_event.h"

namespace engine {

class Data;

/// Says what is wrong with a name, or nothing. Asked once all fields of a file are set.
using NameCheck = std::function<std::string(const std::string& name)>;
/// Says what is wrong with the tree that a component stands in, or nothing. Asked, like a
/// `NameCheck`, once the whole file is read.
using TreeCheck = std::function<std::string()>;

/// The least and the most that a number of the content may be, both included.
struct Range {
  double least;
  double most;
};

/// What a component describes itself to: for loading, for copying, or to find an operation.
///
/// A field is a bool, int, float, string, Vec2, Vec3 or Color; a `Ref`; an `Asset`; a `SceneEvent`;
/// an enum with a function `EnumNames(TheEnum)` that gives its names by value, separated by blanks;
/// a record with a `Describe` of its own; or a vector of any of these.
class Fields {
 public:
  /// Visits no field, and looks for one operation.
  explicit Fields(std::string_view wantedOperation) : wantedOperation_(wantedOperation) {}
  virtual ~Fields() = default;

  template <class T>
  Fields& operator()(const char* name, T& value) {
    if (!Enter(name)) return *this;
    Value(value);
    Leave();
    return *this;
  }

  /// For a name, or a list of names, that something else must know.
  template <class Names>
  Fields& operator()(const char* name, Names& value, NameCheck check) {
    std::swap(check_, check);
    (*this)(name, value);
    std::swap(check_, check);
    return *this;
  }

  /// For a number whose meaning bounds it, such as a wait that a child would sit out. Both parts
  /// of a Vec2 lie in the range.
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_same_v<T, Vec2> Fields& operator()(const char* name,
                                                                                 T& value,
                                                                                 Range range) {
    if (!Enter(name)) return *this;
    Value(value);
    if constexpr (std::is_same_v<T, Vec2>) {
      Bound(value.x, range);
      Bound(value.y, range);
    } else {
      Bound(static_cast<double>(value), range);
    }
    Leave();
    return *this;
  }

  /// For a field with a form of its own: `parse` makes a `T` from its data, and copies share that.
  template <class T, class Parse>
  Fields& Parsed(const char* name, Asset<T>& value, Parse parse) {
    if (!Enter(name)) return *this;
    Asset<void> erased = value;
    ParsedValue(erased, [&](const Data& data) { return std::make_shared<T>(parse(data)); });
    value = std::static_pointer_cast<const T>(erased);
    Leave();
    return *this;
  }

  /// For a rule about the component's tree that its scene must keep, such as which child carries
  /// what. Where a scene or template is read, breaking it fails there, with file and line.
  Fields& Check(TreeCheck check) {
    Rule(std::move(check));
    return *this;
  }

  /// A method without a result that takes nothing, a bool, an int, a float, a string, an `Object&`
  /// or a reference to a component.
  template <class Self, class Class, class... Args>
  Fields& Operation(const char* name, Self* self, void (Class::*method)(Args...)) {
    if (wantedOperation_ != name) return *this;
    found_.argument = KindOf<std::remove_cvref_t<Args>...>();
    found_.call = [self, method]([[maybe_unused]] const SceneCall& call) {
      (self->*method)(ArgumentOf<std::remove_cvref_t<Args>>(call)...);
    };
    return *this;
  }
  const SceneOperation& FoundOperation() const { return found_; }

  /// A field's value. A record that is written as one of its parts has a `DescribeValue` that
  /// calls this.
  template <class T>
  void Value(T& value) {
    if constexpr (std::is_enum_v<T>) {
      int index = static_cast<int>(value);
      Choice(index, EnumNames(value));
      value = static_cast<T>(index);
    } else if constexpr (requires { value.DescribeValue(*this); }) {
      value.DescribeValue(*this);
    } else {
      BeginRecord();
      value.Describe(*this);
    }
  }
  template <class T>
  void Value(std::vector<T>& items) {
    items.resize(Count(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      EnterItem(i);
      Value(items[i]);
      Leave();
    }
  }
  template <class T>
  void Value(Ref<T>& ref) {
    Ref<Entity> target = ref;
    Reference(target, typeid(T), [](Object& object) -> Entity* {
      if constexpr (std::is_same_v<T, Object>) {
        return &object;
      } else {
        return object.Find<T>();
      }
    });
    ref.weak_ = target.weak_;
    ref.target_ = target.target_;
  }
  template <class T>
  void Value(Asset<T>& asset) {
    Asset<void> erased = asset;
    Resource(erased, [](const std::string& path) -> Asset<void> { return Load<T>(path); });
    asset = std::static_pointer_cast<const T>(erased);
  }
  void Value(SceneEvent& event) { Calls(event.calls_); }
  virtual void Value(bool&) {}
  virtual void Value(int&) {}
  virtual void Value(float&) {}
  virtual void Value(std::string&) {}
  virtual void Value(Vec2&) {}
  virtual void Value(Vec3&) {}
  virtual void Value(Color&) {}

 protected:
  using Pick = Entity* (*)(Object&);
  using Loader = Asset<void> (*)(const std::string&);
  using Parser = std::function<Asset<void>(const Data&)>;

  Fields() = default;
  /// False to pass the field over.
  virtual bool Enter(const char* /*name*/) { return false; }
  virtual void EnterItem(std::size_t /*index*/) {}
  virtual void Leave() {}
  virtual void BeginRecord() {}
  /// How long the list shall be.
  virtual std::size_t Count(std::size_t present) { return present; }
  virtual void Choice(int& index, std::string_view /*names*/) { Value(index); }
  virtual void Reference(Ref<Entity>&, const std::type_info&, Pick) {}
  virtual void Resource(Asset<void>&, Loader) {}
  virtual void ParsedValue(Asset<void>&, const Parser&) {}
  virtual void Calls(std::vector<SceneCall>&) {}
  virtual void Rule(TreeCheck) {}
  virtual void Bound(double /*value*/, Range) {}

  NameCheck check_;

 private:
  template <class T = void>
  static SceneOperation::Argument KindOf() {
    using Argument = SceneOperation::Argument;
    if constexpr (std::is_void_v<T>) return Argument::None;
    if constexpr (std::is_same_v<T, bool>) return Argument::Flag;
    if constexpr (std::is_same_v<T, int>) return Argument::Whole;
    if constexpr (std::is_same_v<T, float>) return Argument::Number;
    if constexpr (std::is_same_v<T, std::string>) return Argument::Text;
    return Argument::Object;
  }

  template <class T>
  static decltype(auto) ArgumentOf(const SceneCall& call) {
    if constexpr (std::is_same_v<T, bool>) {
      return call.argument == "true";
    } else if constexpr (std::is_arithmetic_v<T>) {
      return static_cast<T>(NumberIn(call.argument));
    } else if constexpr (std::is_same_v<T, std::string>) {
      return (call.argument);
    } else if constexpr (std::is_same_v<T, Object>) {
      return *call.objectArgument;
    } else {
      return call.objectArgument->Get<T>();
    }
  }
  static float NumberIn(const std::string& text);

  std::string_view wantedOperation_;
  SceneOperation found_;
};

}  // namespace engine
