/*
 * Reads the manual once into text_ and lines_. HeadLine finds a table's heading row by its first
 * cell. Body, Values, Value and Points read the rows below it. Numbers searches the whole text
 * instead. The static helpers turn cells into numbers and points.
 */
#include "tests/support/ManualTables.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // "  ab  " gives "ab". Only spaces are trimmed.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of a Markdown table line "| a | b |"; empty for a line that is not one.
ManualTables::Row Cells(const std::string& line) {
  // "| a | b |" gives {"a", "b"}. Each bar closes the cell before it, and the final bar closes the
  // last cell.
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return {};
  ManualTables::Row cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      cells.push_back(Trimmed(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

}  // namespace

ManualTables::ManualTables(const std::filesystem::path& manual) {
  std::ifstream in(manual);
  std::ostringstream whole;
  whole << in.rdbuf();
  text_ = whole.str();
  std::istringstream lines(text_);
  // getline drops each newline. A file that fails to open leaves both members empty, so HeadLine
  // then throws.
  for (std::string line; std::getline(lines, line);) lines_.push_back(line);
}

std::size_t ManualTables::HeadLine(const std::string& heading) const {
  // A heading row must have a line after it: the separator row.
  for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
    const Row head = Cells(lines_[i]);
    if (!head.empty() && head.front() == heading) return i;
  }
  throw std::runtime_error("no table 「" + heading + "」");
}

ManualTables::Row ManualTables::Head(const std::string& heading) const {
  return Cells(lines_[HeadLine(heading)]);
}

std::vector<ManualTables::Row> ManualTables::Body(const std::string& heading) const {
  std::vector<Row> rows;
  // The + 2 skips the separator row. Rows end at the first line that is not a table line, so every
  // body row has a first cell.
  for (std::size_t k = HeadLine(heading) + 2; k < lines_.size() && !Cells(lines_[k]).empty(); ++k) {
    rows.push_back(Cells(lines_[k]));
  }
  return rows;
}

ManualTables::Row ManualTables::Values(const std::string& heading, const std::string& name) const {
  for (const Row& row : Body(heading)) {
    // This is a prefix match, so the first row starting with name wins.
    if (row.front().rfind(name, 0) == 0) return Row(row.begin() + 1, row.end());
  }
  throw std::runtime_error("no row 「" + name + "」 in 「" + heading + "」");
}

double ManualTables::Value(const std::string& heading, const std::string& name) const {
  // at throws std::out_of_range for a row holding only its name.
  return Number(Values(heading, name).at(0));
}

std::vector<CDPoint> ManualTables::Points(const std::string& heading) const {
  std::vector<CDPoint> points;
  // Column 0, the row's number, is skipped. Columns 1 and 2 are X and Y.
  for (const Row& row : Body(heading)) points.emplace_back(Number(row.at(1)), Number(row.at(2)));
  return points;
}

std::vector<double> ManualTables::Numbers(const std::string& pattern) const {
  std::smatch found;
  if (!std::regex_search(text_, found, std::regex(pattern))) {
    throw std::runtime_error("the manual no longer says: " + pattern);
  }
  std::vector<double> numbers;
  // Groups start at 1. A group that matched nothing converts an empty string, and Number throws.
  for (std::size_t i = 1; i < found.size(); ++i) numbers.push_back(Number(found[i]));
  return numbers;
}

double ManualTables::Number(std::string cell) {
  const std::string minus = "\u2212";
  // Only a leading U+2212 is replaced, so "−2.5" becomes "-2.5".
  if (cell.rfind(minus, 0) == 0) cell.replace(0, minus.size(), "-");
  char* end = nullptr;
  const double value = std::strtod(cell.c_str(), &end);
  // strtod must consume the whole cell, so "12 m" and "" both throw.
  if (cell.empty() || *end != '\0') throw std::runtime_error("「" + cell + "」 is no number");
  return value;
}

CDPoint ManualTables::Point(const std::string& cell) {
  const auto comma = cell.find(',');
  // "(a,b)" is the shortest shape accepted.
  if (cell.size() < 5 || cell.front() != '(' || cell.back() != ')' || comma == std::string::npos) {
    throw std::runtime_error("「" + cell + "」 is no point");
  }
  // The cell is split at the first comma. "(3, −4.5)" gives x "3" and y "−4.5", which Number reads
  // as -4.5.
  return CDPoint(Number(Trimmed(cell.substr(1, comma - 1))),
                 Number(Trimmed(cell.substr(comma + 1, cell.size() - comma - 2))));
}

std::vector<CDPoint> ManualTables::PointList(const std::string& cell) {
  std::vector<CDPoint> points;
  // Each parenthesised run without a ')' inside is parsed as one point. Text between the runs is
  // ignored.
  const std::regex point(R"(\([^)]*\))");
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), point);
       it != std::sregex_iterator(); ++it) {
    points.push_back(Point(it->str()));
  }
  return points;
}

std::string ManualTables::Unescaped(const std::string& text) {
  // The ranges cover all ASCII punctuation. A backslash before any other character stays.
  static const std::regex escaped(R"(\\([!-/:-@[-`{-~]))");
  return std::regex_replace(text, escaped, "$1");
}
