/*
 * Covers the neutral defaults of BaseProcessor, the bus configuration passed in, and the order and
 * error results of the hooks. The hooks append to a string, so one comparison checks both which
 * ran and in what order.
 */
#include "pkg/framework/plugin/base_processor.h"

#include <gtest/gtest.h>

#include <string>

namespace framework::plugin {
namespace {

// The base class leaves ProcessAudio to its subclasses, so this supplies the minimum needed to
// create one.
class Passive final : public BaseProcessor {
 public:
  using BaseProcessor::BaseProcessor;
  void ProcessAudio(process::Context& ctx) override { ctx.Clear(); }
};

TEST(BaseProcessorTest, Defaults) {
  Passive p;
  auto buses = p.GetBuses();
  ASSERT_NE(buses, nullptr);
  EXPECT_EQ(buses->GetBusInfo(0, 0, 0)->Name, "Stereo In");
  EXPECT_EQ(buses->GetBusInfo(0, 1, 0)->Name, "Stereo Out");
  ASSERT_NE(p.GetParameters(), nullptr);
  EXPECT_EQ(p.GetParameters()->Count(), 0);
  EXPECT_EQ(&p.Parameters(), p.GetParameters().get());
  EXPECT_EQ(p.GetLatencySamples(), 0);
  EXPECT_EQ(p.GetTailSamples(), 0);
  EXPECT_EQ(p.SampleRate(), 0);
  // With no hooks set, both calls still succeed and the rate is stored.
  EXPECT_FALSE(p.Initialize(44100, 512));
  EXPECT_EQ(p.SampleRate(), 44100);
  EXPECT_FALSE(p.SetActive(true));
  EXPECT_FALSE(p.SetActive(false));
}

TEST(BaseProcessorTest, KeepsGivenConfiguration) {
  auto config = bus::NewBuilder().WithAudioOutput("Mono", 1).MustBuild();
  Passive p(config);
  // Compares pointers: the processor keeps the given object itself.
  EXPECT_EQ(p.GetBuses(), config);
}

TEST(BaseProcessorTest, Hooks) {
  Passive p;
  std::string calls;
  const errs::Error failure = errs::New("hook failed");
  p.OnInitialize([&](double rate, int32_t block) {
    calls += "init(" + std::to_string(static_cast<int>(rate)) + "," + std::to_string(block) + ")";
    // Only the second call below fails, with a block size of 4096.
    return block > 1000 ? failure : errs::Error();
  });
  p.OnReset([&] { calls += "reset "; });
  p.OnSetActive([&](bool active) {
    calls += active ? "on " : "off ";
    return errs::Error();
  });

  EXPECT_FALSE(p.Initialize(48000, 64));
  EXPECT_EQ(p.Initialize(96000, 4096), failure);
  EXPECT_EQ(p.SampleRate(), 96000);  // stored before the hook runs
  EXPECT_EQ(calls, "init(48000,64)init(96000,4096)");

  calls.clear();
  EXPECT_FALSE(p.SetActive(true));
  EXPECT_FALSE(p.SetActive(false));
  // Activation runs no reset; deactivation runs it ahead of the activation hook.
  EXPECT_EQ(calls, "on reset off ");
}

TEST(BaseProcessorTest, SetActiveReturnsHookError) {
  Passive p;
  const errs::Error failure = errs::New("busy");
  p.OnSetActive([&](bool) { return failure; });
  EXPECT_EQ(p.SetActive(true), failure);
}

}  // namespace
}  // namespace framework::plugin
