/*
 * Checks how programs, live parameters and saved state work together. The instance helper stands
 * in for the framework: it registers the program parameter, initialises the processor and moves
 * the parameter after applying a program. Tests edit live values, switch away and back, and expect
 * the edits to return.
 */
#include "plugins/distortion/tessaran/program_processor.h"

#include <gtest/gtest.h>

#include <vector>

#include "pkg/framework/param/param.h"

namespace tessaran {
namespace {

// What the framework does at instance creation and when it applies a program.
struct instance {
  std::shared_ptr<programProcessor> p = newProgramProcessor();
  std::shared_ptr<framework::param::Parameter> program;

  explicit instance(bool withProgramParameter = true) {
    if (withProgramParameter) {
      const auto list = p->FactoryPrograms();
      std::vector<framework::param::ChoiceOption> options;
      for (size_t i = 0; i < list.Names.size(); ++i) {
        options.push_back({static_cast<double>(i), list.Names[i], {}});
      }
      program = framework::param::Choice(list.ParameterID, "Program", options)
                    .AddFlags(framework::param::IsProgramChange)
                    .TryBuild()
                    .first;
      // Must come before Initialize, which binds the bank to this parameter.
      EXPECT_FALSE(p->GetParameters()->Add({program}));
    }
    EXPECT_FALSE(p->Initialize(48000, 8192));
  }

  void apply(int32_t index) {
    // Applying the current program is skipped, as judged by the parameter. Without a parameter,
    // each call reaches the bank.
    if (program && index == static_cast<int32_t>(program->GetPlain())) return;
    p->ApplyFactoryProgram(index);
    // The parameter moves last, because the bank reads it to learn which program receives the live
    // edits. Indexes outside 0 to 2 leave it alone.
    if (program && index >= 0 && index < 3) program->SetPlain(index);
  }

  std::vector<uint8_t> save() {
    std::vector<uint8_t> out;
    iox::BytesWriter w(out);
    EXPECT_FALSE(p->SaveCustomState(w));
    return out;
  }

  double value(int id) { return p->controls()[id]->GetNormalized(); }
};

TEST(ProgramProcessor, ProgramList) {
  instance i;
  const ::plugin::FactoryProgramList list = i.p->FactoryPrograms();
  EXPECT_EQ(list.ID, 1);
  EXPECT_EQ(list.Name, "Factory Programs");
  EXPECT_EQ(list.ParameterID, 25u);
  EXPECT_EQ(list.Names, (std::vector<std::string>{"Default", "Preset 1", "Preset 2"}));
  EXPECT_EQ(list.DefaultIndex, 0);
  std::shared_ptr<::plugin::Processor> base = i.p;
  EXPECT_NE(dynamic_cast<::plugin::FactoryProgramProvider*>(base.get()), nullptr);
  EXPECT_NE(dynamic_cast<::plugin::StatefulProcessor*>(base.get()), nullptr);
  EXPECT_NE(dynamic_cast<::plugin::EditorProvider*>(base.get()), nullptr);
  EXPECT_NE(dynamic_cast<::plugin::AutomationParameterProcessor*>(base.get()), nullptr);
}

TEST(ProgramProcessor, FreshStateIsThreeDefaultPrograms) {
  instance i;
  const std::vector<uint8_t> part = i.save();
  ASSERT_EQ(part.size(), 604u);
  EXPECT_EQ(std::string(part.begin(), part.begin() + 4), "PB01");
  for (int program = 0; program < 3; ++program) {
    for (int c = 0; c < controlCount; ++c) {
      const double want = c == 0 ? 1 : c < harmonicCount ? 0.5 : 30.0 / 36;
      // Values follow the tag program by program as 8-byte doubles. The last one, program 2's
      // volume, starts at 4 + 8 x 74 = 596 and ends at 604.
      EXPECT_EQ(iox::GetF64(part.data() + 4 + 8 * (program * controlCount + c)), want);
    }
  }
}

TEST(ProgramProcessor, ProgramsRememberTheirEdits) {
  instance i;
  i.p->controls()[1]->SetNormalized(0.9);
  i.apply(1);
  EXPECT_EQ(i.value(1), 0.5);
  EXPECT_EQ(i.program->GetPlain(), 1);
  i.p->controls()[volumeID]->SetNormalized(0.25);
  i.apply(1);  // already current: nothing happens
  EXPECT_EQ(i.value(volumeID), 0.25);
  // Stores the volume of 0.25 into program 1 and brings back program 0 with its own 0.9 and
  // default volume.
  i.apply(0);
  EXPECT_EQ(i.value(1), 0.9);
  EXPECT_EQ(i.value(volumeID), 30.0 / 36);
  i.apply(1);
  EXPECT_EQ(i.value(volumeID), 0.25);
  EXPECT_EQ(i.value(1), 0.5);
}

TEST(ProgramProcessor, StateMovesProgramsBetweenInstances) {
  instance a;
  a.p->controls()[5]->SetNormalized(0.1);
  a.apply(2);
  a.p->controls()[6]->SetNormalized(0.2);
  // Leaving program 2 stores its edit, so the saved state holds 0.1 in program 0 and 0.2 in
  // program 2.
  a.apply(0);
  const std::vector<uint8_t> part = a.save();

  instance b;
  iox::BytesReader r(part);
  ASSERT_FALSE(b.p->LoadCustomState(r));
  EXPECT_EQ(b.save(), part);
  EXPECT_EQ(b.value(5), 0.5) << "live values wait for the state's own parameter pairs";
  // Loading fills only the bank. The live values and the program parameter are copied here, as a
  // full state restore would do.
  for (int c = 0; c < controlCount; ++c) b.p->controls()[c]->SetNormalized(a.value(c));
  b.program->SetNormalized(a.program->GetNormalized());
  b.apply(2);
  EXPECT_EQ(b.value(6), 0.2);
  b.apply(0);
  EXPECT_EQ(b.value(5), 0.1);

  std::vector<uint8_t> broken = part;
  // One byte short of 604 must fail with the bank's own error.
  broken.pop_back();
  iox::BytesReader br(broken);
  EXPECT_TRUE(b.p->LoadCustomState(br).Is(programbank::errInvalidState));
}

// The edit is made under program 0, but the parameter says 2 when the next program is applied. The
// bank must follow the parameter, not its own last selection, so 0.7 lands in program 2.
TEST(ProgramProcessor, SelectorFollowsARestoredProgramParameter) {
  instance i;
  i.p->controls()[2]->SetNormalized(0.7);
  // A state load set the program parameter to 2 without applying a program.
  i.program->SetPlain(2);
  i.apply(0);
  // The edit was stored into program 2, the one the parameter named.
  i.apply(2);
  EXPECT_EQ(i.value(2), 0.7);
}

TEST(ProgramProcessor, WithoutProgramParameterTheLastSelectionCounts) {
  instance i(false);
  i.p->controls()[3]->SetNormalized(0.6);
  i.apply(1);
  EXPECT_EQ(i.value(3), 0.5);
  i.apply(0);
  EXPECT_EQ(i.value(3), 0.6);
  // Indexes outside the three programs must leave the live values unchanged.
  i.apply(7);
  i.apply(-1);
  EXPECT_EQ(i.value(3), 0.6);
}

TEST(ProgramProcessor, InstancesShareNothing) {
  instance a;
  instance b;
  a.p->controls()[4]->SetNormalized(0.3);
  a.apply(1);
  // Switching away and back stores the 0.3 in program 0 of this bank only.
  a.apply(0);
  EXPECT_EQ(b.value(4), 0.5);
  EXPECT_NE(a.save(), b.save());
  EXPECT_NE(&a.p->bank(), &b.p->bank());
}

}  // namespace
}  // namespace tessaran
