/*
 * Gives the bake tests a scratch content folder to write sources into, and bakes it with options
 * that a test may change between runs.
 */
#pragma once

#include <gmock/gmock.h>

#include "bake/baker.h"

namespace bake {

/// A content folder and a build folder of the test's own.
class Bakery : public testing::Test {
 protected:
  void Write(const fs::path& name, const std::string& text) {
    WriteFile(options.content / name, text);
  }

  void Draw(const fs::path& name, const std::string& body,
            const std::string& root = "viewBox='0 0 200 100'") {
    Write(name,
          "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' " +
              root + ">\n" + body + "</svg>");
  }

  Report BakeWell() {
    const Report report = Bake(options);
    EXPECT_THAT(report.errors, testing::IsEmpty());
    return report;
  }

  fs::path Baked(const fs::path& name) const { return options.output / "baked" / name; }

  ScratchFolder folder;
  // Declared after `folder`, because its paths are built from it.
  Options options{folder.path() / "content",
                  folder.path() / "build",
                  folder.path() / "cache",
                  "com.example",
                  "820",
                  2};
};

}  // namespace bake
