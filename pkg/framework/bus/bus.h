// The audio and event buses of a processor: direction, channel count, name
// and a live active flag that every copy of a bus record shares.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"

namespace framework::bus {

// The VST3 bus enumeration values.
enum MediaType : int32_t { MediaTypeAudio = 0, MediaTypeEvent = 1 };
enum Direction : int32_t { DirectionInput = 0, DirectionOutput = 1 };
enum Type : int32_t { TypeMain = 0, TypeAux = 1 };

inline constexpr int32_t MaxChannelsPerBus = 32;

extern const errs::Error ErrNoMainOutputBus;      // "configuration must have at least one main output bus (audio or event)"
extern const errs::Error ErrInvalidChannelCount;  // "invalid channel count"
extern const errs::Error ErrChannelCountTooHigh;  // "channel count exceeds maximum"
extern const errs::Error ErrBusNotFound;          // "bus not found"

// One bus. Copies share the live active flag; IsActive is the state of a
// record without a shared flag, or the state at the time a snapshot was taken.
struct Info {
  bus::MediaType MediaType = MediaTypeAudio;
  bus::Direction Direction = DirectionInput;
  int32_t ChannelCount = 0;
  std::string Name;
  Type BusType = TypeMain;
  bool IsActive = false;

  bool Active() const { return active_ ? active_->load() : IsActive; }
  bool DefaultActive() const { return defaultActive_; }

 private:
  friend class Configuration;
  friend class Builder;
  friend Info newInfo(bus::MediaType, bus::Direction, int32_t, std::string, Type, bool);

  void setActive(bool b) {
    if (active_) active_->store(b);
    else IsActive = b;
  }
  Info snapshot() const {
    Info copy = *this;
    copy.IsActive = Active();
    return copy;
  }

  bool defaultActive_ = false;
  std::shared_ptr<std::atomic<bool>> active_;
};

// A bus record with a new shared flag holding `active`.
Info newInfo(MediaType mediaType, Direction direction, int32_t channelCount, std::string name, Type busType,
             bool active);

// Fixed bus lists; only the active flags change after building. Within one
// media type and direction, buses are numbered 0, 1, 2, ... in list order.
class Configuration {
 public:
  Configuration() = default;
  Configuration(std::vector<Info> audioBuses, std::vector<Info> eventBuses)
      : audioBuses_(std::move(audioBuses)), eventBuses_(std::move(eventBuses)) {}

  // A media type other than audio and event has no buses.
  int32_t GetBusCount(int32_t mediaType, int32_t direction) const;
  // A snapshot of the bus (sharing its flag), or none.
  std::optional<Info> GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) const;
  // "bus not found: mediaType=1, direction=0, index=0" when there is no such bus.
  errs::Error SetBusActive(int32_t mediaType, int32_t direction, int32_t index, bool active);

  const std::vector<Info>& AudioBuses() const { return audioBuses_; }
  const std::vector<Info>& EventBuses() const { return eventBuses_; }

 private:
  friend class Builder;

  const std::vector<Info>* list(int32_t mediaType) const;
  const Info* findBus(int32_t mediaType, int32_t direction, int32_t index) const;

  std::vector<Info> audioBuses_;
  std::vector<Info> eventBuses_;
};

class Builder {
 public:
  Builder& WithStereoInput(std::string name);
  Builder& WithStereoOutput(std::string name);
  Builder& WithAudioInput(std::string name, int32_t channels);
  Builder& WithAudioOutput(std::string name, int32_t channels);

  // The first problem: recorded builder errors, a missing main output bus, or
  // an audio bus with a channel count outside 1..32.
  errs::Error Validate() const;
  // The configuration; a validation error is thrown as BuildError.
  std::shared_ptr<Configuration> MustBuild() const;

 private:
  Configuration config_;
  std::vector<errs::Error> errors_;
};

// The unexpected failure MustBuild raises; the bridge's guard catches it.
class BuildError : public std::exception {
 public:
  explicit BuildError(errs::Error err) : err_(std::move(err)) {}
  const char* what() const noexcept override { return err_.Message().c_str(); }
  const errs::Error& Err() const { return err_; }

 private:
  errs::Error err_;
};

Builder NewBuilder();

// "Stereo In" and "Stereo Out", 2 channels each, main, active; validated.
std::shared_ptr<Configuration> NewEffectStereo();
// The same two buses without validation.
std::shared_ptr<Configuration> Stereo();

}  // namespace framework::bus
