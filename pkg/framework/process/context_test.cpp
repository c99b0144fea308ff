/*
 * Checks the context against small hand-worked cases and, for sorting, against std::stable_sort.
 * Most tests build a fresh context without a registry, since only applying changes needs one.
 * Channels are spans over vectors local to the test, so those vectors must live as long as the
 * context uses them. One test runs a whole block's worth of calls under an allocation counter, and
 * another checks the addresses of the lists.
 */
#include "pkg/framework/process/context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "pkg/alloccount/alloccount.h"

namespace framework::process {
namespace {

// Each Add must return an empty error, so a duplicate or malformed parameter shows up here and not
// as a puzzling failure later.
std::shared_ptr<param::Registry> RegistryWith(std::initializer_list<uint32_t> ids) {
  auto r = param::NewRegistry();
  for (uint32_t id : ids) EXPECT_FALSE(r->Add({param::New(id, "P").TryBuild().first}));
  return r;
}

TEST(ContextTest, NewContext) {
  auto ctx = NewContext(8192, nullptr);
  EXPECT_EQ(ctx->WorkBuffer().size(), 8192u);
  EXPECT_EQ(ctx->TempBuffer().size(), 8192u);
  EXPECT_TRUE(std::all_of(ctx->WorkBuffer().begin(), ctx->WorkBuffer().end(), [](float v) { return v == 0; }));
  EXPECT_TRUE(ctx->Input.empty());
  EXPECT_TRUE(ctx->Output.empty());
  EXPECT_EQ(ctx->SampleRate, 0);
  EXPECT_EQ(ctx->Buses, nullptr);
  EXPECT_FALSE(ctx->HasParameterChanges());
  EXPECT_EQ(ctx->Events().Input().Capacity(), 128u);
  EXPECT_EQ(ctx->Events().Output().Capacity(), 128u);
  // A negative block size is raised to 0 before it reaches the vector; converted to size_t
  // directly, -5 would become a huge length.
  EXPECT_EQ(NewContext(-5, nullptr)->WorkBuffer().size(), 0u);
}

// Covers both clamp limits, values beyond them and a block size in between that passes through
// unchanged.
TEST(ContextTest, ChangeCapacity) {
  struct Case {
    int32_t maxBlock, want;
  } cases[] = {{64, 128}, {128, 128}, {8192, 8192}, {100000, 16384}, {0, 128}, {-1, 128}, {16384, 16384}};
  for (const Case& c : cases) EXPECT_EQ(NewContext(c.maxBlock, nullptr)->ParameterChangeCapacity(), c.want);
}

TEST(ContextTest, FullListCoalescesOrDrops) {
  auto ctx = NewContext(64, nullptr);  // capacity 128
  // Value and offset both equal the index, so an overwritten entry is easy to spot. IDs cycle
  // through 0 to 3: ID 1 sits at 1, 5, ... 121, 125, and the list is exactly full after the loop.
  for (int i = 0; i < 128; ++i) ctx->AddParameterChange(static_cast<uint32_t>(i % 4), i, i);
  ctx->AddParameterChange(1, 0.5, 200);  // newest entry of 1 is index 125
  ctx->AddParameterChange(9, 0.7, 3);    // no entry: dropped
  auto changes = ctx->GetParameterChanges();
  ASSERT_EQ(changes.size(), 128u);
  EXPECT_EQ(changes[125].ParamID, 1u);
  EXPECT_EQ(changes[125].Value, 0.5);
  EXPECT_EQ(changes[125].SampleOffset, 200);
  EXPECT_EQ(changes[121].Value, 121);  // older entries of 1 untouched
  EXPECT_EQ(ctx->CoalescedParameterChanges(), 1);
  EXPECT_EQ(ctx->DroppedParameterChanges(), 1);
  for (const ParameterChange& c : changes) EXPECT_NE(c.ParamID, 9u);

  ctx->ResetParameterChanges();
  EXPECT_FALSE(ctx->HasParameterChanges());
  EXPECT_EQ(ctx->CoalescedParameterChanges(), 0);
  EXPECT_EQ(ctx->DroppedParameterChanges(), 0);
  // ID 9 was dropped before; after the reset there is room again and it is stored normally.
  ctx->AddParameterChange(9, 0.1, 0);
  EXPECT_EQ(ctx->GetParameterChanges().size(), 1u);
}

// B and D share offset 0, A and C share offset 5. Sorting by offset while keeping arrival order
// within each pair gives BDAC; an unstable sort could swap either pair.
TEST(ContextTest, SortIsStableByOffset) {
  auto ctx = NewContext(64, nullptr);
  ctx->AddParameterChange('A', 0, 5);
  ctx->AddParameterChange('B', 0, 0);
  ctx->AddParameterChange('C', 0, 5);
  ctx->AddParameterChange('D', 0, 0);
  ctx->SortParameterChanges();
  std::string order;
  for (const ParameterChange& c : ctx->GetParameterChanges()) order.push_back(static_cast<char>(c.ParamID));
  EXPECT_EQ(order, "BDAC");
}

TEST(ContextTest, SortMatchesStableSortAtEverySize) {
  std::mt19937 rng(7);
  // The sizes sit around the algorithm's turning points: 0 and 1 return at once, 32 is the last
  // plain insertion sort and 33 the first merge. 64 takes one merge pass and ends in the scratch,
  // 65 takes two and ends in the list, so both outcomes of the final copy are exercised.
  for (int32_t n : {0, 1, 2, 3, 31, 32, 33, 64, 65, 100, 1000, 8191, 16384}) {
    // A spread of 1 gives every change offset 0, so only stability decides the order; 4 gives many
    // ties in -1..2, and 1000 gives offsets in -250..749.
    for (int32_t spread : {1, 4, 1000}) {
      auto ctx = NewContext(16384, nullptr);
      std::vector<ParameterChange> want;
      for (int32_t i = 0; i < n; ++i) {
        const auto offset = static_cast<int32_t>(rng() % static_cast<uint32_t>(spread)) - spread / 4;
        ctx->AddParameterChange(static_cast<uint32_t>(i), i, offset);
        want.push_back({static_cast<uint32_t>(i), static_cast<double>(i), offset});
      }
      std::stable_sort(want.begin(), want.end(),
                       [](const ParameterChange& a, const ParameterChange& b) { return a.SampleOffset < b.SampleOffset; });
      ctx->SortParameterChanges();
      auto got = ctx->GetParameterChanges();
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        // IDs are the insertion index, so comparing them detects swapped ties that comparing
        // offsets alone would miss.
        ASSERT_EQ(got[i].ParamID, want[i].ParamID) << "n=" << n << " spread=" << spread << " i=" << i;
        ASSERT_EQ(got[i].SampleOffset, want[i].SampleOffset);
      }
    }
  }
}

TEST(ContextTest, AudioThreadPathsDoNotAllocate) {
  auto registry = RegistryWith({0, 1});
  auto ctx = NewContext(16384, registry);
  std::vector<float> left(256), right(256);
  // The constructor reserves no channels, so without this the push_back calls inside the counted
  // section would allocate. The same holds for the reserve on out.
  ctx->Output.reserve(2);
  std::vector<midi::Event> out;
  out.reserve(16);

  const long probe = alloccount::Count();
  // The volatile pointer keeps the compiler from removing the new and delete pair. If the counter
  // did not move here, the zero expected at the end would prove nothing.
  int* volatile sample = new int(0);
  delete sample;
  ASSERT_GT(alloccount::Count(), probe) << "the allocation counter is not in use";

  const long before = alloccount::Count();
  ctx->Output.push_back(left);
  ctx->Output.push_back(right);
  // Fills the list to its capacity of 16384. The largest product, 16383 * 7919 = 129736977, still
  // fits in an int, and the scattered offsets force a real merge sort.
  for (int32_t i = 0; i < 16384; ++i) ctx->AddParameterChange(static_cast<uint32_t>(i % 3), 0.5, (i * 7919) % 512);
  // The list is full and holds ID 1, so this call takes the overwriting path.
  ctx->AddParameterChange(1, 0.25, 3);
  ctx->SortParameterChanges();
  // IDs run from 0 to 2 but only 0 and 1 are registered, so the lookup of an unknown ID is counted
  // as well.
  for (const ParameterChange& c : ctx->GetParameterChanges().first(64)) ctx->ApplyParameterChange(c);
  // Offsets fall from 100 to 1, so events arrive in reverse time order, and 100 of them fit in the
  // queue of 128.
  for (int i = 0; i < 100; ++i) ctx->AddInputEvent(midi::NewNoteOn(0, 60, 100, 100 - i));
  ctx->Events().Output().Add(midi::NewNoteOn(0, 61, 90, 0));
  ctx->AppendOutputEvents(out);
  ctx->ClearAllEvents();
  ctx->SetNumSamples(256);
  ctx->Clear();
  ctx->ResetParameterChanges();
  EXPECT_EQ(alloccount::Count() - before, 0);
  EXPECT_EQ(out.size(), 1u);
}

// The lists a block rewrites start on a cache line (and are rounded up to
// whole lines), so another instance's data never shares their lines.
TEST(ContextTest, BlockListsTakeWholeCacheLines) {
  const auto lineStart = [](const void* p) { return reinterpret_cast<uintptr_t>(p) % 64 == 0; };
  // Odd and small counts matter here: a list of one span is far smaller than a line, so an
  // ordinary allocation could start in the middle of one.
  for (size_t n : {1u, 2u, 3u, 5u, 32u}) {
    auto ctx = NewContext(512, nullptr);
    ctx->Input.reserve(n);
    ctx->Output.reserve(n);
    EXPECT_TRUE(lineStart(ctx->Input.data())) << n;
    EXPECT_TRUE(lineStart(ctx->Output.data())) << n;
    BusBuffers bus;
    bus.Channels.reserve(n);
    EXPECT_TRUE(lineStart(bus.Channels.data())) << n;
    cacheline::Vector<BusBuffers> buses(n);
    EXPECT_TRUE(lineStart(buses.data())) << n;
  }
  EXPECT_TRUE(lineStart(NewContext(512, nullptr)->WorkBuffer().data()));
}

TEST(ContextTest, NumSamples) {
  auto ctx = NewContext(128, nullptr);
  std::vector<float> a(64), b(32);
  EXPECT_EQ(ctx->NumSamples(), 0);
  ctx->Output.push_back(b);
  EXPECT_EQ(ctx->NumSamples(), 32);
  ctx->Input.push_back(std::span<float>());
  EXPECT_EQ(ctx->NumSamples(), 32);  // an empty first input defers to the outputs
  ctx->Input[0] = a;
  EXPECT_EQ(ctx->NumSamples(), 64);
  // Input and output both hold samples at this point, so a result of 0 shows that the explicit
  // count wins even when clamped.
  ctx->SetNumSamples(-3);
  EXPECT_TRUE(ctx->HasNumSamples());
  EXPECT_EQ(ctx->NumSamples(), 0);
  ctx->SetNumSamples(16);
  EXPECT_EQ(ctx->NumSamples(), 16);
}

TEST(ContextTest, SamplesPerBeat) {
  TransportInfo t;
  t.Tempo = 120;
  // The tempo is filled in but HasTempo is still false, and the flag alone is enough to give 0.
  EXPECT_EQ(t.GetSamplesPerBeat(48000), 0);
  t.HasTempo = true;
  EXPECT_EQ(t.GetSamplesPerBeat(48000), 24000);
  // NaN is listed because it fails every ordered comparison and must still end in the 0 branch.
  for (double tempo : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN()}) {
    t.Tempo = tempo;
    EXPECT_EQ(t.GetSamplesPerBeat(48000), 0) << tempo;
  }
}

TEST(ContextTest, ApplyParameterChange) {
  auto registry = RegistryWith({3});
  param::Parameter* p = registry->GetOK(3);
  auto ctx = NewContext(128, registry);
  ctx->ApplyParameterChange({3, 0.25, 0});
  EXPECT_EQ(p->GetNormalized(), 0.25);
  // The earlier 0.25 has to survive NaN, while the out-of-range 4 in the next call is clamped to 1
  // instead of being ignored.
  ctx->ApplyParameterChange({3, std::numeric_limits<double>::quiet_NaN(), 0});
  EXPECT_EQ(p->GetNormalized(), 0.25);
  ctx->ApplyParameterChange({3, 4, 0});
  EXPECT_EQ(p->GetNormalized(), 1);
  ctx->ApplyParameterChange({4, 0.5, 0});  // unregistered: nothing
  EXPECT_EQ(p->GetNormalized(), 1);
  NewContext(128, nullptr)->ApplyParameterChange({3, 0.5, 0});  // no registry: nothing
  EXPECT_EQ(ctx->Params(), registry);
}

TEST(ContextTest, ClearZeroesOutputsOnly) {
  auto ctx = NewContext(128, nullptr);
  // The outputs differ in length, so clearing both by one common length would fail on either the 8
  // or the 4 samples.
  std::vector<float> in(8, 1.0f), out1(8, 2.0f), out2(4, 3.0f);
  ctx->Input.push_back(in);
  ctx->Output.push_back(out1);
  ctx->Output.push_back(out2);
  ctx->Clear();
  EXPECT_EQ(in, std::vector<float>(8, 1.0f));
  EXPECT_EQ(out1, std::vector<float>(8, 0.0f));
  EXPECT_EQ(out2, std::vector<float>(4, 0.0f));
}

TEST(ContextTest, Events) {
  auto ctx = NewContext(128, nullptr);
  // Added with offsets 9 and then 2; note 61 has to come out first, so the queue hands events back
  // in time order.
  ctx->AddInputEvent(midi::NewNoteOn(0, 60, 1, 9));
  ctx->AddInputEvent(midi::NewNoteOn(0, 61, 1, 2));
  std::vector<midi::Event> in;
  ctx->Events().Input().AppendAllEvents(in);
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].Data1, 61);
  ctx->ReserveOutputEvents(300);
  EXPECT_GE(ctx->Events().Output().Capacity(), 300u);
  ctx->Events().Output().Add(midi::NewNoteOn(0, 62, 1, 0));
  // The output queue still holds note 62, which shows that each clear touches its own queue only.
  ctx->ClearInputEvents();
  EXPECT_EQ(ctx->Events().Input().Len(), 0u);
  EXPECT_EQ(ctx->Events().Output().Len(), 1u);
  ctx->ClearOutputEvents();
  EXPECT_EQ(ctx->Events().Output().Len(), 0u);
}

TEST(ContextTest, MultiBusContext) {
  auto ctx = NewContext(128, nullptr);
  auto config = bus::NewEffectStereo();
  // The context owns the view, and the view points back to the context with a raw pointer.
  ctx->Buses = NewMultiBusContext(ctx.get(), config);
  EXPECT_EQ(ctx->Buses->Ctx, ctx.get());
  EXPECT_EQ(ctx->Buses->BusConfig, config);
  EXPECT_TRUE(ctx->Buses->InputBuses.empty());
  // The info is copied before the bus is switched off, so seeing the change through the copy shows
  // that the flag is shared and not duplicated.
  BusBuffers view{{}, *config->GetBusInfo(0, 0, 0)};
  EXPECT_FALSE(config->SetBusActive(0, 0, 0, false));
  EXPECT_FALSE(view.BusInfo.Active());  // the view shares the live flag
}

}  // namespace
}  // namespace framework::process
