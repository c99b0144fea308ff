/*
 * Drives a bank of three programs over 25 controls through switching, saving and loading, mostly
 * by comparing the saved bytes with a part built from expected values. The fixture ties the bank
 * to a selector parameter in the way its host does, and small stub streams deliver short reads,
 * errors and partial writes. Value indices are program-major, so entry 50 is the first control of
 * program 2.
 */
#include "internal/programbank/bank.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "pkg/framework/param/param.h"
#include "pkg/text/text.h"

namespace programbank {
namespace {

using framework::param::Parameter;

constexpr int kControls = 25;
constexpr int kPrograms = 3;

// Owns the controls, the selector and the bank. The bank is declared last and so destroyed first,
// while the selector it points to still exists.
struct fixture {
  std::vector<std::shared_ptr<Parameter>> controls;
  std::shared_ptr<Parameter> selector;
  std::unique_ptr<Bank> bank;

  fixture() {
    for (int i = 0; i < kControls; ++i) {
      // On the range -1 to 1, a default of 1 normalises to 1 and a default of 0 to 0.5; defaults()
      // expects just these numbers.
      controls.push_back(framework::param::New(i, text::Cat("P", i))
                             .Range(-1, 1)
                             .Default(i == 0 ? 1 : 0)
                             .TryBuild()
                             .first);
    }
    selector = framework::param::Choice(25, "Program",
                                        {{0, "Default", {}}, {1, "Preset 1", {}},
                                         {2, "Preset 2", {}}})
                   .TryBuild()
                   .first;
    bank = New(controls, kPrograms,
               [this](int32_t, int32_t c) { return controls[c]->DefaultValue; });
    bank->BindSelector(selector.get());
  }

  // What the framework does around the program processor's hook.
  void apply(int32_t index) {
    // Select has to run before the selector moves, because it reads the selector to learn which
    // program is being left. In the other order both would name the same program and the switch
    // would do nothing.
    bank->Select(index);
    if (index >= 0 && index < kPrograms) selector->SetPlain(index);
  }

  std::vector<uint8_t> save() {
    std::vector<uint8_t> out;
    iox::BytesWriter w(out);
    EXPECT_FALSE(bank->Save(w));
    return out;
  }

  std::vector<double> live() const {
    std::vector<double> v;
    for (const auto& c : controls) v.push_back(c->GetNormalized());
    return v;
  }
};

// Builds the bytes of a part from normalised values without checking them, so it can also make
// parts that Load must reject.
std::vector<uint8_t> part(const std::vector<double>& values) {
  std::vector<uint8_t> out = {'P', 'B', '0', '1'};
  for (double v : values) iox::PutF64(out, v);
  return out;
}

std::vector<double> defaults() {
  std::vector<double> one(kControls, 0.5);
  one[0] = 1;
  std::vector<double> all;
  for (int p = 0; p < kPrograms; ++p) all.insert(all.end(), one.begin(), one.end());
  return all;
}

TEST(Bank, FreshBankSavesThreeCopiesOfTheDefaults) {
  fixture f;
  const std::vector<uint8_t> got = f.save();
  // 4 tag bytes plus 3 * 25 values of 8 bytes make 604.
  EXPECT_EQ(got.size(), 604u);
  EXPECT_EQ(got, part(defaults()));
}

TEST(Bank, SwitchingKeepsTheEditsOfEachProgram) {
  fixture f;
  f.controls[1]->SetNormalized(0.8);
  f.apply(1);
  EXPECT_EQ(f.controls[1]->GetNormalized(), 0.5);
  std::vector<double> want = defaults();
  // Entry 1 is control 1 of program 0: the edit reached the bank when program 0 was left, and
  // programs 1 and 2 keep their defaults.
  want[1] = 0.8;
  EXPECT_EQ(f.save(), part(want));

  f.controls[2]->SetNormalized(0.1);
  f.apply(0);
  EXPECT_EQ(f.controls[1]->GetNormalized(), 0.8);
  EXPECT_EQ(f.controls[2]->GetNormalized(), 0.5);
  f.apply(1);
  EXPECT_EQ(f.controls[2]->GetNormalized(), 0.1);
}

TEST(Bank, IgnoredSelections) {
  fixture f;
  f.controls[3]->SetNormalized(0.9);
  // The current program, the first index past the end and a negative one. The edit stays live, and
  // the saved part still has the defaults because no switch stored it.
  for (int32_t index : {0, 3, -1}) {
    f.apply(index);
    EXPECT_EQ(f.controls[3]->GetNormalized(), 0.9) << index;
    EXPECT_EQ(f.save(), part(defaults())) << index;
  }
}

TEST(Bank, WithoutSelectorTheLastSelectionIsCurrent) {
  fixture f;
  f.bank->BindSelector(nullptr);
  f.controls[4]->SetNormalized(0.25);
  f.bank->Select(2);
  // The repeat must do nothing. If program 0 still counted as current, it would be stored again
  // with the 0.5 just loaded, and the 0.25 expected below would be lost.
  f.bank->Select(2);
  EXPECT_EQ(f.controls[4]->GetNormalized(), 0.5);
  f.bank->Select(0);
  EXPECT_EQ(f.controls[4]->GetNormalized(), 0.25);
}

TEST(Bank, LoadThenSelectTakesTheLoadedValues) {
  fixture f;
  std::vector<double> values(kControls * kPrograms);
  // Entry i is i / 75: all values differ and stay below 1, so a value in the wrong place shows up.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i) / values.size();
  const std::vector<uint8_t> data = part(values);
  iox::BytesReader r(data);
  ASSERT_FALSE(f.bank->Load(r));
  EXPECT_EQ(f.live()[0], 1) << "live values are not touched by Load";
  EXPECT_EQ(f.save(), data);
  f.apply(2);
  for (int c = 0; c < kControls; ++c) EXPECT_EQ(f.controls[c]->GetNormalized(), values[50 + c]);
}

TEST(Bank, LoadRejectsBrokenPartsAndKeepsThePrograms) {
  const std::vector<uint8_t> valid = part(defaults());
  std::vector<uint8_t> shortPart(valid.begin(), valid.end() - 1);
  std::vector<uint8_t> longPart = valid;
  longPart.push_back(0);
  std::vector<uint8_t> wrongTag = valid;
  wrongTag[3] = '2';
  std::vector<double> big = defaults();
  big[7] = 1.5;
  std::vector<double> nan = defaults();
  // Entry 60 lies inside the last program and entry 74 is the last value of all, so the range
  // check has to cover the whole part.
  nan[60] = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> negative = defaults();
  negative[74] = -1e-300;
  const struct {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"603 bytes", shortPart}, {"605 bytes", longPart},     {"tag", wrongTag},
      {"1.5", part(big)},       {"NaN", part(nan)},          {"negative", part(negative)},
      {"tag only", {'P', 'B', '0', '1'}},
  };
  for (const auto& c : cases) {
    fixture f;
    // An edit stored in program 0 makes the bank differ from a fresh one; a failed Load that reset
    // it to the defaults would be noticed.
    f.controls[5]->SetNormalized(0.3);
    f.apply(1);
    const std::vector<uint8_t> before = f.save();
    iox::BytesReader r(c.data);
    EXPECT_EQ(f.bank->Load(r), errInvalidState) << c.what;
    EXPECT_EQ(f.save(), before) << c.what;
  }

  fixture f;
  iox::BytesReader empty({});
  EXPECT_FALSE(f.bank->Load(empty));
  EXPECT_EQ(f.save(), valid);
  EXPECT_EQ(errInvalidState.Message(), "invalid program bank state");
}

// Hands out at most `chunk` bytes per call, then fails or ends.
class trickleReader final : public iox::Reader {
 public:
  trickleReader(std::vector<uint8_t> data, size_t chunk, errs::Error end)
      : data_(std::move(data)), chunk_(chunk), end_(std::move(end)) {}
  iox::IoResult Read(std::span<uint8_t> buf) override {
    // Once the data is used up, every further call gives the chosen end error and no bytes.
    if (pos_ == data_.size()) return {0, end_};
    const size_t n = std::min({buf.size(), chunk_, data_.size() - pos_});
    std::memcpy(buf.data(), data_.data() + pos_, n);
    pos_ += n;
    return {n, {}};
  }

 private:
  std::vector<uint8_t> data_;
  size_t chunk_;
  errs::Error end_;
  size_t pos_ = 0;
};

TEST(Bank, LoadReadsInPiecesAndPassesReadErrorsOn) {
  std::vector<double> values = defaults();
  values[10] = 0.125;
  {
    fixture f;
    // 604 bytes in pieces of 7 take 86 full reads and one of 2 bytes before the end is reported.
    trickleReader r(part(values), 7, iox::ErrEOF);
    ASSERT_FALSE(f.bank->Load(r));
    EXPECT_EQ(f.save(), part(values));
  }
  {
    fixture f;
    const errs::Error broken = errs::New("broken stream");
    // All 604 bytes arrive in seven reads, and only then does the stream fail. Load still returns
    // that error and drops the data, as the unchanged defaults show.
    trickleReader r(part(values), 100, broken);
    EXPECT_EQ(f.bank->Load(r), broken);
    EXPECT_EQ(f.save(), part(defaults()));
  }
}

// Returns a preset result whatever it is given, and records the number of calls and the last size.
class fixedWriter final : public iox::Writer {
 public:
  explicit fixedWriter(iox::IoResult result) : result_(std::move(result)) {}
  iox::IoResult Write(std::span<const uint8_t> buf) override {
    ++calls;
    size = buf.size();
    return result_;
  }
  int calls = 0;
  size_t size = 0;

 private:
  iox::IoResult result_;
};

TEST(Bank, SaveWritesOnceAndReportsFailures) {
  fixture f;
  const errs::Error broken = errs::New("disk full");
  // A result with both a count and an error: the error wins over the short count.
  fixedWriter failing({10, broken});
  EXPECT_EQ(f.bank->Save(failing), broken);
  // One byte less than the part, without an error of its own, must be reported as a short write.
  fixedWriter shortWriter({603, {}});
  EXPECT_EQ(f.bank->Save(shortWriter), iox::ErrShortWrite);
  fixedWriter ok({604, {}});
  EXPECT_FALSE(f.bank->Save(ok));
  EXPECT_EQ(ok.calls, 1);
  EXPECT_EQ(ok.size, 604u);
}

}  // namespace
}  // namespace programbank
