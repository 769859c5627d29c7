/*
 * Builds object trees from data files, for scenes and templates. TreeReader makes all objects and
 * components, then lets each component describe itself to a FieldReader, then sets the objects'
 * geometry and last runs the checks gathered on the way. Paths and calls in the data are resolved
 * against the object whose component is being read. Objects, fields and checks are paired with
 * pointers into the loaded data, so that data must stay alive until reading ends.
 */
#include "engine/scene/loader.h"

#include <map>

#include "engine/assets/data.h"
#include "engine/base/log.h"
#include "engine/scene/fields.h"

namespace engine {
namespace {

void CollectNamed(Object& object, std::string_view name, std::vector<Object*>& found) {
  if (object.name == name) found.push_back(&object);
  for (Object* child : object.Children()) CollectNamed(*child, name, found);
}

/// The nearest object of a name: below `from`, else below its parent, and so on.
Object* NearestNamed(Object& from, std::string_view name, const Data& where) {
  // Going up searches the previous scope again, but nothing was found there, so new matches come
  // from the wider part. What FindChild returns wins at once, without the test for a second match.
  for (Object* scope = &from; scope; scope = scope->Parent()) {
    if (Object* child = scope->FindChild(name)) return child;
    std::vector<Object*> found;
    CollectNamed(*scope, name, found);
    if (found.size() > 1) {
      where.Fail("both " + found[0]->Path() + " and " + found[1]->Path() + " could be meant");
    }
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

// Walks the path step by step. In "Door/Handle", Door may be found anywhere by NearestNamed, but
// Handle must be found by FindChild from there. In "../Door" the first step is "..", so Door gets
// no wide search either.
Object& Resolve(Object& from, std::string_view path, const Data& where) {
  Object* at = &from;
  bool first = true;
  for (const std::string_view step : Split(path, '/')) {
    // Only a leading slash climbs to the root; an empty step further on, as in "a//b", changes
    // nothing.
    if (first && step.empty()) {
      while (at->Parent()) at = at->Parent();
    } else if (step == "..") {
      // Above the root this becomes null and fails below.
      at = at->Parent();
    } else if (step != "." && !step.empty()) {
      at = first ? NearestNamed(*at, step, where) : at->FindChild(step);
    }
    if (!at) where.Fail("there is no object " + std::string(path));
    first = false;
  }
  return *at;
}

/// "Target:Component.Operation(argument)", of which only the operation must be there.
SceneCall ReadCall(Object& from, const Data& data) {
  std::string_view text = data.Text();
  SceneCall call;
  // The argument is cut off first, since it may itself hold a colon or dot, as in "Wait(0.5)".
  // "Door:Lock.Open(true)" gives the argument "true", then the object Door, the component Lock and
  // the operation Open.
  const auto open = text.find('(');
  const bool hasArgument = open != text.npos;
  if (hasArgument) {
    if (!text.ends_with(')')) data.Fail("a bracket is not closed");
    call.argument = text.substr(open + 1, text.size() - open - 2);
    text = text.substr(0, open);
  }
  Object* object = &from;
  if (const auto colon = text.find(':'); colon != text.npos) {
    object = &Resolve(from, text.substr(0, colon), data);
    text.remove_prefix(colon + 1);
  }
  const auto dot = text.find('.');
  const std::string_view componentName = dot == text.npos ? "" : text.substr(0, dot);
  // Without a dot, `npos + 1` wraps to 0 and the whole text is the operation.
  call.operation = text.substr(dot + 1);

  std::vector<Entity*> candidates;
  // With no component named, the object itself is asked first, then its components in order; the
  // first that has the operation is taken.
  if (componentName.empty()) candidates.push_back(object);
  for (const auto& component : object->Components()) {
    if (componentName.empty() || ComponentName(*component) == componentName) {
      candidates.push_back(component.get());
    }
  }
  for (Entity* candidate : candidates) {
    const SceneOperation operation = FindOperation(*candidate, call.operation);
    if (!operation.call) continue;
    using Argument = SceneOperation::Argument;
    // True in both bad cases: an argument given where none is taken, and none given where one is
    // needed. Empty brackets count as an argument, so "Open()" fails for an operation that takes
    // nothing.
    if (hasArgument == (operation.argument == Argument::None)) {
      data.Fail(call.operation + (hasArgument ? " takes no argument" : " needs an argument"));
    }
    const Data argument = data.WithText(call.argument);
    // The results are dropped; parsing here makes a malformed argument fail on loading instead of
    // when the call is made.
    if (operation.argument == Argument::Flag) argument.Flag();
    if (operation.argument == Argument::Whole) argument.Whole();
    if (operation.argument == Argument::Number) argument.Number();
    if (operation.argument == Argument::Object) {
      // Resolved from the object that holds the call, not from the call's target.
      call.objectArgument = Resolve(from, call.argument, data);
    }
    call.target = candidate;
    return call;
  }
  data.Fail(object->Path() + " has no operation " + std::string(text));
}

struct PendingCheck {
  const Data* where;
  TreeCheck check;
};

void RunChecks(const std::vector<PendingCheck>& checks) {
  for (const auto& [where, check] : checks) {
    if (const std::string wrong = check(); !wrong.empty()) where->Fail(wrong);
  }
}

// Keeps a stack of data nodes: Enter and EnterItem push the node that the next value is read from,
// and Leave pops it. Each record gathers the names it was asked for, so that Leave can reject any
// others in the data.
class FieldReader final : public Fields {
 public:
  FieldReader(Object& object, std::vector<PendingCheck>& checks)
      : object_(object), checks_(checks) {}

  void Read(const Data& data, const std::function<void(Fields&)>& describe) {
    levels_.push_back({&data});
    BeginRecord();
    describe(*this);
    Leave();
  }

 private:
  struct Level {
    const Data* data;
    bool isRecord = false;
    std::vector<std::string_view> known;
  };

  const Data& Here() const { return *levels_.back().data; }

  bool Enter(const char* name) override {
    // Noted on the enclosing record before the field's own level is pushed, and even if the field
    // is absent. An absent field keeps the value the component gave it.
    levels_.back().known.push_back(name);
    const Data* field = Here().Find(name);
    if (field) levels_.push_back({field});
    return field;
  }
  void EnterItem(std::size_t index) override { levels_.push_back({&Here().Items()[index]}); }
  void BeginRecord() override { levels_.back().isRecord = true; }
  void Leave() override {
    if (levels_.back().isRecord) Here().AllowOnly(levels_.back().known);
    levels_.pop_back();
  }
  // The data sets the length, whatever the component had. Items that were already there keep their
  // values for fields the data omits.
  std::size_t Count(std::size_t) override { return Here().Items().size(); }

  void Value(bool& value) override { value = Here().Flag(); }
  void Value(int& value) override { value = Here().Whole(); }
  void Value(float& value) override { value = Here().Number(); }
  void Value(Vec2& value) override { value = Here().AsVec2(); }
  void Value(Vec3& value) override { value = Here().AsVec3(); }
  void Value(Color& value) override { value = Here().AsColor(); }
  void Value(std::string& value) override {
    value = Here().Text();
    if (check_ && !value.empty()) {
      // Takes copies of the check and the name, because `check_` is swapped back once the field is
      // read, while this runs after the whole tree.
      checks_.push_back({&Here(), [check = check_, value] { return check(value); }});
    }
  }
  void Choice(int& index, std::string_view names) override { index = Here().Choice(names); }

  void Reference(Ref<Entity>& target, const std::type_info& type, Pick pick) override {
    if (Here().IsNull()) return;
    Object& object = Resolve(object_, Here().Text(), Here());
    target = pick(object);
    if (!target) Here().Fail(object.Path() + " has no " + TypeName(type));
  }
  void Resource(Asset<void>& asset, Loader load) override {
    if (Here().IsNull()) return;
    try {
      asset = load(Here().Text());
    } catch (const ContentError& failure) {
      // Fails again from this node, so that the error points to the place that names the asset.
      Here().Fail(failure.what());
    }
  }
  void ParsedValue(Asset<void>& value, const Parser& parse) override { value = parse(Here()); }
  void Calls(std::vector<SceneCall>& calls) override {
    for (const Data& call : Here().Items()) calls.push_back(ReadCall(object_, call));
  }
  void Rule(TreeCheck check) override { checks_.push_back({&Here(), std::move(check)}); }
  void Bound(double value, Range range) override {
    // Phrased as what passes, so a NaN, which compares false, fails too.
    if (value >= range.least && value <= range.most) return;
    Here().Fail(ToText(static_cast<float>(value)) + " is out of its range, from " +
                ToText(static_cast<float>(range.least)) + " to " +
                ToText(static_cast<float>(range.most)));
  }

  Object& object_;
  std::vector<PendingCheck>& checks_;
  std::vector<Level> levels_;
};

// Accepts a name, four numbers as least x, least y, greatest x and greatest y, or one point for
// both corners. "top" sets both to (0.5, 1).
void ReadAnchor(Object& object, const Data& anchor) {
  static const std::map<std::string, Rect> kNamed = {
      {"fill", {{0, 0}, {1, 1}}},         {"top-left", {{0, 1}, {0, 1}}},
      {"top", {{0.5f, 1}, {0.5f, 1}}},    {"top-right", {{1, 1}, {1, 1}}},
      {"left", {{0, 0.5f}, {0, 0.5f}}},   {"centre", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
      {"right", {{1, 0.5f}, {1, 0.5f}}},  {"bottom-left", {{0, 0}, {0, 0}}},
      {"bottom", {{0.5f, 0}, {0.5f, 0}}}, {"bottom-right", {{1, 0}, {1, 0}}}};
  if (anchor.IsText()) {
    const auto named = kNamed.find(anchor.Text());
    if (named == kNamed.end()) anchor.Fail("there is no anchor " + anchor.Text());
    object.anchorMin = named->second.min;
    object.anchorMax = named->second.max;
  } else if (const auto& numbers = anchor.Items(); numbers.size() == 4) {
    object.anchorMin = {numbers[0].Number(), numbers[1].Number()};
    object.anchorMax = {numbers[2].Number(), numbers[3].Number()};
  } else {
    object.anchorMin = object.anchorMax = anchor.AsVec2();
  }
}

/// Makes all objects and components first, so that a field can refer to any of them.
class TreeReader {
 public:
  void Read(Object& root, const Data& data) {
    Make(root, data);
    std::vector<PendingCheck> checks;
    for (const auto& [component, fields] : components_) {
      FieldReader(component->object(), checks).Read(*fields, [each = component](Fields& reader) {
        bool enabled = true;
        // Read through the reader so that "enabled" counts as a known name; without it the
        // component is enabled.
        reader("enabled", enabled);
        each->SetEnabled(enabled);
        each->Describe(reader);
      });
    }
    // Waits for the fields, since a natural shape may depend on them; the checks then see the
    // final geometry.
    for (const auto& [object, node] : objects_) Shape(*object, *node);
    RunChecks(checks);
  }

 private:
  void Make(Object& object, const Data& node) {
    node.AllowOnly({"name", "active", "position", "rotation", "scale", "size", "pivot", "anchor",
                    "components", "children"});
    objects_.emplace_back(&object, &node);
    if (const Data* name = node.Find("name")) object.name = name->Text();
    if (const Data* active = node.Find("active")) object.SetActive(active->Flag());
    if (const Data* components = node.Find("components")) {
      for (const auto& [name, fields] : components->Entries()) {
        auto component = MakeComponent(name);
        if (!component) fields.Fail("there is no component " + name);
        // The raw pointer is taken before the move below empties `component`; the object then owns
        // it.
        components_.emplace_back(component.get(), &fields);
        TreeBuilder::AddComponent(object, std::move(component));
      }
    }
    if (const Data* children = node.Find("children")) {
      for (const Data& child : children->Items()) Make(TreeBuilder::AddChild(object), child);
    }
  }

  // The order matters. Anchors come first, because the natural size applies only where both are
  // equal: "fill" spans (0, 0) to (1, 1) and so never takes it. An explicit pivot comes after the
  // natural one, to override it. Giving a size skips the natural pivot as well.
  static void Shape(Object& object, const Data& node) {
    const auto* shaped = object.Find<NaturallyShaped>();
    const auto natural = shaped ? shaped->NaturalShape() : std::nullopt;
    if (const Data* anchor = node.Find("anchor")) ReadAnchor(object, *anchor);
    if (const Data* size = node.Find("size")) {
      object.sizeDelta = size->AsVec2();
    } else if (natural && object.anchorMin == object.anchorMax) {
      object.sizeDelta = natural->size;
      object.pivot = natural->pivot;
    }
    if (const Data* pivot = node.Find("pivot")) object.pivot = pivot->AsVec2();
    if (const Data* rotation = node.Find("rotation")) object.rotation = rotation->Number();
    if (const Data* scale = node.Find("scale")) object.scale = scale->AsVec3();
    if (const Data* position = node.Find("position")) {
      const bool drawn = position->IsText() && position->Text() == "drawn";
      if (drawn && !natural) position->Fail("only an object with a sprite was drawn somewhere");
      object.anchoredPosition = drawn ? Vec3(natural->position, 0) : position->AsVec3();
    }
  }

  std::vector<std::pair<Object*, const Data*>> objects_;
  std::vector<std::pair<Component*, const Data*>> components_;
};

std::shared_ptr<Object> BuildTree(const std::string& path) {
  auto root = std::make_shared<Object>();
  // "scenes/Park" gives "Park", and a path without a slash is kept whole. A name in the data
  // replaces this.
  root->name = path.substr(path.rfind('/') + 1);
  TreeReader().Read(*root, Data::Load(path));
  return root;
}

}  // namespace

float Fields::NumberIn(const std::string& text) { return Data().WithText(text).Number(); }

std::vector<std::shared_ptr<Object>> BuildScene(const std::string& path) {
  // Only the root's children make up the scene; the root is dropped.
  return TreeBuilder::TakeChildren(*BuildTree(path));
}

ObjectTemplate LoadTemplate(const std::string& path) { return BuildTree(path); }

}  // namespace engine
