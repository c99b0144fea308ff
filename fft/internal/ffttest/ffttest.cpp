/*
 * Provides the reference results, signals and checks that the transform tests rely on. A long
 * double DFT gives the expected values for accuracy, while the other comparisons are made on bits
 * or on byte patterns laid down before a call. Codelet cases, built from a registry or by a test,
 * go through the contract check, which runs each direction out of place, in place, with longer
 * spans and with wrong lengths, and through an alignment check. Failures are reported through
 * GoogleTest, so the helpers must be called from within a test.
 */
#include "fft/internal/ffttest/ffttest.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <random>

#include "fft/internal/cpu/cpu.h"
#include "fft/internal/math/math.h"

namespace fft::ffttest {

namespace {

// The L suffix matters: without it the literal would be rounded to double and limit the accuracy
// of the reference.
constexpr long double pi = 3.141592653589793238462643383279502884L;

// Trial division up to the square root; a prime comes back as itself, which makes dft sum it
// directly.
int64_t smallestFactor(int64_t n) {
  for (int64_t p = 2; p * p <= n; ++p) {
    if (n % p == 0) return p;
  }
  return n;
}

// out[k] = sum_j in[j * stride] w^(jk), w = exp(sign 2 pi i / n).
void dft(const Exact* in, size_t stride, size_t n, long double sign, Exact* out) {
  if (n == 1) {
    out[0] = in[0];
    return;
  }
  // Splits off the smallest prime factor p and combines p transforms of length m = n / p. For n =
  // 12 that is two of length 6; for a prime n, m is 1 and the loops below form the plain O(n^2)
  // sum.
  const size_t p = static_cast<size_t>(smallestFactor(static_cast<int64_t>(n)));
  const size_t m = n / p;
  std::vector<Exact> sub(n);
  // Sub-transform r takes elements r, r + p, r + 2p and so on, and leaves its m results in block r
  // of sub.
  for (size_t r = 0; r < p; ++r) dft(in + r * stride, stride * p, m, sign, sub.data() + r * m);
  std::vector<Exact> w(n);
  for (size_t j = 0; j < n; ++j) {
    // Each angle is computed from j itself, not by repeated multiplication, so rounding errors do
    // not build up along the table.
    const long double a = sign * 2 * pi * static_cast<long double>(j) / static_cast<long double>(n);
    w[j] = {cosl(a), sinl(a)};
  }
  for (size_t k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    for (size_t r = 0; r < p; ++r) {
      // A sub-transform repeats with period m and the twiddle with period n, hence the two
      // remainders. With n = 6, p = 2, m = 3, output k = 4 takes sub[1] for r = 0, and sub[4]
      // times w[4] for r = 1.
      const Exact s = sub[r * m + k % m];
      const Exact t = w[(r * k) % n];
      re += s.re * t.re - s.im * t.im;
      im += s.re * t.im + s.im * t.re;
    }
    out[k] = {re, im};
  }
}

template <typename T>
void fillPattern(std::span<Complex<T>> s, uint8_t byte) {
  // An empty span may hold a null pointer, which memset must not be given even for zero bytes.
  if (!s.empty()) std::memset(static_cast<void*>(s.data()), byte, s.size_bytes());
}

// Compares bytes rather than values, so a change to a single bit shows; an empty span passes.
template <typename T>
bool allPattern(std::span<const Complex<T>> s, uint8_t byte) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t i = 0; i < s.size_bytes(); ++i) {
    if (p[i] != byte) return false;
  }
  return true;
}

}  // namespace

template <typename T>
std::vector<Exact> Reference(std::span<const Complex<T>> x, bool inverse) {
  const size_t n = x.size();
  std::vector<Exact> in(n), out(n);
  for (size_t i = 0; i < n; ++i) in[i] = {x[i].re, x[i].im};
  // dft must not see n = 0, for which the smallest factor would be 0 and the split would divide by
  // it.
  if (n == 0) return out;
  dft(in.data(), 1, n, inverse ? 1.0L : -1.0L, out.data());
  // Only the inverse is scaled, by 1 / n, so a forward transform followed by an inverse gives back
  // the signal.
  if (inverse) {
    for (Exact& v : out) {
      v.re /= static_cast<long double>(n);
      v.im /= static_cast<long double>(n);
    }
  }
  return out;
}

template <typename T>
double RelativeRMSError(std::span<const Complex<T>> got, std::span<const Exact> want) {
  long double err = 0, ref = 0;
  const size_t n = std::min(got.size(), want.size());
  for (size_t i = 0; i < n; ++i) {
    const long double dr = got[i].re - want[i].re, di = got[i].im - want[i].im;
    err += dr * dr + di * di;
    ref += want[i].re * want[i].re + want[i].im * want[i].im;
  }
  // A size mismatch gives infinity, so any comparison with a finite tolerance fails.
  if (got.size() != want.size()) return INFINITY;
  // With an all-zero reference there is nothing to divide by, so the absolute RMS error is
  // returned; the max keeps two empty spans at 0.
  if (ref == 0) return static_cast<double>(sqrtl(err / std::max<size_t>(n, 1)));
  return static_cast<double>(sqrtl(err / ref));
}

// Values are drawn as double and then narrowed, real part first, so one seed gives the float
// signal as the rounded double signal. The same seed repeats the same signal.
template <typename T>
std::vector<Complex<T>> RandomSignal(size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<Complex<T>> v(n);
  for (auto& c : v) {
    c.re = static_cast<T>(u(rng));
    c.im = static_cast<T>(u(rng));
  }
  return v;
}

bool CanRun(fftypes::SIMDLevel level) { return registry::CPUSupports(cpu::DetectFeatures(), level); }

namespace {

// pthread_create takes a plain function pointer, so the std::function travels behind the void
// pointer.
void* callBody(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return nullptr;
}

}  // namespace

// Runs body to completion on a thread with the given stack size. The thread uses body through its
// address in this frame, so the join must come before returning. A failed assertion ends only this
// function, not the calling test, and an exception leaving body cannot reach the caller.
void RunOnStack(size_t stackBytes, std::function<void()> body) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stackBytes), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, callBody, &body), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attr);
}

// Related features move together: sse3 also sets SSSE3 and SSE4.1, and avx2 also sets AVX. FMA has
// its own flag, so a processor with AVX2 but no FMA can be described; SSE2 is set in every record.
cpu::Features FeatureRecord(bool sse3, bool avx2, bool fma, bool avx512, bool forceGeneric) {
  cpu::Features f;
  f.HasSSE2 = true;
  f.HasSSE3 = f.HasSSSE3 = f.HasSSE41 = sse3;
  f.HasAVX = f.HasAVX2 = avx2;
  f.HasFMA = fma;
  f.HasAVX512 = avx512;
  f.ForceGeneric = forceGeneric;
  return f;
}

// Copies what the registry knows. The span rule, scratch use and forward-only fields are not set
// here and keep the values that CodeletCase starts with.
template <typename T>
std::vector<CodeletCase<T>> CasesFromRegistry(const registry::CodeletRegistry<T>& r) {
  std::vector<CodeletCase<T>> cases;
  for (const auto& [size, rows] : r.snapshot()) {
    for (const auto& e : *rows) {
      CodeletCase<T> c;
      c.name = e.Signature;
      c.size = size;
      c.forward = e.Forward;
      c.inverse = e.Inverse;
      c.level = e.SIMDLevel;
      c.twiddleSize = e.TwiddleSize;
      c.prepareTwiddle = e.PrepareTwiddle;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

// A codelet with both hooks gets its own table, prepared for the direction. Any other gets the
// plain table of size twiddle factors, the same for both directions.
template <typename T>
std::vector<Complex<T>> TwiddleFor(const CodeletCase<T>& c, bool inverse) {
  if (c.twiddleSize != nullptr && c.prepareTwiddle != nullptr) {
    std::vector<Complex<T>> t(static_cast<size_t>(c.twiddleSize(c.size)));
    c.prepareTwiddle(c.size, inverse, t);
    return t;
  }
  return math::ComputeTwiddleFactors<T>(c.size);
}

template <typename T>
std::vector<Complex<T>> Run(const CodeletCase<T>& c, bool inverse, std::span<const Complex<T>> src) {
  const size_t n = static_cast<size_t>(c.size);
  std::vector<Complex<T>> dst(n), scratch(n);
  const auto tw = TwiddleFor(c, inverse);
  const auto f = inverse ? c.inverse : c.forward;
  // This expectation does not stop the function, so after a refusal the caller still receives dst
  // and its later comparisons run.
  EXPECT_TRUE(f(dst, src, tw, scratch)) << c << (inverse ? " inverse" : " forward") << " declined";
  return dst;
}

// Bits, not values: +0 and -0 differ, and NaNs with the same bits match. The empty test keeps null
// pointers away from memcmp.
template <typename T>
bool BitEqual(std::span<const Complex<T>> a, std::span<const Complex<T>> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// Requires the call to return false and to leave dst and scratch untouched. The two get different
// fill bytes, so copying one into the other would show as well.
template <typename T>
void ExpectDeclines(const CodeletCall<T>& f, std::span<const Complex<T>> src, std::span<const Complex<T>> twiddle,
                    size_t dstSize, size_t scratchSize) {
  std::vector<Complex<T>> dst(dstSize), scratch(scratchSize);
  fillPattern<T>(dst, 0x5A);
  fillPattern<T>(scratch, 0x3C);
  const auto lengths = [&] {
    return "src " + std::to_string(src.size()) + ", dst " + std::to_string(dstSize) + ", twiddle " +
           std::to_string(twiddle.size()) + ", scratch " + std::to_string(scratchSize);
  };
  EXPECT_FALSE(f(dst, src, twiddle, scratch)) << lengths() << ": accepted";
  EXPECT_TRUE(allPattern<T>(dst, 0x5A)) << lengths() << ": dst written";
  EXPECT_TRUE(allPattern<T>(scratch, 0x3C)) << lengths() << ": scratch written";
}

template <typename T>
void CheckContract(const CodeletCase<T>& c) {
  using E = Complex<T>;
  // Skipping returns from this helper; the caller's code after it still runs.
  if (!CanRun(c.level)) GTEST_SKIP() << c << ": this processor lacks " << fftypes::String(c.level);
  ASSERT_NE(c.forward, nullptr) << c;
  if (c.forwardOnly) {
    ASSERT_EQ(c.inverse, nullptr) << c;
  } else {
    ASSERT_NE(c.inverse, nullptr) << c;
  }
  const size_t n = static_cast<size_t>(c.size);
  // The size is part of the seed, so sizes get different signals that are repeatable from run to
  // run.
  const std::vector<E> src = RandomSignal<T>(n, 0x5eed0000u + n);
  const bool fixedSize = c.rule != SpanRule::SizeGeneric;

  for (bool inverse : {false, true}) {
    if (inverse && c.forwardOnly) continue;
    SCOPED_TRACE(testing::Message() << c << (inverse ? " inverse" : " forward"));
    const auto f = inverse ? c.inverse : c.forward;
    const std::vector<E> tw = TwiddleFor(c, inverse);
    // This run is the baseline: it alone is measured against the reference, and the later runs
    // must reproduce its bits.
    const std::vector<E> want = Run(c, inverse, std::span<const E>(src));
    const std::vector<Exact> ref = Reference<T>(src, inverse);
    EXPECT_LT(RelativeRMSError<T>(want, ref), Tolerance<T>());

    // Longer spans: the same bits, nothing past N touched.
    {
      constexpr size_t extra = 5;
      std::vector<E> dst(n + extra), scratch(n + extra), twl(tw);
      fillPattern<T>(dst, 0xA5);
      // NaNs past the end of the table spread through arithmetic, so a codelet that used them
      // would spoil its output.
      twl.resize(tw.size() + extra, E{std::nan(""), std::nan("")});
      std::vector<E> s(src);
      // Only the AtLeastN rule lets src be longer than the transform; under the other rules it
      // keeps its exact length while the remaining spans grow.
      if (c.rule == SpanRule::AtLeastN) s.resize(n + extra, E{1, 1});
      EXPECT_TRUE(f(dst, s, twl, scratch));
      EXPECT_TRUE(BitEqual<T>(std::span<const E>(dst).first(n), want));
      EXPECT_TRUE(allPattern<T>(std::span<const E>(dst).subspan(n), 0xA5)) << "wrote past N";
    }

    // In place: the same bits.
    {
      std::vector<E> buf(src), scratch(n);
      EXPECT_TRUE(f(buf, buf, tw, scratch));
      EXPECT_TRUE(BitEqual<T>(buf, want)) << "in place differs from out of place";
    }

    // Scratch: untouched by an out-of-place call, or by any call; or
    // overwritten by every call.
    const ScratchUse scratchUse = inverse ? c.inverseScratch : c.forwardScratch;
    if (scratchUse == ScratchUse::Always) {
      std::vector<E> dst(n), scratch(n);
      fillPattern<T>(scratch, 0x3C);
      EXPECT_TRUE(f(dst, src, tw, scratch));
      size_t kept = 0;
      // Counts elements that still hold the fill in every byte; a single changed byte marks an
      // element as written.
      for (size_t i = 0; i < n; ++i) kept += allPattern<T>(std::span<const E>(scratch).subspan(i, 1), 0x3C);
      EXPECT_EQ(kept, 0u) << "out of place left scratch elements unwritten";
    } else if (scratchUse != ScratchUse::Unspecified) {
      // A codelet that may use scratch only in place is checked with separate dst and src; one
      // that never uses it is also run in place, on the same scratch, which still holds its fill.
      std::vector<E> dst(n), scratch(n);
      fillPattern<T>(scratch, 0x3C);
      EXPECT_TRUE(f(dst, src, tw, scratch));
      EXPECT_TRUE(allPattern<T>(scratch, 0x3C)) << "out of place wrote scratch";
      if (scratchUse == ScratchUse::Never) {
        std::vector<E> buf(src);
        EXPECT_TRUE(f(buf, buf, tw, scratch));
        EXPECT_TRUE(allPattern<T>(scratch, 0x3C)) << "in place wrote scratch";
      }
    }

    // Declines: one span one element short (or, for ExactSource, src one
    // longer) gives false with dst and scratch untouched.
    if (fixedSize && n > 0) {
      // The cases 0 to 3 shorten dst, src, twiddle and scratch in turn, and 4 lengthens src. Case
      // 2 takes one element from the table, so a fixed-size codelet needs a table that is not
      // empty.
      for (int shortSpan = 0; shortSpan < 5; ++shortSpan) {
        if (shortSpan == 4 && c.rule != SpanRule::ExactSource) continue;
        const size_t plainTwiddle = tw.size();
        std::vector<E> s(src);
        if (shortSpan == 1) s.resize(n - 1);
        if (shortSpan == 4) s.resize(n + 1, E{1, 1});
        std::vector<E> twShort(tw);
        if (shortSpan == 2) twShort.resize(plainTwiddle - 1);
        ExpectDeclines<T>(f, s, twShort, shortSpan == 0 ? n - 1 : n, shortSpan == 3 ? n - 1 : n);
      }
    }
  }
}

namespace {

// n zeroed elements starting `offset` bytes past a 64-byte boundary.
template <typename T>
class OffsetBuffer {
 public:
  static constexpr size_t boundary = 64;

  // Allocates 64 + offset spare bytes, enough for the largest skip of 63 + offset. The trailing
  // parentheses zero the storage.
  OffsetBuffer(size_t n, size_t offset) : backing_(new std::byte[n * sizeof(Complex<T>) + boundary + offset]()) {
    const auto base = reinterpret_cast<uintptr_t>(backing_.get());
    // Rounds the base up to the boundary, then adds the offset: a base 16 bytes past a boundary
    // with offset 8 skips 48 + 8 = 56 bytes.
    const size_t skip = ((base + boundary - 1) & ~uintptr_t{boundary - 1}) - base + offset;
    data_ = std::span(std::launder(reinterpret_cast<Complex<T>*>(backing_.get() + skip)), n);
  }
  std::span<Complex<T>> data() const { return data_; }

 private:
  std::unique_ptr<std::byte[]> backing_;
  std::span<Complex<T>> data_;
};

// f on copies of src and tw with every span `offset` bytes past a 64-byte
// boundary, out of place or in place (dst is src); dst afterwards.
template <typename T>
std::vector<Complex<T>> callAt(fftypes::CodeletFunc<T> f, std::span<const Complex<T>> src,
                               std::span<const Complex<T>> tw, size_t offset, bool inPlace) {
  const size_t n = src.size();
  const OffsetBuffer<T> in(n, offset), out(n, offset), twiddle(tw.size(), offset), scratch(n, offset);
  std::copy(src.begin(), src.end(), in.data().begin());
  std::copy(tw.begin(), tw.end(), twiddle.data().begin());
  const std::span<Complex<T>> dst = inPlace ? in.data() : out.data();
  EXPECT_TRUE(f(dst, in.data(), twiddle.data(), scratch.data())) << "declined at offset " << offset;
  // Returns a copy, because the span points into a buffer that is freed on return.
  return {dst.begin(), dst.end()};
}

}  // namespace

// Runs each direction with every span on a 64-byte boundary and again with only the alignment of
// one element, and requires equal bits. An instruction that demands a wider alignment would fault
// in the second run. A missing direction is passed over.
template <typename T>
void CheckElementAlignment(const CodeletCase<T>& c) {
  if (!CanRun(c.level)) GTEST_SKIP() << c << ": this processor lacks " << fftypes::String(c.level);
  const size_t n = static_cast<size_t>(c.size);
  const std::vector<Complex<T>> src = RandomSignal<T>(n, 0xa119000u + n);
  for (bool inverse : {false, true}) {
    const fftypes::CodeletFunc<T> f = inverse ? c.inverse : c.forward;
    if (f == nullptr) continue;
    const std::vector<Complex<T>> tw = TwiddleFor(c, inverse);
    for (bool inPlace : {false, true}) {
      SCOPED_TRACE(testing::Message() << c << (inverse ? " inverse" : " forward") << (inPlace ? " in place" : ""));
      // The aligned run uses the same in-place mode, so alignment is the one difference between
      // the two results.
      const std::vector<Complex<T>> want = callAt<T>(f, src, tw, 0, inPlace);
      EXPECT_TRUE(BitEqual<T>(callAt<T>(f, src, tw, alignof(Complex<T>), inPlace), want));
    }
  }
}

// Surrounds the random signal with guard elements whose value, -7.25 + 3.5i, lies outside the
// signal's range of -1 to 1 and is exact in float. built_ is copied last, once the signal is in
// place, so it records the complete starting state.
template <typename T>
GuardedSpan<T>::GuardedSpan(size_t len, uint64_t seed) : len_(len), all_(len + 2 * guard, {T(-7.25), T(3.5)}) {
  const std::vector<Complex<T>> x = RandomSignal<T>(len, seed);
  std::copy(x.begin(), x.end(), all_.begin() + guard);
  built_ = all_;
}

// Compares the two guard zones alone, so the elements between them may have been changed by the
// call under test.
template <typename T>
bool GuardedSpan<T>::guardsIntact() const {
  const std::span<const Complex<T>> now(all_), then(built_);
  return BitEqual<T>(now.first(guard), then.first(guard)) && BitEqual<T>(now.last(guard), then.last(guard));
}

// Stricter than guardsIntact: the elements between the guards must be unchanged too.
template <typename T>
bool GuardedSpan<T>::untouched() const {
  return BitEqual<T>(all_, built_);
}

template class GuardedSpan<float>;
template class GuardedSpan<double>;

// Returns the whole message so that a caller can examine more than its prefix. If call returns
// normally, a failure is recorded and the result is empty; an exception of another type passes
// through.
std::string ExpectFatal(const std::function<void()>& call, const std::string& prefix) {
  try {
    call();
  } catch (const fftypes::FatalError& e) {
    // rfind with position 0 can match only at the start, so this tests for a prefix without
    // searching the rest of the message.
    EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
    return e.what();
  }
  ADD_FAILURE() << "no fatal error";
  return {};
}

// The template bodies live in this source file, so other files can link only to the instantiations
// listed here. A new template meant for use elsewhere needs its own line.
#define FFTTEST_INSTANTIATE(T)                                                                      \
  template std::vector<Exact> Reference<T>(std::span<const Complex<T>>, bool);                    \
  template double RelativeRMSError<T>(std::span<const Complex<T>>, std::span<const Exact>);       \
  template std::vector<Complex<T>> RandomSignal<T>(size_t, uint64_t);                             \
  template std::vector<CodeletCase<T>> CasesFromRegistry<T>(const registry::CodeletRegistry<T>&); \
  template std::vector<Complex<T>> TwiddleFor<T>(const CodeletCase<T>&, bool);                    \
  template std::vector<Complex<T>> Run<T>(const CodeletCase<T>&, bool, std::span<const Complex<T>>); \
  template bool BitEqual<T>(std::span<const Complex<T>>, std::span<const Complex<T>>);            \
  template void CheckContract<T>(const CodeletCase<T>&);                                          \
  template void CheckElementAlignment<T>(const CodeletCase<T>&);                                  \
  template void ExpectDeclines<T>(const CodeletCall<T>&, std::span<const Complex<T>>, std::span<const Complex<T>>, \
                                  size_t, size_t);

FFTTEST_INSTANTIATE(float)
FFTTEST_INSTANTIATE(double)

}  // namespace fft::ffttest
