// The editor's input rules, without a window: the controls are driven
// directly against a fake view bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugins/distortion/tessaran/editor.h"
#include "plugins/distortion/tessaran/editor_testing.h"

namespace tessaran {
namespace {

using testing::editCall;

// A dial is a 48-pixel square. Columns repeat every 56 pixels and rows every 72, both starting at
// 8. So x = 55 is the last column of dial 0 and x = 56 is already a gap, while (8, 80) opens the
// second row at dial 6. Gaps, margins and negative coordinates give -1.
TEST(DialAt, OnlyTheDialSquaresCount) {
  struct Case {
    int64_t x, y;
    int dial;
  };
  const Case cases[] = {
      {60, 30, -1}, {64, 30, 1},  {8, 8, 0},    {55, 55, 0},    {56, 8, -1},
      {8, 56, -1},  {8, 79, -1},  {8, 80, 6},   {288, 8, 5},    {335, 8, 5},
      {344, 8, -1}, {400, 8, -1}, {8, 224, 18}, {335, 271, 23}, {8, 296, -1},
      {7, 8, -1},   {8, 7, -1},   {-50, 8, -1}, {8, -50, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.dial, dialAt(c.x, c.y)) << c.x << "," << c.y;
}

// Each test starts with fresh parameters, whose dials the tests expect at 0.5, and with edition 2,
// where the wheel works. Setting attached by hand takes the place of opening a window.
class Controls : public ::testing::Test {
 protected:
  Controls() : ctx(std::make_shared<testing::fakeContext>()) {
    c.context = ctx;
    c.edition = 2;
    c.attached = true;
  }
  std::vector<editCall>& calls() { return ctx->params.calls; }
  double value(int dial) { return ctx->params.Normalized(static_cast<uint32_t>(dial)).first; }
  // Writes the parameter directly, so nothing enters the call log.
  void set(int dial, double v) {
    ctx->processor_->GetParameters()->GetOK(static_cast<uint32_t>(dial))->SetNormalized(v);
  }
  // The centre of a dial in window pixels at 1x.
  static std::pair<int, int> centre(int dial) {
    const auto [x, y] = dialOrigin(dial);
    return {x + 24, y + 24};
  }

  std::shared_ptr<testing::fakeContext> ctx;
  waveshaperControls c;
};

// A sweep over the whole range takes 200 logical pixels, so 100 of them move the position by 0.5.
TEST_F(Controls, DragUpMovesThePositionTwiceTheStep) {
  const auto [x, y] = centre(2);
  ASSERT_TRUE(c.press(x, y, false));
  EXPECT_EQ(2, c.active);
  EXPECT_EQ(2, c.focused);
  c.move(y - 100, false);  // 100 logical pixels: position 0.5 -> 1.0
  c.finish();
  EXPECT_EQ((std::vector<editCall>{{"begin", 2, 0}, {"perform", 2, 1.0}, {"end", 2, 0}}), calls());
  EXPECT_EQ(1.0, value(2));
}

TEST_F(Controls, PerformedValueIsTheInverseOfTheDialCurve) {
  const auto [x, y] = centre(4);
  ASSERT_TRUE(c.press(x, y, false));
  c.move(y - 25, false);  // position 0.5 + 2 x 25 / 400 = 0.625
  ASSERT_EQ(2u, calls().size());
  EXPECT_EQ(0.75, calls()[1].value);  // (sqrt(2 x 0.625 - 1) + 1) / 2
  c.move(y + 25, false);              // back down by 50: 0.625 - 0.25 = 0.375
  EXPECT_EQ(0.25, calls().back().value);
  // Both moves belong to one gesture, so begin is logged only once.
  EXPECT_EQ(1, std::count(calls().begin(), calls().end(), editCall{"begin", 4, 0}));
}

TEST_F(Controls, FineDragIsATenth) {
  const auto [x, y] = centre(3);
  ASSERT_TRUE(c.press(x, y, false));
  c.move(y - 100, true);  // 0.5 + 2 x 0.025
  ASSERT_EQ(2u, calls().size());
  EXPECT_NEAR(0.55, dialPosition(calls()[1].value), 1e-6);
}

// At twice the base size, 50 window pixels are 25 logical ones, which gives the same 0.75 as a
// 25-pixel drag at 1x.
TEST_F(Controls, DragScalesWithTheWindow) {
  c.size = {688, 592};
  const auto [x, y] = centre(2);
  ASSERT_TRUE(c.press(2 * x, 2 * y, false));
  EXPECT_EQ(2, c.active);
  c.move(2 * y - 50, false);  // 25 logical pixels
  EXPECT_EQ(0.75, calls().back().value);
}

// A reset sends its whole gesture inside press, which returns false because no drag follows.
TEST_F(Controls, ResetIsOneGesture) {
  set(5, 0.9);
  const auto [x, y] = centre(5);
  EXPECT_FALSE(c.press(x, y, true));
  EXPECT_EQ((std::vector<editCall>{{"begin", 5, 0}, {"perform", 5, 0.5}, {"end", 5, 0}}), calls());
  EXPECT_EQ(-1, c.active);
  EXPECT_FALSE(c.editing);
  calls().clear();
  EXPECT_FALSE(c.press(x, y, true));  // already at 0.5: nothing to send
  EXPECT_TRUE(calls().empty());
}

TEST_F(Controls, WheelOnlyInFallowAndGossamer) {
  for (waveshaperClass e : {0, 1, 2, 3}) {
    c.edition = e;
    set(7, 0.5);
    calls().clear();
    c.focused = 7;
    const bool handled = c.scroll(false, 1);
    EXPECT_EQ(e >= 2, handled) << int(e);
    if (e < 2) {
      EXPECT_TRUE(calls().empty());
      continue;
    }
    ASSERT_EQ(4u, calls().size());  // begin, two performs, end
    EXPECT_EQ("begin", calls()[0].kind);
    EXPECT_EQ("perform", calls()[1].kind);
    EXPECT_EQ("perform", calls()[2].kind);
    EXPECT_EQ("end", calls()[3].kind);
    // The wheel step is 0.01 in dial position, not in parameter value.
    EXPECT_NEAR(0.51, dialPosition(value(7)), 1e-6);
  }
}

// The fine step is 0.001, a tenth of the normal one, and a negative distance turns the dial down.
TEST_F(Controls, FineWheelStep) {
  c.focused = 9;
  ASSERT_TRUE(c.scroll(true, -1));
  EXPECT_NEAR(0.499, dialPosition(value(9)), 1e-6);
}

TEST_F(Controls, WheelIgnoredWithoutFocusDuringADragOrForOddDistances) {
  EXPECT_FALSE(c.scroll(false, 1));  // no focused dial
  c.focused = 3;
  // A distance must be finite and nonzero to count as a step.
  for (double d : {0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(c.scroll(false, d));
  }
  // A drag in progress blocks the wheel, even on the dial that has the focus.
  c.active = 3;
  EXPECT_FALSE(c.scroll(false, 1));
  EXPECT_TRUE(calls().empty());
}

TEST_F(Controls, PressOutsideEndsTheGestureButKeepsTheFocus) {
  const auto [x, y] = centre(1);
  ASSERT_TRUE(c.press(x, y, false));
  c.move(y - 10, false);
  EXPECT_FALSE(c.press(60, 30, false));  // between dials 0 and 1
  EXPECT_EQ("end", calls().back().kind);
  EXPECT_EQ(-1, c.active);
  EXPECT_EQ(1, c.focused);
  calls().clear();
  EXPECT_TRUE(c.scroll(false, 1));  // the wheel still moves the dial pressed last
  EXPECT_EQ(1u, calls().front().id);
  c.blur();
  EXPECT_EQ(-1, c.focused);
  EXPECT_FALSE(c.scroll(false, 1));
}

// The fake logs begin before it returns the error, so that single entry is expected. Neither
// perform nor end may follow a refused begin.
TEST_F(Controls, FailedBeginEditDropsTheEdit) {
  ctx->params.beginError = vst3::ErrInvalidArgument;
  const auto [x, y] = centre(2);
  ASSERT_TRUE(c.press(x, y, false));
  c.move(y - 40, false);
  c.finish();
  EXPECT_EQ((std::vector<editCall>{{"begin", 2, 0}}), calls());
  EXPECT_EQ(0.5, value(2));
}

// The hook runs inside PerformEdit, after the fake has logged and stored the value, so close is
// called while move is still on the stack. Between them they must send exactly one end.
TEST_F(Controls, RemovalInsideACallbackEndsTheGestureOnce) {
  const auto [x, y] = centre(2);
  ASSERT_TRUE(c.press(x, y, false));
  ctx->params.onEdit = [&](const std::string& kind) {
    if (kind == "perform") {
      EXPECT_FALSE(c.press(x, y, false));  // re-entry is refused
      c.close();
    }
  };
  c.move(y - 40, false);
  ctx->params.onEdit = nullptr;
  // The performed value is compared with itself, so this checks only the kinds, the ids and their
  // order.
  EXPECT_EQ(
      (std::vector<editCall>{{"begin", 2, 0}, {"perform", 2, calls()[1].value}, {"end", 2, 0}}),
      calls());
  EXPECT_FALSE(c.attached);
  c.move(y - 80, false);  // nothing more once detached
  EXPECT_EQ(3u, calls().size());
}

// Here close runs inside BeginEdit, so move must notice on return that the gesture is already
// over.
TEST_F(Controls, GestureCutShortInBeginStopsBeforePerform) {
  const auto [x, y] = centre(2);
  ASSERT_TRUE(c.press(x, y, false));
  ctx->params.onEdit = [&](const std::string& kind) {
    if (kind == "begin") c.close();
  };
  c.move(y - 40, false);
  EXPECT_EQ((std::vector<editCall>{{"begin", 2, 0}, {"end", 2, 0}}), calls());
}

}  // namespace
}  // namespace tessaran
