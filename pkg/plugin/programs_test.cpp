/*
 * Tests how a factory program list is checked and how the selection of a program reaches the
 * processor. The first tests leave processing off, where a selection takes effect inside
 * SetParamNormalized. The SelectionWord fixture turns processing on; there the controller's
 * selection is only stored in the word that Selection() returns, and a later block applies it.
 * That word holds the queued program as its index plus one, beside the programsRunning flag, so
 * zero next to the flag means that nothing is queued.
 */
#include "pkg/plugin/programs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pkg/plugin/fixture_test.h"
#include "pkg/vst3/stream.h"
#include "pkg/vst3/vst3test/host_objects.h"

namespace plugin {
namespace {

using fixture::kProgramID;
using fixture::Make;
using fixture::ProgramProcessor;

// Hands out the list it was given, valid or not, so that the verdict lies with newFactoryPrograms
// alone.
class ListProvider : public FactoryProgramProvider {
 public:
  explicit ListProvider(FactoryProgramList l) : list(std::move(l)) {}
  void ApplyFactoryProgram(int32_t) override {}
  FactoryProgramList FactoryPrograms() override { return list; }
  FactoryProgramList list;
};

TEST(FactoryPrograms, InvalidListsFail) {
  // Three names make 0 to 2 the valid default indices, which is why 3 and -1 are the bad values
  // below.
  const FactoryProgramList good{1, "Factory Programs", 25, {"Default", "Preset 1", "Preset 2"}, 0};
  // Works on a copy of the good list, so each case has exactly one fault and the expected text can
  // be pinned to it.
  auto with = [&](auto change) {
    FactoryProgramList l = good;
    change(l);
    return l;
  };
  const struct {
    FactoryProgramList list;
    const char* text;
  } cases[] = {
      {with([](auto& l) { l.ID = -1; }), "invalid factory program list: invalid argument"},
      {with([](auto& l) { l.Name.clear(); }), "invalid factory program list: invalid argument"},
      {with([](auto& l) { l.Names.clear(); }), "invalid factory program list: invalid argument"},
      {with([](auto& l) { l.DefaultIndex = 3; }), "invalid factory program list: invalid argument"},
      {with([](auto& l) { l.DefaultIndex = -1; }), "invalid factory program list: invalid argument"},
      {with([](auto& l) { l.Names[1].clear(); }), "empty name for factory program 1: invalid argument"},
      {with([](auto& l) { l.ParameterID = 3; }),
       "register factory program parameter: parameter ID already registered: 3"},
  };
  for (const auto& c : cases) {
    // A fresh registry for each case keeps a parameter registered by one case from colliding with
    // the next.
    auto reg = framework::param::NewRegistry();
    fixture::AddProductParameters(*reg);
    ListProvider provider(c.list);
    auto r = newFactoryPrograms(provider, reg.get());
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error().Message(), c.text);
    // The duplicate ID is exempt from the kind check; its error is told by the message alone.
    EXPECT_TRUE(r.error().Is(vst3::ErrInvalidArgument) || c.list.ParameterID == 3);
  }
  ListProvider provider(good);
  // The list is the good one here, so the failure comes from the null registry.
  EXPECT_FALSE(newFactoryPrograms(provider, nullptr).has_value());
}

TEST(FactoryPrograms, ProgramParameter) {
  auto c = Make(std::make_shared<ProgramProcessor>());
  ASSERT_NE(c->programs(), nullptr);
  EXPECT_EQ(c->GetParameterCount(), 26);
  // Index 25 is the last of 26: the program parameter comes after all the others.
  auto info = c->GetParameterInfo(25);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ID, kProgramID);
  EXPECT_EQ(info->Title, "Program");
  // Three programs are two steps apart from first to last.
  EXPECT_EQ(info->StepCount, 2);
  EXPECT_EQ(info->Flags & framework::param::IsProgramChange, framework::param::IsProgramChange);
  EXPECT_EQ(info->Flags & framework::param::IsList, framework::param::IsList);
  EXPECT_EQ(*c->GetParamStringByValue(kProgramID, 1.0), "Preset 2");
}

TEST(FactoryPrograms, IndexOfNormalisedValues) {
  auto c = Make(std::make_shared<ProgramProcessor>());
  // The wanted values fit rounding v * 2 to the nearest index: 0.3 gives 0.6 and so program 1,
  // 0.99 gives 1.98 and so program 2. Finite values outside 0 to 1 end at the first or last
  // program.
  const std::pair<double, int32_t> cases[] = {{0.99, 2}, {1.7, 2}, {-3, 0}, {0.3, 1}, {0.0, 0}};
  for (auto [v, want] : cases) {
    // Starts at an index no case expects, so a call that leaves it unset fails even where program
    // 0 is wanted.
    int32_t idx = -1;
    ASSERT_TRUE(c->programs()->index(v, idx)) << v;
    EXPECT_EQ(idx, want) << v;
  }
  int32_t idx = 0;
  // NaN and infinity are refused, not clamped as 1.7 is.
  EXPECT_FALSE(c->programs()->index(std::nan(""), idx));
  EXPECT_FALSE(c->programs()->index(INFINITY, idx));
  EXPECT_TRUE(c->SetParamNormalized(kProgramID, std::nan("")).Is(vst3::ErrInvalidArgument));
}

// With processing off a controller selection applies at once, and only when
// it changes the program.
TEST(FactoryPrograms, SelectionWhileProcessingIsOff) {
  auto p = std::make_shared<ProgramProcessor>();
  auto c = Make(p);
  // The returned error tests false on success, so ASSERT_FALSE means the call worked.
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 1.0));
  EXPECT_EQ(p->applied.load(), 1);
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 1.0));  // program 2 is current
  EXPECT_EQ(p->applied.load(), 1);
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 0.5));
  EXPECT_EQ(p->applied.load(), 2);
  EXPECT_EQ(c->NormalizedParamToPlain(kProgramID, c->GetParamNormalized(kProgramID)), 1.0);
  // Nothing is queued and the running flag is absent, so the whole word is zero.
  EXPECT_EQ(c->programs()->Selection(), 0);
}

TEST(FactoryPrograms, EditsTravelWithTheirProgram) {
  auto p = std::make_shared<ProgramProcessor>();
  auto c = Make(p);
  // Program 0 is current, so this edit belongs to it.
  ASSERT_FALSE(c->SetParamNormalized(1, 0.8));
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 0.5));
  // Parameter 1 now shows the value of program 1, while the edit is kept under program 0 and comes
  // back with it below.
  EXPECT_EQ(c->GetParamNormalized(1), 0.5);
  EXPECT_EQ(p->Stored(0, 1), 0.8);
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 0.0));
  EXPECT_EQ(c->GetParamNormalized(1), 0.8);
}

// Holds a component that is already processing, so that a controller selection waits in the queue
// until Block() runs.
class SelectionWord : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_shared<ProgramProcessor>();
    c = Make(p);
    // The calls go from initialising through setup to start; only after SetProcessing(true) does
    // the word carry programsRunning.
    ASSERT_FALSE(c->Initialize(nullptr));
    auto s = fixture::ProcessSetupFor(512);
    ASSERT_FALSE(c->SetupProcessing(&s));
    ASSERT_FALSE(c->SetProcessing(true));
  }

  // Read as unsigned, so that the flag and the index plus one can be compared as a single sum.
  uint32_t Word() const { return static_cast<uint32_t>(c->programs()->Selection()); }
  // The plain index of the program that the parameter shows. It stays at the old program while a
  // new one is only queued.
  double Program() const { return c->NormalizedParamToPlain(kProgramID, c->GetParamNormalized(kProgramID)); }

  // One block; `programAt` >= 0 adds a host change to program `hostProgram`.
  void Block(int32_t programAt = -1, double hostValue = 0) {
    fixture::HostAudio in({2}, 512), out({2}, 512);
    vst3::vst3test::ParameterChanges changes;
    if (programAt >= 0) changes.AddQueue(kProgramID, {{programAt, hostValue}});
    vst3::ProcessData d = fixture::Data(512, &in, &out);
    d.inputParameterChanges = changes.changes();
    // Reset just before the call, so that the pieces read afterwards belong to this block.
    p->ResetRecord();
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_FALSE(c->Process(&d));
  }

  // Kept beside the component so that tests can read what the processor recorded.
  std::shared_ptr<ProgramProcessor> p;
  std::unique_ptr<componentImpl> c;
};

TEST_F(SelectionWord, QueuedSelectionAppliesBeforeTheFirstSample) {
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 1.0));
  // 1.0 selects program 2, stored as 2 + 1 = 3.
  EXPECT_EQ(Word(), programsRunning + 3);
  EXPECT_EQ(Program(), 0.0);  // not applied on this thread
  // Edited while program 0 is still current, so the switch must file it there and not under
  // program 2.
  ASSERT_FALSE(c->SetParamNormalized(1, 0.9));
  Block();
  EXPECT_EQ(Word(), programsRunning);
  EXPECT_EQ(Program(), 2.0);
  EXPECT_EQ(p->pieces[0].b, 0.5);  // the first piece already sees program 2
  EXPECT_EQ(p->Stored(0, 1), 0.9);
}

TEST_F(SelectionWord, HostSelectionOfAnotherProgramKeepsTheQueue) {
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 1.0));
  // The host moves to program 1 at sample 100 while program 2 is queued. The host wins this block
  // and the queued selection waits for the next.
  Block(100, 0.5);
  EXPECT_EQ(Program(), 1.0);
  EXPECT_EQ(Word(), programsRunning + 3);
  // One application so far: the host's.
  EXPECT_EQ(p->applied.load(), 1);
  Block();
  EXPECT_EQ(Program(), 2.0);
  EXPECT_EQ(Word(), programsRunning);
}

TEST_F(SelectionWord, HostSelectionOfTheQueuedProgramClearsTheQueue) {
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 1.0));
  // The host asks for the very program that is queued, which settles the request; a second
  // application would be one too many.
  Block(100, 1.0);
  EXPECT_EQ(Word(), programsRunning);
  EXPECT_EQ(Program(), 2.0);
  EXPECT_EQ(p->applied.load(), 1);
  ASSERT_EQ(p->pieceCount, 2u);  // [0, 100) with program 0, [100, 512) with program 2
}

TEST_F(SelectionWord, ProcessingSwitchKeepsTheQueue) {
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 0.5));
  ASSERT_FALSE(c->SetProcessing(false));
  // Stopping takes away the flag and leaves the queued program 1, stored as 2.
  EXPECT_EQ(Word(), 2u);
  ASSERT_FALSE(c->SetProcessing(true));
  EXPECT_EQ(Word(), programsRunning + 2);
  Block();
  EXPECT_EQ(Program(), 1.0);
  EXPECT_EQ(Word(), programsRunning);

  // A controller selection while processing is off replaces the queue and
  // applies at once.
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 1.0));
  ASSERT_FALSE(c->SetProcessing(false));
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 0.0));
  // No flag and no queued program remain.
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(Program(), 0.0);
}

TEST_F(SelectionWord, NewerControllerSelectionReplacesTheQueued) {
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 1.0));
  ASSERT_FALSE(c->SetParamNormalized(kProgramID, 0.5));
  // There is room for one selection: 0.5 (program 1, stored as 2) has overwritten the 3 of the
  // first call, and program 2 is never applied.
  EXPECT_EQ(Word(), programsRunning + 2);
  Block();
  EXPECT_EQ(Program(), 1.0);
}

}  // namespace
}  // namespace plugin
