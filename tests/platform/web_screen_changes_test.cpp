// What the page is told of the screen: the rows and the cursor to draw again, and what the live
// region announces.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/screen_buffer.h"
#include "platform/web/screen_changes.h"

namespace mirvane::platform::web {
namespace {

void Write(emulated::ScreenBuffer& buffer, int column, int row, std::string_view text,
           WORD attribute = 0xF0) {
  std::vector<CHAR_INFO> cells(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[i].Char.AsciiChar = text[i];
    cells[i].Attributes = attribute;
  }
  const auto width = static_cast<SHORT>(text.size());
  SMALL_RECT region{static_cast<SHORT>(column), static_cast<SHORT>(row),
                    static_cast<SHORT>(column + width - 1), static_cast<SHORT>(row)};
  ASSERT_TRUE(buffer.WriteOutput(cells.data(), {width, 1}, {0, 0}, &region));
}

TEST(DrawnScreen, DrawsEveryRowFirstThenOnlyTheRowsThatChanged) {
  emulated::ScreenBuffer buffer(80, 32);
  DrawnScreen drawn;
  EXPECT_EQ(drawn.TakeChangedRows(buffer).size(), 32u);
  EXPECT_TRUE(drawn.TakeChangedRows(buffer).empty());

  Write(buffer, 79, 2, "x");
  Write(buffer, 0, 30, "y");
  EXPECT_EQ(drawn.TakeChangedRows(buffer), (std::vector<int>{2, 30}));

  Write(buffer, 0, 30, "y", 0x1F);  // the colour alone
  EXPECT_EQ(drawn.TakeChangedRows(buffer), (std::vector<int>{30}));

  Write(buffer, 0, 5, "same");
  Write(buffer, 0, 5, "    ", 0x07);  // changed and changed back before the drawing
  EXPECT_TRUE(drawn.TakeChangedRows(buffer).empty());

  buffer.Resize(80, 33);
  EXPECT_EQ(drawn.TakeChangedRows(buffer).size(), 33u);
}

TEST(DrawnScreen, DrawsTheCursorWhenItsPlaceSizeOrVisibilityChanged) {
  emulated::ScreenBuffer buffer(80, 32);
  DrawnScreen drawn;
  const auto first = drawn.TakeCursorChange(buffer);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size, 25u);
  EXPECT_TRUE(first->visible);
  EXPECT_FALSE(drawn.TakeCursorChange(buffer).has_value());

  ASSERT_TRUE(buffer.SetCursorPosition({52, 7}));
  auto moved = drawn.TakeCursorChange(buffer);
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->position.X, 52);
  EXPECT_EQ(moved->position.Y, 7);

  ASSERT_TRUE(buffer.SetCursorInfo({100, FALSE}));
  auto hidden = drawn.TakeCursorChange(buffer);
  ASSERT_TRUE(hidden.has_value());
  EXPECT_EQ(hidden->size, 100u);
  EXPECT_FALSE(hidden->visible);
}

TEST(Announcer, AnnouncesTheRowsChangedWhenTheCursorComesToANewRowOrOtherRowsChanged) {
  emulated::ScreenBuffer buffer(80, 32);
  Announcer announcer;

  // The first question: everything written so far.
  Write(buffer, 3, 1, "Mirvane");
  Write(buffer, 3, 7, "Distances in feet or metres [F/M]?");
  ASSERT_TRUE(buffer.SetCursorPosition({52, 7}));
  EXPECT_EQ(announcer.TakeAnnouncement(buffer), "Mirvane\nDistances in feet or metres [F/M]?");

  // The echo of typing stays on the cursor's row: the screen reader speaks it itself.
  Write(buffer, 52, 7, "M");
  ASSERT_TRUE(buffer.SetCursorPosition({53, 7}));
  EXPECT_EQ(announcer.TakeAnnouncement(buffer), std::nullopt);

  // Enter and the next question: the answered row and the new one.
  Write(buffer, 3, 9, "Horizontal distance to left speaker?");
  ASSERT_TRUE(buffer.SetCursorPosition({52, 9}));
  const std::string question = "Distances in feet or metres [F/M]?";
  EXPECT_EQ(announcer.TakeAnnouncement(buffer),
            question + std::string(52 - 3 - question.size(), ' ') + "M\n" +
                "Horizontal distance to left speaker?");

  // Rows written elsewhere while the cursor stays (the results above the last row).
  Write(buffer, 3, 22, "Left front delay       0.00 ms");
  Write(buffer, 3, 23, "Right front delay      0.00 ms");
  EXPECT_EQ(announcer.TakeAnnouncement(buffer),
            "Left front delay       0.00 ms\nRight front delay      0.00 ms");
  EXPECT_EQ(announcer.TakeAnnouncement(buffer), std::nullopt);

  // A row blanked is a change, but there is nothing to say of it.
  Write(buffer, 3, 22, std::string(30, ' '));
  EXPECT_EQ(announcer.TakeAnnouncement(buffer), "");
}

}  // namespace
}  // namespace mirvane::platform::web
