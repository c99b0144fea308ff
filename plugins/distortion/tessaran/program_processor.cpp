/*
 * Adds factory programs and custom state to the effect by handing both to a program bank. The bank
 * shares the effect's 25 parameter objects, so selecting a program changes what refresh reads at
 * the next block. The program parameter must be registered before Initialize, which looks it up.
 */
#include "plugins/distortion/tessaran/program_processor.h"

#include <vector>

namespace tessaran {

programProcessor::programProcessor() {
  std::vector<std::shared_ptr<framework::param::Parameter>> covered(controls().begin(),
                                                                    controls().end());
  bank_ = programbank::New(std::move(covered), programCount,
                           [this](int32_t, int32_t control) {
                             // The program index is ignored, and the value is normalized, like the
                             // bank's saved values.
                             return controls()[control]->DefaultValue;
                           });
}

std::shared_ptr<programProcessor> newProgramProcessor() {
  return std::make_shared<programProcessor>();
}

errs::Error programProcessor::Initialize(double sampleRate, int32_t maxBlockSize) {
  bank_->BindSelector(Parameters().GetOK(programParameterID));
  return processor::Initialize(sampleRate, maxBlockSize);
}

::plugin::FactoryProgramList programProcessor::FactoryPrograms() {
  return {1, "Factory Programs", programParameterID, {"Default", "Preset 1", "Preset 2"}, 0};
}

void programProcessor::ApplyFactoryProgram(int32_t index) { bank_->Select(index); }

errs::Error programProcessor::SaveCustomState(iox::Writer& w) { return bank_->Save(w); }

errs::Error programProcessor::LoadCustomState(iox::Reader& r) { return bank_->Load(r); }

}  // namespace tessaran
