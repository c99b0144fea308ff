// The four classes of the product: one effect in four editions that differ in
// class identity, name, factory programs and editor behaviour.
#pragma once

#include <cstdint>
#include <memory>

#include "internal/product/product.h"
#include "pkg/plugin/processor.h"

namespace tessaran::vst3 {

// The base plug-in ID; editions append "-pallidor", "-fallow", "-gossamer".
inline constexpr const char* baseID = "org.orvikproject.tessaran";

// The edition number is the class: 0 base, 1 Pallidor, 2 Fallow, 3 Gossamer.
class waveshaperClass final : public ::plugin::Plugin {
 public:
  explicit waveshaperClass(uint8_t edition) : edition_(edition) {}

  // Edition 1 is the plain effect; the others carry the factory programs and
  // the custom state part.
  std::shared_ptr<::plugin::Processor> CreateProcessor() override;
  // The base Info, with the edition's suffixes for editions 1 to 3.
  framework::plugin::Info GetInfo() override;

 private:
  uint8_t edition_;
};

// "Tessaran" by "Orvik Project" with the four classes in edition order.
product::Product Product();

}  // namespace tessaran::vst3
