#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/data.h"
#include "engine/assets/resources.h"

namespace engine {

/// Reads one resource and the files that it extends.
class DataReader {
 public:
  explicit DataReader(const std::string& path) : folder_(path.substr(0, path.rfind('/') + 1)) {}

  Data Read(const std::string& path, const Data& arguments) {
    Data data = Load<File>(path)->data;
    Parameters parameters;
    for (const auto& [name, value] : arguments.Entries()) parameters.values[name] = value;
    const Data defaults = Take(data, "defaults");
    for (Data::Entry entry : defaults.Entries()) {
      Substitute(entry.value, parameters);
      parameters.values.try_emplace(entry.key, std::move(entry.value));
    }
    Substitute(data, parameters);
    for (const auto& [name, value] : arguments.Entries()) {
      if (!parameters.used.contains(name)) value.Fail(path + " has no parameter " + name);
    }
    Extend(data);
    return data;
  }

 private:
  /// A file as it is written.
  struct File {
    static Asset<File> Read(const std::string& path) {
      const auto file = std::make_shared<const std::string>(path + ".yaml");
      try {
        return std::make_shared<File>(Convert(YAML::Load(TheResources().Read(*file)), file));
      } catch (const YAML::Exception& failure) {
        throw ContentError(*file + ":" + std::to_string(failure.mark.line + 1) + ": " +
                           failure.msg);
      }
    }
    Data data;
  };

  struct Parameters {
    std::map<std::string, Data> values;
    std::set<std::string> used;
  };

  static constexpr int kDeepestExtension = 16;

  static Data Convert(const YAML::Node& node, const std::shared_ptr<const std::string>& file) {
    Data data;
    data.file_ = file;
    data.line_ = node.Mark().line + 1;
    if (node.IsScalar()) {
      data.kind_ = Data::Kind::Text;
      data.text_ = node.Scalar();
    } else if (node.IsSequence()) {
      data.kind_ = Data::Kind::List;
      for (const auto& item : node) data.items_.push_back(Convert(item, file));
    } else if (node.IsMap()) {
      data.kind_ = Data::Kind::Map;
      for (const auto& pair : node) {
        Data::Entry entry{pair.first.Scalar(), Convert(pair.second, file)};
        entry.value.line_ = pair.first.Mark().line + 1;
        if (EntryOf(data, entry.key) != data.entries_.end()) {
          entry.value.Fail(entry.key + " is given twice");
        }
        data.entries_.push_back(std::move(entry));
      }
    }
    return data;
  }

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

  void Substitute(Data& data, Parameters& parameters) const {
    for (Data& item : data.items_) Substitute(item, parameters);
    for (Data::Entry& entry : data.entries_) Substitute(entry.value, parameters);
    std::string& text = data.text_;
    if (text.starts_with("~/")) text.replace(0, 2, folder_);
    for (auto start = text.find('$'); start != text.npos; start = text.find('$', start)) {
      auto end = start + 1;
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      const std::string name = text.substr(start + 1, end - start - 1);
      const auto value = parameters.values.find(name);
      if (value == parameters.values.end()) data.Fail("nothing is given for $" + name);
      parameters.used.insert(name);
      if (end - start == text.size()) {
        data = value->second;
        return;
      }
      text.replace(start, end - start, value->second.Text());
      start += value->second.Text().size();
    }
  }

  void Extend(Data& data) {
    for (Data& item : data.items_) Extend(item);
    for (Data::Entry& entry : data.entries_) Extend(entry.value);
    const Data base = Take(data, "extends");
    if (base.IsNull()) return;
    if (!TheResources().Has(base.Text() + ".yaml")) base.Fail("there is no file " + base.Text());
    if (++depth_ > kDeepestExtension) base.Fail(base.Text() + " extends itself");
    Data merged = Read(base.Text(), Take(data, "with"));
    --depth_;
    Override(merged, std::move(data));
    data = std::move(merged);
  }

  /// Maps merge by key, and null removes a key. Children merge by name. All else is replaced.
  static void Override(Data& base, Data change) {
    if (!base.IsMap() || !change.IsMap()) {
      base = std::move(change);
      return;
    }
    for (auto& [key, value] : change.entries_) {
      const auto entry = EntryOf(base, key);
      if (entry == base.entries_.end()) {
        base.entries_.push_back({key, std::move(value)});
      } else if (value.IsNull()) {
        base.entries_.erase(entry);
      } else if (key == "children" && entry->value.IsList() && value.IsList()) {
        for (Data& child : value.items_) OverrideChild(entry->value.items_, std::move(child));
      } else {
        Override(entry->value, std::move(value));
      }
    }
  }

  static void OverrideChild(std::vector<Data>& children, Data change) {
    const Data* name = change.Find("name");
    for (Data& child : children) {
      const Data* childName = child.Find("name");
      if (name && childName && name->Text() == childName->Text()) {
        return Override(child, std::move(change));
      }
    }
    children.push_back(std::move(change));
  }

  std::string folder_;
  int depth_ = 0;
};

Data Data::Load(const std::string& path) { return DataReader(path).Read(path, {}); }

}  // namespace engine
