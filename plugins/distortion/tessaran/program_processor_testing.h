// A program processor with the program-change parameter registered, as the
// component does when it creates an instance.
#pragma once

#include <memory>

#include "pkg/framework/param/param.h"
#include "plugins/distortion/tessaran/program_processor.h"

namespace tessaran {

inline std::shared_ptr<programProcessor> newProgramProcessorWithProgramParameter() {
  auto p = newProgramProcessor();
  auto program = framework::param::Choice(programParameterID, "Program",
                                          {{0, "Default", {}}, {1, "Preset 1", {}},
                                           {2, "Preset 2", {}}})
                     .TryBuild()
                     .first;
  if (p->GetParameters()->Add({program})) return nullptr;
  return p;
}

}  // namespace tessaran
