/*
 * Drives Parameter, Builder, Choice and Smoother through their public calls: a builder chain makes
 * a parameter, then the tests compare its normalised values, plain values, display text and parsed
 * text. Small helpers build continuous and stepped parameters and drop the build error, so some
 * tests can work on parameters that failed validation. Builder error texts are compared in full,
 * so a change in their wording or order fails here.
 */
#include "pkg/framework/param/param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pkg/text/text.h"

namespace framework::param {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// TryBuild hands back the parameter even when validation fails, so invalid ranges and choice lists
// can be tested through this helper too. Setters return a reference, so a chained builder is
// copied into b; both copies share one Parameter.
std::shared_ptr<Parameter> Build(Builder b) { return b.TryBuild().first; }

std::shared_ptr<Parameter> Continuous(double min, double max) { return Build(New(1, "P").Range(min, max)); }

// Validation wants the span to equal the step count, so the maximum is derived: min 3 with 4 steps
// gives the range 3..7.
std::shared_ptr<Parameter> Stepped(double min, int32_t steps) {
  return Build(New(1, "S").Range(min, min + steps).Steps(steps));
}

TEST(ParameterTest, NewDefaults) {
  auto [p, err] = New(7, "Gain").TryBuild();
  EXPECT_FALSE(err);
  EXPECT_EQ(p->ID, 7u);
  EXPECT_EQ(p->Name, "Gain");
  EXPECT_EQ(p->ShortName, "Gain");
  EXPECT_EQ(p->Unit, "");
  EXPECT_EQ(p->Min, 0);
  EXPECT_EQ(p->Max, 1);
  EXPECT_EQ(p->Flags, uint32_t{CanAutomate});
  EXPECT_EQ(p->StepCount, 0);
  EXPECT_EQ(p->UnitID, 0);
  EXPECT_EQ(p->DefaultValue, 0);
  EXPECT_EQ(p->GetNormalized(), 0);
}

TEST(ParameterTest, BuilderSetsFieldsAndStartsAtDefault) {
  auto [p, err] = New(24, "Volume").ShortName("Vol").Unit("dB").Range(-30, 6).Default(0).AddFlags(IsHidden).TryBuild();
  EXPECT_FALSE(err);
  EXPECT_EQ(p->ShortName, "Vol");
  EXPECT_EQ(p->Unit, "dB");
  EXPECT_EQ(p->Flags, uint32_t{CanAutomate | IsHidden});
  // The default is given in plain units but stored normalised: 0 lies 30 above the minimum of a
  // span of 36.
  EXPECT_DOUBLE_EQ(p->DefaultValue, 30.0 / 36.0);
  EXPECT_EQ(p->GetNormalized(), p->DefaultValue);
  EXPECT_DOUBLE_EQ(p->GetPlain(), 0);
}

TEST(ParameterTest, SetNormalizedClampsAndIgnoresNonFinite) {
  auto p = Continuous(0, 1);
  // Starting from 0.25 tells ignoring apart from clamping: a clamped infinity would read back as 0
  // or 1.
  p->SetNormalized(0.25);
  for (double v : {kNaN, kInf, -kInf}) {
    p->SetNormalized(v);
    EXPECT_EQ(p->GetNormalized(), 0.25) << v;
  }
  p->SetNormalized(1.5);
  EXPECT_EQ(p->GetNormalized(), 1);
  p->SetNormalized(-0.2);
  EXPECT_EQ(p->GetNormalized(), 0);
}

TEST(ParameterTest, SetPlainNormalizesAndIgnoresNonFinite) {
  auto p = Continuous(-30, 6);
  p->SetPlain(-12);
  EXPECT_DOUBLE_EQ(p->GetNormalized(), 0.5);
  for (double v : {kNaN, kInf, -kInf}) {
    p->SetPlain(v);
    EXPECT_DOUBLE_EQ(p->GetNormalized(), 0.5) << v;
  }
  // A finite value outside the range is clamped, unlike the infinities above, which leave the
  // value alone.
  p->SetPlain(100);
  EXPECT_EQ(p->GetNormalized(), 1);
}

TEST(ParameterTest, ContinuousMapping) {
  auto p = Continuous(-30, 6);
  // Normalize has no earlier value to keep, so NaN maps to 0 here, where the setters ignore it.
  // Inside the range, -12 gives (-12 + 30) / 36 = 0.5.
  struct Case {
    double plain, normalized;
  } cases[] = {{-30, 0}, {6, 1}, {-12, 0.5}, {-100, 0}, {100, 1}, {kNaN, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(p->Normalize(c.plain), c.normalized) << c.plain;
  EXPECT_EQ(p->Denormalize(0), -30);
  EXPECT_EQ(p->Denormalize(1), 6);
  EXPECT_EQ(p->Denormalize(0.5), -12);
  EXPECT_EQ(p->Denormalize(kNaN), -30);
  EXPECT_EQ(p->Denormalize(-1), -30);
  EXPECT_EQ(p->Denormalize(2), 6);
}

TEST(ParameterTest, EmptyRangeNormalizesToZero) {
  // Neither range has a positive span, and for 1..1 a plain division by max - min would divide by
  // zero; 0 is expected for every input instead.
  for (auto range : {std::pair{1.0, 1.0}, std::pair{2.0, -2.0}}) {
    auto p = Continuous(range.first, range.second);
    for (double v : {-5.0, 0.0, 1.0, 5.0}) EXPECT_EQ(p->Normalize(v), 0) << v;
  }
}

TEST(ParameterTest, SteppedMapping) {
  auto p = Stepped(0, 2);
  struct Case {
    double normalized, plain;
  } denorm[] = {{0.25, 1}, {0.2, 0}, {0.75, 2}, {0.74, 1}, {1, 2}, {0, 0}, {kNaN, 0}, {7, 2}};
  // Denormalize rounds to the nearest step, halves upwards: 0.25 * 2 = 0.5 becomes 1, while 0.74 *
  // 2 = 1.48 stays at 1 and 0.75 * 2 = 1.5 becomes 2.
  for (const Case& c : denorm) EXPECT_EQ(p->Denormalize(c.normalized), c.plain) << c.normalized;
  EXPECT_EQ(p->Normalize(1), 0.5);
  EXPECT_DOUBLE_EQ(p->Normalize(0.4), 0.2);  // not snapped
  EXPECT_EQ(p->Normalize(5), 1);
  EXPECT_EQ(p->Normalize(-5), 0);

  // A minimum other than 0 shows that steps count from Min: 3 + 0.5 * 4 = 5, and back (5 - 3) / 4
  // = 0.5.
  auto offset = Stepped(3, 4);
  EXPECT_EQ(offset->Denormalize(kNaN), 3);
  EXPECT_EQ(offset->Denormalize(0.5), 5);
  EXPECT_EQ(offset->Normalize(5), 0.5);
}

TEST(ParameterTest, LogarithmicMapping) {
  auto p = Build(New(1, "Freq").Range(20, 20000).Logarithmic(999));
  // The ends must come back exactly; points between them may differ by rounding in the logarithm
  // and its inverse, hence the tolerance below.
  EXPECT_EQ(p->Denormalize(0), 20);
  EXPECT_EQ(p->Denormalize(1), 20000);
  EXPECT_EQ(p->Normalize(20), 0);
  EXPECT_EQ(p->Normalize(20000), 1);
  for (double n : {0.1, 0.25, 0.5, 0.9}) {
    const double plain = p->Denormalize(n);
    EXPECT_GT(plain, 20);
    EXPECT_LT(plain, 20000);
    EXPECT_NEAR(p->Normalize(plain), n, 1e-12) << n;
  }
  // Half way in normalised terms is well below the linear mid point.
  EXPECT_LT(p->Denormalize(0.5), 2000);
}

// Without a formatter, continuous values print with two decimals and stepped ones with none. The
// argument is normalised: 0.5 on the range 0..2 prints as 1.
TEST(ParameterTest, FormatValueDefaults) {
  EXPECT_EQ(Continuous(-30, 6)->FormatValue(0), "-30.00");
  EXPECT_EQ(Continuous(-30, 6)->FormatValue(1), "6.00");
  EXPECT_EQ(Continuous(0, 1)->FormatValue(1.0 / 3), "0.33");
  EXPECT_EQ(Stepped(0, 2)->FormatValue(1), "2");
  EXPECT_EQ(Stepped(0, 2)->FormatValue(0.5), "1");
}

TEST(ParameterTest, FormatterAndParser) {
  // Both functions work in plain units, so ParseValue still has to normalise the parser's result:
  // "max" gives 10, which becomes 1.
  auto p = Build(New(1, "P").Range(0, 10).Formatter(
      [](double plain) { return text::Cat("<", plain, ">"); },
      [](std::string_view t) -> errs::Result<double> {
        if (t == "max") return 10.0;
        if (t == "big") return 1e9;
        return errs::Fail(ErrUnknownOption);
      }));
  EXPECT_EQ(p->FormatValue(0.5), "<5>");
  EXPECT_EQ(p->ParseValue("max").value(), 1);
  EXPECT_EQ(p->ParseValue("big").value(), 1);  // clamped by Normalize
  auto bad = p->ParseValue("x");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), ErrUnknownOption);
}

TEST(ParameterTest, ParseValueWithoutParser) {
  auto p = Continuous(-30, 6);
  // The fallback reads the text as a plain value and clamps the normalised result, so 100 on a
  // range ending at 6 gives 1.
  EXPECT_EQ(p->ParseValue("100").value(), 1);
  EXPECT_EQ(p->ParseValue("-12").value(), 0.5);
  EXPECT_EQ(p->ParseValue("-1e9").value(), 0);
  auto syntax = p->ParseValue("abc");
  ASSERT_FALSE(syntax);
  EXPECT_TRUE(syntax.error().Is(text::ErrSyntax));
  // Too large for a double, so this is a range error, not a value clamped to 1.
  auto range = p->ParseValue("1e999");
  ASSERT_FALSE(range);
  EXPECT_TRUE(range.error().Is(text::ErrRange));
}

TEST(ParameterTest, SetterErrorsComeFirstInCallOrder) {
  // Steps and Default record their errors when called. The empty name and the reversed range are
  // reported after them, although Range is part of the same chain. Rejected values leave StepCount
  // and DefaultValue at 0.
  auto [p, err] = New(1, "").Steps(-1).Default(kInf).Range(1, 0).TryBuild();
  ASSERT_TRUE(err);
  EXPECT_EQ(p->StepCount, 0);
  EXPECT_EQ(p->DefaultValue, 0);
  EXPECT_EQ(err.Message(),
            "step count -1: invalid step count\n"
            "default value +Inf: invalid number\n"
            "parameter name must not be empty\n"
            "\"\": min 1, max 0: parameter max must be greater than min");
  // Joining the errors must keep each sentinel reachable through Is.
  for (const errs::Error& e : {ErrInvalidStepCount, ErrInvalidNumber, ErrMissingName, ErrInvalidRange}) {
    EXPECT_TRUE(err.Is(e)) << e.Message();
  }
  EXPECT_EQ(New(1, "x").Default(kNaN).TryBuild().second.Message(), "default value NaN: invalid number");
}

TEST(ParameterTest, ValidationMessages) {
  // An empty want marks a valid parameter: -1e300..1e300 still has a finite span. Steps are one
  // unit apart, so 2 steps cannot cover 0..3. Comparisons with NaN are false, so a range check
  // written as max <= min would accept the NaN row.
  struct Case {
    Builder builder;
    std::string want;
    errs::Error sentinel;
  } cases[] = {
      {New(1, "Mode").Range(0, 3).Steps(2), "\"Mode\": range 0..3 does not span 2 steps: invalid step count",
       ErrInvalidStepCount},
      {New(1, "F").Range(0, 2).Steps(2).Logarithmic(10),
       "\"F\": logarithmic normalization requires a continuous parameter: invalid step count", ErrInvalidStepCount},
      {New(1, "F").Range(0, kInf).Logarithmic(10),
       "\"F\": logarithmic normalization requires a finite range span: parameter max must be greater than min",
       ErrInvalidRange},
      {New(1, "Big").Range(-1e300, 1e300), "", {}},
      {New(1, "N").Range(kNaN, 1), "\"N\": min NaN, max 1: parameter max must be greater than min", ErrInvalidRange},
  };
  for (Case& c : cases) {
    auto [p, err] = c.builder.TryBuild();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(err.Message(), c.want);
    if (c.sentinel) {
      EXPECT_TRUE(err.Is(c.sentinel)) << c.want;
    }
  }
}

TEST(ChoiceTest, BuildsListParameter) {
  // Three options make two steps, so 0.5 denormalises to 1, the value of "On".
  auto [p, err] = Choice(3, "Mode", {{0, "Off", {}}, {1, "On", {"yes"}}, {2, "Auto", {}}}).TryBuild();
  EXPECT_FALSE(err);
  EXPECT_EQ(p->Min, 0);
  EXPECT_EQ(p->Max, 2);
  EXPECT_EQ(p->StepCount, 2);
  EXPECT_EQ(p->Flags, uint32_t{CanAutomate | IsList});
  EXPECT_EQ(p->DefaultValue, 0);
  EXPECT_EQ(p->FormatValue(0.5), "On");
}

TEST(ChoiceTest, FormatterAndParser) {
  auto p = Build(Choice(3, "Switch", {{0, "Off", {}}, {1, "On", {"yes"}}}));
  EXPECT_EQ(p->FormatValue(1), "On");
  EXPECT_EQ(p->FormatValue(0), "Off");
  // Case is ignored for names and aliases, but only the alias tolerates surrounding spaces: "  Yes
  // " matches, " On" does not.
  struct Case {
    std::string_view text;
    double want;  // normalised; NaN for an error
  } cases[] = {
      {"on", 1}, {"ON", 1}, {"Off", 0}, {"  Yes ", 1}, {"YES", 1}, {" On", kNaN}, {"On ", kNaN}, {"maybe", kNaN},
  };
  for (const Case& c : cases) {
    auto r = p->ParseValue(c.text);
    if (std::isnan(c.want)) {
      ASSERT_FALSE(r) << c.text;
      EXPECT_TRUE(r.error().Is(ErrUnknownOption));
      EXPECT_EQ(r.error().Message(), text::Cat("unknown option: ", c.text));
    } else {
      ASSERT_TRUE(r) << c.text;
      EXPECT_EQ(*r, c.want) << c.text;
    }
  }
}

// With steps, the plain value counts up from the first option's value without regard to Max:
// options at 0 and 2 have one step, so normalised 1 is plain 1. The formatter looks for an option
// with exactly that value, then falls back to the truncated value as an index.
TEST(ChoiceTest, OptionNameFormatterOnPlainValues) {
  // Option values that are not unit steps let plain values fall between or
  // outside the options (such lists fail validation but still build).
  struct Case {
    std::vector<ChoiceOption> options;
    double normalized;
    std::string want;
  } cases[] = {
      {{{0, "Off", {}}, {2, "On", {}}}, 1, "On"},          // plain 1: index 1
      {{{-0.5, "Off", {}}, {1, "On", {}}}, 1, "Off"},      // plain 0.5: truncated to index 0
      {{{-0.5, "Off", {}}, {1, "On", {}}}, 0, "Off"},      // exact value
      {{{5, "A", {}}, {3, "B", {}}}, 1, "Unknown"},        // plain 6: no option
      {{{1, "A", {}}, {0, "B", {}}, {1, "C", {}}}, 0, "A"},  // first exact match wins
  };
  for (Case& c : cases) {
    auto p = Build(Choice(1, "C", std::move(c.options)));
    EXPECT_EQ(p->FormatValue(c.normalized), c.want);
  }
}

TEST(ChoiceTest, Validation) {
  // A single option makes Min and Max equal, which is reported as a range error.
  auto [one, oneErr] = Choice(1, "Solo", {{5, "Only", {}}}).TryBuild();
  EXPECT_TRUE(oneErr.Is(ErrInvalidRange));
  EXPECT_EQ(oneErr.Message(), "\"Solo\": min 5, max 5: parameter max must be greater than min");

  // Three options give two steps, but their values span 3.
  auto [gap, gapErr] = Choice(1, "Gap", {{0, "A", {}}, {2, "B", {}}, {3, "C", {}}}).TryBuild();
  EXPECT_TRUE(gapErr.Is(ErrInvalidStepCount));
  EXPECT_EQ(gapErr.Message(), "\"Gap\": range 0..3 does not span 2 steps: invalid step count");

  // Only the missing options are reported, with no range or step error added.
  auto [none, noneErr] = Choice(1, "Empty", {}).TryBuild();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->FormatValue(0.3), "");
  EXPECT_TRUE(noneErr.Is(ErrNoOptions));
  EXPECT_EQ(noneErr.Message(), "\"Empty\": choice parameter requires at least one option");
  EXPECT_FALSE(none->ParseValue("anything"));  // no parser: the float parser's error
}

TEST(SmootherTest, SetTarget) {
  // The target starts at 0, so 0.2 is a change below 0.5 and 2 is one above it.
  Smoother s(SmoothingType::LinearSmoothing, 0.5);
  s.SetTarget(0.2);  // below the threshold
  EXPECT_FALSE(s.Smoothing());
  s.SetTarget(kNaN);
  EXPECT_FALSE(s.Smoothing());
  s.SetTarget(2);
  EXPECT_TRUE(s.Smoothing());
  EXPECT_EQ(s.Target(), 2);
}

TEST(SmootherTest, FollowsParameterInPlainUnits) {
  auto p = Continuous(-30, 6);
  Smoother s;
  p->SetSmoother(&s);
  p->SetNormalized(0.5);
  EXPECT_EQ(s.Target(), -12);
  p->SetNormalized(kNaN);
  EXPECT_EQ(s.Target(), -12);
  // The smoother is destroyed before the parameter, so the link has to be cleared while both
  // exist. Later values then no longer reach it.
  p->SetSmoother(nullptr);
  p->SetNormalized(1);
  EXPECT_EQ(s.Target(), -12);
}

}  // namespace
}  // namespace framework::param
