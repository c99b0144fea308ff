/*
 * Covers the identity, text and success rules of errors, and their use as the failure side of
 * Result. Sentinels are found again through layers of Prefix, Detail and Join.
 */
#include "pkg/errs/errors.h"

#include <gtest/gtest.h>

namespace errs {
namespace {

TEST(Errors, SentinelsWrapAndJoin) {
  const Error sentinel = New("stream read failed");
  const Error other = New("stream read failed");
  EXPECT_FALSE(sentinel.Is(other)) << "identity is by creation, not by text";

  // Detail runs first and appends the value, then Prefix puts its context in front; the sentinel
  // ends up two levels down.
  const Error wrapped = Prefix("load state", Detail(sentinel, "42"));
  EXPECT_EQ(wrapped.Message(), "load state: stream read failed: 42");
  EXPECT_TRUE(wrapped.Is(sentinel));
  EXPECT_FALSE(wrapped.Is(other));

  const Error joined = Join({Error(), wrapped, Error(), New("second")});
  EXPECT_EQ(joined.Message(), "load state: stream read failed: 42\nsecond");
  EXPECT_TRUE(joined.Is(sentinel));
  // The two empty errors leave no cause behind.
  EXPECT_EQ(joined.Causes().size(), 2u);
}

TEST(Errors, EmptyMeansSuccess) {
  EXPECT_FALSE(Error());
  EXPECT_FALSE(Prefix("ctx", Error()));
  EXPECT_FALSE(Join({Error(), Error()}));
  const Error one = New("only");
  EXPECT_EQ(Join({Error(), one}), one);
  EXPECT_EQ(Error().Message(), "");
  EXPECT_FALSE(one.Is(Error()));
}

TEST(Errors, ResultCarriesValueOrError) {
  const Error bad = New("bad");
  Result<int> ok = 3;
  Result<int> fail = Fail(Prefix("parse", bad));
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(*ok, 3);
  ASSERT_FALSE(fail.has_value());
  EXPECT_TRUE(fail.error().Is(bad));
}

}  // namespace
}  // namespace errs
