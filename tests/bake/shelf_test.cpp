/*
 * Bakes a small shelf from one drawn icon, one ready picture and a German content document, and
 * checks what lands in the site folder. The fixture's constructor writes sources that bake without
 * errors; a test then rewrites one of them and bakes again to see what follows.
 */
#include <nlohmann/json.hpp>

#include "bakery.h"

namespace bake {
namespace {

class ShelfBaking : public Bakery {
 protected:
  ShelfBaking() {
    options.shelf_url = "https://shelf.example/a";
    DrawIcon("red");
    Write("shelf/badge.png", "a ready picture");
    List("x.toy-icon.png");
  }

  void DrawIcon(const std::string& colour) {
    Draw("shelf/x.toy.svg",
         "<g id='icon'><rect width='50' height='50' fill='" + colour + "'/></g>");
  }
  void List(const std::string& banner) {
    Write("shelf/content.de.json", R"({"badge": "badge.png", "apps": [
        {"bundleId": "x.toy", "icon": "x.toy-icon.png", "banner": ")" +
                                       banner + "\"}]}");
  }
  nlohmann::json Metadata() const {
    return nlohmann::json::parse(ReadFile(site / "shelf/v3/amazon/metadata.de.json"));
  }

  // Set before the constructor's body runs, so it needs options.output to be filled by the base
  // class already.
  const fs::path site = options.output / "site" / "shelf";
};

TEST_F(ShelfBaking, TheSiteHasTheSettingsAddressesAndAHashThatFollowsThePictures) {
  BakeWell();
  const nlohmann::json first = Metadata();
  EXPECT_EQ(first["root"], "https://shelf.example/a/images");
  EXPECT_EQ(first["data"], "https://shelf.example/a/content.de.json");
  EXPECT_THAT(ReadFile(site / "images/x.toy-icon.png"), testing::StartsWith("\x89PNG"));
  EXPECT_FALSE(fs::exists(Baked("shelf")));

  // Unchanged sources must give equal metadata, or a new hash would not mean a new picture.
  BakeWell();
  EXPECT_EQ(Metadata(), first);
  DrawIcon("blue");
  BakeWell();
  EXPECT_NE(Metadata()["md5"], first["md5"]);
}

TEST_F(ShelfBaking, ADocumentThatNamesAMissingPictureIsNotPublished) {
  // The icon is still found, so exactly one error is expected, for the banner.
  List("lost.png");
  EXPECT_THAT(Bake(options).errors,
              testing::ElementsAre(testing::HasSubstr("there is no picture lost.png")));
  EXPECT_FALSE(fs::exists(site));
}

}  // namespace
}  // namespace bake
