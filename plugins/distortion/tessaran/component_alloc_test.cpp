// The product's blocks through the component allocate nothing, program
// switches included.
#include <gtest/gtest.h>

#include "pkg/alloccount/alloccount.h"
#include "pkg/plugin/component.h"
#include "pkg/plugin/fixture_test.h"
#include "pkg/vst3/vst3test/host_objects.h"
#include "plugins/distortion/tessaran/program_processor.h"

namespace tessaran {
namespace {

TEST(ComponentAllocation, ProductBlockAllocatesNothing) {
  std::unique_ptr<plugin::componentImpl> c = plugin::fixture::Make(newProgramProcessor());
  ASSERT_NE(c, nullptr);
  ASSERT_NO_FATAL_FAILURE(plugin::fixture::StartProcessing(*c, 512));

  plugin::fixture::HostAudio in({2}, 512), out({2}, 512);
  vst3::vst3test::ParameterChanges changes;
  // The changes fall at several offsets inside the 512 frame block, with the program switch last,
  // at 384.
  changes.AddQueue(2, {{0, 0.9}, {128, 0.1}});
  changes.AddQueue(24, {{256, 0.5}});
  changes.AddQueue(programParameterID, {{384, 1.0}});
  vst3::vst3test::EventList events;
  events.AddNote(true, 7, 0, 60, 0.5f);
  vst3::ProcessData d = plugin::fixture::Data(512, &in, &out);
  d.inputParameterChanges = changes.changes();
  d.inputEvents = events.list();
  // Anything allocated once on first use happens here, before the counter is read.
  ASSERT_FALSE(c->Process(&d));  // warm-up
  ASSERT_FALSE(c->SetParamNormalized(programParameterID, 0.0));  // queued
  // This copy has the same buffers and notes but no parameter changes, so the queued selection is
  // the only switch in its block.
  vst3::ProcessData plain = d;
  plain.inputParameterChanges = nullptr;

  const long before = alloccount::Count();
  EXPECT_FALSE(c->Process(&plain));  // applies the queued program 0
  EXPECT_FALSE(c->Process(&d));      // applies program 2 at 384
  EXPECT_EQ(alloccount::Count() - before, 0);
  // Normalised 1.0 is the last program, plain value 2. This shows that the switch really took
  // place, so the zero count does not come from a skipped change.
  EXPECT_EQ(c->NormalizedParamToPlain(programParameterID, c->GetParamNormalized(programParameterID)), 2.0);
}

}  // namespace
}  // namespace tessaran
