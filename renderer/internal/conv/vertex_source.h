// The vertex-stream contract shared by every pipeline stage.
#pragma once

#include <concepts>

#include "renderer/internal/basics/path_command.h"

namespace vg::conv {

// Rewind(pathID) starts (again) delivering the path with that id; each
// Vertex(&x, &y) returns the next command with its coordinates, and after the
// last vertex PathCmdStop with (0, 0) on every further call.
template <typename S>
concept VertexSource = requires(S& s, unsigned path_id, double* x, double* y) {
  s.Rewind(path_id);
  { s.Vertex(x, y) } -> std::same_as<basics::PathCommand>;
};

// Maps a point in place.
template <typename T>
concept Transformer = requires(const T& t, double* x, double* y) { t.Transform(x, y); };

}  // namespace vg::conv
