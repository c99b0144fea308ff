// Lock-free storage of factory programs: every program is a full set of the
// covered parameters' normalised values. Switching programs stores the live
// values into the program being left, so every program keeps its edits.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/framework/param/param.h"
#include "pkg/iox/io.h"

namespace programbank {

// "invalid program bank state"
extern const errs::Error errInvalidState;

// Select may run on the audio thread and Save on the UI thread at the same
// time: Save copies only values that no switch was writing (a sequence lock
// on the revision counter). Load publishes a complete new set of values with
// one atomic store. Only one Select runs at a time.
class Bank {
 public:
  using DefaultFunc = std::function<double(int32_t program, int32_t control)>;

  // `count` programs over `controls`; defaultValue is asked once per stored
  // value, program-major.
  Bank(std::vector<std::shared_ptr<framework::param::Parameter>> controls, int32_t count,
       const DefaultFunc& defaultValue);
  ~Bank();
  Bank(const Bank&) = delete;
  Bank& operator=(const Bank&) = delete;

  // The program-change parameter whose plain value names the current program;
  // null unbinds. It must outlive the binding.
  void BindSelector(framework::param::Parameter* selector);

  // Stores the live values into the program being left and loads program
  // `index` into the controls; an index outside 0 .. count-1, or the current
  // program, changes nothing. Allocates nothing and takes no lock.
  void Select(int32_t index);

  // The "PB01" part: the tag, then every stored value as a little-endian
  // 64-bit float, program-major, in one write call.
  errs::Error Save(iox::Writer& w) const;

  // Reads a "PB01" part to its end. An empty input changes nothing; a part of
  // the wrong length or tag, or with a value outside [0, 1], gives
  // errInvalidState and changes nothing. The live values are not touched.
  errs::Error Load(iox::Reader& r);

  int32_t Count() const { return count_; }
  size_t PartSize() const { return 4 + 8 * values_; }

 private:
  struct slotValues {
    explicit slotValues(size_t n) : values(n) {}
    std::atomic<uint64_t> revision{0};  // odd while a switch writes values
    std::vector<std::atomic<uint64_t>> values;
  };

  // Keeps a slotValues record alive while it is read.
  class readGuard {
   public:
    explicit readGuard(const Bank& b) : b_(b) { b_.readers_.fetch_add(1); }
    ~readGuard() { b_.readers_.fetch_sub(1); }
    readGuard(const readGuard&) = delete;
    readGuard& operator=(const readGuard&) = delete;

   private:
    const Bank& b_;
  };

  std::vector<std::shared_ptr<framework::param::Parameter>> controls_;
  int32_t count_;
  size_t values_;
  std::atomic<framework::param::Parameter*> selector_{nullptr};
  std::atomic<int32_t> active_{0};
  std::atomic<slotValues*> slots_{nullptr};
  // Readers of any slotValues record; a replaced record is freed once no
  // reader is left.
  mutable std::atomic<uint32_t> readers_{0};
};

std::unique_ptr<Bank> New(std::vector<std::shared_ptr<framework::param::Parameter>> controls,
                          int32_t count, const Bank::DefaultFunc& defaultValue);

}  // namespace programbank
