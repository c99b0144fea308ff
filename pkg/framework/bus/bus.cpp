/*
 * Builds bus configurations and answers lookups on them. A Builder collects bus records, Validate
 * checks them, and MustBuild copies them into a Configuration with fresh active flags. Lookups go
 * through list, which picks the vector for a media type, and findBus, which counts within one
 * direction. The active state lives in an atomic behind a shared pointer, so a change through
 * SetBusActive shows in snapshots taken earlier.
 */
#include "pkg/framework/bus/bus.h"

#include "pkg/text/text.h"
#include "pkg/text/unicode.h"

#include <utility>

namespace framework::bus {

const errs::Error ErrNoMainOutputBus =
    errs::New("configuration must have at least one main output bus (audio or event)");
const errs::Error ErrInvalidChannelCount = errs::New("invalid channel count");
const errs::Error ErrChannelCountTooHigh = errs::New("channel count exceeds maximum");
const errs::Error ErrBusNotFound = errs::New("bus not found");

// The starting state goes to three places: IsActive and defaultActive_ keep it as plain values,
// while the new atomic holds the live state that setActive changes later.
Info newInfo(bus::MediaType mediaType, bus::Direction direction, int32_t channelCount, std::string name,
             Type busType, bool active) {
  Info info;
  info.MediaType = mediaType;
  info.Direction = direction;
  info.ChannelCount = channelCount;
  info.Name = std::move(name);
  info.BusType = busType;
  info.IsActive = active;
  info.defaultActive_ = active;
  info.active_ = std::make_shared<std::atomic<bool>>(active);
  return info;
}

// The media type arrives as a plain integer, so other values can occur; callers must handle the
// null result for an unknown one.
const std::vector<Info>* Configuration::list(int32_t mediaType) const {
  switch (mediaType) {
    case MediaTypeAudio: return &audioBuses_;
    case MediaTypeEvent: return &eventBuses_;
    default: return nullptr;
  }
}

int32_t Configuration::GetBusCount(int32_t mediaType, int32_t direction) const {
  const std::vector<Info>* buses = list(mediaType);
  if (!buses) return 0;
  int32_t n = 0;
  for (const Info& b : *buses) {
    if (b.Direction == direction) ++n;
  }
  return n;
}

// The index counts only buses of the asked direction. In a list In A, Out, In B, input index 1
// skips Out and gives In B.
const Info* Configuration::findBus(int32_t mediaType, int32_t direction, int32_t index) const {
  const std::vector<Info>* buses = list(mediaType);
  if (!buses || index < 0) return nullptr;
  int32_t i = 0;
  for (const Info& b : *buses) {
    if (b.Direction != direction) continue;
    if (i++ == index) return &b;
  }
  return nullptr;
}

std::optional<Info> Configuration::GetBusInfo(int32_t mediaType, int32_t direction, int32_t index) const {
  const Info* b = findBus(mediaType, direction, index);
  if (!b) return std::nullopt;
  return b->snapshot();
}

// The lookup is shared with the const methods; casting its result back to non-const is valid
// because this method itself runs on a non-const configuration.
errs::Error Configuration::SetBusActive(int32_t mediaType, int32_t direction, int32_t index, bool active) {
  // A record with a shared flag stores there; one without is updated in place.
  Info* b = const_cast<Info*>(std::as_const(*this).findBus(mediaType, direction, index));
  if (!b) {
    return errs::Detail(ErrBusNotFound,
                        text::Cat("mediaType=", mediaType, ", direction=", direction, ", index=", index));
  }
  b->setActive(active);
  return {};
}

Builder NewBuilder() { return Builder(); }

Builder& Builder::WithStereoInput(std::string name) { return WithAudioInput(std::move(name), 2); }
Builder& Builder::WithStereoOutput(std::string name) { return WithAudioOutput(std::move(name), 2); }

Builder& Builder::WithAudioInput(std::string name, int32_t channels) {
  config_.audioBuses_.push_back(newInfo(MediaTypeAudio, DirectionInput, channels, std::move(name), TypeMain, true));
  return *this;
}

Builder& Builder::WithAudioOutput(std::string name, int32_t channels) {
  config_.audioBuses_.push_back(newInfo(MediaTypeAudio, DirectionOutput, channels, std::move(name), TypeMain, true));
  return *this;
}

errs::Error Builder::Validate() const {
  // Recorded errors come before the other checks. Their joined text goes into the message, and the
  // join becomes the cause, so Is still finds each one.
  if (!errors_.empty()) return errs::Wrap(text::Cat("builder errors: ", errs::Join(errors_)), errs::Join(errors_));
  auto isMainOutput = [](const Info& b) { return b.Direction == DirectionOutput && b.BusType == TypeMain; };
  bool hasMain = false;
  for (const Info& b : config_.audioBuses_) hasMain = hasMain || isMainOutput(b);
  for (const Info& b : config_.eventBuses_) hasMain = hasMain || isMainOutput(b);
  if (!hasMain) return ErrNoMainOutputBus;
  // Channel limits apply to audio buses alone, and the first bus out of range in list order
  // decides the error.
  for (const Info& b : config_.audioBuses_) {
    if (b.ChannelCount <= 0) {
      return errs::Wrap(text::Cat(ErrInvalidChannelCount, " ", b.ChannelCount, " for bus ", text::Quote(b.Name)),
                        ErrInvalidChannelCount);
    }
    if (b.ChannelCount > MaxChannelsPerBus) {
      return errs::Wrap(text::Cat(ErrChannelCountTooHigh, ": ", b.ChannelCount, " exceeds ", MaxChannelsPerBus,
                                  " for bus ", text::Quote(b.Name)),
                        ErrChannelCountTooHigh);
    }
  }
  return {};
}

std::shared_ptr<Configuration> Builder::MustBuild() const {
  if (errs::Error err = Validate()) throw BuildError(std::move(err));
  // Each configuration gets flags of its own, so two builds never share state.
  auto config = std::make_shared<Configuration>(config_);
  // The copied records still point at the builder's flags. Active() is read before the pointer is
  // replaced, so the new flag starts from the current state.
  for (auto* buses : {&config->audioBuses_, &config->eventBuses_}) {
    for (Info& b : *buses) b.active_ = std::make_shared<std::atomic<bool>>(b.Active());
  }
  return config;
}

std::shared_ptr<Configuration> NewEffectStereo() {
  return NewBuilder().WithStereoInput("Stereo In").WithStereoOutput("Stereo Out").MustBuild();
}

std::shared_ptr<Configuration> Stereo() {
  return std::make_shared<Configuration>(
      std::vector<Info>{newInfo(MediaTypeAudio, DirectionInput, 2, "Stereo In", TypeMain, true),
                        newInfo(MediaTypeAudio, DirectionOutput, 2, "Stereo Out", TypeMain, true)},
      std::vector<Info>{});
}

}  // namespace framework::bus
