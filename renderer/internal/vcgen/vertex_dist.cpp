/*
 * Shortens a polyline in two stages: whole segments that fit into s go first, then the last vertex
 * slides back along its segment.
 */
#include "renderer/internal/vcgen/vertex_dist.h"

namespace vg::vcgen {

void ShortenPath(VertexDistSequence& vs, double s, bool closed) {
  if (!(s > 0.0) || vs.Size() < 2) return;

  for (int n = vs.Size() - 2; n >= 1; --n) {
    const double d = vs.At(n).Dist;
    if (d > s) break;
    vs.RemoveLast();
    s -= d;
  }
  if (vs.Size() < 2) {
    vs.RemoveAll();
    return;
  }

  const int n = vs.Size() - 1;
  VertexDist& prev = vs.At(n - 1);
  const VertexDist last = vs.At(n);
  // The kept share of the last segment: length 10 with s at 4 gives k = 0.6.
  const double k = (prev.Dist - s) / prev.Dist;
  const double x = prev.X + (last.X - prev.X) * k;
  const double y = prev.Y + (last.Y - prev.Y) * k;
  vs.RemoveLast();
  vs.Add(VertexDist{x, y, 0});

  VertexDist& before = vs.At(vs.Size() - 2);
  const VertexDist& now = vs.At(vs.Size() - 1);
  // Add measures only the pair before the new vertex, so this last length is set here.
  const double d = basics::CalcDistance(before.X, before.Y, now.X, now.Y);
  if (d <= VertexDistEpsilon) {
    vs.RemoveLast();
  } else {
    before.Dist = d;
  }
  vs.Close(closed);
}

}  // namespace vg::vcgen
