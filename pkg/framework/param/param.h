// Automatable parameters: the normalised form in [0, 1] that hosts and state
// see, the plain form in processor units, display text and text parsing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pkg/cacheline/cacheline.h"
#include "pkg/errs/errors.h"

namespace framework::param {

// The VST3 parameter-info flag bits, handed to the host unchanged.
enum Flags : uint32_t {
  CanAutomate = 1,
  IsReadOnly = 2,
  IsWrapAround = 4,
  IsList = 8,
  IsHidden = 16,
  IsProgramChange = 0x8000,
  IsBypass = 0x10000,
};

extern const errs::Error ErrInvalidNumber;     // "invalid number"
extern const errs::Error ErrUnknownOption;     // "unknown option"
extern const errs::Error ErrNoOptions;         // "choice parameter requires at least one option"
extern const errs::Error ErrDuplicateID;       // "parameter ID already registered"
extern const errs::Error ErrMissingName;       // "parameter name must not be empty"
extern const errs::Error ErrInvalidRange;      // "parameter max must be greater than min"
extern const errs::Error ErrInvalidStepCount;  // "invalid step count"

enum class SmoothingType : int32_t {
  LinearSmoothing = 0,
  ExponentialSmoothing = 1,
  LogarithmicSmoothing = 2,
};

// Follows a parameter's plain value. Only the target side is used here.
class Smoother {
 public:
  explicit Smoother(SmoothingType type = SmoothingType::LinearSmoothing, double threshold = 0);

  // Ignores non-finite targets and changes smaller than the threshold;
  // otherwise stores the target and marks the smoother as moving.
  void SetTarget(double target);

  SmoothingType Type() const { return smoothingType_; }
  double Target() const;
  bool Smoothing() const { return smoothing_.load(); }

 private:
  SmoothingType smoothingType_;
  std::atomic<uint64_t> target_{0};
  std::atomic<uint64_t> threshold_{0};
  std::atomic<bool> smoothing_{false};
};

using FormatFunc = std::function<std::string(double plain)>;
using ParseFunc = std::function<errs::Result<double>(std::string_view text)>;

class Builder;

// One automatable value. Only the current value (and the smoother link)
// changes once the parameter is registered; it is one atomic word that both
// the UI and the audio thread read and write without a lock. Cache-line
// aligned: automation writes it every block, and no other instance's data
// may share a line with it.
class alignas(cacheline::kSize) Parameter {
 public:
  Parameter() = default;
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  uint32_t ID = 0;
  std::string Name;
  std::string ShortName;
  std::string Unit;
  double Min = 0;           // plain value at normalised 0
  double Max = 1;           // plain value at normalised 1
  double DefaultValue = 0;  // normalised
  int32_t StepCount = 0;    // 0: continuous; n: the n + 1 values Min, Min + 1, ..., Min + n
  uint32_t Flags = CanAutomate;
  int32_t UnitID = 0;

  // Audio-thread safe: no lock, no allocation.
  double GetNormalized() const;
  double GetPlain() const;
  // Non-finite values are ignored; others are clamped to [0, 1].
  void SetNormalized(double v);
  void SetPlain(double p);
  double Normalize(double plain) const;
  double Denormalize(double normalized) const;

  // UI thread: allocate text.
  std::string FormatValue(double normalized) const;
  errs::Result<double> ParseValue(std::string_view text) const;

  // The smoother follows every later value; it must outlive the link
  // (attach null to detach).
  void SetSmoother(Smoother* smoother) { smoother_.store(smoother); }

 private:
  friend class Builder;

  std::atomic<uint64_t> value_{0};
  std::atomic<Smoother*> smoother_{nullptr};
  double logarithmicFactor_ = 0;  // 0: linear mapping
  double logarithmicScale_ = 0;
  FormatFunc formatFunc_;
  ParseFunc parseFunc_;
};

struct ChoiceOption {
  double Value = 0;
  std::string Name;
  std::vector<std::string> Aliases;
};

// Builds one parameter and collects every problem; setters chain.
class Builder {
 public:
  Builder(uint32_t id, std::string name);

  Builder& ShortName(std::string s);
  Builder& Unit(std::string u);
  Builder& Range(double min, double max);
  Builder& AddFlags(uint32_t f);
  Builder& Formatter(FormatFunc format, ParseFunc parse);
  Builder& Steps(int32_t n);
  // The default in plain units.
  Builder& Default(double v);
  // Logarithmic normalisation: normalised = log1p(u * factor) / ln(1 + factor)
  // for the linear position u.
  Builder& Logarithmic(double factor);

  // The parameter, its value at the default, and every problem joined (no
  // error when valid). The parameter is returned in either case.
  std::pair<std::shared_ptr<Parameter>, errs::Error> TryBuild();

 private:
  friend Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options);

  std::shared_ptr<Parameter> param_;
  double rawDefault_ = 0;
  std::vector<errs::Error> errs_;
};

Builder New(uint32_t id, std::string name);

// A list parameter over the options, first option as default.
Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options);

}  // namespace framework::param
