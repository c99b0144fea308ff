// The audio thread's calls allocate nothing: processing (also when the
// polynomial is rebuilt), automation and program switches.
#include <gtest/gtest.h>

#include <vector>

#include "pkg/alloccount/alloccount.h"
#include "pkg/framework/param/param.h"
#include "plugins/distortion/tessaran/program_processor_testing.h"

namespace tessaran {
namespace {

TEST(AudioThread, AllocatesNothing) {
  auto p = newProgramProcessorWithProgramParameter();
  ASSERT_NE(p, nullptr);
  framework::param::Parameter* program = p->GetParameters()->GetOK(programParameterID);
  ASSERT_NE(program, nullptr);
  ASSERT_FALSE(p->Initialize(48000, 256));
  std::vector<float> in(256, 0.25f), outL(256), outR(256), mono(256);
  auto stereo = framework::process::NewContext(256, p->GetParameters());
  stereo->Input = {in, in};
  stereo->Output = {outL, outR};
  auto single = framework::process::NewContext(256, p->GetParameters());
  single->Input = {in};
  single->Output = {mono};

  // The count starts after the contexts, buffers and Initialize, whose allocations are allowed;
  // whatever the loop allocates shows in the final comparison.
  const long before = alloccount::Count();
  for (int i = 0; i < 50; ++i) {
    // A different control changes before each pair of blocks, with values cycling from 0 to 6/7,
    // so processing has new settings to take up each time.
    p->AutomationParameterChanged(static_cast<uint32_t>(i % controlCount), (i % 7) / 7.0);
    p->ProcessAudio(*stereo);
    p->ProcessAudio(*single);
    // Every tenth round switches program both ways, by a direct call and through the program
    // parameter, and later blocks then run with the result.
    if (i % 10 == 0) {
      p->ApplyFactoryProgram((i / 10) % programCount);
      program->SetPlain((i / 10) % programCount);
    }
  }
  EXPECT_EQ(alloccount::Count(), before);
}

}  // namespace
}  // namespace tessaran
