// A program switch on one thread while another saves the bank and a third
// loads a new one: every saved part holds whole programs only.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "internal/programbank/bank.h"
#include "pkg/framework/param/param.h"
#include "pkg/text/text.h"

namespace programbank {
namespace {

constexpr int kControls = 25;
constexpr int kPrograms = 3;

TEST(BankRace, SaveSeesWholeProgramsWhileSwitchingAndLoading) {
  std::vector<std::shared_ptr<framework::param::Parameter>> controls;
  for (int i = 0; i < kControls; ++i) {
    controls.push_back(framework::param::New(i, text::Cat("P", i)).TryBuild().first);
  }
  auto bank = New(controls, kPrograms, [](int32_t p, int32_t) { return p / 4.0; });

  std::atomic<bool> done{false};
  std::thread switcher([&] {
    for (int i = 0; i < 3000; ++i) {
      // Every program is left with all its values equal.
      const double v = (i % 1000) / 1000.0;
      for (auto& c : controls) c->SetNormalized(v);
      bank->Select(i % kPrograms);
    }
    done.store(true);
  });
  std::thread loader([&] {
    std::vector<uint8_t> data = {'P', 'B', '0', '1'};
    for (int p = 0; p < kPrograms; ++p) {
      for (int c = 0; c < kControls; ++c) iox::PutF64(data, 0.75);
    }
    for (int i = 0; i < 200 && !done.load(); ++i) {
      iox::BytesReader r(data);
      EXPECT_FALSE(bank->Load(r));
    }
  });

  int torn = 0;
  for (int i = 0; i < 20000 && !(done.load() && i > 100); ++i) {
    std::vector<uint8_t> out;
    iox::BytesWriter w(out);
    ASSERT_FALSE(bank->Save(w));
    ASSERT_EQ(out.size(), 4u + 8 * kControls * kPrograms);
    for (int p = 0; p < kPrograms; ++p) {
      const uint64_t first = iox::GetU64(out.data() + 4 + 8 * p * kControls);
      for (int c = 1; c < kControls; ++c) {
        if (iox::GetU64(out.data() + 4 + 8 * (p * kControls + c)) != first) ++torn;
      }
    }
  }
  switcher.join();
  loader.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace programbank
