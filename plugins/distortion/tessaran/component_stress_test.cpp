// The component's stress run over the product's processor with programs.
#include <gtest/gtest.h>

#include "pkg/plugin/stress_testing.h"
#include "plugins/distortion/tessaran/program_processor.h"

namespace tessaran {
namespace {

TEST(ComponentStress, ProductWithPrograms) { plugin::RunStress(newProgramProcessor()); }

}  // namespace
}  // namespace tessaran
