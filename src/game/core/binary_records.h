#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace TesselUtils::SoundManager::Audio {

/// Objects as the binary record format [MS-NRBF] holds them: plain data, from which no type is
/// made.
struct RecordGraph {
  struct Link {
    int id = 0;             ///< 0 for none.
    std::string className;  ///< Needed only for writing.
  };
  using Value = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, Link>;
  struct Member {
    std::string name;
    Value value;
  };
  struct Record {
    std::string className;
    std::vector<Member> members;
  };

  int rootId = 0;  ///< 0 for none.
  std::map<int, Record> records;
};

/// The stream, in Base64.
std::string EncodeRecords(const RecordGraph& graph);
/// None for a text that is not a whole stream of the kinds of value above.
std::optional<RecordGraph> DecodeRecords(std::string_view text);

}  // namespace TesselUtils::SoundManager::Audio
