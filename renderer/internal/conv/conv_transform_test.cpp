/*
 * Runs a small closed path through the transform stage with a scale by two and checks the commands
 * and coordinates that come out. The static asserts show that the stage meets the same source
 * concept as its input, so stages can be chained.
 */
#include "renderer/internal/conv/conv_transform.h"

#include <gtest/gtest.h>

#include "renderer/internal/path/path_base.h"
#include "renderer/internal/transform/trans_affine.h"

namespace vg::conv {
namespace {

static_assert(VertexSource<path::PathStorageStlVertexSourceAdapter>);
static_assert(Transformer<transform::TransAffine>);

TEST(ConvTransform, TransformsVerticesOnly) {
  path::PathStorageStl p;
  p.MoveTo(1, 1);
  p.LineTo(3, 4);
  p.ClosePolygon(0);
  path::PathStorageStlVertexSourceAdapter src(p);
  const transform::TransAffine scale(2, 0, 0, 2, 0, 0);
  ConvTransform<path::PathStorageStlVertexSourceAdapter, transform::TransAffine> conv(src, scale);
  static_assert(VertexSource<decltype(conv)>);

  // Starting at id 1 skips the move-to, so the first answer is the line-to (3, 4) doubled.
  conv.Rewind(1);
  double x = -1, y = -1;
  EXPECT_EQ(conv.Vertex(&x, &y), basics::PathCmdLineTo);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(conv.Vertex(&x, &y), 0x48u);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(conv.Vertex(&x, &y), basics::PathCmdStop);
  EXPECT_EQ(x, 0);

  conv.Rewind(0);
  EXPECT_EQ(conv.Vertex(&x, &y), basics::PathCmdMoveTo);
  EXPECT_EQ(x, 2);
}

}  // namespace
}  // namespace vg::conv
