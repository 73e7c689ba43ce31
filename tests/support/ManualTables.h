#pragma once
// The tables of the user manual's source (docs/manual/manual.md) as the tests read them: a table is
// found by the first cell of its heading row, a row by the start of its first cell. The tests
// that hold the manual's numbers against the program read them here, so that the text a reader
// follows is the text that is checked.

#include <filesystem>
#include <string>
#include <vector>

#include "core/geometry/DPoint.h"

class ManualTables {
 public:
  using Row = std::vector<std::string>;

  explicit ManualTables(const std::filesystem::path& manual);

  // The heading row of the table whose heading row starts with that cell; throws
  // std::runtime_error when there is none.
  Row Head(const std::string& heading) const;
  // The body rows of that table; throws std::runtime_error when there is none.
  std::vector<Row> Body(const std::string& heading) const;
  // The cells after the first of the row whose first cell starts with `name`; throws when the
  // table or the row is missing.
  Row Values(const std::string& heading, const std::string& name) const;
  double Value(const std::string& heading, const std::string& name) const;
  // The points of a table of rows "| n | X | Y |".
  std::vector<CDPoint> Points(const std::string& heading) const;
  // The whole source, for numbers the running text prints.
  const std::string& Text() const { return text_; }
  // The numbers that the groups of the first match of the regular expression (ECMAScript) hold in
  // the whole source; throws when the source no longer says it.
  std::vector<double> Numbers(const std::string& pattern) const;

  // A cell as a number; the manual writes negative numbers with the minus sign U+2212 as well as
  // with a hyphen. Throws for a cell that is not a number.
  static double Number(std::string cell);
  // Text of the source as it prints: without the backslash that keeps Markdown from reading the
  // ASCII punctuation after it as markup (「上端 \*」 prints 「上端 *」).
  static std::string Unescaped(const std::string& text);
  // A cell "(x, y)".
  static CDPoint Point(const std::string& cell);
  // The points of a cell or a text "(x, y)、(x, y)、…".
  static std::vector<CDPoint> PointList(const std::string& cell);

 private:
  std::string text_;
  // The index of the heading row of that table; throws when there is none.
  std::size_t HeadLine(const std::string& heading) const;

  std::vector<std::string> lines_;
};
