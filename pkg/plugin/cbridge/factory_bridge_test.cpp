/*
 * Exercises the instance registry and the reference counting of host handlers, mostly through the
 * exported bridge functions, with getWrapper and getComponent used to look at the entries behind
 * the IDs. Instances come from the fixture, whose made() list keeps each processor's switches
 * after the processor is gone, so counters can be read after a release. IDs and made() are shared
 * by the whole process and carry over between tests, so expectations are relative to values read
 * within the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/fixture_test.h"
#include "pkg/plugin/cbridge/registry.h"
#include "pkg/plugin/cbridge/startup.h"
#include "pkg/vst3/stream.h"
#include "pkg/vst3/vst3test/host_objects.h"

// WaitStarted runs this on the first bridge call, so no test has to register classes itself. A
// throw here would make creation return 0 in every test.
void plugin::cbridge::ModuleInit() { cbridgetest::RegisterTestClasses(); }

namespace {

using namespace cbridgetest;
using vst3::kResultFalse;
using vst3::kResultOk;

// With a as the first ID, the next instances get a+1 and a+2 although a is released in between,
// and a+3 follows the two failed creations. This holds only while no other thread creates
// instances.
TEST(InstanceRegistry, IDsCountFromOneAndAreNeverReused) {
  auto first = std::make_unique<bridgeInstance>();
  bridgeInstance second;
  const uintptr_t a = first->id;
  ASSERT_NE(a, 0u);
  EXPECT_EQ(second.id, a + 1);
  first.reset();
  bridgeInstance third;
  EXPECT_EQ(third.id, a + 2);
  EXPECT_EQ(plugin::cbridge::getComponent(a), nullptr);
  EXPECT_EQ(plugin::cbridge::getComponent(0), nullptr);
  EXPECT_NE(plugin::cbridge::getComponent(third.id), nullptr);
  // A class that is not registered files nothing and takes no ID.
  const size_t made0 = made().size();
  // The literal supplies 16 bytes because the class ID is read as a fixed-size block, not as a
  // string.
  EXPECT_EQ(BridgeCreateInstance("0123456789abcdef"), 0u);
  EXPECT_EQ(BridgeCreateInstance(nullptr), 0u);
  // An unchanged list shows that CreateProcessor was not called for either request.
  EXPECT_EQ(made().size(), made0);
  bridgeInstance fourth;
  EXPECT_EQ(fourth.id, a + 3);
  // Each instance knows its entry.
  for (const bridgeInstance* i : {&second, &third, &fourth}) {
    plugin::cbridge::componentWrapper* w = plugin::cbridge::getWrapper(i->id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->id, i->id);
    EXPECT_EQ(w->component->wrapper(), w);
  }
}

TEST(InstanceRegistry, ReleaseTerminatesOnceAndIgnoresUnknownIDs) {
  bridgeInstance inst;
  const uintptr_t id = inst.id;
  // Safe to read after the release: made() owns the switches, not the processor.
  processorSwitches* sw = inst.sw;
  // Terminate by the host first; the final release asks again, the processor
  // was already terminated once.
  EXPECT_EQ(BridgeComponentTerminate(id), kResultOk);
  // Also sets inst.id to 0, so the destructor does not release a second time.
  inst.release();
  EXPECT_EQ(sw->terminates, 1);
  BridgeReleaseComponent(id);
  BridgeReleaseComponent(0);
  EXPECT_EQ(sw->terminates, 1);
}

TEST(InstanceRegistry, ReleasedIDsTakeTheFailurePath) {
  bridgeInstance inst;
  const uintptr_t id = inst.id;
  inst.release();
  // The calls below must answer from the failed lookup alone. Most give kResultFalse or zero,
  // while the normalized-to-plain conversion hands its input, 0.3, back.
  vst3::ProcessSetup setup{0, 0, 512, 48000};
  EXPECT_EQ(BridgeComponentInitialize(id, nullptr), kResultFalse);
  EXPECT_EQ(BridgeComponentSetActive(id, 1), kResultFalse);
  EXPECT_EQ(BridgeAudioSetupProcessing(id, &setup), kResultFalse);
  EXPECT_EQ(BridgeAudioProcess(id, nullptr), kResultFalse);
  EXPECT_EQ(BridgeEditControllerGetParameterCount(id), 0);
  EXPECT_EQ(BridgeEditControllerNormalizedParamToPlain(id, 0, 0.3), 0.3);
  EXPECT_EQ(BridgeEditControllerGetParamNormalized(id, 0), 0.0);
  EXPECT_EQ(BridgeFactoryProgramListCount(id), 0);
  EXPECT_EQ(BridgeEditControllerCreateView(id, nullptr, nullptr, nullptr), 0u);
}

// The churn grows the table past several sizes while the readers look up.
TEST(InstanceRegistry, LookupsRaceWithCreationAndRelease) {
  bridgeInstance stable;
  const uintptr_t id = stable.id;
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) ASSERT_NE(plugin::cbridge::getComponent(id), nullptr);
    });
  }
  // IDs are not reused, so 200 short-lived instances need slots beyond 200 even though at most two
  // are alive at once. That is what forces the table to grow.
  for (int i = 0; i < 200; ++i) bridgeInstance churn;
  stop = true;
  // The readers use stop and id by reference, so they must end before this scope does.
  for (auto& t : readers) t.join();
}

// Instances filed and released on several threads at once each get their own
// ID and are found under it until released.
TEST(InstanceRegistry, ConcurrentCreationGivesDistinctIDs) {
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::vector<uintptr_t>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it. Each thread appends only to its own
    // inner vector, so ids needs no lock. The threads call BridgeCreateInstance directly, since
    // bridgeInstance reads made().back() outside the mutex that guards creation.
    threads.emplace_back([&, t] {
      const vst3::Tuid cid = testClassID();
      for (int i = 0; i < kEach; ++i) {
        const uintptr_t id = BridgeCreateInstance(cid.data());
        ASSERT_NE(id, 0u);
        plugin::cbridge::componentWrapper* w = plugin::cbridge::getWrapper(id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->id, id);
        ids[static_cast<size_t>(t)].push_back(id);
        // Even rounds release at once and odd rounds keep the instance, leaving 25 of 50 per
        // thread, 100 in all, for the check after the join.
        if (i % 2 == 0) {
          BridgeReleaseComponent(id);
          EXPECT_EQ(plugin::cbridge::getWrapper(id), nullptr);
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  std::vector<uintptr_t> all;
  for (const auto& v : ids) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  // Sorting puts equal IDs side by side, so finding no equal neighbours proves all are distinct.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  for (const auto& v : ids) {
    for (size_t i = 0; i < v.size(); ++i) {
      // An ID's position equals the round that made it, so odd positions must still be filed.
      EXPECT_EQ(plugin::cbridge::getWrapper(v[i]) != nullptr, i % 2 == 1) << v[i];
      if (i % 2 == 1) BridgeReleaseComponent(v[i]);
    }
  }
}

TEST(HandlerWrapper, HeldOnceReplacedAndReleasedAtFinalRelease) {
  // Declared outside the inner block so that both handlers outlive the instance holding a
  // reference to them. Each count starts at 1, and being held makes it 2.
  vst3::vst3test::ComponentHandler h1, h2;
  {
    bridgeInstance inst;
    const uintptr_t id = inst.id;
    EXPECT_EQ(BridgeEditControllerSetComponentHandler(id, h1.handler()), kResultOk);
    EXPECT_EQ(h1.refs.load(), 2);
    EXPECT_EQ(BridgeEditControllerSetComponentHandler(id, h1.handler()), kResultOk);
    // Setting the held handler again takes the new reference before dropping the old one: 2, 3,
    // then 2.
    EXPECT_EQ(h1.refs.load(), 2);
    EXPECT_EQ(BridgeEditControllerSetComponentHandler(id, h2.handler()), kResultOk);
    EXPECT_EQ(h1.refs.load(), 1);
    EXPECT_EQ(h2.refs.load(), 2);
    EXPECT_EQ(BridgeEditControllerSetComponentHandler(id, nullptr), kResultOk);
    EXPECT_EQ(h2.refs.load(), 1);
    EXPECT_EQ(BridgeEditControllerSetComponentHandler(id, h2.handler()), kResultOk);
  }
  // The instance left scope still holding h2, so its final release brought the count from 2 to 1.
  EXPECT_EQ(h2.refs.load(), 1);
}

TEST(HandlerWrapper, MarkDirtyNeedsIComponentHandler2) {
  bridgeInstance inst;
  plugin::cbridge::componentWrapper* w = plugin::cbridge::getWrapper(inst.id);
  ASSERT_NE(w, nullptr);
  // An Error converts to true when it holds a failure.
  EXPECT_TRUE(w->markEditorDirty());  // no handler
  vst3::vst3test::ComponentHandler plain;
  plain.offersHandler2 = false;
  w->setComponentHandler(plain.handler());
  EXPECT_EQ(vst3::ErrorCode(w->markEditorDirty()), -1);
  vst3::vst3test::ComponentHandler full;
  w->setComponentHandler(full.handler());
  EXPECT_FALSE(w->markEditorDirty());
  ASSERT_EQ(full.edits.size(), 1u);
  EXPECT_EQ(full.edits[0].kind, "dirty");
  EXPECT_EQ(full.refs.load(), 2);  // the queried IComponentHandler2 was given back
  // full is declared after inst and is destroyed first, so the wrapper must let go of it here.
  // Otherwise the final release would call into a dead object.
  w->setComponentHandler(nullptr);
}

}  // namespace
