// A module whose registration fails at start-up: the host survives and sees
// a module without a factory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "bridge/bridge.h"
#include "pkg/plugin/cbridge/bridge_functions.h"
#include "pkg/plugin/cbridge/classes.h"
#include "pkg/plugin/cbridge/startup.h"

namespace {

// Counts ModuleInit runs; four concurrent factory requests and a later ModuleEntry must leave it
// at 1.
int initRuns = 0;

}  // namespace

void plugin::cbridge::ModuleInit() {
  ++initRuns;
  // The empty class list makes registration fail, and the thrown text ends up after the "module
  // initialisation failed" prefix on stderr.
  if (auto err = errs::Prefix("Tessaran", RegisterClasses({}))) throw std::runtime_error(err.Message());
}

namespace {

TEST(ModuleStartup, FailedRegistrationPublishesNothingAndOffersNoFactory) {
  testing::internal::CaptureStderr();
  // Slots start as a non-null pointer, so a null afterwards must have come from GetPluginFactory.
  std::vector<vst3::IPluginFactory*> got(4, reinterpret_cast<vst3::IPluginFactory*>(1));
  std::vector<std::thread> threads;
  // The index is captured by value and each thread writes its own element, so the vector needs no
  // lock.
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = GetPluginFactory(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zelmor: module initialisation failed: Tessaran: register classes: at least one plugin is required\n");
  for (auto* f : got) EXPECT_EQ(f, nullptr);
  EXPECT_EQ(initRuns, 1);
  EXPECT_EQ(plugin::cbridge::factoryClasses(), nullptr);
  EXPECT_EQ(BridgeCountClasses(), 0);
  EXPECT_EQ(BridgeCreateInstance("0123456789abcdef"), 0u);
  // Entry and exit still report success after the failed start.
  EXPECT_TRUE(ModuleEntry(nullptr));
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(initRuns, 1);
}

}  // namespace
