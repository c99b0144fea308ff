/*
 * Moves bytes through the reader and writer interfaces and converts fixed-size numbers to and from
 * bytes. ReadFull and WriteAll loop over partial results until the span is done or progress stops,
 * and the in-memory reader and writer are the simplest ends for them.
 */
#include "pkg/iox/io.h"

#include <bit>
#include <cstring>

namespace iox {

const errs::Error ErrEOF = errs::New("EOF");
const errs::Error ErrUnexpectedEOF = errs::New("unexpected EOF");
const errs::Error ErrShortWrite = errs::New("short write");

errs::Error ReadFull(Reader& r, std::span<uint8_t> buf) {
  size_t got = 0;
  while (got < buf.size()) {
    IoResult res = r.Read(buf.subspan(got));
    got += res.n;
    // Checked before the error, so a reader that delivers the last needed bytes together with
    // ErrEOF still counts as success.
    if (got >= buf.size()) break;
    if (res.err) {
      if (res.err.Is(ErrEOF)) return got == 0 ? ErrEOF : ErrUnexpectedEOF;
      return res.err;
    }
    // Zero bytes without an error is treated as the end; otherwise the loop could spin forever.
    if (res.n == 0) return got == 0 ? ErrEOF : ErrUnexpectedEOF;
  }
  return {};
}

errs::Error WriteAll(Writer& w, std::span<const uint8_t> buf) {
  size_t put = 0;
  while (put < buf.size()) {
    IoResult res = w.Write(buf.subspan(put));
    put += res.n;
    if (res.err) return res.err;
    if (res.n == 0) return ErrShortWrite;
  }
  return {};
}

IoResult BytesReader::Read(std::span<uint8_t> buf) {
  // An empty request succeeds even at the end of the data, so it does not report ErrEOF.
  if (buf.empty()) return {};
  if (pos_ >= data_.size()) return {0, ErrEOF};
  const size_t n = std::min(buf.size(), data_.size() - pos_);
  std::memcpy(buf.data(), data_.data() + pos_, n);
  pos_ += n;
  return {n, {}};
}

IoResult BytesWriter::Write(std::span<const uint8_t> buf) {
  out_->insert(out_->end(), buf.begin(), buf.end());
  return {buf.size(), {}};
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF64(std::vector<uint8_t>& out, double v) { PutU64(out, std::bit_cast<uint64_t>(v)); }
uint32_t GetU32(const uint8_t* p) {
  uint32_t v = 0;
  // Starts at the highest byte, so 4, 3, 2, 1 yields 0x01020304; p must have four readable bytes.
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
uint64_t GetU64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
double GetF64(const uint8_t* p) { return std::bit_cast<double>(GetU64(p)); }

}  // namespace iox
