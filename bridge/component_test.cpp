/*
 * Drives an instance through the same function tables a host would use and checks what comes back.
 * The fixture creates it through the C factory and gives access to switches inside the test
 * processor, which make chosen calls throw. The tests cover failures turned into result codes, the
 * shared reference count, latency changes after a state load, and parameter texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "bridge/fixture_test.h"

namespace {

using namespace cbridgetest;
using testing::HasSubstr;
using vst3::kInvalidArgument;
using vst3::kResultFalse;
using vst3::kResultOk;

// A throw inside the instance must come back as kResultFalse with a line on stderr naming the
// bridge function, and must not cross into the host.
TEST(ComponentBridge, FailuresInsideTheInstanceAreCaughtAndReported) {
  instance inst;
  inst.sw->throwOnInitialize = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(inst.component()->vtbl->initialize(inst.component(), nullptr), kResultFalse);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("zelmor: panic in BridgeComponentInitialize: boom"));

  // The same instance is used again, which shows that a caught failure does not block a later,
  // successful initialize.
  inst.sw->throwOnInitialize = false;
  ASSERT_EQ(inst.component()->vtbl->initialize(inst.component(), nullptr), kResultOk);
  inst.sw->throwOnSetActive = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(inst.component()->vtbl->setActive(inst.component(), 1), kResultFalse);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("zelmor: panic in BridgeComponentSetActive: index 9 out of range"));
}

// After a failed process call the output must be silent, not left with old samples that the host
// would play.
TEST(ComponentBridge, FailureInAProcessCallLeavesSilence) {
  instance inst;
  vst3::IAudioProcessor* ap = inst.audio();
  // Follows the VST3 call order: initialize, setupProcessing, setActive, setProcessing, then
  // process.
  ASSERT_EQ(inst.component()->vtbl->initialize(inst.component(), nullptr), kResultOk);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 64, 48000};
  ASSERT_EQ(ap->vtbl->setupProcessing(ap, &setup), kResultOk);
  ASSERT_EQ(inst.component()->vtbl->setActive(inst.component(), 1), kResultOk);
  ASSERT_EQ(ap->vtbl->setProcessing(ap, 1), kResultOk);

  // The outputs start at 3, a value the processor is not expected to produce, so an untouched
  // buffer would show.
  std::vector<float> in(64, 0.5f), l(64, 3), r(64, 3);
  // Both input channels read the same buffer, while the two outputs are separate so each can be
  // checked.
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
  // Proves that real audio was written first; the zeros expected below must therefore come from
  // the failing call.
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

TEST(ComponentObject, InterfacesShareOneCount) {
  instance inst;
  vst3::IAudioProcessor* ap = inst.audio();
  void* obj = nullptr;
  // The query starts from the audio interface and asks for the controller, so it crosses from one
  // sub-record to another. The count goes from 1 to 2, and releasing through the controller brings
  // it back to 1.
  ASSERT_EQ(ap->vtbl->queryInterface(ap, vst3::kIID_IEditController.data(), &obj), kResultOk);
  EXPECT_EQ(obj, inst.controller());
  EXPECT_EQ(inst.c->refCount.load(), 2);
  auto* ec = static_cast<vst3::IEditController*>(obj);
  EXPECT_EQ(ec->vtbl->release(ec), 1u);
  // Neither the program list nor a MIDI mapping without the processor's help.
  for (const vst3::Tuid* iid : {&vst3::kIID_IMidiMapping, &vst3::kIID_IUnitInfo}) {
    // Any non-null value will do here; it shows that the refused query really writes null.
    obj = &obj;
    EXPECT_EQ(inst.component()->vtbl->queryInterface(inst.component(), iid->data(), &obj), vst3::kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  EXPECT_EQ(inst.component()->vtbl->queryInterface(inst.component(), nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(inst.c->refCount.load(), 1);
}

// Loads state into b twice: first one that matches its current settings, then one that changes the
// latency. Only the second may reach the handler, and just once.
TEST(ComponentBridge, StateLoadThatChangesTheLatencyRestartsTheComponentOnce) {
  instance a, b;
  vst3::vst3test::ComponentHandler handler;
  ASSERT_EQ(b.controller()->vtbl->setComponentHandler(b.controller(), handler.handler()), kResultOk);
  vst3::vst3test::MemoryStream same;
  ASSERT_EQ(a.component()->vtbl->getState(a.component(), same.stream()), kResultOk);
  // Writing left the position at the end of the stream, so it is moved back before reading.
  same.pos = 0;
  ASSERT_EQ(b.component()->vtbl->setState(b.component(), same.stream()), kResultOk);
  EXPECT_TRUE(handler.edits.empty());

  ASSERT_EQ(a.controller()->vtbl->setParamNormalized(a.controller(), 1, 0.5), kResultOk);  // 50 samples
  vst3::vst3test::MemoryStream changed;
  ASSERT_EQ(a.component()->vtbl->getState(a.component(), changed.stream()), kResultOk);
  changed.pos = 0;
  // This load goes through the controller, the earlier one through the component, so both paths
  // are used.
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
  // Filled with a non-zero pattern, so the empty units text below passes only if the call wrote
  // the terminator.
  std::memset(&info, 0x55, sizeof info);
  ASSERT_EQ(ec->vtbl->getParameterInfo(ec, 1, &info), kResultOk);
  EXPECT_EQ(info.id, 1u);
  EXPECT_EQ(std::u16string(info.title), u"Delay");
  EXPECT_EQ(info.units[0], 0);
  // Index 2 lies past the last parameter and must be refused.
  EXPECT_EQ(ec->vtbl->getParameterInfo(ec, 2, &info), kResultFalse);
  vst3::String128 s{};
  // Goes from value to text and back: 0.25 must return within 1e-6, so the text has to keep enough
  // digits.
  ASSERT_EQ(ec->vtbl->getParamStringByValue(ec, 1, 0.25, s), kResultOk);
  double v = 0;
  ASSERT_EQ(ec->vtbl->getParamValueByString(ec, 1, s, &v), kResultOk);
  EXPECT_NEAR(v, 0.25, 1e-6);
}

}  // namespace
