/*
 * Renders events as text and keeps them in queues sorted by offset. The data bytes mean different
 * things per event type, so the accessors and the text form look at Type before using them. One
 * reader/writer lock guards each queue's vector: changes take it exclusively, while copying out
 * and size queries share it.
 */
#include "pkg/midi/event.h"

#include <mutex>

#include "pkg/text/text.h"

namespace midi {

std::string String(EventType t) {
  static constexpr const char* kNames[] = {
      "NoteOff", "NoteOn", "PolyPressure", "ControlChange", "ProgramChange",
      "ChannelPressure", "PitchBend", "SysEx", "Clock", "Start",
      "Stop", "Continue", "Reset", "ActiveSensing",
  };
  const auto v = static_cast<unsigned>(t);
  if (v < std::size(kNames)) return kNames[v];
  return text::Cat("EventType(", v, ")");
}

uint8_t Event::Note() const {
  switch (Type) {
    case EventType::NoteOff:
    case EventType::NoteOn:
    case EventType::PolyPressure:
      return Data1;
    default:
      return 0;
  }
}

uint8_t Event::Velocity() const {
  return Type == EventType::NoteOff || Type == EventType::NoteOn ? Data2 : 0;
}

Event Event::ShiftOffset(int32_t delta) const {
  // The copy shares the SysEx payload with the original, which stays unchanged.
  Event e = *this;
  e.Offset += delta;
  return e;
}

std::string Event::String() const {
  // Widened to int so the bytes are formatted as numbers, since uint8_t is commonly a character
  // type.
  const int ch = Channel, d1 = Data1, d2 = Data2;
  std::string fields;
  switch (Type) {
    case EventType::NoteOff:
    case EventType::NoteOn:
      fields = text::Cat("ch:", ch, ", note:", d1, ", vel:", d2, ", ");
      break;
    case EventType::PolyPressure:
      fields = text::Cat("ch:", ch, ", note:", d1, ", pressure:", d2, ", ");
      break;
    case EventType::ControlChange:
      fields = text::Cat("ch:", ch, ", ctrl:", d1, ", val:", d2, ", ");
      break;
    case EventType::ProgramChange:
      fields = text::Cat("ch:", ch, ", prog:", d1, ", ");
      break;
    case EventType::ChannelPressure:
      fields = text::Cat("ch:", ch, ", pressure:", d1, ", ");
      break;
    case EventType::PitchBend:
      fields = text::Cat("ch:", ch, ", val:", static_cast<int>(Bend), ", ");
      break;
    case EventType::SystemExclusive:
      // A system-exclusive event may carry no payload, which prints as bytes:0.
      fields = text::Cat("bytes:", SysEx ? SysEx->size() : size_t{0}, ", ");
      break;
    default:
      break;
  }
  // The qualifier is needed because the member String hides the free function here. Each fields
  // text ends in a comma and space, so an empty one gives Clock{offset:3}.
  return text::Cat(midi::String(Type), "{", fields, "offset:", Offset, "}");
}

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset) {
  Event e;
  e.Type = EventType::NoteOn;
  e.Channel = channel;
  e.Data1 = note;
  e.Data2 = velocity;
  e.Offset = offset;
  return e;
}

EventQueue::EventQueue() { events_.reserve(defaultQueueCapacity); }

void EventQueue::Add(const Event& event) {
  std::unique_lock lock(mu_);
  // Searches from the back past strictly greater offsets, so events arriving in order go straight
  // to the end and equal offsets keep their order. With 3, 5, 5 queued, adding 0 steps back three
  // times.
  auto pos = events_.end();
  while (pos != events_.begin() && std::prev(pos)->Offset > event.Offset) --pos;
  events_.insert(pos, event);
}

std::vector<Event>& EventQueue::AppendAllEvents(std::vector<Event>& dst) const {
  // The lock covers the queue only; the caller must keep dst to itself during the call.
  std::shared_lock lock(mu_);
  dst.insert(dst.end(), events_.begin(), events_.end());
  return dst;
}

void EventQueue::Clear() {
  std::unique_lock lock(mu_);
  // clear() destroys the entries, releasing any payload; capacity stays.
  events_.clear();
}

void EventQueue::Reserve(size_t n) {
  std::unique_lock lock(mu_);
  if (events_.capacity() < n) events_.reserve(n);
}

size_t EventQueue::Len() const {
  std::shared_lock lock(mu_);
  return events_.size();
}

size_t EventQueue::Capacity() const {
  std::shared_lock lock(mu_);
  return events_.capacity();
}

std::unique_ptr<EventBuffer> NewEventBuffer() { return std::make_unique<EventBuffer>(); }

}  // namespace midi
