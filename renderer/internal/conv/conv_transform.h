// Vertex-source stage that applies a transformer to every vertex.
#pragma once

#include "renderer/internal/basics/path_command.h"
#include "renderer/internal/conv/vertex_source.h"

namespace vg::conv {

// Owns neither the source nor the transformer.
template <VertexSource Source, Transformer Trans>
class ConvTransform {
 public:
  ConvTransform(Source& source, const Trans& transformer)
      : source_(&source), transformer_(&transformer) {}

  void Rewind(unsigned path_id) { source_->Rewind(path_id); }

  // Stop and end-of-polygon records pass with their coordinates untouched.
  basics::PathCommand Vertex(double* x, double* y) {
    const basics::PathCommand cmd = source_->Vertex(x, y);
    if (basics::IsVertex(cmd)) transformer_->Transform(x, y);
    return cmd;
  }

 private:
  Source* source_;
  const Trans* transformer_;
};

}  // namespace vg::conv
