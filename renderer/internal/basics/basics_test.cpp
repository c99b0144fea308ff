/*
 * Checks that a rectangle's ends are ordered per axis and that path commands are classified with
 * their flag bits included.
 */
#include "renderer/internal/basics/basics.h"

#include <gtest/gtest.h>

#include "renderer/internal/basics/path_command.h"

namespace vg::basics {
namespace {

TEST(Rect, NormalizeOrdersEachAxis) {
  Rect<int> r{5, 1, 2, 7};
  EXPECT_EQ(r.Normalize(), (Rect<int>{2, 1, 5, 7}));
  // Only the Y ends trade places here; 0 and 3 are already in order.
  Rect<int> s{0, 9, 3, -4};
  EXPECT_EQ(s.Normalize(), (Rect<int>{0, -4, 3, 9}));
}

TEST(PathCommand, VertexAndStopTests) {
  EXPECT_TRUE(IsStop(PathCmdStop));
  EXPECT_FALSE(IsStop(PathCmdEndPoly));
  for (PathCommand c = 1; c <= 7; ++c) EXPECT_TRUE(IsVertex(c)) << c;
  EXPECT_FALSE(IsVertex(PathCmdStop));
  EXPECT_FALSE(IsVertex(PathCmdEndPoly));
  EXPECT_FALSE(IsVertex(PathCmdEndPoly | PathFlagsClose));  // 0x48
  EXPECT_FALSE(IsVertex(PathCmdLineTo | PathFlagsCW));      // a flag is never a vertex
  // 4 | 1 = 5 for X and 8 | 2 = 10 for Y.
  EXPECT_EQ(ClippingFlagsXClipped, 5u);
  EXPECT_EQ(ClippingFlagsYClipped, 10u);
}

}  // namespace
}  // namespace vg::basics
