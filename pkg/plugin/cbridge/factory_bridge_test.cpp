#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/classes.h"
#include "pkg/plugin/cbridge/fixture_test.h"
#include "pkg/plugin/cbridge/registry.h"
#include "pkg/plugin/cbridge/startup.h"
#include "pkg/vst3/stream.h"

void plugin::cbridge::ModuleInit() {
  SetFactoryInfo({"Tests", "https://example.org", ""});
  std::vector<std::shared_ptr<plugin::Plugin>> classes{std::make_shared<cbridgetest::testPlugin>()};
  if (auto err = RegisterClasses(classes)) throw std::runtime_error(err.Message());
}

namespace {

using namespace cbridgetest;
using vst3::kInvalidArgument;
using vst3::kNoInterface;
using vst3::kResultFalse;
using vst3::kResultOk;

TEST(CFactory, IsSharedAndRecreatedAfterTheLastRelease) {
  vst3::IPluginFactory* a = GetPluginFactory();
  vst3::IPluginFactory* b = GetPluginFactory();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->vtbl->release(a), 1u);
  EXPECT_EQ(b->vtbl->release(b), 0u);
  vst3::IPluginFactory* c = GetPluginFactory();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->vtbl->addRef(c), 2u);  // a fresh object with one reference
  c->vtbl->release(c);
  c->vtbl->release(c);
}

TEST(CFactory, ConcurrentFirstCallsMakeOneFactory) {
  for (int round = 0; round < 20; ++round) {
    std::vector<vst3::IPluginFactory*> got(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = GetPluginFactory(); });
    for (auto& t : threads) t.join();
    for (auto* f : got) EXPECT_EQ(f, got[0]);
    threads.clear();
    for (auto* f : got) threads.emplace_back([f] { f->vtbl->release(f); });
    for (auto& t : threads) t.join();
  }
}

TEST(CFactory, ReleaseRacingACallForTheFactoryNeverUsesAFreedOne) {
  for (int round = 0; round < 200; ++round) {
    vst3::IPluginFactory* held = GetPluginFactory();
    vst3::IPluginFactory* other = nullptr;
    std::thread t([&] { other = GetPluginFactory(); });
    held->vtbl->release(held);
    t.join();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->vtbl->countClasses(other), 1);
    other->vtbl->release(other);
  }
}

TEST(CFactory, ModuleEntryAndExitAlwaysSucceed) {
  EXPECT_TRUE(ModuleEntry(nullptr));
  EXPECT_TRUE(ModuleEntry(nullptr));
  EXPECT_TRUE(ModuleExit());
  EXPECT_TRUE(ModuleExit());
}

TEST(CFactory, CreatedInstanceHasOneReference) {
  instance inst;
  ASSERT_NE(inst.c, nullptr);
  EXPECT_EQ(inst.c->refCount.load(), 1);
}

TEST(CFactory, RefusedInterfaceLeavesNoInstance) {
  vst3::IPluginFactory* f = GetPluginFactory();
  void* obj = &obj;
  const vst3::Tuid cid = testClassID();
  const size_t before = made().size();
  EXPECT_EQ(f->vtbl->createInstance(f, cid.data(), vst3::kIID_IPlugView.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(made().size(), before + 1);
  EXPECT_EQ(made().back()->destroyed, 1);
  f->vtbl->release(f);
}

TEST(InstanceRegistry, IDsCountFromOneAndAreNeverReused) {
  auto first = std::make_unique<instance>();
  instance second;
  const uintptr_t a = first->id();
  EXPECT_EQ(second.id(), a + 1);
  first.reset();
  instance third;
  EXPECT_EQ(third.id(), a + 2);
  EXPECT_EQ(plugin::cbridge::getComponent(a), nullptr);
  EXPECT_EQ(plugin::cbridge::getComponent(0), nullptr);
  EXPECT_NE(plugin::cbridge::getComponent(third.id()), nullptr);
  // Each entry knows its C object, and its instance knows the entry.
  for (const instance* i : {&second, &third}) {
    plugin::cbridge::componentWrapper* w = plugin::cbridge::getWrapper(i->id());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->handle, i->c);
    EXPECT_EQ(w->component->wrapper(), w);
  }
}

TEST(InstanceRegistry, ReleaseTerminatesOnceAndIgnoresUnknownIDs) {
  instance inst;
  const uintptr_t id = inst.id();
  processorSwitches* sw = inst.sw;
  // Terminate by the host first; the final release asks again, the processor
  // was already terminated once.
  EXPECT_EQ(inst.component()->vtbl->terminate(inst.component()), kResultOk);
  inst.release();
  EXPECT_EQ(sw->terminates, 1);
  BridgeReleaseComponent(id);
  BridgeReleaseComponent(0);
  EXPECT_EQ(sw->terminates, 1);
}

TEST(InstanceRegistry, ReleasedIDsTakeTheFailurePath) {
  instance inst;
  const uintptr_t id = inst.id();
  inst.release();
  vst3::ProcessSetup setup{0, 0, 512, 48000};
  EXPECT_EQ(BridgeComponentInitialize(id, nullptr), kResultFalse);
  EXPECT_EQ(BridgeComponentSetActive(id, 1), kResultFalse);
  EXPECT_EQ(BridgeAudioSetupProcessing(id, &setup), kResultFalse);
  EXPECT_EQ(BridgeAudioProcess(id, nullptr), kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParameterCount(id), 0);
  EXPECT_EQ(BridgeEditControllerNormalizedParamToPlain(id, 0, 0.3), 0.3);
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id, 0), 0.0);
  EXPECT_EQ(BridgeFactoryProgramListCount(id), 0);
  EXPECT_EQ(BridgeEditControllerCreateView(id, nullptr, nullptr), 0u);
}

TEST(InstanceRegistry, LookupsRaceWithCreationAndRelease) {
  instance stable;
  const uintptr_t id = stable.id();
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) ASSERT_NE(plugin::cbridge::getComponent(id), nullptr);
    });
  }
  for (int i = 0; i < 200; ++i) instance churn;
  stop = true;
  for (auto& t : readers) t.join();
}

TEST(HandlerWrapper, HeldOnceReplacedAndReleasedAtFinalRelease) {
  vst3host::ComponentHandler h1, h2;
  {
    instance inst;
    vst3::IEditController* ec = inst.controller();
    EXPECT_EQ(ec->vtbl->setComponentHandler(ec, h1.handler()), kResultOk);
    EXPECT_EQ(h1.refs.load(), 2);
    EXPECT_EQ(ec->vtbl->setComponentHandler(ec, h1.handler()), kResultOk);
    EXPECT_EQ(h1.refs.load(), 2);
    EXPECT_EQ(ec->vtbl->setComponentHandler(ec, h2.handler()), kResultOk);
    EXPECT_EQ(h1.refs.load(), 1);
    EXPECT_EQ(h2.refs.load(), 2);
    EXPECT_EQ(ec->vtbl->setComponentHandler(ec, nullptr), kResultOk);
    EXPECT_EQ(h2.refs.load(), 1);
    EXPECT_EQ(ec->vtbl->setComponentHandler(ec, h2.handler()), kResultOk);
  }
  EXPECT_EQ(h2.refs.load(), 1);
}

TEST(HandlerWrapper, MarkDirtyNeedsIComponentHandler2) {
  instance inst;
  plugin::cbridge::componentWrapper* w = plugin::cbridge::getWrapper(inst.id());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->markEditorDirty());  // no handler
  vst3host::ComponentHandler plain;
  plain.offersHandler2 = false;
  w->setComponentHandler(plain.handler());
  EXPECT_EQ(vst3::ErrorCode(w->markEditorDirty()), -1);
  vst3host::ComponentHandler full;
  w->setComponentHandler(full.handler());
  EXPECT_FALSE(w->markEditorDirty());
  ASSERT_EQ(full.edits.size(), 1u);
  EXPECT_EQ(full.edits[0].kind, "dirty");
  EXPECT_EQ(full.refs.load(), 2);  // the queried IComponentHandler2 was given back
  w->setComponentHandler(nullptr);
}

}  // namespace
