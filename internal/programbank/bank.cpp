/*
 * Holds every program's control values as the bit patterns of doubles in one flat array of
 * atomics. Select writes the live values into the program being left while the revision is odd,
 * then loads the new program; Save copies the array and repeats until the revision was even and
 * unchanged. Load checks a whole part before it swaps in a new record, and frees the old one when
 * the reader count, raised by Select and Save before they fetch the pointer, is zero.
 */
#include "internal/programbank/bank.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <thread>

namespace programbank {

const errs::Error errInvalidState = errs::New("invalid program bank state");

namespace {
constexpr uint8_t tag[4] = {'P', 'B', '0', '1'};
}  // namespace

Bank::Bank(std::vector<std::shared_ptr<framework::param::Parameter>> controls, int32_t count,
           const DefaultFunc& defaultValue)
    : controls_(std::move(controls)),
      count_(count > 0 ? count : 0),
      values_(static_cast<size_t>(count_) * controls_.size()) {
  auto* s = new slotValues(values_);
  const auto n = static_cast<int32_t>(controls_.size());
  for (int32_t p = 0; p < count_; ++p) {
    for (int32_t c = 0; c < n; ++c) {
      // Program-major: with 25 controls, control 3 of program 2 is entry 2 * 25 + 3 = 53.
      s->values[static_cast<size_t>(p) * controls_.size() + c].store(
          std::bit_cast<uint64_t>(defaultValue(p, c)));
    }
  }
  slots_.store(s);
}

Bank::~Bank() { delete slots_.load(); }

std::unique_ptr<Bank> New(std::vector<std::shared_ptr<framework::param::Parameter>> controls,
                          int32_t count, const Bank::DefaultFunc& defaultValue) {
  return std::make_unique<Bank>(std::move(controls), count, defaultValue);
}

void Bank::BindSelector(framework::param::Parameter* selector) { selector_.store(selector); }

void Bank::Select(int32_t index) {
  if (index < 0 || index >= count_) return;
  int32_t previous = active_.exchange(index);
  // The selector still names the program being left, also one restored from
  // a state blob, which `active_` does not know.
  if (framework::param::Parameter* sel = selector_.load()) {
    // A plain value of 1.7 names program 1. Out of range or NaN gives -1: nothing is stored then,
    // but the new program is still loaded.
    const double plain = std::trunc(sel->GetPlain());
    previous = plain >= 0 && plain < count_ ? static_cast<int32_t>(plain) : -1;
  }
  // Reloading the current program would overwrite its unsaved live edits with the stored values.
  if (index == previous) return;

  const size_t n = controls_.size();
  // The guard must be up before the pointer is read: Load swaps first and then waits for zero
  // readers, so this either sees the new record or is waited for.
  readGuard guard(*this);
  slotValues* s = slots_.load();
  if (previous >= 0 && previous < count_) {
    s->revision.fetch_add(1, std::memory_order_acq_rel);
    for (size_t i = 0; i < n; ++i) {
      s->values[static_cast<size_t>(previous) * n + i].store(
          std::bit_cast<uint64_t>(controls_[i]->GetNormalized()), std::memory_order_release);
    }
    s->revision.fetch_add(1, std::memory_order_release);
  }
  for (size_t i = 0; i < n; ++i) {
    // Relaxed is enough here: in a published record only Select writes values, and one Select runs
    // at a time.
    controls_[i]->SetNormalized(std::bit_cast<double>(
        s->values[static_cast<size_t>(index) * n + i].load(std::memory_order_relaxed)));
  }
}

errs::Error Bank::Save(iox::Writer& w) const {
  std::vector<uint8_t> buf(PartSize());
  std::memcpy(buf.data(), tag, sizeof tag);
  {
    // The guard ends before the write call, so a slow writer does not hold up a Load.
    readGuard guard(*this);
    const slotValues* s = slots_.load();
    for (;;) {
      const uint64_t r = s->revision.load(std::memory_order_acquire);
      if (r & 1) {
        std::this_thread::yield();
        continue;
      }
      // Acquire loads: a value from a switch in progress makes the second
      // revision read see that switch.
      for (size_t i = 0; i < values_; ++i) {
        const uint64_t v = s->values[i].load(std::memory_order_acquire);
        for (int b = 0; b < 8; ++b) buf[4 + 8 * i + b] = static_cast<uint8_t>(v >> (8 * b));
      }
      if (s->revision.load(std::memory_order_relaxed) == r) break;
    }
  }
  const iox::IoResult res = w.Write(buf);
  if (res.err) return res.err;
  if (res.n < buf.size()) return iox::ErrShortWrite;
  return {};
}

errs::Error Bank::Load(iox::Reader& r) {
  // One byte more than a valid part, to tell a long part from an exact one.
  std::vector<uint8_t> data(PartSize() + 1);
  size_t got = 0;
  while (got < data.size()) {
    const iox::IoResult res = r.Read(std::span<uint8_t>(data).subspan(got));
    got += res.n;
    if (res.err) {
      if (res.err.Is(iox::ErrEOF)) break;
      return res.err;
    }
    // No bytes and no error also ends the loop, which could otherwise spin forever.
    if (res.n == 0) break;
  }
  if (got == 0) return {};
  if (got != PartSize() || std::memcmp(data.data(), tag, sizeof tag) != 0) return errInvalidState;
  for (size_t i = 0; i < values_; ++i) {
    const double v = iox::GetF64(data.data() + 4 + 8 * i);
    // Written as a negation so that NaN, which fails both comparisons, is rejected too.
    if (!(v >= 0 && v <= 1)) return errInvalidState;
  }

  auto* fresh = new slotValues(values_);
  for (size_t i = 0; i < values_; ++i) {
    fresh->values[i].store(iox::GetU64(data.data() + 4 + 8 * i), std::memory_order_relaxed);
  }
  slotValues* old = slots_.exchange(fresh);
  // A reader that could still hold `old` keeps the count above zero.
  while (readers_.load() != 0) std::this_thread::yield();
  delete old;
  return {};
}

}  // namespace programbank
