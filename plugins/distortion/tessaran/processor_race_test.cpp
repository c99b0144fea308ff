// The audio thread processes and switches programs while the UI thread edits
// parameters and saves the programs: no lock, no race, and the output stays
// finite.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "pkg/framework/param/param.h"
#include "plugins/distortion/tessaran/program_processor_testing.h"

namespace tessaran {
namespace {

// The main thread plays the UI and the lambda is the audio thread. The checks see only non-finite
// output and a wrong state size; a data race need not fail them and is best looked for under a
// tool such as ThreadSanitizer.
TEST(ProcessorRace, ProcessingWhileTheUiEditsAndSaves) {
  auto p = newProgramProcessorWithProgramParameter();
  ASSERT_NE(p, nullptr);
  framework::param::Parameter* program = p->GetParameters()->GetOK(programParameterID);
  ASSERT_NE(program, nullptr);
  ASSERT_FALSE(p->Initialize(48000, 64));

  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    std::vector<float> in(64), outL(64), outR(64);
    for (size_t k = 0; k < in.size(); ++k) in[k] = std::sin(0.1f * k);
    auto ctx = framework::process::NewContext(64, p->GetParameters());
    ctx->Input = {in, in};
    ctx->Output = {outL, outR};
    for (int block = 0; block < 3000; ++block) {
      // Makes 75 switches, cycling through programs 0, 1 and 2. The program is applied before the
      // parameter moves, because the bank stores the live edits into the program the parameter
      // still names.
      if (block % 40 == 0) {
        const int32_t index = (block / 40) % programCount;
        p->ApplyFactoryProgram(index);
        program->SetPlain(index);
      }
      p->ProcessAudio(*ctx);
      // Both channels get the same input and the same polynomial, so the left one speaks for both.
      for (float v : outL) {
        if (!std::isfinite(v)) finite.store(false);
      }
    }
    done.store(true);
  });

  std::mt19937 rng(3);
  std::uniform_real_distribution<double> value(0, 1);
  std::uniform_int_distribution<uint32_t> id(0, controlCount - 1);
  for (int i = 0; i < 100000 && !done.load(); ++i) {
    const uint32_t which = id(rng);
    const double v = value(rng);
    p->controls()[which]->SetNormalized(v);
    p->ControllerParameterChanged(which, v);
    if (i % 16 == 0) {
      std::vector<uint8_t> part;
      iox::BytesWriter w(part);
      ASSERT_FALSE(p->SaveCustomState(w));
      // 4 bytes of tag plus 3 programs x 25 values x 8 bytes.
      ASSERT_EQ(part.size(), 604u);
    }
  }
  audio.join();
  EXPECT_TRUE(finite.load());
}

}  // namespace
}  // namespace tessaran
