#pragma once

#include <map>

#include "bake/system.h"

namespace bake {

/// A set of finished files, ready to be laid out as a folder or a zip.
class Tree {
 public:
  /// `digest` stands for the bytes of `file`. False if the name is taken.
  bool Add(const fs::path& name, const fs::path& file, const std::string& digest);

  /// Changes whenever a name or a file's content does.
  std::string ContentDigest() const;

  /// Makes the folder hold these files and no others, touching only those that differ.
  void WriteFolder(const fs::path& folder) const;

  /// The same tree always gives the same bytes.
  void WriteZip(const fs::path& zip) const;

 private:
  struct Entry {
    fs::path file;
    std::string digest;
  };

  std::map<fs::path, Entry> entries_;
};

}  // namespace bake
