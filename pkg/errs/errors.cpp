/*
 * Builds and searches immutable error trees. A non-empty Error shares ownership of a node with its
 * full text and its causes, so a copy is cheap and keeps its identity. Prefix and Detail compose
 * the text and pass it to Wrap; Is walks down the causes, comparing nodes.
 */
#include "pkg/errs/errors.h"

namespace errs {

const std::string& Error::Message() const noexcept {
  // Message returns a reference, so success needs a string that outlives the call.
  static const std::string empty;
  return node_ ? node_->text : empty;
}

bool Error::Is(const Error& target) const noexcept {
  // An empty error matches only another empty one.
  if (!node_ || !target.node_) return node_ == target.node_;
  if (node_ == target.node_) return true;
  for (const Error& cause : node_->causes) {
    if (cause.Is(target)) return true;
  }
  return false;
}

std::span<const Error> Error::Causes() const noexcept {
  if (!node_) return {};
  return node_->causes;
}

Error New(std::string text) {
  return Error(std::make_shared<const Error::Node>(Error::Node{std::move(text), {}}));
}

Error Wrap(std::string text, Error cause) {
  if (!cause) return Error();
  return Error(std::make_shared<const Error::Node>(Error::Node{std::move(text), {std::move(cause)}}));
}

Error Prefix(std::string_view context, Error cause) {
  if (!cause) return Error();
  std::string text;
  text.reserve(context.size() + 2 + cause.Message().size());
  text.append(context).append(": ").append(cause.Message());
  // The text is complete before the cause is moved, since Wrap takes the cause over.
  return Wrap(std::move(text), std::move(cause));
}

Error Detail(Error cause, std::string_view detail) {
  if (!cause) return Error();
  std::string text = cause.Message();
  text.append(": ").append(detail);
  return Wrap(std::move(text), std::move(cause));
}

Error Join(std::span<const Error> errors) {
  std::vector<Error> kept;
  for (const Error& e : errors) {
    if (e) kept.push_back(e);
  }
  if (kept.empty()) return Error();
  // Returning the lone error without a new node keeps it equal to the original.
  if (kept.size() == 1) return kept.front();
  std::string text;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) text.push_back('\n');
    text.append(kept[i].Message());
  }
  return Error(std::make_shared<const Error::Node>(Error::Node{std::move(text), std::move(kept)}));
}

Error Join(std::initializer_list<Error> errors) {
  return Join(std::span<const Error>(errors.begin(), errors.size()));
}

}  // namespace errs
