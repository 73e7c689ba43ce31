/*
 * Tests the cell helpers around CSheetGrid: DblToText and DblToExpText formatting, the Spread*
 * readers and writers, and the grid's own addressing. The readers and writers treat a cell as a
 * number or a text, with kNoValue and kNoValueInt as the empty cell. Further tests cover the
 * judgement-column colours, block clearing that spares locked cells, kAll addressing of whole rows
 * and columns, selection blocks and moving to the next cell. The grid fixture has 5 columns and 10
 * rows, addressed one-based, column before row.
 */
#include <gtest/gtest.h>

#include <string>

#include "stage/controls/SheetCell.h"

namespace {

// A value that rounds to zero at the decimals shown has no sign: "-0.0000" reads as a negative
// height at the pointed end of a block.
TEST(SheetCellTest, DblToTextCutsDecimalsToZeroToSevenAndShowsNoSignOnAZero) {
  // Decimals are cut into 0..7, so 9 gives "2.5000000" and -3 gives "3". A zero result loses its
  // sign: -1e-12 at 4 decimals gives "0.0000", and -0.4 at 0 gives "0".
  const struct {
    int decimals;
    double value;
    const char* text;
  } cases[] = {
      {3, kNoValue, ""},     {9, 2.5, "2.5000000"}, {-3, 2.6, "3"},
      {2, -1.005, "-1.00"},  {0, 0.5, "0"},         {7, 1e-7, "0.0000001"},
      {4, -1e-12, "0.0000"}, {0, -0.4, "0"},        {4, -0.00005, "-0.0001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DblToText(c.decimals, c.value), c.text) << c.value << " with " << c.decimals;
  }
}

TEST(SheetCellTest, DblToExpTextKeepsTheRoundedMantissa) {
  // Decimals are cut to 7, so 12 gives seven zeros. The exponent is not raised when the mantissa
  // rounds up: 9.99e2 at 1 decimal gives "10.0E+2".
  const struct {
    int decimals;
    double value;
    const char* text;
  } cases[] = {
      {2, 12345.678, "1.23E+4"}, {1, 0.000123, "1.2E-4"}, {0, 1e100, "1E+100"},
      {1, 9.99e2, "10.0E+2"},    {3, kNoValue, ""},       {12, -2.0, "-2.0000000E+0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DblToExpText(c.decimals, c.value), c.text) << c.value << " with " << c.decimals;
  }
}

class SheetCellGridTest : public testing::Test {
 protected:
  SheetCellGridTest() {
    grid_.SetMaxCols(5);
    grid_.SetMaxRows(10);
  }
  CSheetGrid grid_;
};

// What a cell's text reads as: the empty cell is the missing value, a text is read up to where
// its number ends, and a text with no number in front (or an integer too long for an int) reads
// as empty.
TEST_F(SheetCellGridTest, CellTextsReadAsNumbersWithTheEmptyConvention) {
  // The double and int readers differ: "1,234" reads as 1.0 but as 1234, " 2.5 " and "-0.75"
  // truncate to 2 and 0, and "1e999" overflows to kNoValue as a double while the int reader takes
  // the leading 1.
  const struct {
    const char* text;
    double asDouble;
    int asInt;
  } cases[] = {
      {"", kNoValue, kNoValueInt},
      {"12abc", 12.0, 12},
      {"1,234", 1.0, 1234},
      {"-", kNoValue, kNoValueInt},
      {".", kNoValue, kNoValueInt},
      {"abc", kNoValue, kNoValueInt},
      {" 2.5 ", 2.5, 2},
      {"-0.75", -0.75, 0},
      {"123456789012345678901234567890", 1.2345678901234568e29, kNoValueInt},
      {"2147483647", 2147483647.0, 2147483647},
      {"1e999", kNoValue, 1},
  };
  for (const auto& c : cases) {
    SpreadSetText(grid_, 2, 3, c.text);
    EXPECT_EQ(SpreadGetDbl(grid_, 2, 3), c.asDouble) << '"' << c.text << '"';
    EXPECT_EQ(SpreadGetInt(grid_, 2, 3), c.asInt) << '"' << c.text << '"';
  }
  SpreadSetText(grid_, 2, 3, "");
  // The fourth argument is what an empty cell reads as in place of kNoValue.
  EXPECT_EQ(SpreadGetDbl(grid_, 2, 3, 7.5), 7.5);
}

TEST_F(SheetCellGridTest, MissingValuesAreWrittenAsTheEmptyText) {
  // The arguments are column, row, decimals, the text for a missing value, and the value. So
  // kNoValue writes "" or "-", and 1.23456 at 3 decimals writes "1.235".
  SpreadSetDbl(grid_, 1, 1, 3, "", kNoValue);
  SpreadSetDbl(grid_, 2, 1, 3, "-", kNoValue);
  SpreadSetDbl(grid_, 3, 1, 3, "", 1.23456);
  SpreadSetDbl(grid_, 4, 1, 12, "", 1.5);  // decimals cut to 7
  SpreadSetDbl(grid_, 5, 1, -2, "", 1.5);  // and to 0
  SpreadSetInt(grid_, 1, 2, kNoValueInt);
  SpreadSetInt(grid_, 2, 2, kNoValueInt, "なし");
  SpreadSetInt(grid_, 3, 2, -42);
  const struct {
    int col;
    int row;
    const char* text;
  } expected[] = {{1, 1, ""},  {2, 1, "-"}, {3, 1, "1.235"}, {4, 1, "1.5000000"},
                  {5, 1, "2"}, {1, 2, ""},  {2, 2, "なし"},  {3, 2, "-42"}};
  for (const auto& e : expected) {
    EXPECT_EQ(SpreadGetCellText(grid_, e.col, e.row), e.text) << e.col << ", " << e.row;
  }
}

TEST_F(SheetCellGridTest, JudgementColumnsTakeTheirColour) {
  // The colours are written as 0xBBGGRR, so 0xFF0000 is blue and 0x0000FF red.
  constexpr Color kBlueText{0xFF0000};
  constexpr Color kRedText{0x0000FF};
  SpreadSetCol4Text(grid_, 2, kBlueText, "OK");
  SpreadSetCol5Double(grid_, 3, kRedText, "", 12.345);
  EXPECT_EQ(SpreadGetCellText(grid_, 4, 2), "OK");
  EXPECT_EQ(grid_.ForeColor(4, 2), kBlueText);
  // The column-5 writer shows one decimal: 12.345 becomes "12.3".
  EXPECT_EQ(SpreadGetCellText(grid_, 5, 3), "12.3");
  EXPECT_EQ(grid_.ForeColor(5, 3), kRedText);
}

TEST_F(SheetCellGridTest, ClearingABlockKeepsLockedCells) {
  grid_.SetText(SheetBlock(CSheetGrid::kAll, CSheetGrid::kAll), "x");
  grid_.SetLock(SheetBlock(1, 1, 5, 1), true);  // a header line inside the data
  grid_.SetLock(SheetBlock(3, 4), true);
  // This clears columns 1..4 of rows 1..5. The locked row 1, the locked cell (3,4), column 5 and
  // rows 6..10 keep their "x".
  SpreadClearBlock(grid_, 1, 1, 4, 5);
  for (int row = 1; row <= 10; ++row) {
    for (int col = 1; col <= 5; ++col) {
      const bool kept = row == 1 || (col == 3 && row == 4) || col == 5 || row > 5;
      EXPECT_EQ(grid_.Text(col, row), kept ? "x" : "") << col << ", " << row;
    }
  }
  SpreadClearBlock(grid_, 4, 1, 3, 10);  // reversed: nothing
  EXPECT_EQ(grid_.Text(4, 6), "x");
}

TEST_F(SheetCellGridTest, MinusOneAddressesWholeRowsAndColumns) {
  grid_.SetBackColor(SheetBlock(CSheetGrid::kAll, 3), Color{0x00C0FF});
  grid_.SetText(SheetBlock(2, CSheetGrid::kAll), "c");
  grid_.SetDecimalPlaces(SheetBlock(4, CSheetGrid::kAll, 4, CSheetGrid::kAll), 2);
  for (int row = 1; row <= 10; ++row) {
    for (int col = 1; col <= 5; ++col) {
      EXPECT_EQ(grid_.BackColor(col, row), row == 3 ? Color{0x00C0FF} : Color{0xFFFFFF});
      EXPECT_EQ(grid_.Text(col, row), col == 2 ? "c" : "");
    }
  }
  // A setting given to whole columns holds for rows added later, and formats numbers.
  grid_.SetMaxRows(12);
  SpreadSetText(grid_, 4, 12, "3");
  EXPECT_EQ(grid_.DecimalPlaces(4, 12), 2);
  EXPECT_EQ(grid_.Text(4, 12), "3.00");
  // A column given no decimal places answers -1.
  EXPECT_EQ(grid_.DecimalPlaces(3, 12), -1);

  SpreadClearBlock(grid_, CSheetGrid::kAll, 2, CSheetGrid::kAll, 2);
  EXPECT_EQ(grid_.Text(2, 2), "");
  EXPECT_EQ(grid_.Text(2, 1), "c");
}

TEST_F(SheetCellGridTest, SelectionBlocksSpellOutWholeRowsUnlessExact) {
  // The rows are given as 5 then 3; the selection still covers rows 3..5.
  grid_.SetSelection(CSheetGrid::kAll, 5, CSheetGrid::kAll, 3);  // whole rows 3..5
  // With false, kAll is spelled out as columns 1..5; with true, the kAll markers are kept.
  EXPECT_EQ(SpreadGetSelBlock(grid_, false), SheetBlock(1, 3, 5, 5));
  EXPECT_EQ(SpreadGetSelBlock(grid_, true), SheetBlock(CSheetGrid::kAll, 3, CSheetGrid::kAll, 5));
  grid_.SetSelection(2, CSheetGrid::kAll, 2, CSheetGrid::kAll);
  EXPECT_EQ(SpreadGetSelBlock(grid_, false), SheetBlock(2, 1, 2, 10));
  EXPECT_EQ(grid_.SelBlockRow(), 1);
  EXPECT_EQ(grid_.SelBlockRow2(), 10);
  // The corners are given reversed and come back ordered, from (3,2) to (4,6).
  grid_.SetSelection(4, 2, 3, 6);
  EXPECT_EQ(SpreadGetSelBlock(grid_, true), SheetBlock(3, 2, 4, 6));
}

TEST_F(SheetCellGridTest, NextCellWrapsToTheNextRowAndBackToTheTop) {
  const struct {
    int col;
    int row;
    int nextCol;
    int nextRow;
  } cases[] = {{1, 1, 2, 1}, {5, 1, 1, 2}, {5, 10, 1, 1}, {3, 10, 4, 10}};
  for (const auto& c : cases) {
    grid_.SetActiveCell(c.col, c.row);
    SpreadNextCell(grid_);
    EXPECT_EQ(grid_.ActiveCol(), c.nextCol) << c.col << ", " << c.row;
    EXPECT_EQ(grid_.ActiveRow(), c.nextRow) << c.col << ", " << c.row;
  }
}

}  // namespace
