/*
 * Checks that the emulated input queue is first in, first out: Peek copies from the front without
 * removing, Read copies and removes, and each returns how many records it copied, fewer than asked
 * when fewer are queued.
 */
#include "platform/emulated/input_queue.h"

#include <gtest/gtest.h>

namespace mirvane::platform::emulated {
namespace {

TEST(InputQueue, PeekLeavesRecordsAndReadRemovesThemInOrder) {
  InputQueue queue;
  INPUT_RECORD first;
  first.EventType = FOCUS_EVENT;
  INPUT_RECORD second;
  second.EventType = MENU_EVENT;
  queue.Push(first);
  queue.Push(second);

  INPUT_RECORD seen[2];
  EXPECT_EQ(queue.Peek(seen, 1), 1u);
  EXPECT_EQ(seen[0].EventType, FOCUS_EVENT);
  EXPECT_EQ(queue.Size(), 2u);
  EXPECT_EQ(queue.Read(seen, 1), 1u);
  EXPECT_EQ(seen[0].EventType, FOCUS_EVENT);
  EXPECT_EQ(queue.Read(seen, 2), 1u);
  EXPECT_EQ(seen[0].EventType, MENU_EVENT);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Peek(seen, 1), 0u);
}

}  // namespace
}  // namespace mirvane::platform::emulated
