// The effect with the three factory programs and the "PB01" custom state part.
#pragma once

#include <memory>

#include "internal/programbank/bank.h"
#include "plugins/distortion/tessaran/processor.h"

namespace tessaran {

inline constexpr uint32_t programParameterID = 25;
inline constexpr int32_t programCount = 3;

class programProcessor : public processor,
                         public ::plugin::FactoryProgramProvider,
                         public ::plugin::StatefulProcessor {
 public:
  // Every program starts at the parameter defaults.
  programProcessor();

  // Binds the program-change parameter (ID 25) when it is registered, then
  // initialises the effect.
  errs::Error Initialize(double sampleRate, int32_t maxBlockSize) override;

  // "Factory Programs": "Default", "Preset 1", "Preset 2" on parameter 25.
  ::plugin::FactoryProgramList FactoryPrograms() override;
  // Audio or UI thread; no lock, no allocation.
  void ApplyFactoryProgram(int32_t index) override;

  errs::Error SaveCustomState(iox::Writer& w) override;
  errs::Error LoadCustomState(iox::Reader& r) override;

  programbank::Bank& bank() { return *bank_; }

 private:
  std::unique_ptr<programbank::Bank> bank_;
};

std::shared_ptr<programProcessor> newProgramProcessor();

}  // namespace tessaran
