// Counts heap allocations around process calls; the counting operator new
// can also be told to fail large requests.
#include <gtest/gtest.h>

#include "pkg/alloccount/alloccount.h"
#include "pkg/plugin/component.h"
#include "pkg/plugin/fixture_test.h"
#include "pkg/vst3/vst3test/host_objects.h"

namespace plugin {
namespace {

using fixture::Data;
using fixture::HostAudio;

TEST(ComponentAllocation, ProcessWithChangesEventsAndProgramsAllocatesNothing) {
  auto p = std::make_shared<fixture::ProgramProcessor>();
  auto c = fixture::Make(p);
  ASSERT_NO_FATAL_FAILURE(fixture::StartProcessing(*c, 512));

  HostAudio in({2}, 512), out({2}, 512);
  vst3::vst3test::ParameterChanges changes;
  changes.AddQueue(0, {{0, 0.1}, {100, 0.2}, {300, 0.3}});
  changes.AddQueue(1, {{100, 0.7}});
  changes.AddQueue(24, {{511, 0.9}});
  changes.AddQueue(fixture::kProgramID, {{200, 0.5}});
  vst3::vst3test::EventList events;
  events.events.reserve(8);
  events.AddNote(true, 5, 0, 60, 0.8f);
  events.AddNote(false, 250, 0, 60, 0.0f);
  events.AddNote(true, 400, 1, 64, 0.3f);
  vst3::ProcessContext pc{};
  pc.state = vst3::kPlaying | vst3::kTempoValid | vst3::kProjectTimeMusicValid;
  pc.tempo = 128;
  vst3::ProcessData d = Data(512, &in, &out);
  d.inputParameterChanges = changes.changes();
  d.inputEvents = events.list();
  d.processContext = &pc;

  ASSERT_FALSE(c->Process(&d));  // warm-up
  ASSERT_FALSE(c->SetParamNormalized(fixture::kProgramID, 1.0));  // queued for the next block
  p->ResetRecord();

  vst3::ProcessData plain = d;  // no changes: the queued program applies at its start
  plain.inputParameterChanges = nullptr;

  const long before = alloccount::Count();
  errs::Error e1 = c->Process(&d);
  errs::Error e2 = c->Process(&plain);
  const long after = alloccount::Count();
  EXPECT_FALSE(e1);
  EXPECT_FALSE(e2);
  EXPECT_EQ(after - before, 0);
  EXPECT_EQ(p->pieceCount, 6u);  // five pieces split at 100, 200, 300 and 511, then one
  EXPECT_EQ(static_cast<uint32_t>(c->programs()->Selection()), programsRunning);
  EXPECT_GE(p->applied.load(), 2);
}

TEST(ComponentAllocation, SetupFailsCleanlyWhenTheContextCannotBeAllocated) {
  auto p = std::make_shared<fixture::TestProcessor>();
  auto c = fixture::Make(p);
  ASSERT_FALSE(c->Initialize(nullptr));
  auto s = fixture::ProcessSetupFor(512, 44100);
  ASSERT_FALSE(c->SetupProcessing(&s));
  const framework::process::Context* ctx = c->currentContext();
  const int initCalls = p->initCalls;

  auto big = fixture::ProcessSetupFor(maxSetupBlockSize, 96000);  // 4 MiB work buffers
  alloccount::FailAbove(1u << 20);  // fail requests above 1 MiB
  errs::Error e = c->SetupProcessing(&big);
  alloccount::FailAbove(0);
  EXPECT_TRUE(e);
  EXPECT_EQ(c->maxBlockSize(), 512);
  EXPECT_EQ(c->sampleRate(), 44100.0);
  EXPECT_EQ(c->currentContext(), ctx);
  EXPECT_EQ(p->initCalls, initCalls);  // the processor was not re-initialised
}

}  // namespace
}  // namespace plugin
