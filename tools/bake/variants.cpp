/*
 * Makes several drawings out of one SVG and a table beside it. The table's first row names the
 * columns; each later row fills the drawing's $name marks and gives one variant for each folder in
 * its first cell.
 */
#include "bake/variants.h"

#include <algorithm>
#include <sstream>

namespace bake {
namespace {

using Row = std::vector<std::string>;

// "red | | 5 |" gives "red", an empty cell and "5": a closing bar adds no cell, and a blank line
// has none.
Row CellsOf(const std::string& line) {
  Row cells;
  std::istringstream stream(line);
  for (std::string cell; std::getline(stream >> std::ws, cell, '|');) {
    cells.push_back(cell.substr(0, cell.find_last_not_of(' ') + 1));
  }
  return cells;
}

// Keeps a cell from opening a tag or ending an attribute: & becomes &#38;.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char letter : text) {
    const bool special = std::string_view("&<'\"").find(letter) != std::string_view::npos;
    escaped += special ? "&#" + std::to_string(letter) + ";" : std::string(1, letter);
  }
  return escaped;
}

std::string Filled(std::string text, const Row& columns, const Row& cells) {
  for (size_t at = text.find('$'); at != text.npos; at = text.find('$', at)) {
    // The longest run of small letters is the name, so $reds never means $red followed by an s. At
    // the end of the text this is npos, which substr and replace both cut to size.
    const size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz", at + 1);
    const std::string name = text.substr(at + 1, end - at - 1);
    const auto column = std::ranges::find(columns, name);
    if (column == columns.end()) throw std::runtime_error("its table has no column " + name);
    const std::string cell = Escaped(cells[column - columns.begin()]);
    text.replace(at, end - at, cell);
    // Skips what was put in, so a $ within a cell stays as it is.
    at += cell.size();
  }
  return text;
}

}  // namespace

std::vector<Variant> VariantsOf(const fs::path& source) {
  const fs::path table = fs::path(source).replace_extension(".variants.txt");
  if (source.extension() != ".svg" || !fs::exists(table)) return {};
  const std::string drawing = ReadFile(source);
  std::vector<Variant> variants;
  Row columns;
  long number = 0;
  for (const std::string& line : SplitLines(ReadFile(table))) {
    // Counts skipped lines too, so that errors point at the right one.
    ++number;
    const Row cells = CellsOf(line);
    if (cells.empty() || line.starts_with('#')) continue;
    if (columns.empty()) {
      columns = cells;
    } else if (cells.size() != columns.size()) {
      throw SourceError(table, number, "needs " + std::to_string(columns.size()) + " cells");
    } else {
      for (const std::string& folder : SplitWords(cells[0])) {
        variants.push_back({folder, Filled(drawing, columns, cells)});
      }
    }
  }
  return variants;
}

}  // namespace bake
