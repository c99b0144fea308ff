/*
 * Checks the host call helpers against null objects, empty method tables and the fake host objects
 * from vst3test. The fakes record what they receive, so the tests can inspect the events and
 * handler calls that reached the host side. Failure cases preload the outputs with marker values
 * to show what stays untouched.
 */
#include "pkg/vst3/host.h"

#include <gtest/gtest.h>

#include "pkg/vst3/vst3test/host_objects.h"

namespace vst3 {
namespace {

TEST(HostAccessors, NullObjectsAndMissingMethodsGiveNeutralAnswers) {
  EXPECT_EQ(getParameterChangeCount(nullptr), 0);
  EXPECT_EQ(getParameterData(nullptr, 0), nullptr);
  EXPECT_EQ(getParameterId(nullptr), 0u);
  EXPECT_EQ(getPointCount(nullptr), 0);
  EXPECT_EQ(getEventCount(nullptr), 0);

  // Value initialisation leaves each slot null, so this covers a table without methods, while
  // noTable below covers an object without a table.
  IParameterChangesVtbl empty{};
  IParameterChanges noMethods{&empty};
  EXPECT_EQ(getParameterChangeCount(&noMethods), 0);
  IParameterChanges noTable{nullptr};
  EXPECT_EQ(getParameterChangeCount(&noTable), 0);
  funknown_addRef(nullptr);
  funknown_release(&noTable);
}

TEST(HostAccessors, GetPointKeepsValueWhenHostFails) {
  vst3test::ParamValueQueue q;
  // Point 0 succeeds with offset 5 and value 0.25; failIndex makes the fake refuse point 1.
  q.points = {{5, 0.25}, {9, 0.75}};
  q.failIndex = 1;
  auto* queue = reinterpret_cast<IParamValueQueue*>(&q);
  int32_t off = -1;
  double v = -1;
  EXPECT_EQ(getPoint(queue, 0, &off, &v), kResultOk);
  EXPECT_EQ(off, 5);
  EXPECT_EQ(v, 0.25);
  // A marker that matches neither point, so a value leaking out of the failed call would show.
  v = 42;
  EXPECT_EQ(getPoint(queue, 1, &off, &v), kResultFalse);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(getPoint(queue, 0, nullptr, &v), kResultFalse);
  EXPECT_EQ(getPoint(nullptr, 0, &off, &v), kResultFalse);
}

TEST(HostAccessors, NotePayloadsShareTheUnionAddress) {
  Event e{};
  EXPECT_EQ(static_cast<void*>(getNoteOnEvent(&e)), static_cast<void*>(getNoteOffEvent(&e)));
  // Fixes the payload at byte 24 of the event, a binary layout that both sides of the call must
  // agree on.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(getNoteOnEvent(&e)) - reinterpret_cast<uint8_t*>(&e), 24);
}

TEST(HostAddOutputNote, BuildsNoteOnAndOff) {
  vst3test::EventList l;
  addOutputNote(l.list(), 310, 3, 60, 127, 1);
  // Uses the top channel and pitch with velocity 0; the last argument, 0, selects the note-off
  // branch.
  addOutputNote(l.list(), 5, 15, 127, 0, 0);
  ASSERT_EQ(l.added.size(), 2u);
  const Event& on = l.added[0];
  EXPECT_EQ(on.type, kNoteOnEvent);
  EXPECT_EQ(on.busIndex, 0);
  EXPECT_EQ(on.sampleOffset, 310);
  EXPECT_EQ(on.noteOn.channel, 3);
  EXPECT_EQ(on.noteOn.pitch, 60);
  EXPECT_EQ(on.noteOn.velocity, 1.0f);
  EXPECT_EQ(on.noteOn.noteId, -1);
  EXPECT_EQ(on.noteOn.length, 0);
  const Event& off = l.added[1];
  EXPECT_EQ(off.type, kNoteOffEvent);
  EXPECT_EQ(off.noteOff.channel, 15);
  EXPECT_EQ(off.noteOff.pitch, 127);
  EXPECT_EQ(off.noteOff.velocity, 0.0f);
  EXPECT_EQ(off.noteOff.noteId, -1);
}

TEST(HostComponentHandler, SetDirtyWithoutHandler2IsNotImplemented) {
  vst3test::ComponentHandler h;
  h.offersHandler2 = false;
  EXPECT_EQ(componentHandler_setDirty(h.handler()), kNotImplemented);
  EXPECT_EQ(componentHandler_latencyChanged(h.handler()), kResultOk);
  // A single entry proves that the failed setDirty recorded nothing: only the restart from the
  // latency call is there.
  ASSERT_EQ(h.edits.size(), 1u);
  EXPECT_EQ(h.edits.back().kind, "restart");
  EXPECT_EQ(h.edits.back().value, 8);
  EXPECT_EQ(componentHandler_beginEdit(nullptr, 1), kResultFalse);
}

}  // namespace
}  // namespace vst3
