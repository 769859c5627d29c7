#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/data.h"
#include "engine/assets/resources.h"

namespace engine {

/// Reads one resource and the files that it extends.
class DataReader {
 public:
  explicit DataReader(const std::string& path) : folder_(path.substr(0, path.rfind('/') + 1)) {}

  Data Read(const std::string& path, const Data& arguments) {
    const Asset<File> file = Load<File>(path);
    budget_.Charge(file->budget.nodes, file->budget.bytes, file->data);
    Data data = file->data;
    Parameters parameters;
    for (const auto& [name, value] : arguments.Entries()) {
      budget_.Charge(value, value);
      parameters.values[name] = value;
    }
    const Data defaults = Take(data, "defaults");
    for (Data::Entry entry : defaults.Entries()) {
      Substitute(entry.value, parameters);
      parameters.values.try_emplace(entry.key, std::move(entry.value));
    }
    Substitute(data, parameters);
    for (const auto& [name, value] : arguments.Entries()) {
      if (!parameters.used.contains(name))
        value.Fail(path + " has no parameter " + Data::Shown(name));
    }
    Extend(data);
    return data;
  }

 private:
  /// What a file or a resource may grow to, with every alias, `extends` and parameter worked in.
  /// The largest that the game's own content makes is about a tenth of each.
  struct Budget {
    static constexpr std::size_t kMostNodes = 400'000;
    static constexpr std::size_t kMostBytes = 16 << 20;

    std::size_t nodes = 0;
    std::size_t bytes = 0;

    void Charge(std::size_t moreNodes, std::size_t moreBytes, const Data& where) {
      nodes += moreNodes;
      bytes += moreBytes;
      if (nodes > kMostNodes || bytes > kMostBytes) where.Fail("this grows too large");
    }
    void Charge(const Data& data, const Data& where) {
      const auto [moreNodes, moreBytes] = SizeOf(data);
      Charge(moreNodes, moreBytes, where);
    }
  };

  /// Its nodes and the bytes of its texts.
  static std::pair<std::size_t, std::size_t> SizeOf(const Data& data) {
    std::pair<std::size_t, std::size_t> size{1, data.text_.size()};
    for (const Data& item : data.items_) {
      const auto [nodes, bytes] = SizeOf(item);
      size.first += nodes;
      size.second += bytes;
    }
    for (const Data::Entry& entry : data.entries_) {
      const auto [nodes, bytes] = SizeOf(entry.value);
      size.first += nodes + 1;
      size.second += bytes + entry.key.size();
    }
    return size;
  }

  /// Of a file as it is written, before anything is worked in. The game's largest has 17 KB.
  static constexpr std::size_t kLargestFileBytes = 1 << 20;

  /// A file as it is written.
  struct File {
    static Asset<File> Read(const std::string& path) {
      const auto file = std::make_shared<const std::string>(path + ".yaml");
      auto read = std::make_shared<File>();
      std::string bytes = TheResources().Read(*file);
      if (bytes.size() > kLargestFileBytes) {
        // Refused before it is parsed: the parser holds a long value two or three times over
        // before it hands it on, and each would cost as much again.
        throw ContentError(*file + ":1: it is " + std::to_string(bytes.size()) +
                           " bytes long, more than any file of data may be");
      }
      try {
        std::istringstream text(std::move(bytes));
        YAML::Parser parser(text);
        Builder builder(file, read->budget);
        parser.HandleNextDocument(builder);
        read->data = builder.Take();
      } catch (const YAML::Exception& failure) {
        throw ContentError(*file + ":" + std::to_string(failure.mark.line + 1) + ": " +
                           failure.msg);
      }
      return read;
    }
    Data data;
    Budget budget;  ///< What `data` holds.
  };

  /// Makes the data of a file as the parser reads it, so that nothing is held twice, and counts it
  /// as it grows: an alias is a copy, and a short file can repeat one many times over.
  class Builder final : public YAML::EventHandler {
   public:
    Builder(std::shared_ptr<const std::string> file, Budget& budget)
        : file_(std::move(file)), budget_(budget) {
      done_.file_ = file_;
      done_.line_ = 1;
    }

    Data Take() { return std::move(done_); }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
      Place(Made(mark, Data::Kind::Null), anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
      const auto found = anchors_.find(anchor);
      Data copy = found == anchors_.end() ? Made(mark, Data::Kind::Null) : found->second;
      budget_.Charge(copy, Made(mark, Data::Kind::Null));
      Place(std::move(copy), 0, false);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
      Data scalar = Made(mark, Data::Kind::Text);
      scalar.text_ = value;
      Place(std::move(scalar), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
      Open(Made(mark, Data::Kind::List), anchor);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
      Open(Made(mark, Data::Kind::Map), anchor);
    }
    void OnMapEnd() override { Close(); }

   private:
    struct Open_ {
      Data data;
      YAML::anchor_t anchor;
      std::optional<Data> key;  ///< Of a map, while its value is to come.
      std::unordered_set<std::string> keys;
    };

    Data Made(const YAML::Mark& mark, Data::Kind kind) const {
      Data data;
      data.kind_ = kind;
      data.file_ = file_;
      data.line_ = mark.line + 1;
      return data;
    }

    void Open(Data data, YAML::anchor_t anchor) { open_.push_back({std::move(data), anchor, {}}); }

    void Close() {
      Open_ closed = std::move(open_.back());
      open_.pop_back();
      Place(std::move(closed.data), closed.anchor);
    }

    /// Its own node is counted here unless it was counted as it opened or as a copy.
    void Place(Data data, YAML::anchor_t anchor, bool count = true) {
      if (count) budget_.Charge(1, data.text_.size(), data);
      if (anchor != 0) anchors_[anchor] = data;
      if (open_.empty()) {
        done_ = std::move(data);
        return;
      }
      Open_& into = open_.back();
      if (into.data.IsList()) {
        into.data.items_.push_back(std::move(data));
      } else if (!into.key) {
        if (data.IsList() || data.IsMap()) data.Fail("a name is expected here");
        into.key = std::move(data);
      } else {
        Data::Entry entry{std::move(into.key->text_), std::move(data)};
        entry.value.line_ = into.key->line_;
        into.key.reset();
        if (!into.keys.insert(entry.key).second)
          entry.value.Fail(Data::Shown(entry.key) + " is given twice");
        into.data.entries_.push_back(std::move(entry));
      }
    }

    std::shared_ptr<const std::string> file_;
    Budget& budget_;
    std::vector<Open_> open_;
    std::map<YAML::anchor_t, Data> anchors_;
    Data done_;
  };

  struct Parameters {
    std::map<std::string, Data> values;
    std::set<std::string> used;
  };

  static constexpr int kDeepestExtension = 16;

  static std::vector<Data::Entry>::iterator EntryOf(Data& map, std::string_view key) {
    return std::ranges::find(map.entries_, key, &Data::Entry::key);
  }

  static Data Take(Data& map, std::string_view key) {
    const auto entry = EntryOf(map, key);
    if (entry == map.entries_.end()) return {};
    Data value = std::move(entry->value);
    map.entries_.erase(entry);
    return value;
  }

  void Substitute(Data& data, Parameters& parameters) {
    for (Data& item : data.items_) Substitute(item, parameters);
    for (Data::Entry& entry : data.entries_) Substitute(entry.value, parameters);
    std::string& text = data.text_;
    if (text.starts_with("~/")) text.replace(0, 2, folder_);
    for (auto start = text.find('$'); start != text.npos; start = text.find('$', start)) {
      auto end = start + 1;
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      const std::string name = text.substr(start + 1, end - start - 1);
      const auto value = parameters.values.find(name);
      if (value == parameters.values.end()) data.Fail("nothing is given for $" + Data::Shown(name));
      parameters.used.insert(name);
      if (end - start == text.size()) {
        budget_.Charge(value->second, data);
        data = value->second;
        return;
      }
      budget_.Charge(0, value->second.Text().size(), data);
      text.replace(start, end - start, value->second.Text());
      start += value->second.Text().size();
    }
  }

  void Extend(Data& data) {
    for (Data& item : data.items_) Extend(item);
    for (Data::Entry& entry : data.entries_) Extend(entry.value);
    const Data base = Take(data, "extends");
    if (base.IsNull()) return;
    if (!TheResources().Has(base.Text() + ".yaml"))
      base.Fail("there is no file " + Data::Shown(base.Text()));
    if (++depth_ > kDeepestExtension) base.Fail(Data::Shown(base.Text()) + " extends itself");
    Data merged = Read(base.Text(), Take(data, "with"));
    --depth_;
    Override(merged, std::move(data));
    data = std::move(merged);
  }

  /// Maps merge by key, and null removes a key. Children merge by name. All else is replaced.
  /// Each looks its keys up by an index, since a file can repeat keys or children many times.
  static void Override(Data& base, Data change) {
    if (!base.IsMap() || !change.IsMap()) {
      base = std::move(change);
      return;
    }
    std::unordered_map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < base.entries_.size(); ++i) at.emplace(base.entries_[i].key, i);
    std::vector<bool> removed(base.entries_.size());
    for (auto& [key, value] : change.entries_) {
      const auto found = at.find(key);
      if (found == at.end()) {
        base.entries_.push_back({key, std::move(value)});
        removed.push_back(false);
        continue;
      }
      Data& present = base.entries_[found->second].value;
      if (value.IsNull()) {
        removed[found->second] = true;
      } else if (key == "children" && present.IsList() && value.IsList()) {
        OverrideChildren(present.items_, std::move(value.items_));
      } else {
        Override(present, std::move(value));
      }
    }
    std::size_t index = 0;
    std::erase_if(base.entries_, [&](const Data::Entry&) { return removed[index++]; });
  }

  /// A change goes into the first child of its name, or after the others.
  static void OverrideChildren(std::vector<Data>& children, std::vector<Data> changes) {
    std::unordered_map<std::string, std::size_t> named;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (const Data* name = children[i].Find("name")) named.emplace(name->Text(), i);
    }
    for (Data& change : changes) {
      const Data* name = change.Find("name");
      const auto found = name ? named.find(name->Text()) : named.end();
      if (found != named.end()) {
        Override(children[found->second], std::move(change));
        continue;
      }
      if (name) named.emplace(name->Text(), children.size());
      children.push_back(std::move(change));
    }
  }

  std::string folder_;
  int depth_ = 0;
  Budget budget_;
};

Data Data::Load(const std::string& path) { return DataReader(path).Read(path, {}); }

}  // namespace engine
