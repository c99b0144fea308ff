// Failures as values: sentinels with fixed texts, wrapping with context, and
// joining of several failures into one. An empty Error means success.
#pragma once

#include <expected>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace errs {

class [[nodiscard]] Error {
 public:
  Error() noexcept = default;

  explicit operator bool() const noexcept { return node_ != nullptr; }

  // The full text; empty for success.
  const std::string& Message() const noexcept;

  // True when this error is `target` itself, or wraps or joins it at any depth.
  // Identity is by creation: two errors made from the same text are distinct.
  bool Is(const Error& target) const noexcept;

  // The errors this one wraps (one) or joins (several).
  std::span<const Error> Causes() const noexcept;

  friend bool operator==(const Error& a, const Error& b) noexcept { return a.node_ == b.node_; }

 private:
  struct Node {
    std::string text;
    std::vector<Error> causes;
  };
  explicit Error(std::shared_ptr<const Node> node) noexcept : node_(std::move(node)) {}
  std::shared_ptr<const Node> node_;

  friend Error New(std::string text);
  friend Error Wrap(std::string text, Error cause);
  friend Error Join(std::span<const Error> errors);
};

// A new error with a fixed text; package sentinels are made once with this.
Error New(std::string text);

// An error with the whole text `text` that wraps `cause` (Is sees through it).
// No cause gives no error.
Error Wrap(std::string text, Error cause);

// "context: cause"
Error Prefix(std::string_view context, Error cause);

// "cause: detail", as in a sentinel followed by the offending value.
Error Detail(Error cause, std::string_view detail);

// All non-empty errors in one, their texts on separate lines; none gives no
// error, exactly one gives that error itself.
Error Join(std::span<const Error> errors);
Error Join(std::initializer_list<Error> errors);

// A value or the reason there is none.
template <typename T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> Fail(Error e) { return std::unexpected<Error>(std::move(e)); }

}  // namespace errs
