/*
 * Drives the bridge functions as the C layer would, with a registry ID from the bridgeInstance
 * fixture. One test throws through the failure guard and reads what it prints to stderr. The other
 * passes null pointers and bad counts to a live instance, so the refusals come from argument or
 * feature checks and not from an unresolved ID.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/fixture_test.h"
#include "pkg/plugin/cbridge/guard.h"

namespace {

using namespace cbridgetest;
using vst3::kResultFalse;
using vst3::kResultOk;

TEST(PanicGuard, PrintsTheOperationTheFailureAndAStack) {
  testing::internal::CaptureStderr();
  const vst3::tresult r = plugin::cbridge::recoverPanicResult("BridgeTest", []() -> vst3::tresult {
    throw std::logic_error("nil pointer");
  });
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, kResultFalse);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(out.rfind("zelmor: panic in BridgeTest: nil pointer\n", 0), 0u) << out;
  EXPECT_GT(out.size(), std::string("zelmor: panic in BridgeTest: nil pointer\n\n").size());  // the stack
  EXPECT_EQ(out.back(), '\n');
}

TEST(ComponentBridge, ArgumentChecksBeforeTheInstance) {
  bridgeInstance inst;
  int64_t stereo = 3;
  EXPECT_EQ(BridgeAudioSetBusArrangements(inst.id, nullptr, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(BridgeAudioSetBusArrangements(inst.id, &stereo, -1, &stereo, 1), kResultFalse);
  EXPECT_EQ(BridgeAudioGetBusArrangement(inst.id, 1, 0, nullptr), kResultFalse);
  EXPECT_EQ(BridgeAudioSetupProcessing(inst.id, nullptr), kResultFalse);
  EXPECT_EQ(BridgeComponentGetBusInfo(inst.id, 0, 1, 0, nullptr), kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParameterInfo(inst.id, 0, nullptr), kResultFalse);
  // The one null output here that is not an error.
  EXPECT_EQ(BridgeEditControllerGetParamStringByValue(inst.id, 0, 0.5, nullptr), kResultOk);
  EXPECT_EQ(BridgeEditControllerGetParamValueByString(inst.id, 0, nullptr, nullptr), kResultFalse);
  // The 77 is a marker: finding it unchanged below proves that a refused assignment does not write
  // to the output.
  vst3::ParamID id = 77;
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(inst.id, 0, 0, 7, nullptr), kResultFalse);
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(inst.id, 0, 0, 7, &id), kResultFalse);  // no mapper
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(BridgeHasMIDIControllerMapping(inst.id), 0);
  EXPECT_EQ(BridgeFactoryProgramListCount(inst.id), 0);
}

}  // namespace
