/*
 * Instantiates a copy of an object tree. Copier first builds the whole twin tree, noting which
 * copy stands for which original, and only then copies fields, so that a reference to any part of
 * the tree can be turned towards its twin. Values travel through a first-in, first-out queue, so
 * Describe has to visit the same fields in the same order on both sides. The finished tree is
 * placed in the world last.
 */
#include <deque>
#include <unordered_map>
#include <variant>

#include "engine/scene/fields.h"
#include "engine/scene/loader.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

/// Copies a tree. Each component is described twice: the original fills a queue of values, and its
/// twin empties it.
class Copier final : Fields {
 public:
  std::shared_ptr<Object> Copy(const Object& original) {
    auto copy = std::make_shared<Object>();
    CopyShape(original, *copy);
    // The twin drains what its original queued before the next pair starts, so the queue holds one
    // component's values at a time.
    for (const auto& [from, to] : components_) {
      filling_ = true;
      from->Describe(*this);
      filling_ = false;
      to->Describe(*this);
    }
    return copy;
  }

 private:
  void CopyShape(const Object& from, Object& to) {
    twins_[&from] = &to;
    to.name = from.name;
    to.anchoredPosition = from.anchoredPosition;
    to.rotation = from.rotation;
    to.scale = from.scale;
    to.sizeDelta = from.sizeDelta;
    to.pivot = from.pivot;
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.SetActive(from.ActiveSelf());
    for (const auto& component : from.Components()) {
      const auto twin = MakeComponent(ComponentName(*component));
      // For an unregistered class ComponentName falls back to the type's name, for which no
      // factory is found.
      if (!twin) throw std::logic_error(ComponentName(*component) + " is not registered");
      TreeBuilder::AddComponent(to, twin);
      twin->SetEnabled(component->Enabled());
      twins_[component.get()] = twin.get();
      components_.emplace_back(component.get(), twin.get());
    }
    for (const Object* child : from.Children()) CopyShape(*child, TreeBuilder::AddChild(to));
  }

  template <class T>
  void Pass(T& value) {
    if (filling_) {
      // Naming the type picks the variant's alternative outright, with no conversion between bool,
      // int, float and size_t.
      values_.emplace_back(std::in_place_type<T>, value);
    } else {
      value = std::get<T>(std::move(values_.front()));
      values_.pop_front();
    }
  }

  template <class T>
  void PointIntoCopy(Ref<T>& ref) const {
    if (filling_) return;
    // A target outside the copied tree has no twin, so the copy goes on referring to the same
    // entity as the original.
    if (const auto twin = twins_.find(ref.Get()); twin != twins_.end()) {
      ref = static_cast<T*>(twin->second);
    }
  }

  bool Enter(const char*) override { return true; }
  // The length goes ahead of the items: a list of three floats queues 3 and then the floats, and
  // the twin resizes to 3 before it reads them.
  std::size_t Count(std::size_t present) override {
    Pass(present);
    return present;
  }
  void Value(bool& value) override { Pass(value); }
  void Value(int& value) override { Pass(value); }
  void Value(float& value) override { Pass(value); }
  void Value(std::string& value) override { Pass(value); }
  void Value(Vec2& value) override { Pass(value); }
  void Value(Vec3& value) override { Pass(value); }
  void Value(Color& value) override { Pass(value); }
  void Resource(Asset<void>& asset, Loader) override { Pass(asset); }
  void ParsedValue(Asset<void>& value, const Parser&) override { Pass(value); }
  void Reference(Ref<Entity>& target, const std::type_info&, Pick) override {
    Pass(target);
    PointIntoCopy(target);
  }
  void Calls(std::vector<SceneCall>& calls) override {
    Pass(calls);
    for (SceneCall& call : calls) {
      PointIntoCopy(call.target);
      PointIntoCopy(call.objectArgument);
    }
  }

  std::unordered_map<const Entity*, Entity*> twins_;
  std::vector<std::pair<Component*, Component*>> components_;
  std::deque<std::variant<bool, int, float, std::size_t, std::string, Vec2, Vec3, Color,
                          Asset<void>, Ref<Entity>, std::vector<SceneCall>>>
      values_;
  bool filling_ = true;
};

}  // namespace

Object& Instantiate(const Object& original, Object* parent) {
  const auto copy = Copier().Copy(original);
  TheWorld().Place({copy}, parent);
  return *copy;
}

}  // namespace engine
