// An audio thread processes blocks with automation while a UI thread edits
// parameters, selects programs and saves and loads state, over a processor
// with the fixture's three programs. Run under the thread sanitizer it must
// find nothing, and no edit may be lost.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "pkg/plugin/component.h"
#include "pkg/plugin/fixture_test.h"
#include "pkg/vst3/vst3test/host_objects.h"

namespace plugin {

inline void RunStress(std::shared_ptr<Processor> p) {
  std::unique_ptr<componentImpl> c = fixture::Make(std::move(p));
  ASSERT_NE(c, nullptr);
  ASSERT_NO_FATAL_FAILURE(fixture::StartProcessing(*c, 256));

  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    fixture::HostAudio in({2}, 256), out({2}, 256);
    vst3::vst3test::ParameterChanges changes;
    // The volume is automated by the host only; the UI never edits it.
    vst3::vst3test::ParamValueQueue& q = changes.AddQueue(24, {{0, 0}, {64, 0}, {192, 0}});
    vst3::ProcessData d = fixture::Data(256, &in, &out);
    d.inputParameterChanges = changes.changes();
    long i = 0;
    while (!stop.load()) {
      for (auto& pt : q.points) pt.second = static_cast<double>((i + pt.first) % 100) / 100.0;
      EXPECT_FALSE(c->Process(&d));
      blocks.fetch_add(1);
      ++i;
    }
  });

  // The UI edits harmonics in the current program, switches to another and
  // waits until the audio thread applied it; the edits must come back when
  // their program is selected again.
  double expected[fixture::kPrograms][24];
  for (auto& program : expected) {
    for (int h = 0; h < 24; ++h) program[h] = h == 0 ? 1.0 : 0.5;
  }
  int current = 0;
  // The audio thread clears the queue, runs the program switch and then sets
  // the program parameter: the parameter is the sign that it is done.
  auto waitApplied = [&](int program) {
    for (;;) {
      const bool queued = (static_cast<uint32_t>(c->programs()->Selection()) & ~programsRunning) != 0;
      const double shown = c->NormalizedParamToPlain(fixture::kProgramID, c->GetParamNormalized(fixture::kProgramID));
      if (!queued && shown == program) return;
      std::this_thread::yield();
    }
  };
  for (int round = 0; round < 150; ++round) {
    for (int h = 0; h < 24; ++h) {
      // Dyadic values survive the product's rounding of plain values to floats.
      const double v = static_cast<double>((round * 7 + h * 3) % 65) / 64.0;
      ASSERT_FALSE(c->SetParamNormalized(static_cast<uint32_t>(h), v));
      expected[current][h] = v;
    }
    if (round % 10 == 0) {
      auto blob = c->GetState();
      ASSERT_TRUE(blob.has_value());
      ASSERT_FALSE(c->SetState(*blob));
    }
    const int next = (current + 1 + round % 2) % fixture::kPrograms;
    ASSERT_FALSE(c->SetParamNormalized(fixture::kProgramID, next / 2.0));
    waitApplied(next);
    for (int h = 0; h < 24; ++h) {
      ASSERT_EQ(c->GetParamNormalized(static_cast<uint32_t>(h)), expected[next][h]) << "round " << round;
    }
    current = next;
  }
  stop.store(true);
  audio.join();
  EXPECT_GT(blocks.load(), 0);
  ASSERT_FALSE(c->SetProcessing(false));
}

}  // namespace plugin
