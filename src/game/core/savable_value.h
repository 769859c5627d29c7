#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/scene/event.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/core/binary_records.h"

namespace TesselUtils::SoundManager::Audio {
namespace detail {

/// A bool or a float is stored as a record of the format's own class for it.
template <class T>
struct Boxed {
  static constexpr const char* kClassName =
      std::is_same_v<T, bool> ? "System.Boolean" : "System.Single";
  void ListMembers(auto& members) { members("m_value", value); }

  T value{};
};

class ObjectsToRecords {
 public:
  template <class T>
  static RecordGraph Convert(const std::shared_ptr<T>& root) {
    ObjectsToRecords self;
    self.graph_.rootId = self.LinkTo(root).id;
    for (; !self.pending_.empty(); self.pending_.pop_front()) self.pending_.front()();
    return std::move(self.graph_);
  }

  template <class T>
  void operator()(const char* name, const T& value) {
    record_->members.push_back({name, value});
  }
  template <class T>
  void operator()(const char* name, const std::shared_ptr<T>& object) {
    (*this)(name, LinkTo(object));
  }

 private:
  template <class T>
  RecordGraph::Link LinkTo(const std::shared_ptr<T>& object) {
    if (!object) return {0, T::kClassName};
    const auto [known, isNew] = ids_.emplace(object.get(), ids_.size() + 1);
    if (isNew) {
      pending_.push_back([this, object, id = known->second] {
        record_ = &(graph_.records[id] = {T::kClassName});
        object->ListMembers(*this);
      });
    }
    return {known->second, T::kClassName};
  }

  RecordGraph graph_;
  RecordGraph::Record* record_ = nullptr;
  std::map<const void*, int> ids_;
  std::deque<std::function<void()>> pending_;
};

/// Makes only the classes that the asking code names; the records merely have to agree.
class RecordsToObjects {
 public:
  template <class T>
  static std::optional<std::shared_ptr<T>> Convert(const RecordGraph& graph) {
    RecordsToObjects self(graph);
    const auto root = self.ObjectAt<T>(graph.rootId);
    for (; !self.pending_.empty(); self.pending_.pop_front()) self.pending_.front()();
    return self.agrees_ ? std::optional(root) : std::nullopt;
  }

  template <class T>
  void operator()(const char* name, T& value) {
    for (const auto& member : record_->members) {
      if (member.name != name || !std::holds_alternative<T>(member.value)) continue;
      value = std::get<T>(member.value);
      return;
    }
    agrees_ = false;
  }
  template <class T>
  void operator()(const char* name, std::shared_ptr<T>& object) {
    RecordGraph::Link link;
    (*this)(name, link);
    object = ObjectAt<T>(link.id);
  }

 private:
  explicit RecordsToObjects(const RecordGraph& graph) : graph_(graph) {}

  template <class T>
  std::shared_ptr<T> ObjectAt(int id) {
    if (id == 0) return nullptr;
    const auto found = graph_.records.find(id);
    if (found == graph_.records.end() || found->second.className != T::kClassName) {
      agrees_ = false;
      return nullptr;
    }
    if (!made_.contains(id)) {
      const auto object = std::make_shared<T>();
      made_[id] = object;
      pending_.push_back([this, object, record = &found->second] {
        record_ = record;
        object->ListMembers(*this);
      });
    }
    return std::static_pointer_cast<T>(made_[id]);
  }

  const RecordGraph& graph_;
  const RecordGraph::Record* record_ = nullptr;
  bool agrees_ = true;
  std::map<int, std::shared_ptr<void>> made_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace detail

/// One setting that lives in the preferences and is written back at every assignment.
///
/// `T` is bool, float, or a `std::shared_ptr` to a class that names itself and lists its members,
/// which are bools, 32 and 64 bit ints, floats, doubles, strings or further such pointers:
///
///   static constexpr const char* kClassName = "Profile";
///   void ListMembers(auto& members) { members("age", age); members("pet", pet); }
template <class T>
class SavableValue final {
 public:
  /// An entry that is absent or cannot be read gives the default, which is then stored.
  SavableValue(std::string key, T defaultValue)
      : prefsKey(std::move(key)), value(defaultValue), prevValue(std::move(defaultValue)) {
    if (prefsKey.empty()) throw std::invalid_argument("the key of the saved value is empty");
    LoadFromPrefs();
  }

  const T& Value() const { return value; }
  const T& PrevValue() const { return prevValue; }
  void SetValue(T newValue) {
    prevValue = std::exchange(value, std::move(newValue));
    SaveToPrefs();
    OnChanged();
  }

  engine::Event<> OnChanged;

 private:
  static constexpr bool kBoxed = std::is_same_v<T, bool> || std::is_same_v<T, float>;

  static std::optional<T> Decode(const std::string& text) {
    const auto graph = DecodeRecords(text);
    if (!graph) return std::nullopt;
    if constexpr (kBoxed) {
      const auto box =
          detail::RecordsToObjects::Convert<detail::Boxed<T>>(*graph).value_or(nullptr);
      return box ? std::optional(box->value) : std::nullopt;
    } else {
      return detail::RecordsToObjects::Convert<typename T::element_type>(*graph);
    }
  }

  static std::string Encode(const T& value) {
    if constexpr (kBoxed) {
      return EncodeRecords(
          detail::ObjectsToRecords::Convert(std::make_shared<detail::Boxed<T>>(value)));
    } else {
      return EncodeRecords(detail::ObjectsToRecords::Convert(value));
    }
  }

  void LoadFromPrefs() {
    if (!engine::ThePreferences().Has(prefsKey)) return SaveToPrefs();
    if (auto stored = Decode(engine::ThePreferences().GetText(prefsKey))) {
      value = std::move(*stored);
      return;
    }
    engine::Log("The saved value " + prefsKey + " cannot be read and is back on its default");
    SaveToPrefs();
  }

  void SaveToPrefs() { engine::ThePreferences().SetText(prefsKey, Encode(value)); }

  std::string prefsKey;
  T value;
  T prevValue;
};

}  // namespace TesselUtils::SoundManager::Audio
