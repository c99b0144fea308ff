/*
 * Tests the exported entry points and the factory object: sharing, re-creation after the last
 * release, use from several threads, and the failure paths of createInstance. The counts expected
 * here hold only if each test gives back every factory reference it took, since the factory is
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "bridge/fixture_test.h"
#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/startup.h"

// Supplies the start-up hook for this test program and registers the test class that
// createInstance looks up.
void plugin::cbridge::ModuleInit() { cbridgetest::RegisterTestClasses(); }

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
  // Two calls gave two references to one object, so the releases return 1 and then 0, and the
  // second one frees it.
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
    // Each thread writes only its own element of got, so the vector needs no lock.
    for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = GetPluginFactory(); });
    for (auto& t : threads) t.join();
    for (auto* f : got) EXPECT_EQ(f, got[0]);
    threads.clear();
    // The eight releases also run in parallel and bring the count to zero, so the next round
    // starts again without a factory.
    for (auto* f : got) threads.emplace_back([f] { f->vtbl->release(f); });
    for (auto& t : threads) t.join();
  }
}

// Either order is fine: the new call may join the old factory before it is released, or find none
// and build another. Both must give a working object.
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
  // The class is known but its component does not offer IPlugView, so an instance is made first
  // and then dropped.
  EXPECT_EQ(f->vtbl->createInstance(f, cid.data(), vst3::kIID_IPlugView.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(made().size(), before + 1);
  // The record's last release must have destroyed the instance exactly once.
  EXPECT_EQ(made().back()->destroyed, 1);
  f->vtbl->release(f);
}

// The component record is made first and given back when the class is
// unknown: no instance, no ID taken.
TEST(CFactory, UnknownClassGivesNoInterfaceAndNoInstance) {
  instance before;
  vst3::IPluginFactory* f = GetPluginFactory();
  const size_t made0 = made().size();
  void* obj = &obj;
  // An ID of the right length, 16 bytes, that no class is registered under.
  EXPECT_EQ(f->vtbl->createInstance(f, "0123456789abcdef", vst3::kIID_IComponent.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  const vst3::Tuid cid = testClassID();
  obj = &obj;
  EXPECT_EQ(f->vtbl->createInstance(f, nullptr, vst3::kIID_IComponent.data(), &obj), kInvalidArgument);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(f->vtbl->createInstance(f, cid.data(), vst3::kIID_IComponent.data(), nullptr), kInvalidArgument);
  EXPECT_EQ(made().size(), made0);
  f->vtbl->release(f);
  instance after;
  // IDs are handed out in sequence, so the next number shows that none of the three refused calls
  // used one up.
  EXPECT_EQ(after.id(), before.id() + 1);
}

}  // namespace
