// Test support: vertex records as a stage delivers them.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "renderer/internal/basics/path_command.h"

namespace vg::conv::testing {

struct Rec {
  double x;
  double y;
  basics::PathCommand cmd;
  friend bool operator==(const Rec&, const Rec&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rec& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.cmd << ")";
}

// Every answer up to and including the first stop; a source that never
// stops is cut after `limit` answers.
template <typename S>
std::vector<Rec> Drain(S& s, std::size_t limit = 10000) {
  std::vector<Rec> out;
  while (out.size() < limit) {
    Rec r{};
    r.cmd = s.Vertex(&r.x, &r.y);
    out.push_back(r);
    if (r.cmd == basics::PathCmdStop) break;
  }
  return out;
}

}  // namespace vg::conv::testing
