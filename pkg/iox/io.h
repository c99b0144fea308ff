// Byte readers and writers: what state parts are read from and written to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pkg/errs/errors.h"

namespace iox {

extern const errs::Error ErrEOF;               // "EOF"
extern const errs::Error ErrUnexpectedEOF;     // "unexpected EOF"
extern const errs::Error ErrShortWrite;        // "short write"

// The outcome of one read or write: how many bytes moved, and why it stopped
// short (a read of 0 bytes at the end reports ErrEOF).
struct IoResult {
  size_t n = 0;
  errs::Error err;
};

class Reader {
 public:
  virtual ~Reader() = default;
  virtual IoResult Read(std::span<uint8_t> buf) = 0;
};

class Writer {
 public:
  virtual ~Writer() = default;
  virtual IoResult Write(std::span<const uint8_t> buf) = 0;
};

// Reads exactly buf.size() bytes: ErrEOF when nothing was read,
// ErrUnexpectedEOF when the input ended part-way.
errs::Error ReadFull(Reader& r, std::span<uint8_t> buf);

// Writes all of buf; a writer that stops short without a reason gives ErrShortWrite.
errs::Error WriteAll(Writer& w, std::span<const uint8_t> buf);

// A reader over bytes it does not own.
class BytesReader final : public Reader {
 public:
  explicit BytesReader(std::span<const uint8_t> data) : data_(data) {}
  IoResult Read(std::span<uint8_t> buf) override;
  size_t Remaining() const { return data_.size() - pos_; }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// A writer that appends to a byte vector it does not own.
class BytesWriter final : public Writer {
 public:
  explicit BytesWriter(std::vector<uint8_t>& out) : out_(&out) {}
  IoResult Write(std::span<const uint8_t> buf) override;

 private:
  std::vector<uint8_t>* out_;
};

// Little-endian encoding of fixed-size values.
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutU64(std::vector<uint8_t>& out, uint64_t v);
void PutF64(std::vector<uint8_t>& out, double v);
uint32_t GetU32(const uint8_t* p);
uint64_t GetU64(const uint8_t* p);
double GetF64(const uint8_t* p);

}  // namespace iox
