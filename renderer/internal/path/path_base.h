// Path operations over a vertex storage, and the path seen as a vertex source.
#pragma once

#include <utility>

#include "renderer/internal/basics/path_command.h"
#include "renderer/internal/path/vertex_stl_storage.h"

namespace vg::path {

// The path id is the index of the first record to deliver: all sub-paths
// live in one sequence and Rewind(0) delivers everything.
template <typename Storage>
class PathBase {
 public:
  PathBase() = default;
  explicit PathBase(Storage vertices) : vertices_(std::move(vertices)) {}

  void MoveTo(double x, double y) { vertices_.AddVertex(x, y, basics::PathCmdMoveTo); }
  void LineTo(double x, double y) { vertices_.AddVertex(x, y, basics::PathCmdLineTo); }

  // Appends an end of polygon only right after a vertex.
  void EndPoly(basics::PathCommand flags) {
    if (basics::IsVertex(vertices_.LastCommand())) {
      vertices_.AddVertex(0, 0, basics::PathCmdEndPoly | flags);
    }
  }
  void ClosePolygon(basics::PathCommand flags) { EndPoly(flags | basics::PathFlagsClose); }

  void RemoveAll() {
    vertices_.RemoveAll();
    iterator_ = 0;
  }

  void Rewind(unsigned path_id) { iterator_ = path_id; }

  // Records appended behind the iterator are delivered by later calls.
  basics::PathCommand NextVertex(double* x, double* y) {
    if (iterator_ >= vertices_.TotalVertices()) {
      *x = 0;
      *y = 0;
      return basics::PathCmdStop;
    }
    return vertices_.Vertex(iterator_++, x, y);
  }

  unsigned TotalVertices() const { return vertices_.TotalVertices(); }
  double LastX() const { return vertices_.LastX(); }
  double LastY() const { return vertices_.LastY(); }

 private:
  Storage vertices_;
  unsigned iterator_ = 0;
};

using PathStorageStl = PathBase<VertexStlStorage<double>>;

// Reads a PathStorageStl as a vertex source; does not own it.
class PathStorageStlVertexSourceAdapter {
 public:
  explicit PathStorageStlVertexSourceAdapter(PathStorageStl& path_storage)
      : path_storage_(&path_storage) {}

  void Rewind(unsigned path_id) { path_storage_->Rewind(path_id); }
  basics::PathCommand Vertex(double* x, double* y) { return path_storage_->NextVertex(x, y); }

 private:
  PathStorageStl* path_storage_;
};

}  // namespace vg::path
