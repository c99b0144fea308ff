// The stroke generator's polyline containers: vertices with the length of the
// segment that leaves them, their clean-up, and the output point list.
#pragma once

#include "renderer/internal/array/pod_bvector.h"
#include "renderer/internal/basics/basics.h"
#include "renderer/internal/basics/math.h"

namespace vg::vcgen {

// Two vertices closer than this count as one.
inline constexpr double VertexDistEpsilon = 1e-14;

// A vertex and the length of the segment from it to the next one (for the
// last vertex of a closed polyline: back to the first).
struct VertexDist {
  double X = 0;
  double Y = 0;
  double Dist = 0;
};

class VertexDistSequence {
 public:
  VertexDistSequence() : storage_(array::BlockScale{6, 64, 63}) {}

  // Drops the previous last vertex when it coincides with the one before it,
  // else gives that one its segment length; then appends v.
  void Add(const VertexDist& v) {
    if (storage_.Size() > 1) {
      VertexDist& a = storage_.At(storage_.Size() - 2);
      const VertexDist& b = storage_.At(storage_.Size() - 1);
      if (!Measure(a, b)) storage_.RemoveLast();
    }
    storage_.Add(v);
  }

  void ModifyLast(const VertexDist& v) {
    storage_.RemoveLast();
    Add(v);
  }

  // Removes trailing duplicates and, for a closed polyline, a last vertex on
  // top of the first; fills in the remaining lengths.
  void Close(bool closed) {
    while (storage_.Size() > 1) {
      VertexDist& a = storage_.At(storage_.Size() - 2);
      const VertexDist& b = storage_.At(storage_.Size() - 1);
      if (Measure(a, b)) break;
      const VertexDist t = b;
      storage_.RemoveLast();
      ModifyLast(t);
    }
    if (closed) {
      while (storage_.Size() > 1) {
        VertexDist& last = storage_.At(storage_.Size() - 1);
        if (Measure(last, storage_.At(0))) break;
        storage_.RemoveLast();
      }
    }
  }

  void RemoveAll() { storage_.RemoveAll(); }
  void RemoveLast() { storage_.RemoveLast(); }
  int Size() const { return storage_.Size(); }
  VertexDist& At(int i) { return storage_.At(i); }
  const VertexDist& At(int i) const { return storage_.At(i); }
  const VertexDist& Get(int i) const { return storage_.At(i); }
  void Set(int i, const VertexDist& v) { storage_.Set(i, v); }

 private:
  // Sets a.Dist to the distance to b; false when they coincide.
  static bool Measure(VertexDist& a, const VertexDist& b) {
    const double d = basics::CalcDistance(a.X, a.Y, b.X, b.Y);
    if (d <= VertexDistEpsilon) return false;
    a.Dist = d;
    return true;
  }

  array::PodBVector<VertexDist> storage_;
};

// Cuts length s from the end of the polyline.
void ShortenPath(VertexDistSequence& vs, double s, bool closed);

using PointD = basics::Point<double>;

// Writes the stroke geometry's points into a block vector.
class PodBVectorConsumer {
 public:
  explicit PodBVectorConsumer(array::PodBVector<PointD>* vector) : vector_(vector) {}
  void Add(double x, double y) { vector_->Add(PointD{x, y}); }
  void RemoveAll() { vector_->RemoveAll(); }

 private:
  array::PodBVector<PointD>* vector_;
};

}  // namespace vg::vcgen
