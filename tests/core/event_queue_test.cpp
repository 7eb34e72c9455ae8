#include <gtest/gtest.h>

#include "app/event_queue.h"

namespace {

class EventQueue : public ::testing::Test {
 protected:
  void SetUp() override { DiscardEvents(); }
  void TearDown() override { DiscardEvents(); }
};

std::unique_ptr<PointerSnapshot> At(int x, int y, uint32_t buttons = 0) {
  return std::make_unique<PointerSnapshot>(PointerSnapshot{x, y, buttons});
}

TEST_F(EventQueue, EventsComeOutInTheOrderPosted) {
  PostEvent(kCommandEvent, kCmdSave, 0, 0);
  PostEvent(kCanvasEvent, 0, 0, 0x10003, At(10, 20, 1));
  PostEvent(kCloseRequest, 0, 0, 0);
  ASSERT_EQ(QueuedEventCount(), 3u);

  EXPECT_EQ(TakeOldestEvent(), kCommandEvent);
  EXPECT_EQ(EventSource(), kCmdSave);
  EXPECT_EQ(EventPointer(), nullptr);

  EXPECT_EQ(TakeOldestEvent(), kCanvasEvent);
  EXPECT_EQ(EventSource(), 0);
  EXPECT_EQ(EventCanvasType(), 0x10003);
  ASSERT_NE(EventPointer(), nullptr);
  EXPECT_EQ(EventPointer()->x, 10);
  EXPECT_EQ(EventPointer()->y, 20);
  EXPECT_EQ(EventPointer()->buttons, 1u);

  EXPECT_EQ(TakeOldestEvent(), kCloseRequest);
  EXPECT_EQ(QueuedEventCount(), 0u);
}

TEST_F(EventQueue, AnEventIdenticalToTheNewestQueuedOneIsDropped) {
  PostEvent(kCanvasEvent, 0, 0, 0x10003, At(1, 1));
  PostEvent(kCanvasEvent, 0, 0, 0x10003, At(2, 2));  // dropped with its snapshot
  PostEvent(kCanvasEvent, 0, 0, 0x10004, At(3, 3));
  PostEvent(kCanvasEvent, 0, 0, 0x10003, At(4, 4));  // another type in between: kept
  PostEvent(kCommandEvent, kCmdNew, 0, 0);
  PostEvent(kCommandEvent, kCmdNew, 0, 0);           // dropped
  PostEvent(kCommandEvent, kCmdOpen, 0, 0);          // another source: kept
  ASSERT_EQ(QueuedEventCount(), 5u);

  TakeOldestEvent();
  EXPECT_EQ(EventPointer()->x, 1);  // the first of the pair is the one kept
  TakeOldestEvent();
  EXPECT_EQ(EventCanvasType(), 0x10004);
  TakeOldestEvent();
  EXPECT_EQ(EventPointer()->x, 4);
  TakeOldestEvent();
  EXPECT_EQ(EventSource(), kCmdNew);
  TakeOldestEvent();
  EXPECT_EQ(EventSource(), kCmdOpen);
}

TEST_F(EventQueue, AfterTheQueueIsFetchedEmptyTheEventIsIdenticalAgain) {
  PostEvent(kCommandEvent, kCmdNew, 0, 0);
  TakeOldestEvent();
  PostEvent(kCommandEvent, kCmdNew, 0, 0);  // the queue was empty: kept
  EXPECT_EQ(QueuedEventCount(), 1u);
}

TEST_F(EventQueue, WithNothingQueuedTheCurrentEventIsReset) {
  PostEvent(kCanvasEvent, 0, 0, 0x10001, At(5, 6));
  ASSERT_EQ(TakeOldestEvent(), kCanvasEvent);
  EXPECT_EQ(TakeOldestEvent(), -1);
  EXPECT_EQ(CurrentEvent().kind, 0);
  EXPECT_EQ(EventSource(), 0);
  EXPECT_EQ(CurrentEvent().window, -1);
  EXPECT_EQ(EventCanvasType(), 0);
  EXPECT_EQ(EventPointer(), nullptr);
}

}  // namespace
