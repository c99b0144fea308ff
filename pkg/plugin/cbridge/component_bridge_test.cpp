#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/fixture_test.h"
#include "pkg/plugin/cbridge/guard.h"

namespace {

using namespace cbridgetest;
using testing::HasSubstr;
using vst3::kInvalidArgument;
using vst3::kResultFalse;
using vst3::kResultOk;

TEST(PanicGuard, PrintsTheOperationTheFailureAndAStack) {
  testing::internal::CaptureStderr();
  const vst3::tresult r = plugin::cbridge::recoverPanicResult("BridgeTest", []() -> vst3::tresult {
    throw std::logic_error("nil pointer");
  });
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, kResultFalse);
  EXPECT_EQ(out.rfind("zelmor: panic in BridgeTest: nil pointer\n", 0), 0u) << out;
  EXPECT_GT(out.size(), std::string("zelmor: panic in BridgeTest: nil pointer\n\n").size());  // the stack
  EXPECT_EQ(out.back(), '\n');
}

TEST(ComponentBridge, FailuresInsideTheInstanceAreCaughtAndReported) {
  instance inst;
  inst.sw->throwOnInitialize = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(inst.component()->vtbl->initialize(inst.component(), nullptr), kResultFalse);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("zelmor: panic in BridgeComponentInitialize: boom"));

  inst.sw->throwOnInitialize = false;
  ASSERT_EQ(inst.component()->vtbl->initialize(inst.component(), nullptr), kResultOk);
  inst.sw->throwOnSetActive = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(inst.component()->vtbl->setActive(inst.component(), 1), kResultFalse);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("zelmor: panic in BridgeComponentSetActive: index 9 out of range"));
}

TEST(ComponentBridge, FailureInAProcessCallLeavesSilence) {
  instance inst;
  vst3::IAudioProcessor* ap = inst.audio();
  ASSERT_EQ(inst.component()->vtbl->initialize(inst.component(), nullptr), kResultOk);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 64, 48000};
  ASSERT_EQ(ap->vtbl->setupProcessing(ap, &setup), kResultOk);
  ASSERT_EQ(inst.component()->vtbl->setActive(inst.component(), 1), kResultOk);
  ASSERT_EQ(ap->vtbl->setProcessing(ap, 1), kResultOk);

  std::vector<float> in(64, 0.5f), l(64, 3), r(64, 3);
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {l.data(), r.data()};
  vst3::AudioBusBuffers inBus{2, 0, {ins}}, outBus{2, 0, {outs}};
  vst3::ProcessData data{};
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = 64;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  ASSERT_EQ(ap->vtbl->process(ap, &data), kResultOk);
  EXPECT_EQ(l[10], 0.75f);

  inst.sw->throwInProcess = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ap->vtbl->process(ap, &data), kResultFalse);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("zelmor: panic in BridgeAudioProcess: audio failure"));
  for (size_t i = 0; i < 64; ++i) {
    ASSERT_EQ(l[i], 0.0f) << i;
    ASSERT_EQ(r[i], 0.0f) << i;
  }
}

TEST(ComponentBridge, ArgumentChecksBeforeTheInstance) {
  instance inst;
  int64_t stereo = 3;
  EXPECT_EQ(BridgeAudioSetBusArrangements(inst.id(), nullptr, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(BridgeAudioSetBusArrangements(inst.id(), &stereo, -1, &stereo, 1), kResultFalse);
  EXPECT_EQ(BridgeAudioGetBusArrangement(inst.id(), 1, 0, nullptr), kResultFalse);
  EXPECT_EQ(BridgeAudioSetupProcessing(inst.id(), nullptr), kResultFalse);
  EXPECT_EQ(BridgeComponentGetBusInfo(inst.id(), 0, 1, 0, nullptr), kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParameterInfo(inst.id(), 0, nullptr), kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParamStringByValue(inst.id(), 0, 0.5, nullptr), kResultOk);
  EXPECT_EQ(BridgeEditControllerGetParamValueByString(inst.id(), 0, nullptr, nullptr), kResultFalse);
  vst3::ParamID id = 77;
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(inst.id(), 0, 0, 7, nullptr), kResultFalse);
  EXPECT_EQ(BridgeGetMIDIControllerAssignment(inst.id(), 0, 0, 7, &id), kResultFalse);  // no mapper
  EXPECT_EQ(id, 77u);
  void* obj = &obj;
  EXPECT_EQ(inst.component()->vtbl->queryInterface(inst.component(), vst3::kIID_IMidiMapping.data(), &obj),
            vst3::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(inst.component()->vtbl->queryInterface(inst.component(), nullptr, &obj), kInvalidArgument);
}

TEST(ComponentBridge, StateLoadThatChangesTheLatencyRestartsTheComponentOnce) {
  instance a, b;
  vst3host::ComponentHandler handler;
  ASSERT_EQ(b.controller()->vtbl->setComponentHandler(b.controller(), handler.handler()), kResultOk);
  vst3host::MemoryStream same;
  ASSERT_EQ(a.component()->vtbl->getState(a.component(), same.stream()), kResultOk);
  same.pos = 0;
  ASSERT_EQ(b.component()->vtbl->setState(b.component(), same.stream()), kResultOk);
  EXPECT_TRUE(handler.edits.empty());

  ASSERT_EQ(a.controller()->vtbl->setParamNormalized(a.controller(), 1, 0.5), kResultOk);  // 50 samples
  vst3host::MemoryStream changed;
  ASSERT_EQ(a.component()->vtbl->getState(a.component(), changed.stream()), kResultOk);
  changed.pos = 0;
  ASSERT_EQ(b.controller()->vtbl->setState(b.controller(), changed.stream()), kResultOk);
  ASSERT_EQ(handler.edits.size(), 1u);
  EXPECT_EQ(handler.edits[0].kind, "restart");
  EXPECT_EQ(handler.edits[0].value, vst3::kLatencyChanged);
  EXPECT_EQ(b.audio()->vtbl->getLatencySamples(b.audio()), 50u);
}

TEST(ComponentBridge, ParameterTextsCrossAsUtf16) {
  instance inst;
  vst3::IEditController* ec = inst.controller();
  vst3::ParameterInfo info;
  std::memset(&info, 0x55, sizeof info);
  ASSERT_EQ(ec->vtbl->getParameterInfo(ec, 1, &info), kResultOk);
  EXPECT_EQ(info.id, 1u);
  EXPECT_EQ(std::u16string(info.title), u"Delay");
  EXPECT_EQ(info.units[0], 0);
  EXPECT_EQ(ec->vtbl->getParameterInfo(ec, 2, &info), kResultFalse);
  vst3::String128 s{};
  ASSERT_EQ(ec->vtbl->getParamStringByValue(ec, 1, 0.25, s), kResultOk);
  double v = 0;
  ASSERT_EQ(ec->vtbl->getParamValueByString(ec, 1, s, &v), kResultOk);
  EXPECT_NEAR(v, 0.25, 1e-6);
}

}  // namespace
