#include "bake/place_sheet.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace bake {
namespace {

constexpr std::array kSkeletonComponents{"UiSkeleton", "SkeletonView"};
/// Of the step to a key, the most that the game's eases of those names overshoot it.
constexpr double kBackOvershoot = 0.1, kElasticOvershoot = 0.37;
/// As deep as the game lets one file extend another.
constexpr int kDeepestExtension = 16;

using Parameters = std::map<std::string, std::string>;

long LineOf(const YAML::Node& node) { return node.Mark().line + 1; }

YAML::Node ReadYaml(const fs::path& file) {
  try {
    return YAML::LoadFile(file.string());
  } catch (const YAML::Exception& error) {
    throw SourceError(file, error.mark.line + 1, error.msg);
  }
}

std::string TextOf(const YAML::Node& node) {
  return node && node.IsScalar() ? node.Scalar() : std::string();
}

/// A name from the content folder, as the game writes it: without ".yaml".
std::string NameOf(const fs::path& file, const fs::path& content) {
  return file.lexically_relative(content).replace_extension().generic_string();
}

/// Works in `~/` for the folder of the file `name`, and each `$parameter`.
std::string Resolved(std::string text, const std::string& name, const Parameters& parameters,
                     const fs::path& file, long line) {
  if (text.starts_with("~/")) text.replace(0, 2, name.substr(0, name.rfind('/') + 1));
  for (auto start = text.find('$'); start != text.npos; start = text.find('$', start)) {
    auto end = start + 1;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    const auto value = parameters.find(text.substr(start + 1, end - start - 1));
    if (value == parameters.end()) {
      throw SourceError(file, line, "nothing is given for " + text.substr(start, end - start));
    }
    text.replace(start, end - start, value->second);
    start += value->second.size();
  }
  return text;
}

/// Every `{extends: F, with: {...}}` below the node, by F.
void CollectUses(const YAML::Node& node, std::map<std::string, std::vector<Parameters>>& uses) {
  if (node.IsSequence()) {
    for (const YAML::Node& item : node) CollectUses(item, uses);
  }
  if (!node.IsMap()) return;
  if (const YAML::Node with = node["with"]; node["extends"] && with && with.IsMap()) {
    Parameters& parameters = uses[TextOf(node["extends"])].emplace_back();
    for (const auto& entry : with) parameters[entry.first.Scalar()] = TextOf(entry.second);
  }
  for (const auto& entry : node) CollectUses(entry.second, uses);
}

/// The words of all the file's texts, as in "Character:Play(right1)".
void CollectWords(const YAML::Node& node, std::set<std::string>& words) {
  if (node.IsScalar()) {
    std::string word;
    for (const char c : node.Scalar() + " ") {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
        word += c;
      } else if (!word.empty()) {
        words.insert(std::exchange(word, ""));
      }
    }
  }
  if (node.IsMap()) {
    for (const auto& entry : node) {
      CollectWords(entry.first, words);
      CollectWords(entry.second, words);
    }
  }
  if (node.IsSequence()) {
    for (const YAML::Node& item : node) CollectWords(item, words);
  }
}

/// Maps merge by key, and null removes a key; all else is replaced, as the game reads an extension.
void Override(YAML::Node base, const YAML::Node& change) {
  for (const auto& entry : change) {
    const std::string key = entry.first.Scalar();
    const YAML::Node present = std::as_const(base)[key];
    if (entry.second.IsNull()) {
      base.remove(key);
    } else if (present && present.IsMap() && entry.second.IsMap()) {
      Override(present, entry.second);
    } else {
      base[key] = entry.second;
    }
  }
}

/// A skeleton's file with what it extends worked in, and its art named from the content folder.
YAML::Node ReadSkeleton(const fs::path& content, const std::string& name, int depth = 0) {
  const fs::path file = content / (name + ".yaml");
  YAML::Node skeleton = ReadYaml(file);
  if (!skeleton.IsMap()) throw SourceError(file, 0, "a skeleton is a map");
  if (const YAML::Node art = std::as_const(skeleton)["art"])
    skeleton["art"] = Resolved(TextOf(art), name, {}, file, 0);
  const YAML::Node extended = std::as_const(skeleton)["extends"];
  const std::string base = TextOf(extended);
  if (base.empty()) return skeleton;
  if (depth > kDeepestExtension || !fs::exists(content / (base + ".yaml"))) {
    throw SourceError(file, LineOf(extended), "cannot extend " + base);
  }
  YAML::Node merged = ReadSkeleton(content, base, depth + 1);
  skeleton.remove("extends");
  Override(merged, skeleton);
  return merged;
}

/// The numbers of a key's value, as in "1.16 back".
double Largest(const std::string& value) {
  double largest = 0;
  for (const std::string& word : SplitWords(value)) {
    char* end = nullptr;
    const double number = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == 0 && std::isfinite(number))
      largest = std::max(largest, std::abs(number));
  }
  return largest;
}

/// The largest scale that a line of keys reaches, as in `[0: 0.2, 0.65: 1.2 back]`: its values, the
/// rest of 1 that it starts from, and what an ease overshoots on the way up to a key.
double Reach(const YAML::Node& keys) {
  double from = 1;
  double most = 1;
  for (const YAML::Node& timed : keys) {
    if (!timed.IsMap()) continue;
    for (const auto& key : timed) {
      const std::vector<std::string> words = SplitWords(TextOf(key.second));
      const double to = Largest(TextOf(key.second));
      const std::string ease = words.empty() ? "" : words.back();
      const double overshoot = ease == "back"      ? kBackOvershoot
                               : ease == "elastic" ? kElasticOvershoot
                                                   : 0;
      most = std::max(most, to + overshoot * std::max(0.0, to - from));
      from = to;
    }
  }
  return most;
}

/// Gathers what an animation shows, slot by slot, with what it is made from. The game finds the
/// base of a skeleton's own animation among its own and then in the library, and of one in the
/// library in the library alone.
class Shows {
 public:
  explicit Shows(const YAML::Node& skeleton)
      : own_(MapOrNone(skeleton["animations"])), library_(MapOrNone(skeleton["library"])) {}

  bool Has(const std::string& animation) const {
    return (own_ && own_[animation]) || (library_ && library_[animation]);
  }

  /// The most that a bone of what was added scales what it carries.
  double Stretch() const { return stretch_; }

  static YAML::Node MapOrNone(const YAML::Node& node) {
    return node && node.IsMap() ? node : YAML::Node();
  }

  void Add(const std::string& animation, bool inLibrary,
           std::map<std::string, std::set<std::string>>& shown) {
    const YAML::Node& list = inLibrary ? library_ : own_;
    const YAML::Node keys = list ? list[animation] : YAML::Node();
    if (!keys || !keys.IsMap() || !begun_.insert({animation, inLibrary}).second) return;
    bool keyed = false;
    for (const auto& entry : keys) {
      const std::string line = entry.first.Scalar();
      keyed = keyed || line.find('.') != line.npos;
      if (line.ends_with(".scale") && entry.second.IsSequence())
        stretch_ = std::max(stretch_, Reach(entry.second));
      if (!line.ends_with(".show") || !entry.second.IsSequence()) continue;
      std::set<std::string>& words = shown[line.substr(0, line.size() - 5)];
      for (const YAML::Node& key : entry.second) {
        if (!key.IsMap()) continue;
        for (const auto& timed : key) {
          const std::vector<std::string> said = SplitWords(TextOf(timed.second));
          if (!said.empty()) words.insert(said.front());
        }
      }
    }
    const std::string from = TextOf(keys["from"]);
    if (from.empty() && (keyed || inLibrary)) return;
    const std::string base = from.empty() ? animation : from;
    const bool own = !inLibrary && base != animation && own_ && own_[base];
    Add(base, !own, shown);
  }

 private:
  YAML::Node own_;
  YAML::Node library_;
  std::set<std::pair<std::string, bool>> begun_;
  double stretch_ = 1;
};

/// How much the object `chain[at]` and the animator on it can scale the last one of the chain.
double ScaleAt(const std::vector<YAML::Node>& chain, size_t at) {
  const YAML::Node& object = chain[at];
  double scale = 1;
  if (const YAML::Node own = object["scale"]; own && own.IsScalar()) {
    scale = Largest(own.Scalar());
  } else if (own && own.IsSequence()) {
    scale = 0;
    for (const YAML::Node& item : own) scale = std::max(scale, Largest(TextOf(item)));
  }
  const YAML::Node components = object["components"];
  const YAML::Node animator =
      components && components.IsMap() ? components["Animator"] : YAML::Node();
  const YAML::Node clips = animator && animator.IsMap() ? animator["clips"] : YAML::Node();
  if (!clips || !clips.IsMap()) return scale;
  // A clip keys from the object's own scale; the largest of any clip is what the chain reaches.
  double zoom = 1;
  for (const auto& clip : clips) {
    if (!clip.second.IsMap()) continue;
    for (const auto& line : clip.second) {
      const std::string key = line.first.Scalar();
      if (!key.ends_with(".scale") || !line.second.IsSequence()) continue;
      const std::string target = key.substr(0, key.size() - 6);
      size_t step = at;
      if (target != "self") {
        for (size_t start = 0; start <= target.size() && step < chain.size();) {
          const size_t end = std::min(target.find('/', start), target.size());
          if (++step >= chain.size() ||
              TextOf(chain[step]["name"]) != target.substr(start, end - start))
            step = chain.size();
          start = end + 1;
        }
      }
      if (step < chain.size()) zoom = std::max(zoom, Reach(line.second));
    }
  }
  return scale * zoom;
}

/// What a scene asks for before its parameters are worked in.
struct Request {
  std::string skeleton;
  std::string art;
  long line = 0;
  double scale = 1;
};

void FindRequests(const YAML::Node& node, std::vector<YAML::Node>& chain,
                  std::vector<Request>& found) {
  if (node.IsSequence()) {
    for (const YAML::Node& item : node) FindRequests(item, chain, found);
    return;
  }
  if (!node.IsMap()) return;
  chain.push_back(node);
  if (const YAML::Node components = node["components"]; components && components.IsMap()) {
    for (const char* kind : kSkeletonComponents) {
      const YAML::Node fields = components[kind];
      if (!fields || !fields.IsMap() || !fields["art"]) continue;
      double scale = 1;
      for (size_t at = 0; at < chain.size(); ++at) scale *= ScaleAt(chain, at);
      found.push_back(
          {TextOf(fields["skeleton"]), TextOf(fields["art"]), LineOf(fields["art"]), scale});
    }
  }
  if (const YAML::Node children = node["children"]) FindRequests(children, chain, found);
  chain.pop_back();
}

}  // namespace

std::vector<PlaceSheet> FindPlaceSheets(const fs::path& content) {
  std::vector<fs::path> scenes;
  if (fs::is_directory(content / "scenes")) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content / "scenes")) {
      if (entry.is_regular_file() && entry.path().extension() == ".yaml")
        scenes.push_back(entry.path());
    }
  }
  std::ranges::sort(scenes);
  std::map<fs::path, YAML::Node> files;
  std::map<std::string, std::vector<Parameters>> uses;
  for (const fs::path& file : scenes) CollectUses(files[file] = ReadYaml(file), uses);

  std::map<fs::path, PlaceSheet> sheets;
  for (const auto& [file, scene] : files) {
    std::vector<Request> requests;
    std::vector<YAML::Node> chain;
    FindRequests(scene, chain, requests);
    if (requests.empty()) continue;
    std::set<std::string> words;
    CollectWords(scene, words);
    const std::string name = NameOf(file, content);
    const bool used = uses.contains(name);
    for (const Parameters& parameters : used ? uses[name] : std::vector<Parameters>{{}}) {
      for (const Request& request : requests) {
        const std::string skeleton =
            Resolved(request.skeleton, name, parameters, file, request.line);
        if (skeleton.empty() || !fs::exists(content / (skeleton + ".yaml"))) {
          throw SourceError(file, request.line, "its art is for a skeleton, and there is none");
        }
        const YAML::Node data = ReadSkeleton(content, skeleton);
        const std::string art = TextOf(data["art"]);
        const fs::path sheetName = Resolved(request.art, name, parameters, file, request.line);
        PlaceSheet place{sheetName, art + ".svg", file, request.line, {}, request.scale};
        Shows shows(data);
        for (const std::string& word : words) {
          if (!shows.Has(word)) continue;
          shows.Add(word, false, place.shown);
          shows.Add(word, true, place.shown);
        }
        place.scale *= shows.Stretch();
        const auto [at, added] = sheets.emplace(sheetName, place);
        if (added) continue;
        if (at->second.drawing != place.drawing) {
          throw SourceError(file, request.line,
                            sheetName.string() + " is asked for the drawings " +
                                at->second.drawing.string() + " and " + place.drawing.string());
        }
        for (const auto& [slot, shown] : place.shown)
          at->second.shown[slot].insert(shown.begin(), shown.end());
        at->second.scale = std::max(at->second.scale, place.scale);
      }
    }
  }
  std::vector<PlaceSheet> all;
  for (auto& [name, sheet] : sheets) all.push_back(std::move(sheet));
  return all;
}

std::set<std::string> GroupsShown(const PlaceSheet& place, const std::vector<Group>& groups) {
  std::set<std::string> chosen;
  std::set<std::string> dressed;  // Slots whose attachment at rest is found.
  for (const Group& group : groups) {
    const auto slotted = group.data.find("slot");
    const std::string& slot = slotted == group.data.end() ? group.id : slotted->second;
    if (!group.hidden && dressed.insert(slot).second) chosen.insert(group.id);
    const auto shown = place.shown.find(slot);
    if (shown == place.shown.end()) continue;
    for (const std::string& word : shown->second) {
      if (group.id == word || group.id == slot + "-" + word) chosen.insert(group.id);
    }
  }
  return chosen;
}

}  // namespace bake
