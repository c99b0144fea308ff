// The processor's editor, for every edition.
#include "plugins/distortion/tessaran/editor.h"
#include "plugins/distortion/tessaran/processor.h"

namespace tessaran {

std::unique_ptr<::plugin::EditorView> processor::CreateEditor(
    std::shared_ptr<::plugin::EditorContext> ctx) {
  return newEditor(std::move(ctx), edition());
}

}  // namespace tessaran
