/*
 * Writes the parameter values and an optional custom part as one byte stream, and reads such a
 * stream back. Saving goes straight to the writer field by field, except that the custom part is
 * first gathered in memory to learn its length. Loading works in two phases: everything is read
 * and checked into a pending list and a byte buffer, then the custom loader runs, and parameters
 * are written last. An error on the way therefore returns before any parameter has been touched.
 */
#include "pkg/framework/state/state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pkg/text/text.h"

namespace framework::state {

const errs::Error ErrNilRegistry = errs::New("state manager requires a parameter registry");
const errs::Error ErrInvalidFormat = errs::New("invalid state format");
const errs::Error ErrUnsupportedVersion = errs::New("unsupported state version");
const errs::Error ErrNoCustomLoader =
    errs::New("state contains custom data but no custom load function is registered");

namespace {

// Given as a list of characters, so there is no terminating zero and the array is exactly as long
// as the header on the stream.
constexpr char kMagic[magicHeaderSize] = {'Z', 'E', 'L', 'M', 'O', 'R'};

// One write call; a writer that writes less without a reason is a short write.
errs::Error WriteOnce(iox::Writer& w, std::span<const uint8_t> bytes) {
  iox::IoResult r = w.Write(bytes);
  if (r.err) return r.err;
  if (r.n != bytes.size()) return iox::ErrShortWrite;
  return {};
}

// The bytes are built first and sent in one call, so a field is one write and its failure can be
// reported under one name.
errs::Error WriteU32(iox::Writer& w, uint32_t v) {
  std::vector<uint8_t> b;
  iox::PutU32(b, v);
  return WriteOnce(w, b);
}

errs::Error WriteU64(iox::Writer& w, uint64_t v) {
  std::vector<uint8_t> b;
  iox::PutU64(b, v);
  return WriteOnce(w, b);
}

errs::Error WriteF64(iox::Writer& w, double v) {
  std::vector<uint8_t> b;
  iox::PutF64(b, v);
  return WriteOnce(w, b);
}

// v is assigned only after all four bytes have arrived; on an error it keeps its old value.
errs::Error ReadU32(iox::Reader& r, uint32_t& v) {
  uint8_t b[4];
  if (errs::Error e = iox::ReadFull(r, b)) return e;
  v = iox::GetU32(b);
  return {};
}

errs::Error ReadU64(iox::Reader& r, uint64_t& v) {
  uint8_t b[8];
  if (errs::Error e = iox::ReadFull(r, b)) return e;
  v = iox::GetU64(b);
  return {};
}

// Reads up to `limit` bytes into `out`; the end of the input stops it early
// without an error, and `complete` tells whether all `limit` bytes came.
errs::Error Capture(iox::Reader& r, uint64_t limit, std::vector<uint8_t>& out, bool& complete) {
  uint8_t chunk[4096];
  complete = false;
  // Counts what is already in out, so callers pass an empty vector. The buffer grows with the
  // bytes that really arrive, not with the announced limit; a limit of 0 skips the loop and counts
  // as complete.
  while (out.size() < limit) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof chunk, limit - out.size()));
    iox::IoResult res = r.Read(std::span<uint8_t>(chunk, want));
    // Stored before the error is examined, because a read may deliver its last bytes together with
    // the end of input.
    out.insert(out.end(), chunk, chunk + std::min(res.n, want));
    if (res.err) {
      if (res.err.Is(iox::ErrEOF)) return {};
      return res.err;
    }
    // A read that yields nothing and reports nothing would otherwise repeat forever.
    if (res.n == 0) return {};
  }
  complete = true;
  return {};
}

// The pointer is borrowed from the registry, which has to outlive the load.
struct PendingValue {
  param::Parameter* param;
  double value;
};

}  // namespace

errs::Error Manager::Save(iox::Writer& w) const {
  if (registry_ == nullptr) return ErrNilRegistry;
  // One snapshot serves both the count and the pairs, so the two cannot disagree.
  const std::vector<std::shared_ptr<param::Parameter>> all = registry_->All();

  if (errs::Error e = WriteOnce(w, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kMagic), 6))) {
    return errs::Prefix("write state header", e);
  }
  if (errs::Error e = WriteU32(w, FormatVersion)) return errs::Prefix("write state version", e);
  // Load reads the count as a signed 32-bit number, so a larger one would come back negative and
  // be refused.
  if (all.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return errs::Wrap(text::Cat(ErrInvalidFormat, ": ", all.size(), " parameters exceed the format limit"),
                      ErrInvalidFormat);
  }
  if (errs::Error e = WriteU32(w, static_cast<uint32_t>(all.size()))) {
    return errs::Prefix("write parameter count", e);
  }
  for (const auto& p : all) {
    if (errs::Error e = WriteU32(w, p->ID)) return errs::Prefix(text::Cat("write parameter ", p->ID, " id"), e);
    if (errs::Error e = WriteF64(w, p->GetNormalized())) {
      return errs::Prefix(text::Cat("write parameter ", p->ID, " value"), e);
    }
  }
  if (customSave_) {
    // The length precedes the bytes on the stream, so the payload has to be finished first. If the
    // callback fails, no marker has been written yet.
    std::vector<uint8_t> payload;
    iox::BytesWriter bw(payload);
    if (errs::Error e = customSave_(bw)) return errs::Prefix("save custom state", e);
    if (errs::Error e = WriteU32(w, 1)) return errs::Prefix("write custom state marker", e);
    if (errs::Error e = WriteU64(w, payload.size())) return errs::Prefix("write custom state length", e);
    if (errs::Error e = WriteOnce(w, payload)) return errs::Prefix("write custom state", e);
    return {};
  }
  if (errs::Error e = WriteU32(w, 0)) return errs::Prefix("write custom state marker", e);
  return {};
}

errs::Error Manager::Load(iox::Reader& r) const {
  if (registry_ == nullptr) return ErrNilRegistry;

  uint8_t magic[magicHeaderSize];
  if (errs::Error e = iox::ReadFull(r, magic)) return errs::Prefix("read state header", e);
  if (std::memcmp(magic, kMagic, sizeof magic) != 0) return errs::Detail(ErrInvalidFormat, "bad magic header");

  uint32_t version = 0;
  if (errs::Error e = ReadU32(r, version)) return errs::Prefix("read state version", e);
  if (version == 0 || version > FormatVersion) {
    return errs::Detail(ErrUnsupportedVersion, text::Cat(version, " (supported: 1..", FormatVersion, ")"));
  }

  uint32_t rawCount = 0;
  if (errs::Error e = ReadU32(r, rawCount)) return errs::Prefix("read parameter count", e);
  // 0xFFFFFFFF becomes -1 here and is refused on the next line.
  const int32_t count = static_cast<int32_t>(rawCount);
  if (count < 0) return errs::Detail(ErrInvalidFormat, text::Cat("negative parameter count ", count));

  // The count is not trusted for sizing: pairs are read one by one, and a
  // parameter keeps one pending value (its last finite one, which is what
  // applying every repeat in order would leave), so a long blob of repeats
  // cannot make the list outgrow the registry.
  std::vector<PendingValue> pending;
  std::unordered_map<const param::Parameter*, size_t> slot;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t id = 0;
    if (errs::Error e = ReadU32(r, id)) return errs::Prefix("read parameter id", e);
    uint64_t bits = 0;
    if (errs::Error e = ReadU64(r, bits)) return errs::Prefix(text::Cat("read parameter ", id, " value"), e);
    param::Parameter* p = registry_->GetOK(id);
    // Skipped only after both ID and value have been consumed, so the next pair starts at the
    // right byte. Blobs naming parameters this registry lacks still load.
    if (p == nullptr) continue;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // pending.size() is the index the new entry is about to get, so slot and list stay in step
    // only if a fresh slot is followed by exactly one push_back.
    auto [it, fresh] = slot.try_emplace(p, pending.size());
    if (fresh) {
      pending.push_back({p, v});
    } else if (std::isfinite(v) || !std::isfinite(pending[it->second].value)) {
      // 0.2 then 0.4 leaves 0.4; 0.7 then infinity keeps 0.7; NaN then 0.4 gives 0.4.
      pending[it->second].value = v;
    }
  }

  uint32_t marker = 0;
  if (errs::Error e = ReadU32(r, marker)) return errs::Prefix("read custom state marker", e);

  errs::Error customResult;
  if (marker != 0) {
    // Without a length field the limit is never reached in practice, so version 1 reads until the
    // input ends.
    uint64_t limit = std::numeric_limits<uint64_t>::max();
    if (version >= customStateFramedVersion) {
      if (errs::Error e = ReadU64(r, limit)) return errs::Prefix("read custom state length", e);
      // A length of 67108864 still passes; 67108865 is refused before any payload byte is read.
      if (limit > maxCustomStateSize) {
        return errs::Detail(ErrInvalidFormat,
                            text::Cat("custom state length ", limit, " exceeds limit ", maxCustomStateSize));
      }
    }
    std::vector<uint8_t> custom;
    bool complete = false;
    // The error is held back because its prefix depends on whether a loader is set.
    errs::Error readErr = Capture(r, limit, custom, complete);
    if (customLoad_) {
      if (readErr) return errs::Prefix("load custom state", readErr);
      // The loader gets whatever arrived, even if it is shorter than the announced length; judging
      // completeness is its task.
      iox::BytesReader br(custom);
      if (errs::Error e = customLoad_(br)) return errs::Prefix("load custom state", e);
    } else {
      if (readErr) return errs::Prefix("skip custom state", readErr);
      // With no loader to judge the bytes, a short framed part is an error. Version 1 is exempt,
      // as running to the end of input is its normal finish.
      if (version >= customStateFramedVersion && !complete) {
        return errs::Prefix("skip custom state", iox::ErrEOF);
      }
      // Kept and not returned at once, so the parameter values below are still applied.
      customResult = ErrNoCustomLoader;
    }
  }

  // Has to remain the last step: each refusal above relies on no parameter having been written
  // yet.
  for (const PendingValue& pv : pending) pv.param->SetNormalized(pv.value);
  return customResult;
}

}  // namespace framework::state
