// A growable sequence of vertex records.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "renderer/internal/basics/path_command.h"

namespace vg::path {

// Unused storage and command constants of the path package.
inline constexpr int StorageBlock = 0;
inline constexpr int StorageSlice = 1;
inline constexpr int DefaultCoordShift = 6;
inline constexpr int DefaultCoordScale = 64;
inline constexpr int CmdMoveTo = 0;
inline constexpr int CmdLineTo = 1;
inline constexpr int CmdCurve3 = 2;
inline constexpr int CmdCurve4 = 3;

template <typename T>
struct VertexBase {
  T X{};
  T Y{};
  uint8_t Cmd = 0;  // every command with its flags fits in 8 bits
};

using VertexD = VertexBase<double>;

template <typename T>
class VertexStlStorage {
 public:
  void RemoveAll() { vertices_.clear(); }  // keeps the memory
  void FreeAll() { std::vector<VertexBase<T>>().swap(vertices_); }

  basics::PathCommand LastCommand() const {
    return vertices_.empty() ? basics::PathCmdStop : vertices_.back().Cmd;
  }

  void AddVertex(T x, T y, basics::PathCommand cmd) {
    vertices_.push_back({x, y, static_cast<uint8_t>(cmd)});
  }

  unsigned TotalVertices() const { return static_cast<unsigned>(vertices_.size()); }

  basics::PathCommand LastVertex(T* x, T* y) const { return At(vertices_.size() - 1, x, y); }
  basics::PathCommand PrevVertex(T* x, T* y) const { return At(vertices_.size() - 2, x, y); }

  T LastX() const { return vertices_.empty() ? T{} : vertices_.back().X; }
  T LastY() const { return vertices_.empty() ? T{} : vertices_.back().Y; }

  // (0, 0, stop) when idx is out of range.
  basics::PathCommand Vertex(unsigned idx, T* x, T* y) const { return At(idx, x, y); }

  basics::PathCommand Command(unsigned idx) const {
    return idx < vertices_.size() ? vertices_[idx].Cmd : basics::PathCmdStop;
  }

  // The modifiers do nothing for an index out of range.
  void ModifyVertex(unsigned idx, T x, T y) {
    if (idx >= vertices_.size()) return;
    vertices_[idx].X = x;
    vertices_[idx].Y = y;
  }
  void ModifyVertexAndCommand(unsigned idx, T x, T y, basics::PathCommand cmd) {
    if (idx >= vertices_.size()) return;
    vertices_[idx] = {x, y, static_cast<uint8_t>(cmd)};
  }
  void ModifyCommand(unsigned idx, basics::PathCommand cmd) {
    if (idx >= vertices_.size()) return;
    vertices_[idx].Cmd = static_cast<uint8_t>(cmd);
  }
  void SwapVertices(unsigned a, unsigned b) {
    if (a >= vertices_.size() || b >= vertices_.size()) return;
    std::swap(vertices_[a], vertices_[b]);
  }

 private:
  // idx wraps to a huge value for "one before the first", which is out of range.
  basics::PathCommand At(std::size_t idx, T* x, T* y) const {
    if (idx >= vertices_.size()) {
      *x = T{};
      *y = T{};
      return basics::PathCmdStop;
    }
    *x = vertices_[idx].X;
    *y = vertices_[idx].Y;
    return vertices_[idx].Cmd;
  }

  std::vector<VertexBase<T>> vertices_;
};

}  // namespace vg::path
