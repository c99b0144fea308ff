/*
 * Exercises bus lookup, the shared active flag, validation and building through the public
 * interface. Media types and directions are often given as plain integers: 0 is audio and 1 event,
 * 0 is input and 1 output. An errs::Error converts to true when it holds a failure, so
 * EXPECT_FALSE around SetBusActive or Validate means the call succeeded.
 */
#include "pkg/framework/bus/bus.h"

#include <gtest/gtest.h>

namespace framework::bus {
namespace {

TEST(BusTest, EffectStereoCounts) {
  auto c = NewEffectStereo();
  // Media types 7 and -1 and direction 5 match nothing and count as zero buses instead of failing.
  struct Case {
    int32_t mediaType, direction, want;
  } cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}, {7, 0, 0}, {-1, 1, 0}, {0, 5, 0}};
  for (const Case& k : cases) EXPECT_EQ(c->GetBusCount(k.mediaType, k.direction), k.want) << k.mediaType << k.direction;
}

TEST(BusTest, GetBusInfo) {
  for (auto c : {NewEffectStereo(), Stereo()}) {
    auto out = c->GetBusInfo(0, 1, 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Name, "Stereo Out");
    EXPECT_EQ(out->ChannelCount, 2);
    EXPECT_EQ(out->MediaType, MediaTypeAudio);
    EXPECT_EQ(out->Direction, DirectionOutput);
    EXPECT_EQ(out->BusType, TypeMain);
    EXPECT_TRUE(out->IsActive);
    EXPECT_TRUE(out->Active());
    EXPECT_TRUE(out->DefaultActive());
    EXPECT_EQ(c->GetBusInfo(0, 0, 0)->Name, "Stereo In");
    // One past the last output, a negative index and a media type with no buses give no record.
    EXPECT_FALSE(c->GetBusInfo(0, 1, 1));
    EXPECT_FALSE(c->GetBusInfo(0, 1, -1));
    EXPECT_FALSE(c->GetBusInfo(1, 0, 0));
  }
}

// A snapshot carries two views: IsActive is fixed when it is taken, while Active() follows the
// shared flag. DefaultActive() stays at the state the bus was built with.
TEST(BusTest, SetBusActiveIsSharedBySnapshots) {
  auto c = NewEffectStereo();
  auto before = c->GetBusInfo(0, 0, 0);
  EXPECT_FALSE(c->SetBusActive(0, 0, 0, false));
  auto after = c->GetBusInfo(0, 0, 0);
  EXPECT_FALSE(after->IsActive);
  EXPECT_FALSE(after->Active());
  EXPECT_TRUE(after->DefaultActive());
  // The earlier copy keeps its recorded state but sees the live flag.
  EXPECT_TRUE(before->IsActive);
  EXPECT_FALSE(before->Active());
  EXPECT_TRUE(c->GetBusInfo(0, 1, 0)->Active());
  EXPECT_FALSE(c->SetBusActive(0, 0, 0, true));
  EXPECT_TRUE(before->Active());
}

TEST(BusTest, SetBusActiveNotFound) {
  auto c = NewEffectStereo();
  struct Case {
    int32_t mediaType, direction, index;
    const char* want;
  } cases[] = {
      {1, 1, 0, "bus not found: mediaType=1, direction=1, index=0"},
      {1, 0, 0, "bus not found: mediaType=1, direction=0, index=0"},
      {0, 0, 1, "bus not found: mediaType=0, direction=0, index=1"},
      {9, 0, 0, "bus not found: mediaType=9, direction=0, index=0"},
  };
  // The sentinel lets callers test for the kind of failure, while the text names the three values
  // that were asked for.
  for (const Case& k : cases) {
    errs::Error err = c->SetBusActive(k.mediaType, k.direction, k.index, true);
    EXPECT_TRUE(err.Is(ErrBusNotFound));
    EXPECT_EQ(err.Message(), k.want);
  }
}

// The output bus sits between the two inputs, so a plain list position would give Out for index 1.
TEST(BusTest, BusIndexCountsWithinDirection) {
  auto c = NewBuilder()
               .WithAudioInput("In A", 2)
               .WithAudioOutput("Out", 2)
               .WithAudioInput("In B", 1)
               .MustBuild();
  EXPECT_EQ(c->GetBusCount(0, 0), 2);
  EXPECT_EQ(c->GetBusInfo(0, 0, 1)->Name, "In B");
  EXPECT_EQ(c->GetBusInfo(0, 0, 1)->ChannelCount, 1);
  EXPECT_EQ(c->GetBusInfo(0, 1, 0)->Name, "Out");
}

TEST(BusTest, Validation) {
  struct Case {
    Builder builder;
    errs::Error sentinel;
    std::string want;
  } cases[] = {
      {NewBuilder().WithStereoInput("In"), ErrNoMainOutputBus,
       "configuration must have at least one main output bus (audio or event)"},
      {NewBuilder(), ErrNoMainOutputBus, "configuration must have at least one main output bus (audio or event)"},
      {NewBuilder().WithAudioOutput("Main", 0), ErrInvalidChannelCount, "invalid channel count 0 for bus \"Main\""},
      {NewBuilder().WithAudioOutput("Wide", 33), ErrChannelCountTooHigh,
       "channel count exceeds maximum: 33 exceeds 32 for bus \"Wide\""},
      {NewBuilder().WithAudioOutput("Out", 2).WithAudioInput("Side", -1).WithAudioInput("Big", 40),
       ErrInvalidChannelCount, "invalid channel count -1 for bus \"Side\""},
  };
  // In the last case the buses are checked in list order: Side with -1 is reported before Big with
  // 40. MustBuild must throw for the same builder that Validate rejects.
  for (Case& k : cases) {
    errs::Error err = k.builder.Validate();
    EXPECT_TRUE(err.Is(k.sentinel)) << k.want;
    EXPECT_EQ(err.Message(), k.want);
    EXPECT_THROW(k.builder.MustBuild(), BuildError);
  }
  // 32 is the highest count allowed.
  EXPECT_FALSE(NewBuilder().WithAudioOutput("Out", 32).Validate());
}

TEST(BusTest, MustBuildThrowsTheValidationError) {
  try {
    NewBuilder().WithStereoInput("In").MustBuild();
    FAIL();
  } catch (const BuildError& e) {
    EXPECT_TRUE(e.Err().Is(ErrNoMainOutputBus));
    EXPECT_STREQ(e.what(), ErrNoMainOutputBus.Message().c_str());
  }
}

// Building twice from one builder copies the same records; switching off the bus in the first
// result must not reach the second.
TEST(BusTest, EachBuildHasItsOwnFlags) {
  Builder b = NewBuilder().WithStereoOutput("Out");
  auto first = b.MustBuild();
  auto second = b.MustBuild();
  EXPECT_FALSE(first->SetBusActive(0, 1, 0, false));
  EXPECT_FALSE(first->GetBusInfo(0, 1, 0)->Active());
  EXPECT_TRUE(second->GetBusInfo(0, 1, 0)->Active());
}

}  // namespace
}  // namespace framework::bus
