/*
 * Checks the registry's order, duplicate handling and lookups, then runs a value writer against a
 * reader on two threads. Parameters come from a helper that names them after their ID.
 */
#include "pkg/framework/param/registry.h"

#include <gtest/gtest.h>

#include <thread>

#include "pkg/text/text.h"

namespace framework::param {
namespace {

std::shared_ptr<Parameter> Make(uint32_t id) { return New(id, text::Cat("P", id)).TryBuild().first; }

TEST(RegistryTest, AddKeepsInsertionOrder) {
  Registry r;
  EXPECT_FALSE(r.Add({Make(5), Make(1), Make(3)}));
  ASSERT_EQ(r.Count(), 3);
  EXPECT_EQ(r.GetByIndex(0)->ID, 5u);
  EXPECT_EQ(r.GetByIndex(1)->ID, 1u);
  EXPECT_EQ(r.GetByIndex(2)->ID, 3u);
  auto all = r.All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->ID, 5u);
  EXPECT_EQ(all[2]->ID, 3u);
  EXPECT_FALSE(r.Add({Make(9)}));
  EXPECT_EQ(all.size(), 3u);  // a snapshot
  EXPECT_EQ(r.GetByIndex(3)->ID, 9u);
}

TEST(RegistryTest, DuplicateStopsTheCall) {
  Registry r;
  // The second 0 ends the call: 0 and 1 stay registered, and 2 is never reached.
  errs::Error err = r.Add({Make(0), Make(1), Make(0), Make(2)});
  ASSERT_TRUE(err);
  EXPECT_TRUE(err.Is(ErrDuplicateID));
  EXPECT_EQ(err.Message(), "parameter ID already registered: 0");
  EXPECT_EQ(r.Count(), 2);
  EXPECT_EQ(r.GetOK(2), nullptr);

  // The first 25 is added before its twin fails, so the count rises from 2 to 3 despite the error.
  errs::Error again = r.Add({Make(25), Make(25)});
  EXPECT_EQ(again.Message(), "parameter ID already registered: 25");
  EXPECT_EQ(r.Count(), 3);
}

TEST(RegistryTest, Lookups) {
  Registry r;
  EXPECT_TRUE(r.All().empty());
  EXPECT_EQ(r.GetNormalized(4), (std::pair<double, bool>{0, false}));
  auto p = Make(4);
  ASSERT_FALSE(r.Add({p}));
  // The registry shares the parameter object, so a value set through p shows up in its lookups.
  p->SetNormalized(0.75);
  EXPECT_EQ(r.GetOK(4), p.get());
  EXPECT_EQ(r.GetNormalized(4), (std::pair<double, bool>{0.75, true}));
  EXPECT_EQ(r.GetOK(5), nullptr);
  for (int32_t i : {-1, 1, 1000}) EXPECT_EQ(r.GetByIndex(i), nullptr) << i;
}

TEST(RegistryTest, NullEntriesAreSkipped) {
  Registry r;
  // A null entry does not end the call; the parameter after it is still added.
  EXPECT_FALSE(r.Add({Make(1), nullptr, Make(2)}));
  EXPECT_EQ(r.Count(), 2);
}

TEST(RegistryTest, ConcurrentReadersAndValueWriters) {
  auto r = NewRegistry();
  std::vector<std::shared_ptr<Parameter>> params;
  for (uint32_t id = 0; id < 25; ++id) params.push_back(Make(id));
  // Registration finishes before the threads start, so they contend only on shared locks and on
  // the parameters' atomic values. Both are joined before r goes away.
  ASSERT_FALSE(r->Add(params));
  std::thread audio([&] {
    for (int k = 0; k < 20000; ++k) {
      if (Parameter* p = r->GetOK(static_cast<uint32_t>(k % 25))) p->SetNormalized((k % 100) / 100.0);
    }
  });
  std::thread ui([&] {
    for (int k = 0; k < 20000; ++k) {
      auto [v, ok] = r->GetNormalized(static_cast<uint32_t>(k % 25));
      EXPECT_TRUE(ok);
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 1);
      EXPECT_EQ(r->Count(), 25);
    }
  });
  audio.join();
  ui.join();
}

}  // namespace
}  // namespace framework::param
