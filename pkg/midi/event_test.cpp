/*
 * Exercises events as plain values first, then the queue's ordering, growth and payload release,
 * then the paired input and output queues. Most queue tests add events through At and inspect a
 * copied snapshot, so they see what a consumer would receive. The last test runs a writer and a
 * reader at once to check that locking keeps each snapshot sorted.
 */
#include "pkg/midi/event.h"

#include <gtest/gtest.h>

#include <thread>

namespace midi {
namespace {

// The tag travels in the note byte, Data1, so tests can tell apart events that share an offset.
Event At(int32_t offset, uint8_t tag) {
  Event e = NewNoteOn(0, tag, 100, offset);
  return e;
}

std::vector<Event> All(const EventQueue& q) {
  std::vector<Event> out;
  q.AppendAllEvents(out);
  return out;
}

TEST(EventTest, TypeNames) {
  const char* want[] = {"NoteOff", "NoteOn", "PolyPressure", "ControlChange", "ProgramChange",
                        "ChannelPressure", "PitchBend", "SysEx", "Clock", "Start",
                        "Stop", "Continue", "Reset", "ActiveSensing"};
  for (unsigned v = 0; v < std::size(want); ++v) EXPECT_EQ(String(static_cast<EventType>(v)), want[v]);
  // Values past the name table must fall back to the number instead of indexing beyond it.
  EXPECT_EQ(String(static_cast<EventType>(99)), "EventType(99)");
  EXPECT_EQ(String(static_cast<EventType>(255)), "EventType(255)");
}

TEST(EventTest, NoteAndVelocity) {
  struct Case {
    EventType type;
    uint8_t note, velocity;
  } cases[] = {
      {EventTypeNoteOff, 60, 100},     {EventTypeNoteOn, 60, 100},   {EventTypePolyPressure, 60, 0},
      {EventTypeControlChange, 0, 0},  {EventTypePitchBend, 0, 0},   {EventTypeClock, 0, 0},
  };
  // Each event gets the same data bytes, 60 and 100, so a 0 in the table shows that the accessor
  // ignores a byte that is set. PolyPressure keeps its note, but its second byte is not a
  // velocity.
  for (const Case& c : cases) {
    Event e;
    e.Type = c.type;
    e.Data1 = 60;
    e.Data2 = 100;
    EXPECT_EQ(e.Note(), c.note) << String(c.type);
    EXPECT_EQ(e.Velocity(), c.velocity) << String(c.type);
  }
}

TEST(EventTest, NewNoteOnAndShift) {
  Event e = NewNoteOn(3, 64, 90, 12);
  EXPECT_EQ(e.Type, EventTypeNoteOn);
  EXPECT_EQ(e.Channel, 3);
  EXPECT_EQ(e.Data1, 64);
  EXPECT_EQ(e.Data2, 90);
  EXPECT_EQ(e.Bend, 0);
  EXPECT_EQ(e.SysEx, nullptr);
  Event s = e.ShiftOffset(-10);
  // 12 moved by -10 gives 2 in the copy, while the original keeps 12.
  EXPECT_EQ(s.Offset, 2);
  EXPECT_EQ(e.Offset, 12);
}

TEST(EventTest, Strings) {
  auto make = [](EventType t, uint8_t ch, uint8_t d1, uint8_t d2, int16_t bend, int32_t offset) {
    Event e;
    e.Type = t;
    e.Channel = ch;
    e.Data1 = d1;
    e.Data2 = d2;
    e.Bend = bend;
    e.Offset = offset;
    return e;
  };
  Event sysex = make(EventTypeSystemExclusive, 0, 0, 0, 0, 4);
  sysex.SysEx = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0xF0, 1, 2, 0xF7});
  // Some cases set bytes the text must leave out, such as the 9 in Data2 for ProgramChange and
  // ChannelPressure. The second SysEx case has a null payload, and the last case shows that a
  // negative offset prints with its sign.
  struct Case {
    Event e;
    const char* want;
  } cases[] = {
      {NewNoteOn(0, 60, 100, 12), "NoteOn{ch:0, note:60, vel:100, offset:12}"},
      {make(EventTypeNoteOff, 1, 61, 0, 0, 0), "NoteOff{ch:1, note:61, vel:0, offset:0}"},
      {make(EventTypePolyPressure, 2, 62, 7, 0, 1), "PolyPressure{ch:2, note:62, pressure:7, offset:1}"},
      {make(EventTypeControlChange, 3, 7, 127, 0, 2), "ControlChange{ch:3, ctrl:7, val:127, offset:2}"},
      {make(EventTypeProgramChange, 4, 5, 9, 0, 3), "ProgramChange{ch:4, prog:5, offset:3}"},
      {make(EventTypeChannelPressure, 5, 33, 9, 0, 3), "ChannelPressure{ch:5, pressure:33, offset:3}"},
      {make(EventTypePitchBend, 2, 0, 0, -8192, 0), "PitchBend{ch:2, val:-8192, offset:0}"},
      {sysex, "SysEx{bytes:4, offset:4}"},
      {make(EventTypeSystemExclusive, 0, 0, 0, 0, 0), "SysEx{bytes:0, offset:0}"},
      {make(EventTypeClock, 0, 0, 0, 0, 3), "Clock{offset:3}"},
      {make(static_cast<EventType>(99), 0, 0, 0, 0, 0), "EventType(99){offset:0}"},
      {make(EventTypeStart, 0, 0, 0, 0, -5), "Start{offset:-5}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.e.String(), c.want);
}

TEST(EventQueueTest, OrderedByOffsetStable) {
  EventQueue q;
  q.Add(At(5, 1));
  q.Add(At(3, 2));
  q.Add(At(5, 3));
  q.Add(At(0, 4));
  q.Add(At(-2, 5));
  auto got = All(q);
  ASSERT_EQ(got.size(), 5u);
  const int32_t offsets[] = {-2, 0, 3, 5, 5};
  // Tags 1 and 3 both sit at offset 5 and must come out in the order they were added, even though
  // 3, 0 and -2 were inserted ahead of them.
  const uint8_t tags[] = {5, 4, 2, 1, 3};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Offset, offsets[i]);
    EXPECT_EQ(got[i].Data1, tags[i]);
  }
}

TEST(EventQueueTest, GrowsAndNeverDrops) {
  EventQueue q;
  EXPECT_EQ(q.Capacity(), EventQueue::defaultQueueCapacity);
  // Offsets run from 199 down to 0, so each event is inserted at the front, and 200 events exceed
  // the initial 128 and force the vector to grow.
  for (int i = 0; i < 200; ++i) q.Add(At(199 - i, static_cast<uint8_t>(i)));
  auto got = All(q);
  ASSERT_EQ(got.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(got[static_cast<size_t>(i)].Offset, i);
}

TEST(EventQueueTest, AppendKeepsCallerEntries) {
  EventQueue q;
  q.Add(At(1, 1));
  std::vector<Event> dst{At(9, 9)};
  dst.reserve(8);
  // Remembered so the check below can show that the append reused the reserved storage and did not
  // reallocate.
  const Event* storage = dst.data();
  std::vector<Event>& back = q.AppendAllEvents(dst);
  EXPECT_EQ(&back, &dst);
  ASSERT_EQ(dst.size(), 2u);
  EXPECT_EQ(dst[0].Data1, 9);
  EXPECT_EQ(dst[1].Data1, 1);
  EXPECT_EQ(dst.data(), storage);  // spare capacity was used
}

TEST(EventQueueTest, ClearKeepsCapacityAndReleasesPayload) {
  EventQueue q;
  auto payload = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
  Event e;
  e.Type = EventTypeSystemExclusive;
  e.SysEx = payload;
  q.Add(e);
  EXPECT_EQ(payload.use_count(), 3);  // e, the queue, payload
  q.Clear();
  EXPECT_EQ(q.Len(), 0u);
  EXPECT_EQ(q.Capacity(), EventQueue::defaultQueueCapacity);
  // Only payload and e still hold the bytes; the queue's reference went away with its entry,
  // although the capacity stayed.
  EXPECT_EQ(payload.use_count(), 2);
}

TEST(EventBufferTest, QueuesAndReserve) {
  auto b = NewEventBuffer();
  b->AddInputEvent(At(2, 1));
  b->Output().Add(At(4, 2));
  b->Output().Add(At(1, 3));
  std::vector<Event> out;
  b->AppendOutputEvents(out);
  ASSERT_EQ(out.size(), 2u);
  // Tag 3 was added second but has offset 1, so it precedes tag 2 at offset 4.
  EXPECT_EQ(out[0].Data1, 3);

  b->ReserveOutputEvents(64);
  // A request for 64 must not shrink the existing room for 128.
  EXPECT_EQ(b->Output().Capacity(), 128u);
  b->ReserveOutputEvents(500);
  // At least 500, because a vector may reserve more than it was asked for.
  EXPECT_GE(b->Output().Capacity(), 500u);
  // Reading does not drain the queue, so the same two events can be copied again to show that
  // growth kept them in order.
  out.clear();
  b->AppendOutputEvents(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Offset, 1);
  EXPECT_EQ(out[1].Offset, 4);

  b->ClearInput();
  EXPECT_EQ(b->Input().Len(), 0u);
  // Clearing one side must leave the other side's events alone.
  EXPECT_EQ(b->Output().Len(), 2u);
  b->AddInputEvent(At(0, 0));
  b->ClearAll();
  EXPECT_EQ(b->Input().Len(), 0u);
  EXPECT_EQ(b->Output().Len(), 0u);
  EXPECT_GE(b->Output().Capacity(), 500u);
}

TEST(EventQueueTest, ConcurrentAddAndRead) {
  EventQueue q;
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      q.Add(At(i % 17, 0));
      // Clearing after every hundredth add keeps the queue at 100 events or fewer, within its
      // initial capacity and the 256 entries the reader reserves.
      if (i % 100 == 99) q.Clear();
    }
  });
  std::thread reader([&] {
    std::vector<Event> out;
    out.reserve(256);
    for (int i = 0; i < 2000; ++i) {
      out.clear();
      q.AppendAllEvents(out);
      // Starting at 1 lets snapshots of zero or one event pass. Longer ones must be sorted, since
      // Add finds the position and inserts under one exclusive lock.
      for (size_t k = 1; k < out.size(); ++k) EXPECT_LE(out[k - 1].Offset, out[k].Offset);
    }
  });
  // Both threads use q by reference, so they must finish before it goes out of scope.
  writer.join();
  reader.join();
}

}  // namespace
}  // namespace midi
