/*
 * Turns an SVG file and the files it borrows from into one document, and renders its named groups
 * one at a time. The constructor does all the work on the XML tree: it parses, sizes the root,
 * lets Borrower merge the other files, wraps each group in a layer and keeps the result as text in
 * `markup_`. Paint puts that text into a frame fitted to the view and has librsvg parse it on each
 * call. A group's index ties the two halves together, as it names both the entry in `groups_` and
 * the layer to draw.
 */
#include "bake/drawing.h"

#include <librsvg/rsvg.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sstream>

namespace bake {
namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// An empty attribute has no text node below it, so missing and empty values read alike.
std::string Value(const xmlAttr* attribute) {
  return attribute && attribute->children ? Text(attribute->children->content) : "";
}

std::string Get(xmlNode* node, const char* name) { return Value(xmlHasProp(node, BAD_CAST name)); }

void Set(xmlNode* node, const char* name, const std::string& value) {
  xmlSetProp(node, BAD_CAST name, BAD_CAST value.c_str());
}

// Collects the elements first, so that a caller may move or replace them while it loops.
std::vector<xmlNode*> Children(xmlNode* node) {
  std::vector<xmlNode*> children;
  for (xmlNode* child = xmlFirstElementChild(node); child; child = xmlNextElementSibling(child)) {
    children.push_back(child);
  }
  return children;
}

Document Parse(const fs::path& file) {
  static std::once_flag started;
  std::call_once(started, xmlInitParser);
  const std::string text = ReadFile(file);
  const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                            xmlFreeParserCtxt);
  // Later faults are mostly echoes of the first.
  std::optional<SourceError> fault;
  std::function<void(const xmlError&)> note = [&](const xmlError& error) {
    // Warnings pass. Anything graver rejects the file, even if libxml recovers and still returns a
    // document.
    if (fault || error.level < XML_ERR_ERROR) return;
    fault.emplace(file, error.line, SplitLines(error.message).front());
  };
  xmlSetStructuredErrorFunc(&note, [](void* listener, auto* error) {
    (*static_cast<decltype(note)*>(listener))(*error);
  });
  Document document(xmlCtxtReadMemory(parser.get(), text.data(), text.size(), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_BIG_LINES),
                    xmlFreeDoc);
  // The listener points at locals of this call, so it has to go before a throw or the return ends
  // their life.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (fault) throw *fault;
  if (!document) throw SourceError(file, 0, "is no SVG file");
  return document;
}

std::vector<double> ParseNumbers(std::string text, size_t count, const fs::path& file, long line,
                                 const std::string& attribute) {
  std::ranges::replace(text, ',', ' ');
  std::istringstream stream(text);
  std::vector<double> numbers(count);
  for (double& number : numbers) stream >> number;
  // A failed read leaves the stream failed, which shows that numbers are missing; a word left over
  // shows that there are too many. For a count of 4, "0,0 64 64" passes, while "0 0 64" and "0 0
  // 64 64 1" throw.
  if (std::string rest; !stream || stream >> rest) {
    throw SourceError(file, line, attribute + " needs " + std::to_string(count) + " number(s)");
  }
  return numbers;
}

/// Gives an <svg> the size of its view box, so that one of its units is one unit where it is used.
std::vector<double> SizeByViewBox(xmlNode* svg, const fs::path& file) {
  const auto box = ParseNumbers(Get(svg, "viewBox"), 4, file, xmlGetLineNo(svg), "viewBox");
  if (box[2] <= 0 || box[3] <= 0) throw SourceError(file, xmlGetLineNo(svg), "viewBox is empty");
  Set(svg, "width", std::to_string(box[2]));
  Set(svg, "height", std::to_string(box[3]));
  return box;
}

/// Copies the files that a drawing borrows from into its <defs>, each with its ids under a prefix.
/// Left to itself, librsvg would look for a borrowed shape's gradients and clips in the borrower.
class Borrower {
 public:
  // The drawing itself is entered with an empty prefix: its ids stay as they are, and a lender
  // that links back to it finds it known instead of borrowing it again.
  Borrower(const fs::path& file, xmlNode* root)
      : root_(root), prefixes_{{file, ""}}, sources_{file} {
    Visit(root, file);
    // Has to wait until every file is visited, because a link may come before the id it names.
    for (const Reference& reference : references_) {
      if (!ids_.contains(reference.id)) throw reference.fault;
    }
    xmlNode* defs = xmlNewChild(root, root->ns, BAD_CAST "defs", nullptr);
    for (const Document& lender : lenders_) {
      // A node belongs to its document, so the lender's tree is copied in whole. By now Visit has
      // renamed its ids and links, and the new <defs> is not visited again.
      xmlAddChild(defs, xmlDocCopyNode(xmlDocGetRootElement(lender.get()), root_->doc, 1));
    }
  }

  const std::set<fs::path>& sources() const { return sources_; }

 private:
  struct Reference {
    std::string id;
    // Made while the file and line of the link are at hand, but thrown only if the id never turns
    // up.
    SourceError fault;
  };

  void Visit(xmlNode* node, const fs::path& file) {
    const std::string prefix = prefixes_.at(file);
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
      const std::string name = Text(attribute->name);
      std::string value = Value(attribute);
      if (name == "id") {
        ids_.insert(value = prefix + value);
      } else if (name == "href") {
        value = Follow(value, file, xmlGetLineNo(node));
      } else if (const size_t url = value.find("url("); url != value.npos) {
        for (size_t at = url; at != value.npos; at = value.find("url(", at + 1)) {
          // Skips a quote or space after the bracket, and leaves links that do not start with #
          // alone. In the first lender, "url('#sky')" becomes "url('#borrowed0--sky')".
          const size_t mark = value.find_first_not_of("'\" ", at + 4);
          if (mark != value.npos && value[mark] == '#') value.insert(mark + 1, prefix);
        }
      } else {
        continue;
      }
      // The name comes without its namespace, so href and xlink:href both get here; passing the
      // namespace along changes the attribute in place instead of adding a second one.
      xmlSetNsProp(node, attribute->ns, attribute->name, BAD_CAST value.c_str());
    }
    for (xmlNode* child : Children(node)) Visit(child, file);
  }

  /// What a link in `file` reads once everything is in one document.
  std::string Follow(const std::string& link, const fs::path& file, long line) {
    if (link.starts_with("data:")) return link;
    const size_t mark = link.find('#');
    // Paths serve as keys, so each is normalised: from "art/tree.svg", the link "../sky.svg#sun"
    // leads to "sky.svg", however other files spell it.
    const fs::path lender =
        mark == 0 ? file : (file.parent_path() / link.substr(0, mark)).lexically_normal();
    if (!fs::is_regular_file(lender)) throw SourceError(file, line, "no file for \"" + link + "\"");
    if (mark == link.npos) {
      AddPicture(lender);
      return link;
    }
    if (!prefixes_.contains(lender)) Borrow(lender);
    const std::string id = prefixes_.at(lender) + link.substr(mark + 1);
    references_.push_back({id, SourceError(file, line, "nothing is called \"" + link + "\"")});
    return "#" + id;
  }

  void Borrow(const fs::path& lender) {
    // Entered before the visit, which looks the prefix up, and which would never end for two files
    // that borrow from each other.
    prefixes_.emplace(lender, "borrowed" + std::to_string(lenders_.size()) + "--");
    sources_.insert(lender);
    // Visiting may borrow more and make `lenders_` grow, but that moves only the pointers; the
    // tree behind `svg` stays in place.
    xmlNode* svg = xmlDocGetRootElement(lenders_.emplace_back(Parse(lender)).get());
    if (!Get(svg, "viewBox").empty()) SizeByViewBox(svg, lender);
    Visit(svg, lender);
  }

  /// An <image> is loaded by librsvg, but it and what it borrows are still sources.
  void AddPicture(const fs::path& picture) {
    // Borrowing an SVG picture follows its own links, which brings their files into `sources_`
    // too.
    if (picture.extension() == ".svg" && !prefixes_.contains(picture)) Borrow(picture);
    sources_.insert(picture);
  }

  xmlNode* root_;
  std::map<fs::path, std::string> prefixes_;
  std::set<fs::path> sources_;
  std::vector<Document> lenders_;
  std::set<std::string> ids_;
  std::vector<Reference> references_;
};

Group ReadGroup(xmlNode* node) {
  Group group{Get(node, "id"), xmlGetLineNo(node), Get(node, "display") == "none", {}};
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    const std::string name = Text(attribute->name);
    if (name.starts_with("data-")) group.data[name.substr(5)] = Value(attribute);
  }
  return group;
}

std::string LayerId(size_t group) { return "layer--" + std::to_string(group); }

/// Shows the group and puts it in a layer whose id no shape of the drawing can share.
void MakeLayer(xmlNode* group, size_t index) {
  // Only the attribute goes; ReadGroup has already noted it in `hidden`, so it must run first.
  xmlUnsetProp(group, BAD_CAST "display");
  xmlNode* layer = xmlNewDocNode(group->doc, group->ns, BAD_CAST "g", nullptr);
  Set(layer, "id", LayerId(index));
  // This takes the group out of the tree, after which it can become the layer's child.
  xmlReplaceNode(group, layer);
  xmlAddChild(layer, group);
}

std::string Serialise(xmlNode* node) {
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(),
                                                                    xmlBufferFree);
  xmlNodeDump(buffer.get(), node->doc, node, 0, 0);
  return Text(xmlBufferContent(buffer.get()));
}

}  // namespace

Drawing::Drawing(const fs::path& file) : file_(file.lexically_normal()) {
  const Document document = Parse(file_);
  xmlNode* svg = xmlDocGetRootElement(document.get());
  const std::vector<double> box = SizeByViewBox(svg, file_);
  corner_ = {box[0], box[1]};
  size_ = {box[2], box[3]};
  origin_ = {corner_.x + size_.x / 2, corner_.y + size_.y / 2};
  if (const std::string origin = Get(svg, "data-origin"); !origin.empty()) {
    const auto numbers = ParseNumbers(origin, 2, file_, xmlGetLineNo(svg), "data-origin");
    origin_ = {numbers[0], numbers[1]};
  }
  // Runs before the layers are made, so that Borrower meets only the drawing's own ids. The set is
  // copied before the temporary Borrower goes away.
  sources_ = Borrower(file_, svg).sources();

  for (xmlNode* node : Children(svg)) {
    if (Text(node->name) != "g" || Get(node, "id").empty()) continue;
    groups_.push_back(ReadGroup(node));
    // The index has to match the place in `groups_`, since Paint uses one number for both. Groups
    // without an id get neither.
    MakeLayer(node, groups_.size() - 1);
  }
  // Moves the origin to 0, 0 of the canvas. A view box of "0 0 100 60" without data-origin has its
  // origin at 50, 30, so x is -50 and y is -30.
  Set(svg, "x", std::to_string(corner_.x - origin_.x));
  Set(svg, "y", std::to_string(corner_.y - origin_.y));
  markup_ = Serialise(svg);
}

Box Drawing::sheet() const {
  // Rounds outwards to whole units: a width of 100 that starts at -50.5 gives -51 to 50.
  const Point from{corner_.x - origin_.x, corner_.y - origin_.y};
  return {static_cast<int>(std::floor(from.x)), static_cast<int>(std::floor(from.y)),
          static_cast<int>(std::ceil(from.x + size_.x)),
          static_cast<int>(std::ceil(from.y + size_.y))};
}

std::vector<double> Drawing::Numbers(const Group& group, const std::string& name,
                                     size_t count) const {
  const auto found = group.data.find(name);
  if (found == group.data.end()) return {};
  return ParseNumbers(found->second, count, file_, group.line, "data-" + name);
}

void Drawing::Paint(size_t group, View& view) const {
  // librsvg gives every translucent shape a buffer as large as the outermost <svg>, so the drawing
  // goes inside one that is only as large as the view.
  std::ostringstream framed;
  // Width and height are rounded to pixels separately, so the two scales can differ slightly;
  // without "none", librsvg would keep the ratio and leave a margin.
  framed << "<svg xmlns='http://www.w3.org/2000/svg' preserveAspectRatio='none' width='"
         << view.image.width() << "' height='" << view.image.height() << "' viewBox='"
         << view.box.left << ' ' << view.box.top << ' ' << view.box.width() << ' '
         << view.box.height() << "'>" << markup_ << "</svg>";
  const std::string text = framed.str();

  g_autoptr(GError) error = nullptr;
  g_autoptr(GFile) base = g_file_new_for_path(file_.c_str());
  // The stream reads `text` without copying it, so `text` has to outlive the parsing.
  g_autoptr(GInputStream) stream =
      g_memory_input_stream_new_from_data(text.data(), text.size(), nullptr);
  const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
      rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error),
      g_object_unref);
  const Pen pen(cairo_create(view.image.surface()), cairo_destroy);
  const RsvgRectangle viewport{0, 0, 1.0 * view.image.width(), 1.0 * view.image.height()};
  const std::string layer = "#" + LayerId(group);
  if (!handle ||
      !rsvg_handle_render_layer(handle.get(), pen.get(), layer.c_str(), &viewport, &error)) {
    throw SourceError(file_, groups_[group].line, error->message);
  }
}

}  // namespace bake
