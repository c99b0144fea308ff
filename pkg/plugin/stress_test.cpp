// The stress run over the fixture's program processor.
#include "pkg/plugin/stress_testing.h"

#include <gtest/gtest.h>

#include "pkg/plugin/fixture_test.h"

namespace plugin {
namespace {

TEST(ComponentStress, TestProcessor) { RunStress(std::make_shared<fixture::ProgramProcessor>()); }

}  // namespace
}  // namespace plugin
