// Instance-side records that the bridge copies into the host's structures
// (BusInfo, ParameterInfo), with plain strings in place of UTF-16 fields.
#pragma once

#include <cstdint>
#include <string>

namespace vst3 {

struct BusInfoRecord {
  int32_t MediaType = 0;
  int32_t Direction = 0;
  int32_t ChannelCount = 0;
  std::string Name;
  int32_t BusType = 0;
  uint32_t Flags = 0;
};

struct ParameterInfoRecord {
  uint32_t ID = 0;
  std::string Title;
  std::string ShortTitle;
  std::string Units;
  int32_t StepCount = 0;
  double DefaultValue = 0;  // normalised
  int32_t UnitID = 0;
  int32_t Flags = 0;
};

}  // namespace vst3
