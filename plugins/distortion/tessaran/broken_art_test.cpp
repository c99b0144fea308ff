// An editor built over broken caption art: the failure is printed once and
// every attach fails with it; nothing is opened or started.
#include <gtest/gtest.h>

#include <algorithm>

#include "plugins/distortion/tessaran/editor.h"

namespace tessaran {
namespace {

// Reports each parameter as unregistered and accepts edits without storing them.
class noParameters : public plugin::EditorParameters {
 public:
  std::pair<double, bool> Normalized(uint32_t) const override { return {0, false}; }
  errs::Error BeginEdit(uint32_t) override { return {}; }
  errs::Error PerformEdit(uint32_t, double) override { return {}; }
  errs::Error EndEdit(uint32_t) override { return {}; }
};

// Counts timer requests, so the test can tell that a failed attach stopped before it reached the
// host.
class countingContext : public plugin::EditorContext {
 public:
  plugin::EditorParameters& Parameters() override { return params; }
  errs::Error RequestResize(plugin::EditorSize) override { return {}; }
  errs::Result<plugin::StopTimer> StartTimer(std::chrono::nanoseconds, plugin::TimerTick) override {
    ++timers;
    return plugin::StopTimer([] {});
  }
  errs::Error MarkDirty() override { return {}; }
  noParameters params;
  int timers = 0;
};

TEST(BrokenArt, AttachFailsAndTheFailureIsPrintedOnce) {
  auto ctx = std::make_shared<countingContext>();
  ::testing::internal::CaptureStderr();
  // Two editions with two attempts each make four failed attaches, yet one printed line is
  // expected, so the load result must be shared between views and not reported again.
  for (waveshaperClass edition : {0, 2}) {
    waveshaperX11 view(ctx, edition);
    for (int attempt = 0; attempt < 2; ++attempt) {
      // The platform name and a nonzero parent are needed to get past the argument check, which
      // comes before the art check and has its own error.
      EXPECT_EQ("invalid embedded Tessaran caption art",
                view.Attach("X11EmbedWindowID", 0x1234).Message());
      EXPECT_EQ(nullptr, view.window);
      EXPECT_FALSE(view.controls.attached);
    }
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("tessaran: invalid embedded Tessaran caption art\n", err);
  EXPECT_EQ(0, ctx->timers);
  // Captions and dials load separately: one can fail while the other stays usable.
  EXPECT_FALSE(captionImages());
  EXPECT_TRUE(dialImages());  // the dial art is fine
}

}  // namespace
}  // namespace tessaran
