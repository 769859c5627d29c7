/*
 * Renders a drawing's groups as PNG pictures, and lays out a site of pictures, language documents
 * and per-platform metadata. Publishing gathers everything in a tree and checks each document
 * against the pictures on the way. It then digests that content, adds metadata built from the
 * digest, and writes the site as its last step.
 */
#include "bake/shelf.h"

#include <nlohmann/json.hpp>

#include "bake/drawing.h"
#include "bake/tree.h"

namespace bake {
namespace {

// Cairo returns 0 for success, so any other status is a failure.
void SavePng(const Image& image, const fs::path& file) {
  if (cairo_surface_write_to_png(image.surface(), file.c_str())) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

using Json = nlohmann::json;
using Files = std::map<std::string, fs::path>;

constexpr double kPixelsPerUnit = 1.3;
// Pictures are stored under this folder and the metadata's root points to it, so both must use the
// same name.
constexpr char kPictureFolder[] = "images";

/// Throws unless the app will find every picture that it looks for.
void CheckDocument(const fs::path& file, const Files& files) {
  const auto need = [&](const std::string& picture) {
    if (!files.contains(picture)) throw SourceError(file, 0, "there is no picture " + picture);
  };
  // Bad JSON, an absent field and a value of the wrong type all throw a Json::exception, which the
  // handler turns into an error that names the document.
  try {
    const Json document = Json::parse(ReadFile(file));
    need(document.at("badge"));
    for (const Json& app : document.at("apps")) {
      need(app.at("banner"));
      need(app.at("icon"));
      // The icon's name is bound to the bundle id: "a.b" needs "a.b-icon.png".
      const std::string onButton = app.at("bundleId").get<std::string>() + "-icon.png";
      if (app.at("icon") != onButton) throw SourceError(file, 0, "an icon must be " + onButton);
    }
  } catch (const Json::exception& failure) {
    throw SourceError(file, 0, failure.what());
  }
}

}  // namespace

void BakePictures(const fs::path& svg, const fs::path& folder) {
  const Drawing drawing(svg);
  for (size_t index = 0; index < drawing.groups().size(); ++index) {
    const Group& group = drawing.groups()[index];
    const Painter paint = [&](View& view) { drawing.Paint(index, view); };
    const std::optional<Box> ink = FindInk(paint, drawing.sheet());
    if (!ink) throw SourceError(svg, group.line, "\"" + group.id + "\" draws nothing on the sheet");
    // The view covers just the ink, so the picture has no empty margin from the sheet.
    View view(*ink, kPixelsPerUnit);
    paint(view);
    SavePng(view.image, folder / (group.id + ".png"));
  }
}

void PublishShelf(const Files& files, const std::string& url, const fs::path& site) {
  Tree served;
  std::vector<fs::path> documents;
  for (const auto& [name, file] : files) {
    const bool is_picture = name.ends_with(".png");
    served.Add(is_picture ? fs::path(kPictureFolder) / name : fs::path(name), file,
               Digest(ReadFile(file)));
    if (is_picture) continue;
    // The stem of "content.en.json" is "content.en", whose extension is the language.
    // "content.json" has no such second extension and is refused.
    if (!name.starts_with("content.") || !fs::path(name).stem().has_extension()) {
      throw SourceError(file, 0, "is neither a picture nor \"content.<language>.json\"");
    }
    CheckDocument(file, files);
    documents.push_back(name);
  }

  // A device fetches the pictures again only when the hash changes, so it stands for them too.
  const std::string version = served.ContentDigest();
  // Declared outside the loop so that the metadata files still exist when the tree is written.
  const ScratchFolder scratch;
  for (const fs::path& document : documents) {
    // The stem's extension keeps its dot, so "content.en.json" gives "metadata.en.json".
    const std::string name = "metadata" + document.stem().extension().string() + ".json";
    const Json metadata{{"md5", Digest(version + name)},
                        {"root", url + "/" + kPictureFolder},
                        {"data", url + "/" + document.string()}};
    WriteFile(scratch.path() / name, metadata.dump(2) + "\n");
    for (const char* platform : {"android", "amazon", "ios"}) {
      served.Add(fs::path("shelf/v3") / platform / name, scratch.path() / name, version);
    }
  }
  served.WriteFolder(site);
}

}  // namespace bake
