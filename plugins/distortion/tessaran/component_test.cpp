// The component over the product's processors: the default state blobs byte
// for byte, and state loads that either apply a whole blob or change nothing.
#include <gtest/gtest.h>

#include <random>

#include "pkg/framework/state/state.h"
#include "pkg/iox/io.h"
#include "pkg/plugin/component.h"
#include "pkg/plugin/fixture_test.h"
#include "pkg/vst3/vst3test/host_objects.h"
#include "plugins/distortion/tessaran/program_processor.h"

namespace plugin {
namespace {

std::unique_ptr<componentImpl> Edition(bool programs) {
  std::shared_ptr<Processor> p;
  if (programs) {
    p = tessaran::newProgramProcessor();
  } else {
    p = tessaran::newProcessor();
  }
  auto component = fixture::Make(p);
  EXPECT_NE(component, nullptr);
  EXPECT_FALSE(component->Initialize(nullptr));
  return component;
}

std::vector<uint8_t> DefaultBlob(bool programs) {
  std::vector<uint8_t> b = {'Z', 'E', 'L', 'M', 'O', 'R'};
  iox::PutU32(b, 2);
  iox::PutU32(b, programs ? 26 : 25);
  std::vector<double> values;
  for (int i = 0; i < 25; ++i) values.push_back(i == 0 ? 1.0 : i < 24 ? 0.5 : 30.0 / 36.0);
  for (uint32_t id = 0; id < 25; ++id) {
    iox::PutU32(b, id);
    iox::PutF64(b, values[id]);
  }
  if (!programs) {
    iox::PutU32(b, 0);
    return b;
  }
  iox::PutU32(b, 25);
  iox::PutF64(b, 0.0);
  iox::PutU32(b, 1);
  iox::PutU64(b, 604);
  for (char ch : std::string("PB01")) b.push_back(static_cast<uint8_t>(ch));
  for (int program = 0; program < 3; ++program) {
    for (double v : values) iox::PutF64(b, v);
  }
  return b;
}

TEST(ProductState, DefaultBlobsByteForByte) {
  for (bool programs : {false, true}) {
    auto c = Edition(programs);
    auto blob = c->GetState();
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(blob->size(), programs ? 942u : 318u);
    EXPECT_EQ(*blob, DefaultBlob(programs)) << programs;
  }
}

TEST(ProductState, VersionOneBlobLoads) {
  auto c = Edition(true);
  std::vector<uint8_t> v1 = DefaultBlob(true);
  v1[6] = 1;
  v1.erase(v1.begin() + 330, v1.begin() + 338);  // version 1 has no custom length
  v1[14 + 4 + 7] = 0x3F;                          // harmonic 1 becomes 0x3F00...00
  v1[14 + 4 + 6] = 0xE0;                          // = 0.5
  ASSERT_FALSE(c->SetState(v1));
  EXPECT_EQ(c->GetParamNormalized(0), 0.5);
}

// Truncations, every flipped byte, wrong headers, counts that do not match the
// length, an over-long custom part and random bytes: a refused blob leaves the
// values and the stored programs exactly as they were.
TEST(ProductState, BadBlobsLoadOrChangeNothing) {
  std::mt19937 rng(99);
  for (bool programs : {false, true}) {
    auto src = Edition(programs);
    for (uint32_t id = 0; id < 25; ++id) {
      ASSERT_FALSE(src->SetParamNormalized(id, std::uniform_real_distribution<double>(0, 1)(rng)));
    }
    if (programs) {
      ASSERT_FALSE(src->SetParamNormalized(tessaran::programParameterID, 1.0));
      ASSERT_FALSE(src->SetParamNormalized(3, 0.125));
    }
    const std::vector<uint8_t> valid = *src->GetState();

    std::vector<std::vector<uint8_t>> inputs;
    for (size_t n = 0; n < valid.size(); ++n) inputs.emplace_back(valid.begin(), valid.begin() + n);
    for (size_t i = 0; i < valid.size(); ++i) {
      for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x40}, uint8_t{0x80}}) {
        inputs.push_back(valid);
        inputs.back()[i] ^= flip;
      }
    }
    for (uint8_t version : {0, 3}) {
      inputs.push_back(valid);
      inputs.back()[6] = version;
    }
    for (int delta : {-2, -1, 1, 2}) {
      inputs.push_back(valid);
      inputs.back()[10] = static_cast<uint8_t>(inputs.back()[10] + delta);
    }
    if (programs) {
      std::vector<uint8_t> over = valid;
      over[330 + 3] = 0x04;  // L = 604 + 64 MiB
      inputs.push_back(over);
    }
    for (int k = 0; k < 400; ++k) {
      std::vector<uint8_t> junk(std::uniform_int_distribution<size_t>(0, valid.size() + 32)(rng));
      for (auto& b : junk) b = static_cast<uint8_t>(rng());
      if (k % 2 == 0 && junk.size() >= 18) std::copy(valid.begin(), valid.begin() + 18, junk.begin());
      inputs.push_back(std::move(junk));
    }

    auto dst = Edition(programs);
    ASSERT_FALSE(dst->SetParamNormalized(7, 0.3));
    for (const auto& in : inputs) {
      const std::vector<uint8_t> before = *dst->GetState();
      const errs::Error e = dst->SetState(in);
      if (e && !e.Is(framework::state::ErrNoCustomLoader)) {
        ASSERT_EQ(*dst->GetState(), before) << in.size() << " bytes: " << e.Message();
      } else {
        // Accepted: the blob's own values are in place; restore for the next.
        ASSERT_FALSE(dst->SetState(before));
      }
    }
    ASSERT_FALSE(dst->SetState(valid));
    EXPECT_EQ(*dst->GetState(), valid);
  }
}

// A controller selection while processing is queued and applied by the next
// block before its first sample, through the product's own bank.
TEST(ProductPrograms, QueuedSelectionThroughTheBank) {
  auto c = Edition(true);
  auto s = fixture::ProcessSetupFor(256);
  ASSERT_FALSE(c->SetupProcessing(&s));
  ASSERT_FALSE(c->SetProcessing(true));
  ASSERT_FALSE(c->SetParamNormalized(5, 0.75));
  ASSERT_FALSE(c->SetParamNormalized(tessaran::programParameterID, 0.5));
  EXPECT_EQ(c->GetParamNormalized(5), 0.75);
  fixture::HostAudio in({2}, 256), out({2}, 256);
  vst3::ProcessData d = fixture::Data(256, &in, &out);
  ASSERT_FALSE(c->Process(&d));
  EXPECT_EQ(c->GetParamNormalized(5), 0.5);
  EXPECT_EQ(static_cast<uint32_t>(c->programs()->Selection()), programsRunning);
  ASSERT_FALSE(c->SetProcessing(false));
  ASSERT_FALSE(c->SetParamNormalized(tessaran::programParameterID, 0.0));
  EXPECT_EQ(c->GetParamNormalized(5), 0.75);
}

}  // namespace
}  // namespace plugin
