/*
 * Builds the product's four classes from one edition number. That number picks the processor type,
 * is passed on to the processor for the editor, and selects the suffixes for the ID and name.
 * CreateProcessor makes a new processor at each call, so instances share no parameters.
 */
#include "plugins/distortion/tessaran/vst3/editions.h"

#include "plugins/distortion/tessaran/processor.h"
#include "plugins/distortion/tessaran/program_processor.h"

namespace tessaran::vst3 {

namespace {

struct editionSuffix {
  const char* id;
  const char* name;
};

// Indexed by edition number, so the order must match it.
constexpr editionSuffix suffixes[] = {
    {"", ""},
    {"-pallidor", " (Pallidor)"},
    {"-fallow", " (Fallow)"},
    {"-gossamer", " (Gossamer)"},
};

}  // namespace

std::shared_ptr<::plugin::Processor> waveshaperClass::CreateProcessor() {
  if (edition_ == 1) {
    auto p = newProcessor();
    p->setEdition(edition_);
    return p;
  }
  auto p = newProgramProcessor();
  p->setEdition(edition_);
  return p;
}

framework::plugin::Info waveshaperClass::GetInfo() {
  framework::plugin::Info info{baseID, "Tessaran", "1.0.0", "Orvik Project", "Fx|Distortion"};
  // Keeps the table index in range; other editions get the base identity.
  if (edition_ >= 1 && edition_ <= 3) {
    info.ID += suffixes[edition_].id;
    info.Name += suffixes[edition_].name;
  }
  return info;
}

product::Product Product() {
  product::Product p;
  p.Name = "Tessaran";
  p.Factory = {"Orvik Project", "https://orvikproject.org", ""};
  for (uint8_t e = 0; e < 4; ++e) p.Classes.push_back(std::make_shared<waveshaperClass>(e));
  return p;
}

}  // namespace tessaran::vst3
