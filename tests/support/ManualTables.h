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

  // The body rows of the table whose heading row starts with that cell; throws std::runtime_error
  // when there is none.
  std::vector<Row> Body(const std::string& heading) const;
  // The cells after the first of the row whose first cell starts with `name`; throws when the
  // table or the row is missing.
  Row Values(const std::string& heading, const std::string& name) const;
  double Value(const std::string& heading, const std::string& name) const;
  // The points of a table of rows "| n | X | Y |".
  std::vector<CDPoint> Points(const std::string& heading) const;
  // The whole source, for numbers the running text prints.
  const std::string& Text() const { return text_; }

  // A cell as a number; the manual writes negative numbers with the minus sign U+2212 as well as
  // with a hyphen. Throws for a cell that is not a number.
  static double Number(std::string cell);
  // A cell "(x, y)".
  static CDPoint Point(const std::string& cell);

 private:
  std::string text_;
  std::vector<std::string> lines_;
};
