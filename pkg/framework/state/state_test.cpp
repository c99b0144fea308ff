/*
 * Pins the exact byte layout that saving produces, then feeds loading with good, damaged and
 * random blobs. Expected blobs are assembled by hand with a small builder, so a matching mistake
 * in saving and loading cannot hide. Loading tests compare the parameter values before and after,
 * since a refused blob has to leave them unchanged. The last test adds a strict custom part and
 * checks that same rule across truncations, bit flips and junk.
 */
#include "pkg/framework/state/state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "pkg/text/text.h"

namespace framework::state {
namespace {

// 24 harmonics in -1..1 (the first at 1, the others at 0) and a volume in
// -30..6 dB at 0, as the product registers them.
std::shared_ptr<param::Registry> ProductLikeRegistry(bool withProgram) {
  auto reg = param::NewRegistry();
  for (uint32_t id = 0; id < 24; ++id) {
    // Plain defaults differ from the normalised values the tests see: 0 in -1..1 is stored as 0.5,
    // and the first harmonic's 1 as 1.0.
    auto [p, err] = param::New(id, text::Cat("Harmonic ", id + 1)).Range(-1, 1).Default(id == 0 ? 1 : 0).TryBuild();
    EXPECT_FALSE(err);
    EXPECT_FALSE(reg->Add({p}));
  }
  auto [vol, err] = param::New(24, "Volume").Range(-30, 6).Default(0).TryBuild();
  EXPECT_FALSE(err);
  EXPECT_FALSE(reg->Add({vol}));
  // Raises the count from 25 to 26 parameters, which shifts everything behind the pairs by 12
  // bytes.
  if (withProgram) {
    auto [prog, perr] = param::New(25, "Program").Range(0, 2).Steps(2).TryBuild();
    EXPECT_FALSE(perr);
    EXPECT_FALSE(reg->Add({prog}));
  }
  return reg;
}

std::vector<uint8_t> Save(const Manager& m) {
  std::vector<uint8_t> out;
  iox::BytesWriter w(out);
  EXPECT_FALSE(m.Save(w));
  return out;
}

// The reader starts at the first byte on each call, so one blob can be loaded repeatedly.
errs::Error Load(const Manager& m, const std::vector<uint8_t>& blob) {
  iox::BytesReader r(blob);
  return m.Load(r);
}

// Follows the order of All(), so two results are comparable only for registries filled in the same
// way.
std::vector<double> Values(const param::Registry& reg) {
  std::vector<double> v;
  for (const auto& p : reg.All()) v.push_back(p->GetNormalized());
  return v;
}

// A blob by hand.
struct Blob {
  std::vector<uint8_t> b;
  // Writes the header, the count and the pairs but no marker. A blob without further calls
  // therefore ends right after the pairs, which some refusal cases need.
  Blob(uint32_t version, std::vector<std::pair<uint32_t, double>> pairs) {
    for (char c : std::string("ZELMOR")) b.push_back(static_cast<uint8_t>(c));
    iox::PutU32(b, version);
    iox::PutU32(b, static_cast<uint32_t>(pairs.size()));
    for (auto [id, v] : pairs) {
      iox::PutU32(b, id);
      iox::PutF64(b, v);
    }
  }
  // Returns the blob itself so that marker, length and payload can be chained in stream order;
  // nothing checks that order.
  Blob& Marker(uint32_t m) {
    iox::PutU32(b, m);
    return *this;
  }
  Blob& U64(uint64_t v) {
    iox::PutU64(b, v);
    return *this;
  }
  Blob& Bytes(std::vector<uint8_t> p) {
    b.insert(b.end(), p.begin(), p.end());
    return *this;
  }
};

TEST(StateSave, DefaultsWithoutCustomPartAre318Bytes) {
  auto reg = ProductLikeRegistry(false);
  const std::vector<uint8_t> blob = Save(Manager(reg.get()));
  // 6 header + 4 version + 4 count + 25 * 12 for the pairs + 4 marker = 318.
  ASSERT_EQ(blob.size(), 318u);
  // After the six letters come version 2, count 25 and ID 0, each as four little-endian bytes,
  // then 1.0 as a double, whose only non-zero bytes, F0 and 3F, come last.
  const std::vector<uint8_t> head = {'Z', 'E', 'L', 'M', 'O', 'R', 2, 0, 0, 0, 25, 0, 0, 0,
                                     0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), blob.begin()));
  for (uint32_t i = 0; i < 25; ++i) {
    const uint8_t* pair = blob.data() + 14 + 12 * i;
    EXPECT_EQ(iox::GetU32(pair), i);
    // The volume default of 0 dB in -30..6 normalises to (0 + 30) / 36.
    const double want = i == 0 ? 1.0 : i < 24 ? 0.5 : 30.0 / 36.0;
    EXPECT_EQ(iox::GetF64(pair + 4), want) << i;
  }
  // The marker follows the pairs at 14 + 25 * 12 = 314.
  EXPECT_EQ(iox::GetU32(blob.data() + 314), 0u);
}

TEST(StateSave, CustomPartIsFramedWithMarkerAndLength) {
  auto reg = ProductLikeRegistry(true);
  Manager m(reg.get());
  m.SetCustomSaveFunc([](iox::Writer& w) { return iox::WriteAll(w, std::vector<uint8_t>(604, 7)); });
  const std::vector<uint8_t> blob = Save(m);
  // The pairs end at 14 + 26 * 12 = 326, the marker takes 4 bytes and the length 8, so the payload
  // starts at 338, and 338 + 604 = 942.
  ASSERT_EQ(blob.size(), 942u);
  EXPECT_EQ(iox::GetU32(blob.data() + 10), 26u);
  EXPECT_EQ(iox::GetU32(blob.data() + 14 + 12 * 26), 1u);
  EXPECT_EQ(iox::GetU64(blob.data() + 18 + 12 * 26), 604u);
  EXPECT_EQ(blob.back(), 7);
}

TEST(StateSave, ErrorsNameTheField) {
  // Accepts the given number of write calls and then fails. This ties the test to saving making
  // exactly one call per field.
  struct FailingWriter : iox::Writer {
    int left;
    explicit FailingWriter(int n) : left(n) {}
    iox::IoResult Write(std::span<const uint8_t> b) override {
      if (left-- <= 0) return {0, errs::New("disk full")};
      return {b.size(), {}};
    }
  };
  auto reg = ProductLikeRegistry(false);
  Manager m(reg.get());
  // Header, version and count are calls 0 to 2, then each parameter takes two. With 25 parameters
  // the marker is call 3 + 2 * 25 = 53.
  const struct {
    int okWrites;
    const char* text;
  } cases[] = {{0, "write state header: disk full"},
               {1, "write state version: disk full"},
               {2, "write parameter count: disk full"},
               {3, "write parameter 0 id: disk full"},
               {4, "write parameter 0 value: disk full"},
               {53, "write custom state marker: disk full"}};
  for (const auto& c : cases) {
    FailingWriter w(c.okWrites);
    EXPECT_EQ(m.Save(w).Message(), c.text);
  }
  m.SetCustomSaveFunc([](iox::Writer&) { return errs::New("bank busy"); });
  // Allows far more calls than a save makes, so the error can only come from the callback.
  FailingWriter w(1000);
  EXPECT_EQ(m.Save(w).Message(), "save custom state: bank busy");
  EXPECT_TRUE(Manager(nullptr).Save(w).Is(ErrNilRegistry));
}

TEST(StateLoad, RoundTripRestoresValues) {
  auto reg = ProductLikeRegistry(true);
  Manager m(reg.get());
  reg->GetOK(3)->SetNormalized(0.125);
  reg->GetOK(24)->SetNormalized(0.75);
  const std::vector<uint8_t> blob = Save(m);
  const std::vector<double> saved = Values(*reg);
  // Moves both values away from the saved ones; otherwise a load that did nothing would pass.
  reg->GetOK(3)->SetNormalized(0.9);
  reg->GetOK(24)->SetNormalized(0);
  EXPECT_FALSE(Load(m, blob));
  EXPECT_EQ(Values(*reg), saved);
}

TEST(StateLoad, Refusals) {
  // Takes the blob by value and returns the altered copy, so a case can patch single bytes in
  // place. The count starts at byte 10, after 6 header and 4 version bytes.
  auto with = [](std::vector<uint8_t> b, auto change) {
    change(b);
    return b;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> blob;
    const char* text;
  } cases[] = {
      {"empty", {}, "read state header: EOF"},
      {"short header", {'Z', 'E', 'L'}, "read state header: unexpected EOF"},
      {"bad magic", with(Blob(2, {}).Marker(0).b, [](auto& b) { b[5] = 'X'; }),
       "invalid state format: bad magic header"},
      {"no version", {'Z', 'E', 'L', 'M', 'O', 'R'}, "read state version: EOF"},
      {"version 0", Blob(0, {}).Marker(0).b, "unsupported state version: 0 (supported: 1..2)"},
      {"version 3", Blob(3, {{0, 0.5}}).Marker(0).b, "unsupported state version: 3 (supported: 1..2)"},
      {"negative count", with(Blob(2, {}).Marker(0).b, [](auto& b) { b[10] = b[11] = b[12] = b[13] = 0xFF; }),
       "invalid state format: negative parameter count -1"},
      {"count beyond the pairs", with(Blob(2, {{1, 0.25}}).Marker(0).b, [](auto& b) { b[10] = 3; }),
       "read parameter 0 value: EOF"},  // the marker is read as an ID
      {"missing value", with(Blob(2, {}).b, [](auto& b) {
         // Announces one pair but supplies only ID 7 and a single byte of its value, so the input
         // ends inside the field and not between fields.
         b[10] = 1;
         iox::PutU32(b, 7);
         b.push_back(0);
       }),
       "read parameter 7 value: unexpected EOF"},
      {"ends after pairs", Blob(2, {{1, 0.25}}).b, "read custom state marker: EOF"},
      {"length missing", Blob(2, {{1, 0.25}}).Marker(1).b, "read custom state length: EOF"},
      {"length over cap", Blob(2, {{1, 0.25}}).Marker(1).U64(67108865).b,
       "invalid state format: custom state length 67108865 exceeds limit 67108864"},
  };
  for (const auto& c : cases) {
    auto reg = ProductLikeRegistry(false);
    const std::vector<double> before = Values(*reg);
    Manager m(reg.get());
    // This loader accepts anything, so each refusal in the table comes from the manager's own
    // checks.
    m.SetCustomLoadFunc([](iox::Reader&) { return errs::Error(); });
    EXPECT_EQ(Load(m, c.blob).Message(), c.text) << c.name;
    // Several cases fail only after a valid pair for parameter 1 was read; its 0.25 must not show
    // up.
    EXPECT_EQ(Values(*reg), before) << c.name;
  }
  iox::BytesReader r({});
  // The reader is empty, yet the registry error is reported, so that check comes before any
  // reading.
  EXPECT_TRUE(Manager(nullptr).Load(r).Is(ErrNilRegistry));
}

TEST(StateLoad, ValuesAreFilteredBySetNormalized) {
  auto reg = ProductLikeRegistry(false);
  Manager m(reg.get());
  const double before5 = reg->GetOK(5)->GetNormalized();
  // 2.5 and -1 are clamped to 1 and 0, ID 999 is unknown and skipped, and NaN leaves parameter 5
  // alone. Of the repeats, ID 3 takes its last value, 0.4, while ID 6 keeps 0.7 because infinity
  // does not replace a finite value.
  const std::vector<uint8_t> blob =
      Blob(1, {{1, 2.5}, {999, 0.3}, {5, std::nan("")}, {2, -1}, {3, 0.2}, {3, 0.4}, {6, 0.7}, {6, INFINITY}})
          .Marker(0)
          .b;
  EXPECT_FALSE(Load(m, blob));
  EXPECT_EQ(reg->GetOK(1)->GetNormalized(), 1.0);
  EXPECT_EQ(reg->GetOK(5)->GetNormalized(), before5);
  EXPECT_EQ(reg->GetOK(2)->GetNormalized(), 0.0);
  EXPECT_EQ(reg->GetOK(3)->GetNormalized(), 0.4);
  EXPECT_EQ(reg->GetOK(6)->GetNormalized(), 0.7);
}

TEST(StateLoad, CustomPartFraming) {
  // An empty text stands for success. The applied flag is separate from it because a missing
  // loader reports an error and still applies the values.
  struct Case {
    const char* name;
    std::vector<uint8_t> blob;
    bool loader;
    std::vector<uint8_t> seen;  // what the loader got
    const char* text;
    bool applied;
  };
  const std::vector<uint8_t> payload = {1, 2, 3, 4};
  const Case cases[] = {
      {"v2 L=0", Blob(2, {{1, 0.25}}).Marker(1).U64(0).b, true, {}, "", true},
      {"v2 payload, trailing ignored", Blob(2, {{1, 0.25}}).Marker(1).U64(4).Bytes(payload).Bytes({9, 9}).b,
       true, payload, "", true},
      {"v2 any non-zero marker", Blob(2, {{1, 0.25}}).Marker(7).U64(4).Bytes(payload).b, true, payload, "", true},
      {"v2 short payload goes to loader", Blob(2, {{1, 0.25}}).Marker(1).U64(10).Bytes(payload).b, true, payload,
       "", true},
      {"v1 rest of stream", Blob(1, {{1, 0.25}}).Marker(1).Bytes(payload).b, true, payload, "", true},
      {"v2 without loader", Blob(2, {{1, 0.25}}).Marker(1).U64(4).Bytes(payload).b, false, {},
       "state contains custom data but no custom load function is registered", true},
      {"v1 without loader", Blob(1, {{1, 0.25}}).Marker(1).Bytes(payload).b, false, {},
       "state contains custom data but no custom load function is registered", true},
      {"v2 without loader, short", Blob(2, {{1, 0.25}}).Marker(1).U64(10).Bytes(payload).b, false, {},
       "skip custom state: EOF", false},
  };
  for (const Case& c : cases) {
    auto reg = ProductLikeRegistry(false);
    Manager m(reg.get());
    std::vector<uint8_t> seen;
    if (c.loader) {
      m.SetCustomLoadFunc([&](iox::Reader& r) {
        // The buffer is larger than the payloads used here, and the loop reads on to the end, so
        // bytes leaking in from behind the framed part would be seen.
        uint8_t b[64];
        for (;;) {
          iox::IoResult res = r.Read(b);
          // Appended before the error check, as the final bytes may come together with the end of
          // input.
          seen.insert(seen.end(), b, b + res.n);
          if (res.err || res.n == 0) break;
        }
        return errs::Error();
      });
    }
    const errs::Error err = Load(m, c.blob);
    EXPECT_EQ(err.Message(), c.text) << c.name;
    EXPECT_EQ(seen, c.seen) << c.name;
    // Parameter 1 starts at 0.5, so finding 0.25 proves that the blob's value was written.
    EXPECT_EQ(reg->GetOK(1)->GetNormalized() == 0.25, c.applied) << c.name;
  }
}

TEST(StateLoad, LoaderFailureAppliesNothing) {
  auto reg = ProductLikeRegistry(false);
  Manager m(reg.get());
  m.SetCustomLoadFunc([](iox::Reader&) { return errs::New("invalid program bank state"); });
  const std::vector<double> before = Values(*reg);
  // A length of 0 still calls the loader, and its refusal has to hold back the 0.25 for parameter
  // 1 that was already read.
  EXPECT_EQ(Load(m, Blob(2, {{1, 0.25}}).Marker(1).U64(0).b).Message(),
            "load custom state: invalid program bank state");
  EXPECT_EQ(Values(*reg), before);
}

// A custom part that keeps its own values and, like the program bank, accepts
// only a complete valid part. Every mutation of valid blobs either loads
// correctly or is refused with nothing changed.
class StrictBank {
 public:
  // Starts at 0.5 throughout, so values that were really loaded stand out from untouched ones.
  std::vector<double> values = std::vector<double>(8, 0.5);
  // The part has a fixed size: 4 tag bytes and 8 doubles, 68 bytes in all.
  errs::Error Save(iox::Writer& w) const {
    std::vector<uint8_t> b = {'P', 'B', '0', '1'};
    for (double v : values) iox::PutF64(b, v);
    return iox::WriteAll(w, b);
  }
  errs::Error Load(iox::Reader& r) {
    // One byte more than a valid part, so that an overlong one fills all 69 bytes and fails the
    // exact length test below.
    std::vector<uint8_t> b(4 + 8 * values.size() + 1);
    size_t n = 0;
    while (n < b.size()) {
      iox::IoResult res = r.Read(std::span<uint8_t>(b).subspan(n));
      n += res.n;
      if (res.err || res.n == 0) break;
    }
    // An empty part counts as valid and leaves the values as they are.
    if (n == 0) return {};
    if (n != b.size() - 1 || std::memcmp(b.data(), "PB01", 4) != 0) return errs::New("invalid bank");
    std::vector<double> next(values.size());
    for (size_t i = 0; i < next.size(); ++i) {
      next[i] = iox::GetF64(b.data() + 4 + 8 * i);
      // Written as a negated range test so that NaN is refused too.
      if (!(next[i] >= 0 && next[i] <= 1)) return errs::New("invalid bank");
    }
    // Assigned only once every value has passed, which keeps the bank unchanged on a refusal, as
    // the manager expects of a custom loader.
    values = next;
    return {};
  }
};

TEST(StateLoad, MutatedBlobsLoadOrChangeNothing) {
  // The fixed seed makes a failing input come back on the next run of the same build.
  std::mt19937 rng(12345);
  for (bool withCustom : {false, true}) {
    auto src = ProductLikeRegistry(withCustom);
    for (auto& p : src->All()) p->SetNormalized(std::uniform_real_distribution<double>(0, 1)(rng));
    StrictBank srcBank;
    for (double& v : srcBank.values) v = std::uniform_real_distribution<double>(0, 1)(rng);
    Manager srcM(src.get());
    if (withCustom) srcM.SetCustomSaveFunc([&](iox::Writer& w) { return srcBank.Save(w); });
    const std::vector<uint8_t> valid = Save(srcM);

    std::vector<std::vector<uint8_t>> inputs;
    // Every proper prefix, from empty to one byte short. The complete blob is left out, as it has
    // its own check at the end.
    for (size_t n = 0; n < valid.size(); ++n) inputs.emplace_back(valid.begin(), valid.begin() + n);
    for (size_t i = 0; i < valid.size(); ++i) {
      // Flips the lowest bit, the highest bit or the whole byte at each position, so header,
      // counts, IDs, values and framing are all hit.
      for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
        inputs.push_back(valid);
        inputs.back()[i] ^= flip;
      }
    }
    for (int k = 0; k < 200; ++k) {
      std::vector<uint8_t> junk(std::uniform_int_distribution<size_t>(0, 2 * valid.size())(rng));
      for (auto& b : junk) b = static_cast<uint8_t>(rng());
      // Every second junk blob that is long enough gets a valid header and version, which are the
      // first 10 bytes. Nearly all the others would stop at the header check and never reach the
      // count.
      if (k % 2 == 0 && junk.size() >= 10) std::memcpy(junk.data(), valid.data(), 10);
      inputs.push_back(junk);
    }

    for (const auto& in : inputs) {
      // Registry and bank are built anew for each input, so an earlier successful load cannot
      // affect the comparison.
      auto reg = ProductLikeRegistry(withCustom);
      StrictBank bank;
      Manager m(reg.get());
      m.SetCustomSaveFunc([&](iox::Writer& w) { return bank.Save(w); });
      m.SetCustomLoadFunc([&](iox::Reader& r) { return bank.Load(r); });
      const std::vector<double> before = Values(*reg);
      const std::vector<double> bankBefore = bank.values;
      const errs::Error err = Load(m, in);
      // A loader is set, so the one error that still applies values cannot occur, and an error has
      // to mean that nothing changed.
      if (err) {
        EXPECT_EQ(Values(*reg), before);
        EXPECT_EQ(bank.values, bankBefore);
      } else {
        // A flipped bit can produce another legal value, so the result cannot be predicted
        // exactly; only its range is checked.
        for (double v : Values(*reg)) EXPECT_TRUE(v >= 0 && v <= 1);
      }
    }
    // The unmutated blob itself loads exactly.
    auto reg = ProductLikeRegistry(withCustom);
    StrictBank bank;
    Manager m(reg.get());
    m.SetCustomLoadFunc([&](iox::Reader& r) { return bank.Load(r); });
    EXPECT_FALSE(Load(m, valid));
    EXPECT_EQ(Values(*reg), Values(*src));
    // Without a custom part the marker is 0 and the loader is not called, so the bank keeps its
    // defaults and would not match the source.
    if (withCustom) {
      EXPECT_EQ(bank.values, srcBank.values);
    }
  }
}

}  // namespace
}  // namespace framework::state
