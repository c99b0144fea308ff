// Built only without the editor's sources: the processor offers no view.
#include "plugins/distortion/tessaran/processor.h"

namespace tessaran {

std::unique_ptr<::plugin::EditorView> processor::CreateEditor(
    std::shared_ptr<::plugin::EditorContext>) {
  return nullptr;
}

}  // namespace tessaran
