/*
 * Computes one level of a mixed-radix DFT per call and recurses for the levels below. A level
 * either gathers its inputs into dst, when one radix is left, or lets its children fill work, and
 * then combines the columns into dst. The combining stage uses a prepared table when stageTwiddle
 * supplies one and the caller's twiddle table otherwise. Children are called through an atomic
 * function pointer with dst and work exchanged, so the two buffers alternate from level to level.
 * The pointers start at scalar defaults and Init replaces them once; spans are checked before they
 * are indexed, and a violation is fatal.
 */
#include "fft/internal/fft/driver.h"

#include <mutex>
#include <string>

#include "fft/internal/fft/check.h"
#include "fft/internal/fft/columns.h"
#include "fft/internal/fft/leaf.h"
#include "fft/internal/fft/stage.h"
#include "fft/internal/math/math.h"

namespace fft::driver {

namespace detail {

// Takes a 128-bit index so that a product such as j * stride is reported exactly even where it
// exceeds 64 bits. std::to_string has no overload for that type, so the digits are built by hand:
// -12 with length 5 gives "index -12 out of range (length 5)".
void indexError(std::string_view what, __int128 index, size_t length) {
  const bool negative = index < 0;
  // Negating after the conversion to unsigned is defined for the smallest __int128 too, whose
  // magnitude has no signed form.
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(index) : static_cast<unsigned __int128>(index);
  std::string digits;
  // Digits come out lowest first and are put in front. The test sits at the end so that index 0
  // still prints one digit.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  fftypes::Fatal("spectrel: " + std::string(what) + " index " + (negative ? "-" : "") + digits +
                 " out of range (length " + std::to_string(length) + ")");
}

}  // namespace detail

namespace {

// The driver tests compare this message word for word.
[[noreturn]] void cannotExecute(int64_t radix) {
  fftypes::Fatal("spectrel: mixed-radix driver cannot execute radix " + std::to_string(radix) +
                 " (scheduler/driver contract violation)");
}

// The twiddled columns of a stage with the driver's own table: a_j =
// w_j input[k + j span] with w_j = twiddle[j k step], conjugated for the
// inverse. The caller has checked the radix and the bounds.
template <typename T>
void twiddledColumns(std::span<Complex<T>> dst, std::span<const Complex<T>> input, std::span<const Complex<T>> twiddle,
                     int64_t span, int64_t step, int64_t radix, bool inverse) {
  const Complex<T>* in = input.data();
  const Complex<T>* tw = twiddle.data();
  // Turns the run-time radix and direction into template arguments, so the column code below is
  // compiled for a fixed R and needs no direction test per element.
  detail::withRadix(radix, inverse, [&]<int R, bool Inverse>() {
    detail::runColumns<T, R, Inverse>(dst, span, 0, [&](int64_t k, int j) {
      // The factor for j = 0 is twiddle[0] = 1, so the multiplication is skipped. For the rest,
      // with span 3, step 1, k = 2 and j = 3, the factor is tw[6] and the input is in[11].
      if (j == 0) return in[k];
      Complex<T> w = tw[j * k * step];
      if constexpr (Inverse) w.im = -w.im;
      return math::Mul(w, in[k + j * span]);
    });
  });
}

// Fatal unless every read and write of the columns stays inside the spans.
template <typename T>
void checkColumns(std::span<const Complex<T>> dst, std::span<const Complex<T>> input,
                  std::span<const Complex<T>> twiddle, int64_t span, int64_t step, int64_t radix) {
  // Without columns nothing is read or written, so even empty spans pass.
  if (span <= 0) return;
  detail::checkLength("mixed-radix driver dst", detail::columnsReach(radix, span), dst.size());
  detail::checkLength("mixed-radix driver stage input", detail::columnsReach(radix, span), input.size());
  // The highest factor used is number (radix - 1)(span - 1), at j = radix - 1 and k = span - 1.
  // Radix 4 over 3 columns needs factors 0 to 6, hence a count of 7, spaced step apart.
  detail::checkStrided("mixed-radix driver twiddle", (radix - 1) * (span - 1) + 1, step, twiddle.size());
}

template <typename T>
void wideStage(std::span<Complex<T>> dst, std::span<const Complex<T>> input, std::span<const Complex<T>> twiddle,
               int64_t span, int64_t step, int64_t radix, bool inverse) {
  // Tested before the spans, so a wrong radix is fatal even when span is 0.
  if (radix != 7 && radix != 8 && radix != 11) cannotExecute(radix);
  checkColumns<T>(dst, input, twiddle, span, step, radix);
  twiddledColumns<T>(dst, input, twiddle, span, step, radix, inverse);
}

template <typename T>
void scalarStep(std::span<Complex<T>> dst, std::span<const Complex<T>> src, std::span<Complex<T>> work, int64_t n,
                int64_t stride, int64_t step, std::span<const int64_t> radices, std::span<const Complex<T>> twiddle,
                bool inverse, Leaf<T> leaf) {
  // Comes before any look at radices: a single point is copied whatever the list holds, even an
  // empty one. It also ends the recursion when radices are left over.
  if (n == 1) {
    detail::checkIndex("mixed-radix driver dst", 0, dst.size());
    detail::checkIndex("mixed-radix driver src", 0, src.size());
    dst[0] = src[0];
    return;
  }
  if (radices.empty()) detail::indexError("mixed-radix driver radices", 0, 0);
  const int64_t radix = radices[0];
  // A radix below 2 would not shrink the children, so a list of them could
  // recurse without bound: it fails here, before any child runs.
  if (radix < 2) cannotExecute(radix);
  const int64_t span = n / radix;
  const bool last = radices.size() == 1;
  // Children of no points (n below the radix) have nothing to transform.
  const bool descend = !last && span > 0;
  // The children's stride and step; children of one point read neither, so
  // only larger ones need them to fit.
  const auto times = [&](int64_t x, std::string_view what, size_t length) {
    int64_t product = 0;
    // The built-in reports overflow instead of running into undefined signed arithmetic; the
    // message then repeats the product in 128 bits.
    if (__builtin_mul_overflow(radix, x, &product) && span > 1) {
      detail::indexError(what, static_cast<__int128>(radix) * x, length);
    }
    return product;
  };
  const int64_t childStride = descend ? times(stride, "mixed-radix driver src", src.size()) : 0;
  const int64_t childStep = descend ? times(step, "mixed-radix driver twiddle", twiddle.size()) : 0;
  for (int64_t j = 0; j < radix && (last || descend); ++j) {
    const int64_t e = j * span;
    // Widened before multiplying, since j * stride may not fit in 64 bits; the checks below see
    // the true value.
    const __int128 at = static_cast<__int128>(j) * stride;
    if (last) {
      detail::checkIndex("mixed-radix driver dst", e, dst.size());
      detail::checkIndex("mixed-radix driver src", at, src.size());
      dst[static_cast<size_t>(e)] = src[static_cast<size_t>(at)];
    } else {
      // subspan with an offset past the end is undefined, so the three offsets are checked first.
      detail::checkOffset("mixed-radix driver work", e, work.size());
      detail::checkOffset("mixed-radix driver src", at, src.size());
      detail::checkOffset("mixed-radix driver dst", e, dst.size());
      // dst and work change places: the child writes its result to work and may scribble on the
      // matching part of dst, which this level overwrites later. For n = 6 and radices 2, 3, child
      // 1 reads src[1], src[3], src[5] and writes work[3..5]. Going through recursiveStep lets an
      // installed step see every child call.
      recursiveStep<T>()(work.subspan(static_cast<size_t>(e)), src.subspan(static_cast<size_t>(at)),
                         dst.subspan(static_cast<size_t>(e)), span, childStride, childStep, radices.subspan(1),
                         twiddle, inverse, leaf);
    }
  }
  // With one radix left the inputs were just gathered in dst, so the stage runs in place;
  // otherwise the children's results are in work.
  const std::span<Complex<T>> input = last ? dst : work;
  const std::span<const Complex<T>> table =
      stageTwiddle<T>(n, radix, step, static_cast<int64_t>(twiddle.size()), inverse);
  // An empty table means that no prepared one serves this stage, and the forms below read the
  // caller's twiddle with its step instead.
  if (!table.empty()) {
    mixedRadixStage<T>(dst, input, table, n, span, radix, inverse);
    return;
  }
  if (radix == 7 || radix == 8 || radix == 11) {
    wideStage<T>(dst, input, twiddle, span, step, radix, inverse);
    return;
  }
  if (span <= 0) return;
  // A radix such as 6 gets this far, after its children have run, so work and dst may already hold
  // partial results when the call fails.
  if (radix != 2 && radix != 3 && radix != 4 && radix != 5) cannotExecute(radix);
  checkColumns<T>(dst, input, twiddle, span, step, radix);
  twiddledColumns<T>(dst, input, twiddle, span, step, radix, inverse);
}

// Initial value of both schedulable references: no size qualifies until Init has run.
bool neverSchedulable(int64_t) { return false; }
template <typename T>
Leaf<T> noLeaf(int64_t) {
  return nullptr;
}

}  // namespace

// A plain function whose address recursiveStep64 can hold. Calling it directly fixes the step for
// this level alone; its children still use whatever step is installed.
void mixedRadixRecursivePingPongComplex64(std::span<Complex64> dst, std::span<const Complex64> src,
                                          std::span<Complex64> work, int64_t n, int64_t stride, int64_t step,
                                          std::span<const int64_t> radices, std::span<const Complex64> twiddle,
                                          bool inverse, Leaf<float> leaf) {
  scalarStep<float>(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
}
void mixedRadixRecursivePingPongComplex128(std::span<Complex128> dst, std::span<const Complex128> src,
                                           std::span<Complex128> work, int64_t n, int64_t stride, int64_t step,
                                           std::span<const int64_t> radices, std::span<const Complex128> twiddle,
                                           bool inverse, Leaf<double> leaf) {
  scalarStep<double>(dst, src, work, n, stride, step, radices, twiddle, inverse, leaf);
}

void mixedRadixWideScalarStageComplex64(std::span<Complex64> dst, std::span<const Complex64> input,
                                        std::span<const Complex64> twiddle, int64_t span, int64_t step,
                                        int64_t radix, bool inverse) {
  wideStage<float>(dst, input, twiddle, span, step, radix, inverse);
}
void mixedRadixWideScalarStageComplex128(std::span<Complex128> dst, std::span<const Complex128> input,
                                         std::span<const Complex128> twiddle, int64_t span, int64_t step,
                                         int64_t radix, bool inverse) {
  wideStage<double>(dst, input, twiddle, span, step, radix, inverse);
}

// These are constant-initialised, so code running during static initialisation already finds the
// scalar step and never a null pointer.
std::atomic<Step<float>> recursiveStep64{mixedRadixRecursivePingPongComplex64};
std::atomic<Step<double>> recursiveStep128{mixedRadixRecursivePingPongComplex128};
std::atomic<SchedulableFunc> codeletSchedulable64{neverSchedulable};
std::atomic<SchedulableFunc> codeletSchedulable128{neverSchedulable};
std::atomic<LeafFunc<float>> leafCodelet64{noLeaf<float>};
std::atomic<LeafFunc<double>> leafCodelet128{noLeaf<double>};

void Init() {
  static std::once_flag once;
  // Concurrent callers wait here until the stores are done. The six references are stored one by
  // one, so a transform running meanwhile may combine the new step with noLeaf. The release order
  // pairs with the acquire loads in recursiveStep and leafCodelet.
  std::call_once(once, [] {
    // The references start at the plain defaults (above). The leaf-codelet
    // variants go in on every processor: which codelets may serve as leaves
    // is decided while a transform runs.
    recursiveStep64.store(mixedRadixRecursivePingPongComplex64AVX2, std::memory_order_release);
    recursiveStep128.store(mixedRadixRecursivePingPongComplex128AVX2, std::memory_order_release);
    codeletSchedulable64.store(mixedRadixCodeletSchedulable64, std::memory_order_release);
    codeletSchedulable128.store(mixedRadixCodeletSchedulable128, std::memory_order_release);
    leafCodelet64.store(mixedRadixCodelet64, std::memory_order_release);
    leafCodelet128.store(mixedRadixCodelet128, std::memory_order_release);
  });
}

}  // namespace fft::driver
