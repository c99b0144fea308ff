/*
 * Computes the cosines and sines the radix-5, radix-7 and radix-11 butterflies use and hands them
 * out by reference in float and double. Both accessors and the init call go through one
 * function-local static, so whichever runs first builds both precisions and later calls only read
 * them.
 */
#include <cmath>

#include "fft/internal/kernels/butterflies.h"
#include "fft/internal/kernels/init.h"

namespace fft::kernels {

namespace {

struct bothPrecisions {
  ButterflyConstants<float> single;
  ButterflyConstants<double> twice;
};

// angle = (k * 2 pi) / R in double; the single tables take each value rounded.
template <size_t P>
void fill(int r, std::array<float, P>& cs, std::array<float, P>& ss, std::array<double, P>& cd,
          std::array<double, P>& sd) {
  // Slot k - 1 holds multiple k, since k = 0 would only give cosine 1 and sine 0; for r = 5, slot
  // 0 is cos(72°), about 0.309.
  for (size_t k = 1; k <= P; ++k) {
    const double angle = (static_cast<double>(k) * 6.283185307179586) / static_cast<double>(r);
    const double c = std::cos(angle), s = std::sin(angle);
    cd[k - 1] = c;
    sd[k - 1] = s;
    cs[k - 1] = static_cast<float>(c);
    ss[k - 1] = static_cast<float>(s);
  }
}

const bothPrecisions& constants() {
  // Concurrent first callers wait here until the lambda has finished, so none sees a half-filled
  // table.
  static const bothPrecisions t = [] {
    bothPrecisions b;
    fill(11, b.single.radix11Cos, b.single.radix11Sin, b.twice.radix11Cos, b.twice.radix11Sin);
    fill(5, b.single.radix5Cos, b.single.radix5Sin, b.twice.radix5Cos, b.twice.radix5Sin);
    fill(7, b.single.radix7Cos, b.single.radix7Sin, b.twice.radix7Cos, b.twice.radix7Sin);
    return b;
  }();
  return t;
}

}  // namespace

const ButterflyConstants<float>& Constants64() { return constants().single; }
const ButterflyConstants<double>& Constants128() { return constants().twice; }

void initButterflyTables() { constants(); }

}  // namespace fft::kernels
