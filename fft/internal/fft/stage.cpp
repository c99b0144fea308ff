/*
 * Runs one mixed-radix stage: the elements of rows 1 and up are multiplied by their twiddles, then
 * a butterfly of the given radix runs down each column. A caller first asks for a table, which
 * comes from a process-wide cache or is empty when the stage does not qualify, and then passes it
 * to the stage. The stage tries an AVX2 kernel, with scalar code for the leftover columns; if that
 * declines, it multiplies input in place and runs scalar butterflies. The float and double entry
 * points wrap shared templates.
 */
#include "fft/internal/fft/stage.h"

#include <algorithm>

#include "fft/internal/asm/amd64/mixedradix_stage.h"
#include "fft/internal/cpu/cpu.h"
#include "fft/internal/fft/check.h"
#include "fft/internal/fft/columns.h"
#include "fft/internal/fft/complex_ops.h"
#include "fft/internal/math/math.h"
#include "fft/internal/registry/registry.h"

namespace fft::driver {

namespace {

template <typename T>
using StageKernel = void (*)(std::span<Complex<T>>, std::span<const Complex<T>>, std::span<const Complex<T>>, int64_t,
                             bool);

// Radices 2, 4 and 8 may have a table but have no kernel here; the null pointer makes stageAsm
// decline, which sends stage down its scalar path.
template <typename T>
StageKernel<T> stageKernel(int64_t radix) {
  if constexpr (sizeof(T) == 4) {
    switch (radix) {
      case 3: return amd64::MixedRadixStage3Complex64AVX2;
      case 5: return amd64::MixedRadixStage5Complex64AVX2;
      case 7: return amd64::MixedRadixStage7Complex64AVX2;
      case 11: return amd64::MixedRadixStage11Complex64AVX2;
      default: return nullptr;
    }
  } else {
    switch (radix) {
      case 3: return amd64::MixedRadixStage3Complex128AVX2;
      case 5: return amd64::MixedRadixStage5Complex128AVX2;
      case 7: return amd64::MixedRadixStage7Complex128AVX2;
      case 11: return amd64::MixedRadixStage11Complex128AVX2;
      default: return nullptr;
    }
  }
}

template <typename T>
StageTwiddleCache<T>& cache() {
  if constexpr (sizeof(T) == 4) {
    return stageTwiddleCache64();
  } else {
    return stageTwiddleCache128();
  }
}

// step and tableLen only decide whether a table applies. The contents depend on n, radix and
// direction alone, so callers with different steps share one table.
template <typename T>
std::span<const Complex<T>> stageTwiddleT(int64_t n, int64_t radix, int64_t step, int64_t tableLen, bool inverse) {
  if (!leafTwiddleUsable(n, step, tableLen) || !mixedRadixStageVectorizable(n, radix)) return {};
  const stageTwiddleKey key{n, radix, inverse};
  if (const memory::AlignedBuffer<T>* hit = cache<T>().Load(key)) return hit->Data;
  const std::vector<Complex<T>> factors = math::ComputeTwiddleFactors<T>(n);
  memory::AlignedBuffer<T> table = memory::AllocAligned<T>(n);
  const int64_t span = n / radix;
  for (int64_t k = 0; k < span; ++k) table.Data[static_cast<size_t>(k)] = {1, 0};
  for (int64_t j = 1; j < radix; ++j) {
    for (int64_t k = 0; k < span; ++k) {
      // The index needs no reduction modulo n, as its largest value is (radix - 1) * (span - 1).
      // For n = 128 and radix 8, span is 16 and that is 7 * 15 = 105.
      const Complex<T> f = factors[static_cast<size_t>(j * k)];
      table.Data[static_cast<size_t>(j * span + k)] = inverse ? math::Conj(f) : f;
    }
  }
  // The result is taken from the cache's entry, not from the local table, which has been moved
  // from; another thread may have stored the same key since the lookup.
  return cache<T>().LoadOrStore(key, std::move(table)).Data;
}

template <typename T>
void tail(std::span<Complex<T>> dst, std::span<const Complex<T>> input, std::span<const Complex<T>> table,
          int64_t span, int64_t radix, bool inverse, int64_t from) {
  if (radix != 3 && radix != 5 && radix != 7 && radix != 11) return;
  // A negative start must be caught before it indexes in front of the data. The clamp keeps a
  // negative span from becoming a huge size_t in the report.
  if (from < 0) detail::indexError("mixed-radix stage column", from, static_cast<size_t>(std::max<int64_t>(span, 0)));
  // With no column left over, this returns before the length checks.
  if (from >= span) return;
  const __int128 reach = detail::columnsReach(radix, span);
  detail::checkLength("mixed-radix stage dst", reach, dst.size());
  detail::checkLength("mixed-radix stage input", reach, input.size());
  detail::checkLength("mixed-radix stage table", reach, table.size());
  const Complex<T>* in = input.data();
  const Complex<T>* tw = table.data();
  detail::withRadix(radix, inverse, [&]<int R, bool Inverse>() {
    detail::runColumns<T, R, Inverse>(dst, span, from, [&](int64_t k, int j) {
      const int64_t at = k + j * span;
      // Row 0 carries no twiddle, so its table entries are never read. With span 6, column 4 takes
      // elements 4, 10, 16 and so on.
      return j == 0 ? in[at] : math::Mul(in[at], tw[at]);
    });
  });
}

template <typename T>
bool stageAsm(std::span<Complex<T>> dst, std::span<const Complex<T>> input, std::span<const Complex<T>> table,
              int64_t n, int64_t span, int64_t radix, bool inverse) {
  const StageKernel<T> kernel = stageKernel<T>(radix);
  if (kernel == nullptr || span < mixedRadixStageAsmMinSpan) return false;
  // Both n and the extent of the columns must fit: n = 35 with span 8 and radix 5 still touches 40
  // elements.
  const __int128 need = std::max<__int128>(n, detail::columnsReach(radix, span));
  const auto holds = [need](size_t len) { return need <= static_cast<__int128>(len); };
  if (!holds(dst.size()) || !holds(input.size()) || !holds(table.size())) return false;
  if (!registry::CPUSupports(cpu::DetectFeatures(), fftypes::SIMDAVX2)) return false;
  // Each refusal comes before this call, so false means dst is unwritten and stage can start
  // afresh on the same input.
  kernel(dst, input, table, span, inverse);
  const int64_t width = sizeof(T) == 4 ? 4 : 2;
  // Rounds span down to whole vectors of 4 float or 2 double elements: a float span of 33 hands
  // column 32 to the tail, a double span of 21 hands over column 20.
  tail<T>(dst, input, table, span, radix, inverse, span & ~(width - 1));
  return true;
}

template <typename T>
void stage(std::span<Complex<T>> dst, std::span<Complex<T>> input, std::span<const Complex<T>> table, int64_t n,
           int64_t span, int64_t radix, bool inverse) {
  if (stageAsm<T>(dst, input, table, n, span, radix, inverse)) return;
  // The callback is empty: only the return value matters, telling whether withRadix knows this
  // radix, before any data is modified.
  const bool known = detail::withRadix(radix, inverse, []<int, bool>() {});
  if (!known) fftypes::Fatal("spectrel: mixed-radix stage reached an unvectorizable radix");
  const __int128 reach = std::max<__int128>(n, detail::columnsReach(radix, span));
  // A call that stageAsm declined because of a short span also arrives here, where the shortage is
  // fatal instead of a quiet false.
  detail::checkLength("mixed-radix stage dst", reach, dst.size());
  detail::checkLength("mixed-radix stage input", reach, input.size());
  detail::checkLength("mixed-radix stage table", reach, table.size());
  // A negative span has to leave before the casts to size_t below.
  if (span < 0) return;
  if (n > span) {
    ComplexMulArrayInPlace<T>(input.subspan(static_cast<size_t>(span), static_cast<size_t>(n - span)),
                              table.subspan(static_cast<size_t>(span), static_cast<size_t>(n - span)));
  }
  const Complex<T>* in = input.data();
  detail::withRadix(radix, inverse, [&]<int R, bool Inverse>() {
    // The rows were twiddled in place above, so the loader returns them as they are; multiplying
    // here would apply each twiddle twice.
    detail::runColumns<T, R, Inverse>(dst, span, 0, [&](int64_t k, int j) { return in[k + j * span]; });
  });
}

}  // namespace

bool mixedRadixStageVectorizable(int64_t n, int64_t radix) {
  // Keeps a zero radix out of the division.
  if (radix < 1) return false;
  const int64_t span = n / radix;
  // Row 0 needs no products, so they number n - span: n = 72 with radix 8 gives 63 and is refused,
  // n = 80 gives 70 and passes.
  if (n - span < mixedRadixStageMinMuls) return false;
  switch (radix) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 11:
      return true;
    case 7:
      return span >= mixedRadixStageAsmMinSpan && cpu::DetectFeatures().HasAVX2;
    default:
      return false;
  }
}

bool leafTwiddleUsable(int64_t n, int64_t step, int64_t tableLen) {
  int64_t product = 0;
  // An overflowing n * step counts as unusable, since no table length could equal it.
  return n > 0 && step > 0 && !__builtin_mul_overflow(n, step, &product) && tableLen == product;
}

std::span<const Complex64> stageTwiddle64(int64_t n, int64_t radix, int64_t step, int64_t tableLen, bool inverse) {
  return stageTwiddleT<float>(n, radix, step, tableLen, inverse);
}
std::span<const Complex128> stageTwiddle128(int64_t n, int64_t radix, int64_t step, int64_t tableLen, bool inverse) {
  return stageTwiddleT<double>(n, radix, step, tableLen, inverse);
}

void mixedRadixStageComplex64(std::span<Complex64> dst, std::span<Complex64> input, std::span<const Complex64> table,
                              int64_t n, int64_t span, int64_t radix, bool inverse) {
  stage<float>(dst, input, table, n, span, radix, inverse);
}
void mixedRadixStageComplex128(std::span<Complex128> dst, std::span<Complex128> input,
                               std::span<const Complex128> table, int64_t n, int64_t span, int64_t radix, bool inverse) {
  stage<double>(dst, input, table, n, span, radix, inverse);
}

bool mixedRadixStageAsm64(std::span<Complex64> dst, std::span<const Complex64> input, std::span<const Complex64> table,
                          int64_t n, int64_t span, int64_t radix, bool inverse) {
  return stageAsm<float>(dst, input, table, n, span, radix, inverse);
}
bool mixedRadixStageAsm128(std::span<Complex128> dst, std::span<const Complex128> input,
                           std::span<const Complex128> table, int64_t n, int64_t span, int64_t radix, bool inverse) {
  return stageAsm<double>(dst, input, table, n, span, radix, inverse);
}

void mixedRadixStageTail64(std::span<Complex64> dst, std::span<const Complex64> input, std::span<const Complex64> table,
                           int64_t span, int64_t radix, bool inverse, int64_t from) {
  tail<float>(dst, input, table, span, radix, inverse, from);
}
void mixedRadixStageTail128(std::span<Complex128> dst, std::span<const Complex128> input,
                            std::span<const Complex128> table, int64_t span, int64_t radix, bool inverse, int64_t from) {
  tail<double>(dst, input, table, span, radix, inverse, from);
}

// The function-local static is initialised on first use, and the language makes that safe when
// several threads arrive together.
StageTwiddleCache<float>& stageTwiddleCache64() {
  static StageTwiddleCache<float> c;
  return c;
}
StageTwiddleCache<double>& stageTwiddleCache128() {
  static StageTwiddleCache<double> c;
  return c;
}

}  // namespace fft::driver
