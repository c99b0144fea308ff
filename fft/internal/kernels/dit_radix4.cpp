// Radix-4 codelets of 4 to 65536 points over the one stage engine.
#include "fft/internal/kernels/generic_codelets.h"
#include "fft/internal/kernels/radix4_family.h"

namespace fft::kernels {

namespace {

using radix4::Buffers;
using radix4::Member;
using radix4::Scaling;
using radix4::Tail;

using Bitrev64 = radix4::TableOrder<&LoadTimeTables::bitrevSize64Radix4>;
using Bitrev256 = radix4::TableOrder<&LoadTimeTables::bitrevSize256Radix4>;
using Bitrev1024 = radix4::TableOrder<&LoadTimeTables::bitrevSize1024Radix4>;
using Bitrev4096 = radix4::TableOrder<&LoadTimeTables::bitrevSize4096Radix4>;
using Bitrev16384 = radix4::TableOrder<&LoadTimeTables::bitrevSize16384Radix4>;
using Bitrev65536 = radix4::TableOrder<&LoadTimeTables::bitrevSize65536Radix4>;

// The 16-point gather is fixed: slot 4k + r takes src[k + 4r].
using Size16 = Member<16, Tail::Radix4, Buffers::StageArrays, Scaling::FinalPass, radix4::ComputedOrder<16>>;
using Size64 = Member<64, Tail::Radix4, Buffers::StageArrays, Scaling::FinalPass, Bitrev64>;
using Size256 = Member<256, Tail::Radix4, Buffers::StageArrays, Scaling::FinalPass, Bitrev256>;
using Size1024 = Member<1024, Tail::Radix4, Buffers::StageArrays, Scaling::FinalPass, Bitrev1024>;
using Size4096 = Member<4096, Tail::Radix4, Buffers::StageArrays, Scaling::FinalPass, Bitrev4096>;
using Size16384Single = Member<16384, Tail::Radix4, Buffers::StageArrays, Scaling::LastStageInputs, Bitrev16384>;
// Double precision keeps no array of its own: it alternates work and a partner.
using Size16384Double = Member<16384, Tail::Radix4, Buffers::WorkPartner, Scaling::LastStageInputs, Bitrev16384>;
using Size65536 = Member<65536, Tail::Radix4, Buffers::ScratchDst, Scaling::LastStageInputs, Bitrev65536>;

}  // namespace

// Four points go to run4, which takes no Member: no size, gather order, buffer choice or scaling
// place is named for them, only the element type and the direction. The second template argument
// is the direction, false here and true in the inverse. The bool that run4 returns is passed on
// unchanged, as in the wrappers below.
bool forwardDIT4Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run4<float, false>(dst, src, twiddle, scratch);
}
bool inverseDIT4Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run4<float, true>(dst, src, twiddle, scratch);
}
// The number in Complex128 counts the bits of a whole element, two doubles, so the template
// argument is double. Complex64 is likewise two floats. A wrapper has to keep its name, its span
// types and this argument in step.
bool forwardDIT4Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run4<double, false>(dst, src, twiddle, scratch);
}
bool inverseDIT4Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run4<double, true>(dst, src, twiddle, scratch);
}

// 16 = 4 x 4. The computed gather is a base-4 digit reversal: slot 6 is k = 1, r = 2 and takes
// src[1 + 8] = src[9], while slot 9 is k = 2, r = 1 and takes src[6]. The formula gives the whole
// order, so this size names no load-time table.
bool forwardDIT16Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size16>(dst, src, twiddle, scratch);
}
bool inverseDIT16Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size16>(dst, src, twiddle, scratch);
}
bool forwardDIT16Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size16>(dst, src, twiddle, scratch);
}
bool inverseDIT16Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size16>(dst, src, twiddle, scratch);
}

// 64 = 4^3. From this size up the gather order is read from a table whose member pointer is a
// template argument of the order type. Size and table therefore meet only in the Size64 alias, and
// a change to one needs the matching change to the other.
bool forwardDIT64Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size64>(dst, src, twiddle, scratch);
}
bool inverseDIT64Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size64>(dst, src, twiddle, scratch);
}
bool forwardDIT64Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size64>(dst, src, twiddle, scratch);
}
bool inverseDIT64Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size64>(dst, src, twiddle, scratch);
}

// 256 = 4^4. The alias differs from the one for 64 points in its size and its table alone, and one
// Member serves both precisions and both directions.
bool forwardDIT256Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size256>(dst, src, twiddle, scratch);
}
bool inverseDIT256Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size256>(dst, src, twiddle, scratch);
}
bool forwardDIT256Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size256>(dst, src, twiddle, scratch);
}
bool inverseDIT256Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size256>(dst, src, twiddle, scratch);
}

// 1024 = 4^5. An array of this many elements takes 8 KiB in complex64 and 16 KiB in complex128,
// which matters because the alias selects Buffers::StageArrays for both.
bool forwardDIT1024Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size1024>(dst, src, twiddle, scratch);
}
bool inverseDIT1024Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size1024>(dst, src, twiddle, scratch);
}
bool forwardDIT1024Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size1024>(dst, src, twiddle, scratch);
}
bool inverseDIT1024Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size1024>(dst, src, twiddle, scratch);
}

// 4096 = 4^6, the largest size here that uses StageArrays for doubles, where 4096 elements of 16
// bytes come to 64 KiB. It is also the last one with Scaling::FinalPass; the larger sizes select
// LastStageInputs.
bool forwardDIT4096Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size4096>(dst, src, twiddle, scratch);
}
bool inverseDIT4096Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size4096>(dst, src, twiddle, scratch);
}
bool forwardDIT4096Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size4096>(dst, src, twiddle, scratch);
}
bool inverseDIT4096Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size4096>(dst, src, twiddle, scratch);
}

// 16384 = 4^7 is the one size with an alias for each precision. They share the table and the
// scaling choice and differ only in Buffers. In complex64 an array of this length is 16384 x 8
// bytes = 128 KiB.
bool forwardDIT16384Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size16384Single>(dst, src, twiddle, scratch);
}
bool inverseDIT16384Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size16384Single>(dst, src, twiddle, scratch);
}
// The double alias has to be named here and in the inverse below: the same length in complex128 is
// 256 KiB, and Size16384Single would select StageArrays for it instead of the work partner.
bool forwardDIT16384Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size16384Double>(dst, src, twiddle, scratch);
}
bool inverseDIT16384Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size16384Double>(dst, src, twiddle, scratch);
}

// 65536 = 4^8. One array is 512 KiB in complex64 and 1 MiB in complex128, and both precisions use
// Buffers::ScratchDst, so the caller's scratch serves as stage storage and its old contents do not
// survive.
bool forwardDIT65536Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, false, Size65536>(dst, src, twiddle, scratch);
}
bool inverseDIT65536Radix4Complex64(Dst64 dst, Src64 src, Src64 twiddle, Dst64 scratch) {
  return radix4::run<float, true, Size65536>(dst, src, twiddle, scratch);
}
bool forwardDIT65536Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, false, Size65536>(dst, src, twiddle, scratch);
}
bool inverseDIT65536Radix4Complex128(Dst128 dst, Src128 src, Src128 twiddle, Dst128 scratch) {
  return radix4::run<double, true, Size65536>(dst, src, twiddle, scratch);
}

}  // namespace fft::kernels
