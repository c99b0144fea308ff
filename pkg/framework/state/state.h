// The state blob: every parameter's normalised value by ID, then an optional
// custom part that the processor writes and reads itself. Little-endian:
//   "ZELMOR", u32 version, i32 N, N x (u32 id, f64 value), u32 marker,
//   [version 2 with a custom part: u64 length L, L bytes].
// Version 1 has no length: its custom part runs to the end of the stream.
#pragma once

#include <cstdint>
#include <functional>

#include "pkg/errs/errors.h"
#include "pkg/framework/param/registry.h"
#include "pkg/iox/io.h"

namespace framework::state {

inline constexpr int magicHeaderSize = 6;
inline constexpr uint32_t FormatVersion = 2;
inline constexpr uint32_t customStateFramedVersion = 2;
inline constexpr uint64_t maxCustomStateSize = 67108864;  // 64 MiB

extern const errs::Error ErrNilRegistry;         // "state manager requires a parameter registry"
extern const errs::Error ErrInvalidFormat;       // "invalid state format"
extern const errs::Error ErrUnsupportedVersion;  // "unsupported state version"
extern const errs::Error ErrNoCustomLoader;      // "state contains custom data but no custom load function is registered"

using CustomSaveFunc = std::function<errs::Error(iox::Writer&)>;
using CustomLoadFunc = std::function<errs::Error(iox::Reader&)>;

// Made for one state call and dropped; holds nothing between calls.
class Manager {
 public:
  explicit Manager(param::Registry* registry) : registry_(registry) {}

  void SetCustomSaveFunc(CustomSaveFunc fn) { customSave_ = std::move(fn); }
  void SetCustomLoadFunc(CustomLoadFunc fn) { customLoad_ = std::move(fn); }

  errs::Error Save(iox::Writer& w) const;

  // Either applies the whole blob or changes nothing: the blob is read and
  // checked to its end first; the custom loader, which must itself change
  // nothing unless its part is valid, runs last over the captured custom
  // bytes, and only then are the parameter values written. The one exception:
  // a custom part with no loader applies the values and reports
  // ErrNoCustomLoader.
  errs::Error Load(iox::Reader& r) const;

 private:
  param::Registry* registry_;
  CustomSaveFunc customSave_;
  CustomLoadFunc customLoad_;
};

inline Manager NewManager(param::Registry* registry) { return Manager(registry); }

}  // namespace framework::state
