/*
 * Gathers the parameter changes of a block in a list whose size is fixed at construction, orders
 * them by sample offset and writes single changes through to the registry. The constructor sizes
 * the list and the merge scratch alike, so adding and sorting stay inside existing storage. The
 * expected order is add, sort, then read or apply; a reset only zeroes the counters, and old
 * entries stay in the array until overwritten. The block length comes from an explicit count or,
 * before one is set, from the channel spans.
 */
#include "pkg/framework/process/context.h"

#include <algorithm>

namespace framework::process {
namespace {

constexpr int32_t kMinChangeCapacity = 128;
constexpr int32_t kMaxChangeCapacity = 16384;
constexpr size_t kFrameScratch = 32;
constexpr size_t kEventScratch = 64;
constexpr size_t kInsertionSortMax = 32;

// Strict less-than, so equal offsets compare false both ways; both sorting steps rely on this for
// stability.
bool ByOffset(const ParameterChange& a, const ParameterChange& b) { return a.SampleOffset < b.SampleOffset; }

void InsertionSort(ParameterChange* first, ParameterChange* last) {
  for (ParameterChange* i = first + 1; i < last; ++i) {
    const ParameterChange v = *i;
    ParameterChange* j = i;
    // Stops at the first entry that is not later than v, so entries with equal offsets keep their
    // order.
    for (; j > first && ByOffset(v, *(j - 1)); --j) *j = *(j - 1);
    *j = v;
  }
}

// Merges [lo, mid) and [mid, hi) of src into dst; ties take the left run first.
void Merge(const ParameterChange* src, ParameterChange* dst, size_t lo, size_t mid, size_t hi) {
  size_t i = lo, j = mid, k = lo;
  while (i < mid && j < hi) dst[k++] = ByOffset(src[j], src[i]) ? src[j++] : src[i++];
  while (i < mid) dst[k++] = src[i++];
  while (j < hi) dst[k++] = src[j++];
}

}  // namespace

double TransportInfo::GetSamplesPerBeat(double sampleRate) const {
  // The negated comparison also rejects NaN, which a test for Tempo <= 0 would let through. A
  // tempo of 120 at 48000 gives 60 / 120 * 48000 = 24000.
  if (!HasTempo || !(Tempo > 0)) return 0;
  return 60 / Tempo * sampleRate;
}

std::unique_ptr<MultiBusContext> NewMultiBusContext(Context* ctx, std::shared_ptr<bus::Configuration> busConfig) {
  auto m = std::make_unique<MultiBusContext>();
  m->Ctx = ctx;
  m->BusConfig = std::move(busConfig);
  return m;
}

// sortScratch_ takes its size from paramChanges_, so paramChanges_ must stay declared before it in
// the class.
Context::Context(int32_t maxBlockSize, std::shared_ptr<param::Registry> params)
    : workBuffer_(static_cast<size_t>(std::max(maxBlockSize, 0)), 0.0f),
      tempBuffer_(static_cast<size_t>(std::max(maxBlockSize, 0)), 0.0f),
      params_(std::move(params)),
      paramChanges_(static_cast<size_t>(std::clamp(maxBlockSize, kMinChangeCapacity, kMaxChangeCapacity))),
      sortScratch_(paramChanges_.size()),
      eventBuffer_(midi::NewEventBuffer()) {
  sampleIn_.reserve(kFrameScratch);
  sampleOut_.reserve(kFrameScratch);
  eventScratch_.reserve(kEventScratch);
  dispatchScratch_.reserve(kEventScratch);
}

std::unique_ptr<Context> NewContext(int32_t maxBlockSize, std::shared_ptr<param::Registry> params) {
  return std::make_unique<Context>(maxBlockSize, std::move(params));
}

void Context::SetNumSamples(int32_t n) {
  numSamples_ = n > 0 ? n : 0;
  hasNumSamples_ = true;
}

int32_t Context::NumSamples() const {
  // A stored 0 counts as set and wins over non-empty channels.
  if (hasNumSamples_) return numSamples_;
  if (!Input.empty() && !Input.front().empty()) return static_cast<int32_t>(Input.front().size());
  if (!Output.empty()) return static_cast<int32_t>(Output.front().size());
  return 0;
}

void Context::AddParameterChange(uint32_t paramID, double value, int32_t sampleOffset) {
  if (static_cast<size_t>(changeCount_) < paramChanges_.size()) {
    paramChanges_[static_cast<size_t>(changeCount_++)] = {paramID, value, sampleOffset};
    return;
  }
  // Reached only when the list is full. Searching from the back finds the newest entry of the
  // parameter, which keeps its index but may get an earlier offset, so sort after the last add.
  for (int32_t i = changeCount_ - 1; i >= 0; --i) {
    ParameterChange& c = paramChanges_[static_cast<size_t>(i)];
    if (c.ParamID == paramID) {
      c.Value = value;
      c.SampleOffset = sampleOffset;
      ++coalescedCount_;
      return;
    }
  }
  ++droppedCount_;
}

void Context::ResetParameterChanges() {
  changeCount_ = 0;
  coalescedCount_ = 0;
  droppedCount_ = 0;
}

void Context::SortParameterChanges() {
  const size_t n = static_cast<size_t>(changeCount_);
  if (n < 2) return;
  ParameterChange* a = paramChanges_.data();
  if (std::is_sorted(a, a + n, ByOffset)) return;
  if (n <= kInsertionSortMax) {
    InsertionSort(a, a + n);
    return;
  }
  // Bottom-up merge sort: sorted runs of kInsertionSortMax, then merge passes
  // that alternate between the list and the scratch.
  for (size_t lo = 0; lo < n; lo += kInsertionSortMax) InsertionSort(a + lo, a + std::min(lo + kInsertionSortMax, n));
  ParameterChange* src = a;
  ParameterChange* dst = sortScratch_.data();
  // With n = 100 the runs are 32, 32, 32 and 4; widths 32 and 64 make two passes and the result
  // ends in the list. With n = 64 a single pass leaves it in the scratch, hence the final copy.
  for (size_t width = kInsertionSortMax; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      // A last run without a partner has mid == hi == n; the merge then just copies it, which is
      // needed because the next pass reads from dst.
      const size_t mid = std::min(lo + width, n);
      const size_t hi = std::min(lo + 2 * width, n);
      Merge(src, dst, lo, mid, hi);
    }
    std::swap(src, dst);
  }
  if (src != a) std::copy(src, src + n, a);
}

void Context::ApplyParameterChange(const ParameterChange& change) const {
  if (!params_) return;
  if (param::Parameter* p = params_->GetOK(change.ParamID)) p->SetNormalized(change.Value);
}

void Context::Clear() {
  for (Channel& ch : Output) std::fill(ch.begin(), ch.end(), 0.0f);
}

}  // namespace framework::process
