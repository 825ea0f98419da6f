/*
 * Tests ScreenBuffer, a grid of cells that each hold a character byte and an attribute, plus a
 * cursor position and cursor info. Paint gives every test a known starting picture, so writes,
 * fills and scrolls can be checked as whole row strings through RowText and ExpectRows. The
 * table-driven cases trace how rectangles and runs are clipped against the buffer, the source and
 * an optional clip, and what each call hands back.
 */
#include "platform/emulated/screen_buffer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mirvane::platform::emulated {
namespace {

std::string RowText(const ScreenBuffer& screen, int row) {
  std::string text;
  for (int column = 0; column < screen.Columns(); ++column) {
    // Cell characters hold the byte unsigned, as the 0 to 255 test shows, so the cast back to char
    // gives the byte that was written.
    text += static_cast<char>(screen.At(column, row).character);
  }
  return text;
}

void ExpectRows(const ScreenBuffer& screen, const std::vector<std::string>& rows) {
  ASSERT_EQ(static_cast<int>(rows.size()), screen.Rows());
  for (int row = 0; row < screen.Rows(); ++row) {
    EXPECT_EQ(RowText(screen, row), rows[static_cast<std::size_t>(row)]) << "row " << row;
  }
}

// Fills the buffer with a recognisable pattern: row r holds letters starting at 'a' + 4r.
void Paint(ScreenBuffer& screen) {
  for (int row = 0; row < screen.Rows(); ++row) {
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(screen.Columns()));
    for (int column = 0; column < screen.Columns(); ++column) {
      // With rows wider than 4 the letters overlap: a 6-wide buffer paints "abcdef", "efghij",
      // "ijklmn".
      cells[static_cast<std::size_t>(column)].Char.AsciiChar = static_cast<char>('a' + 4 * row + column);
      cells[static_cast<std::size_t>(column)].Attributes = 0x07;
    }
    SMALL_RECT region{0, static_cast<SHORT>(row), static_cast<SHORT>(screen.Columns() - 1),
                      static_cast<SHORT>(row)};
    ASSERT_TRUE(screen.WriteOutput(cells.data(), {static_cast<SHORT>(screen.Columns()), 1}, {0, 0},
                                   &region));
  }
}

std::vector<CHAR_INFO> Cells(const std::string& text, WORD attribute = 0x1E) {
  std::vector<CHAR_INFO> cells(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[i].Char.AsciiChar = text[i];
    cells[i].Attributes = attribute;
  }
  return cells;
}

TEST(ScreenBuffer, StartsBlankInLightGreyWithTheCursorTopLeft) {
  ScreenBuffer screen(5, 2);
  ExpectRows(screen, {"     ", "     "});
  EXPECT_EQ(screen.At(4, 1).attribute, 0x07);
  EXPECT_EQ(screen.CursorPosition().X, 0);
  EXPECT_EQ(screen.CursorPosition().Y, 0);
  const CONSOLE_SCREEN_BUFFER_INFO info = screen.Info();
  EXPECT_EQ(info.dwSize.X, 5);
  EXPECT_EQ(info.dwSize.Y, 2);
}

struct WriteCase {
  const char* name;
  std::string source;  // one row of cells
  COORD sourceSize;
  COORD sourceOrigin;
  SMALL_RECT region;
  bool succeeds;
  // WriteOutput narrows the region in place to the cells it actually wrote.
  SMALL_RECT written;  // the region handed back
  std::vector<std::string> rows;
};

// In a 6x3 buffer, a region from column 4 to 7 keeps columns 4 and 5 and writes XY. A left edge of
// -1 clips to 0 and skips the first source cell, writing YZ. A region wholly outside succeeds,
// writes nothing and comes back empty with Right 5 and Bottom -1, while an inverted region fails
// and comes back unchanged.
TEST(ScreenBuffer, WriteOutputClipsAtTheBufferAndTheSource) {
  const std::vector<WriteCase> cases = {
      {"inside", "XYZ", {3, 1}, {0, 0}, {1, 1, 3, 1}, true, {1, 1, 3, 1},
       {"abcdef", "eXYZij", "ijklmn"}},
      {"past the right edge", "XYZW", {4, 1}, {0, 0}, {4, 0, 7, 0}, true, {4, 0, 5, 0},
       {"abcdXY", "efghij", "ijklmn"}},
      {"past the bottom", "XY", {2, 1}, {0, 0}, {0, 2, 1, 3}, true, {0, 2, 1, 2},
       {"abcdef", "efghij", "XYklmn"}},
      {"from a source origin", "XYZW", {4, 1}, {2, 0}, {0, 0, 1, 0}, true, {0, 0, 1, 0},
       {"ZWcdef", "efghij", "ijklmn"}},
      {"region wider than the source", "XY", {2, 1}, {0, 0}, {2, 0, 5, 0}, true, {2, 0, 3, 0},
       {"abXYef", "efghij", "ijklmn"}},
      {"starting left of the buffer", "XYZ", {3, 1}, {0, 0}, {-1, 0, 1, 0}, true, {0, 0, 1, 0},
       {"YZcdef", "efghij", "ijklmn"}},
      {"wholly outside", "XY", {2, 1}, {0, 0}, {6, 0, 7, 0}, true, {6, 0, 5, -1},
       {"abcdef", "efghij", "ijklmn"}},
      {"inverted region", "XY", {2, 1}, {0, 0}, {3, 0, 2, 0}, false, {3, 0, 2, 0},
       {"abcdef", "efghij", "ijklmn"}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenBuffer screen(6, 3);
    Paint(screen);
    const std::vector<CHAR_INFO> cells = Cells(c.source);
    // A copy, because WriteOutput rewrites the region it is given.
    SMALL_RECT region = c.region;
    EXPECT_EQ(screen.WriteOutput(cells.data(), c.sourceSize, c.sourceOrigin, &region), c.succeeds);
    EXPECT_EQ(region.Left, c.written.Left);
    EXPECT_EQ(region.Top, c.written.Top);
    EXPECT_EQ(region.Right, c.written.Right);
    EXPECT_EQ(region.Bottom, c.written.Bottom);
    ExpectRows(screen, c.rows);
  }
}

TEST(ScreenBuffer, WriteOutputTakesTheAttributeOfEachCell) {
  ScreenBuffer screen(4, 1);
  std::vector<CHAR_INFO> cells = Cells("ab", 0x70);
  cells[1].Attributes = 0x8F;
  SMALL_RECT region{1, 0, 2, 0};
  ASSERT_TRUE(screen.WriteOutput(cells.data(), {2, 1}, {0, 0}, &region));
  EXPECT_EQ(screen.At(0, 0).attribute, 0x07);
  // Each cell keeps its own attribute, and the cell left of the region keeps the starting 0x07.
  EXPECT_EQ(screen.At(1, 0), (Cell{'a', 0x70}));
  EXPECT_EQ(screen.At(2, 0), (Cell{'b', 0x8F}));
}

TEST(ScreenBuffer, WriteOutputKeepsEveryByte) {
  ScreenBuffer screen(256, 1);
  std::vector<CHAR_INFO> cells(256);
  for (int i = 0; i < 256; ++i) cells[static_cast<std::size_t>(i)].Char.AsciiChar = static_cast<char>(i);
  SMALL_RECT region{0, 0, 255, 0};
  ASSERT_TRUE(screen.WriteOutput(cells.data(), {256, 1}, {0, 0}, &region));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(screen.At(i, 0).character, i) << "byte " << i;
}

struct FillCase {
  const char* name;
  DWORD length;
  COORD start;
  DWORD written;
  std::vector<std::string> rows;
};

// In a 4x3 buffer, 7 cells from column 2 of row 0 take 2 cells there, all 4 of row 1 and 1 of row
// 2. 100 cells from column 2 of the last row stop after 2 at the buffer's end, and a start at
// column 4 or row 3 writes 0.
TEST(ScreenBuffer, FillRunsOnAlongRowsAndStopsAtTheEnd) {
  const std::vector<FillCase> cases = {
      {"within a row", 2, {1, 0}, 2, {"a**d", "efgh", "ijkl"}},
      {"onto the next rows", 7, {2, 0}, 7, {"ab**", "****", "*jkl"}},
      {"past the buffer's end", 100, {2, 2}, 2, {"abcd", "efgh", "ij**"}},
      {"nothing", 0, {0, 0}, 0, {"abcd", "efgh", "ijkl"}},
      {"from outside", 3, {4, 0}, 0, {"abcd", "efgh", "ijkl"}},
      {"from below", 3, {0, 3}, 0, {"abcd", "efgh", "ijkl"}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenBuffer screen(4, 3);
    Paint(screen);
    EXPECT_EQ(screen.FillCharacter('*', c.length, c.start), c.written);
    ExpectRows(screen, c.rows);
  }
}

TEST(ScreenBuffer, AttributeFillKeepsTheCharacters) {
  ScreenBuffer screen(3, 2);
  Paint(screen);
  // Four cells from column 1 of a 3-wide buffer cover columns 1 and 2 of row 0 and columns 0 and 1
  // of row 1.
  EXPECT_EQ(screen.FillAttribute(0xF0, 4, {1, 0}), 4u);
  ExpectRows(screen, {"abc", "efg"});
  const std::vector<WORD> expected = {0x07, 0xF0, 0xF0, 0xF0, 0xF0, 0x07};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(screen.At(i % 3, i / 3).attribute, expected[static_cast<std::size_t>(i)]) << "cell " << i;
  }
}

struct ScrollCase {
  const char* name;
  SMALL_RECT scroll;
  std::optional<SMALL_RECT> clip;
  COORD destination;
  bool succeeds;
  std::vector<std::string> rows;
};

// The rectangle moves so its top-left lands on the destination, and source cells it no longer
// covers take the fill; a clip limits both. With a clip of rows 1 and 2, row 0 keeps abcd though
// it is the destination, and row 3 keeps mnop though it is vacated. Moving columns 0 to 2 right by
// one under a clip of columns 0 and 1 writes only a, at column 1, giving .acd.
TEST(ScreenBuffer, ScrollMovesTheRectangleAndFillsWhatItLeaves) {
  // Painted rows: "abcd", "efgh", "ijkl", "mnop".
  const std::vector<ScrollCase> cases = {
      {"up one row, whole width", {0, 1, 3, 3}, std::nullopt, {0, 0}, true,
       {"efgh", "ijkl", "mnop", "...."}},
      {"down one row: overlapping the other way", {0, 0, 3, 2}, std::nullopt, {0, 1}, true,
       {"....", "abcd", "efgh", "ijkl"}},
      {"a block to the right", {0, 0, 1, 1}, std::nullopt, {2, 0}, true,
       {"..ab", "..ef", "ijkl", "mnop"}},
      {"up with a clip of the middle rows", {0, 1, 3, 3}, SMALL_RECT{0, 1, 3, 2}, {0, 0}, true,
       {"abcd", "ijkl", "mnop", "mnop"}},
      {"right with a clip of the left half", {0, 0, 2, 0}, SMALL_RECT{0, 0, 1, 3}, {1, 0}, true,
       {".acd", "efgh", "ijkl", "mnop"}},
      {"rectangle reaching past the buffer", {0, 2, 9, 9}, std::nullopt, {0, 0}, true,
       {"ijkl", "mnop", "....", "...."}},
      {"target partly outside", {0, 0, 3, 1}, std::nullopt, {0, 3}, true,
       {"....", "....", "ijkl", "abcd"}},
      {"rectangle outside the buffer", {0, 5, 3, 6}, std::nullopt, {0, 0}, false,
       {"abcd", "efgh", "ijkl", "mnop"}},
  };
  // When the move overlaps its own source, as in the down case, the result still shows the
  // original rows. Cells moved past the buffer are dropped: sending rows 0 and 1 to row 3 keeps
  // only abcd.
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenBuffer screen(4, 4);
    Paint(screen);
    CHAR_INFO fill;
    fill.Char.AsciiChar = '.';
    fill.Attributes = 0x4F;
    // A null clip pointer means no clip.
    EXPECT_EQ(screen.Scroll(c.scroll, c.clip ? &*c.clip : nullptr, c.destination, fill),
              c.succeeds);
    ExpectRows(screen, c.rows);
  }
}

TEST(ScreenBuffer, ScrollFillsInTheFillAttributeAndMovesAttributes) {
  ScreenBuffer screen(2, 2);
  screen.FillAttribute(0x1A, 2, {0, 1});
  CHAR_INFO fill;
  fill.Char.AsciiChar = ' ';
  fill.Attributes = 0xF0;
  // Row 1 moves up into row 0 with its attribute 0x1A, and the vacated row 1 takes the fill
  // attribute 0xF0.
  ASSERT_TRUE(screen.Scroll({0, 1, 1, 1}, nullptr, {0, 0}, fill));
  EXPECT_EQ(screen.At(1, 0).attribute, 0x1A);
  EXPECT_EQ(screen.At(1, 1).attribute, 0xF0);
}

TEST(ScreenBuffer, CursorRefusesCellsOutsideAndSizesOutsideOneToHundred) {
  ScreenBuffer screen(4, 3);
  // Column 3, row 2 is the last cell of a 4x3 buffer; one step past it in any direction is
  // refused.
  EXPECT_TRUE(screen.SetCursorPosition({3, 2}));
  for (COORD outside : {COORD{4, 0}, COORD{0, 3}, COORD{-1, 0}, COORD{0, -1}}) {
    EXPECT_FALSE(screen.SetCursorPosition(outside)) << outside.X << "," << outside.Y;
  }
  EXPECT_EQ(screen.CursorPosition().X, 3);
  EXPECT_EQ(screen.CursorPosition().Y, 2);

  // Sizes 1 to 100 are accepted; 0 and 101 are refused and leave the earlier info in place.
  EXPECT_TRUE(screen.SetCursorInfo({100, FALSE}));
  EXPECT_FALSE(screen.SetCursorInfo({0, TRUE}));
  EXPECT_FALSE(screen.SetCursorInfo({101, TRUE}));
  EXPECT_EQ(screen.CursorInfo().dwSize, 100u);
  EXPECT_EQ(screen.CursorInfo().bVisible, FALSE);
}

TEST(ScreenBuffer, ResizeKeepsContentFromTheTopLeftAndTheCursorInside) {
  ScreenBuffer screen(4, 3);
  Paint(screen);
  screen.SetCursorPosition({3, 2});
  screen.SetDefaultAttribute(0x1F);
  // Going to 6 columns and 2 rows keeps the top-left content. New cells are blank with the default
  // attribute 0x1F set just before, and the cursor's row 2 is pulled in to row 1 while its column
  // 3 stays.
  screen.Resize(6, 2);
  ExpectRows(screen, {"abcd  ", "efgh  "});
  EXPECT_EQ(screen.At(5, 0).attribute, 0x1F);
  EXPECT_EQ(screen.CursorPosition().X, 3);
  EXPECT_EQ(screen.CursorPosition().Y, 1);
}

}  // namespace
}  // namespace mirvane::platform::emulated
