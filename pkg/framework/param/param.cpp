/*
 * Converts parameter values between plain units and the normalized range 0 to 1, stores them
 * atomically, and builds parameters from chained settings. A Builder writes into one shared
 * Parameter and records bad arguments; TryBuild then sets the default and returns the parameter
 * with the problems joined. SetNormalized is the path for value changes: SetPlain converts and
 * calls it, and it passes the plain value on to a smoother if one is attached. Doubles are held in
 * the atomics as 64-bit patterns.
 */
#include "pkg/framework/param/param.h"

#include <bit>
#include <cmath>
#include <limits>

#include "pkg/text/text.h"
#include "pkg/text/unicode.h"

namespace framework::param {

const errs::Error ErrInvalidNumber = errs::New("invalid number");
const errs::Error ErrUnknownOption = errs::New("unknown option");
const errs::Error ErrNoOptions = errs::New("choice parameter requires at least one option");
const errs::Error ErrDuplicateID = errs::New("parameter ID already registered");
const errs::Error ErrMissingName = errs::New("parameter name must not be empty");
const errs::Error ErrInvalidRange = errs::New("parameter max must be greater than min");
const errs::Error ErrInvalidStepCount = errs::New("invalid step count");

namespace {

// Below this the logarithmic mapping is treated as linear.
constexpr double kLogEpsilon = 0x1p-52;

// NaN fails both comparisons and comes back unchanged, so callers test their input for it first.
double Clamp01(double v) {
  if (v < 0) return 0;
  if (v > 1) return 1;
  return v;
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }
double FromBits(uint64_t b) { return std::bit_cast<double>(b); }

}  // namespace

Smoother::Smoother(SmoothingType type, double threshold) : smoothingType_(type) {
  threshold_.store(Bits(threshold));
}

double Smoother::Target() const { return FromBits(target_.load()); }

void Smoother::SetTarget(double target) {
  if (!std::isfinite(target)) return;
  const double threshold = FromBits(threshold_.load());
  // The distance is measured from the last accepted target, so small moves add up: with a
  // threshold of 0.01 and a target of 0.5, 0.505 is ignored but 0.511 is taken.
  if (threshold > std::fabs(target - Target())) return;
  target_.store(Bits(target));
  // Set after the target, so a thread that sees the flag also sees the new target.
  smoothing_.store(true);
}

double Parameter::GetNormalized() const { return FromBits(value_.load()); }

double Parameter::GetPlain() const { return Denormalize(GetNormalized()); }

void Parameter::SetNormalized(double v) {
  if (!std::isfinite(v)) return;
  v = Clamp01(v);
  value_.exchange(Bits(v));
  if (Smoother* s = smoother_.load()) s->SetTarget(Denormalize(v));
}

void Parameter::SetPlain(double p) {
  if (!std::isfinite(p)) return;
  SetNormalized(Normalize(p));
}

double Parameter::Normalize(double plain) const {
  if (std::isnan(plain)) return 0;
  // One step equals one plain unit, a rule TryBuild checks, so the step count stands in for the
  // range. With Min 0 and 3 steps, 2 gives 0.667, and Denormalize rounds 3 * 0.667 back to 2.
  if (StepCount > 0) return Clamp01((plain - Min) / static_cast<double>(StepCount));
  if (Max <= Min) return 0;
  const double u = Clamp01((plain - Min) / (Max - Min));
  // The ends stay exactly 0 and 1. With factor 99 and range 0 to 11, plain 1 gives u = 1/11, then
  // ln(10) / ln(100) = 0.5; Denormalize reverses this with expm1.
  if (logarithmicFactor_ > kLogEpsilon && u > 0 && u < 1) {
    return std::log1p(u * logarithmicFactor_) / logarithmicScale_;
  }
  return u;
}

double Parameter::Denormalize(double n) const {
  if (std::isnan(n)) n = 0;
  n = Clamp01(n);
  if (StepCount > 0) return std::round(static_cast<double>(StepCount) * n) + Min;
  if (logarithmicFactor_ > 0) {
    if (n == 0) return Min;
    if (n == 1) return Max;
    if (logarithmicFactor_ > kLogEpsilon) {
      n = Clamp01(std::expm1(n * logarithmicScale_) / logarithmicFactor_);
    }
    return std::fmin(n * (Max - Min) + Min, Max);
  }
  return n * (Max - Min) + Min;
}

std::string Parameter::FormatValue(double normalized) const {
  const double plain = Denormalize(normalized);
  if (formatFunc_) return formatFunc_(plain);
  return text::FormatFixed(plain, StepCount > 0 ? 0 : 2);
}

errs::Result<double> Parameter::ParseValue(std::string_view t) const {
  // Without a parser the text is read as a plain number. Normalize then clamps, so an out-of-range
  // entry gives the nearest end rather than an error.
  errs::Result<double> plain = parseFunc_ ? parseFunc_(t) : text::ParseFloat(t);
  if (!plain) return plain;
  return Normalize(*plain);
}

Builder::Builder(uint32_t id, std::string name) : param_(std::make_shared<Parameter>()) {
  param_->ID = id;
  param_->ShortName = name;
  param_->Name = std::move(name);
}

Builder New(uint32_t id, std::string name) { return Builder(id, std::move(name)); }

Builder& Builder::ShortName(std::string s) {
  param_->ShortName = std::move(s);
  return *this;
}

Builder& Builder::Unit(std::string u) {
  param_->Unit = std::move(u);
  return *this;
}

Builder& Builder::Range(double min, double max) {
  param_->Min = min;
  param_->Max = max;
  return *this;
}

Builder& Builder::AddFlags(uint32_t f) {
  param_->Flags |= f;
  return *this;
}

Builder& Builder::Formatter(FormatFunc format, ParseFunc parse) {
  param_->formatFunc_ = std::move(format);
  param_->parseFunc_ = std::move(parse);
  return *this;
}

Builder& Builder::Steps(int32_t n) {
  // A bad argument is recorded and the chain goes on; the old step count stays.
  if (n < 0) {
    errs_.push_back(errs::Wrap(text::Cat("step count ", n, ": ", ErrInvalidStepCount), ErrInvalidStepCount));
  } else {
    param_->StepCount = n;
  }
  return *this;
}

Builder& Builder::Default(double v) {
  if (!std::isfinite(v)) {
    errs_.push_back(errs::Wrap(text::Cat("default value ", v, ": ", ErrInvalidNumber), ErrInvalidNumber));
  } else {
    // Kept in plain units until TryBuild, so Default may come before Range or Steps.
    rawDefault_ = v;
  }
  return *this;
}

Builder& Builder::Logarithmic(double factor) {
  param_->logarithmicFactor_ = factor;
  param_->logarithmicScale_ = std::log1p(factor);
  return *this;
}

std::pair<std::shared_ptr<Parameter>, errs::Error> Builder::TryBuild() {
  Parameter& p = *param_;
  p.DefaultValue = p.Normalize(rawDefault_);
  p.SetNormalized(p.DefaultValue);

  // Working on a copy lets TryBuild run again without piling up earlier problems.
  std::vector<errs::Error> problems = errs_;
  const std::string quoted = text::Quote(p.Name);
  if (p.Name.empty()) problems.push_back(ErrMissingName);
  // NaN makes the comparison false, so it needs tests of its own.
  if (p.Max <= p.Min || std::isnan(p.Max) || std::isnan(p.Min)) {
    problems.push_back(errs::Wrap(
        text::Cat(quoted, ": min ", p.Min, ", max ", p.Max, ": ", ErrInvalidRange), ErrInvalidRange));
  }
  if (p.StepCount > 0 && static_cast<double>(p.StepCount) != p.Max - p.Min) {
    problems.push_back(errs::Wrap(text::Cat(quoted, ": range ", p.Min, "..", p.Max, " does not span ",
                                            p.StepCount, " steps: ", ErrInvalidStepCount),
                                  ErrInvalidStepCount));
  }
  // The stepped branches in Normalize and Denormalize return before the logarithmic ones, so the
  // factor would have no effect.
  if (p.logarithmicFactor_ > 0 && p.StepCount > 0) {
    problems.push_back(errs::Wrap(
        text::Cat(quoted, ": logarithmic normalization requires a continuous parameter: ", ErrInvalidStepCount),
        ErrInvalidStepCount));
  }
  // Finite bounds can still overflow: from -1e308 to 1e308 the span is infinite.
  if (p.logarithmicFactor_ > 0 && !std::isfinite(p.Max - p.Min)) {
    problems.push_back(errs::Wrap(
        text::Cat(quoted, ": logarithmic normalization requires a finite range span: ", ErrInvalidRange),
        ErrInvalidRange));
  }
  return {param_, errs::Join(problems)};
}

Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options) {
  if (options.empty()) {
    Builder b = New(id, name);
    b.Formatter([](double) { return std::string(); }, nullptr);
    b.errs_.push_back(errs::Wrap(text::Cat(text::Quote(name), ": ", ErrNoOptions), ErrNoOptions));
    return b;
  }
  // Both lambdas share ownership of this list, so it lives as long as either of them does.
  auto opts = std::make_shared<const std::vector<ChoiceOption>>(std::move(options));
  const ChoiceOption& first = opts->front();
  Builder b = New(id, std::move(name));
  b.Range(first.Value, opts->back().Value)
      .Steps(static_cast<int32_t>(opts->size() - 1))
      .Default(first.Value)
      .AddFlags(IsList)
      .Formatter(
          [opts](double v) -> std::string {
            // An exact value match comes first, since option values need not start at 0, while the
            // fallback below treats the value as a list index: with options 0, 1 and 2, 1.4 gives
            // the second name.
            for (const ChoiceOption& o : *opts) {
              if (o.Value == v) return o.Name;
            }
            // Truncation toward zero; the bounds test also rejects NaN.
            if (v > -1 && v < static_cast<double>(opts->size())) {
              return (*opts)[static_cast<size_t>(std::trunc(v))].Name;
            }
            return "Unknown";
          },
          [opts](std::string_view t) -> errs::Result<double> {
            const std::string_view trimmed = text::TrimUnicodeSpace(t);
            for (const ChoiceOption& o : *opts) {
              if (text::EqualFold(t, o.Name)) return o.Value;
              for (const std::string& alias : o.Aliases) {
                if (text::EqualFold(trimmed, alias)) return o.Value;
              }
            }
            return errs::Fail(errs::Detail(ErrUnknownOption, t));
          });
  return b;
}

}  // namespace framework::param
