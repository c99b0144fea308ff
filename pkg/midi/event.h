// MIDI events as plain values, and queues that keep them ordered by their
// sample offset within a block.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "pkg/cacheline/cacheline.h"

namespace midi {

enum class EventType : uint8_t {
  NoteOff = 0,
  NoteOn = 1,
  PolyPressure = 2,
  ControlChange = 3,
  ProgramChange = 4,
  ChannelPressure = 5,
  PitchBend = 6,
  SystemExclusive = 7,
  Clock = 8,
  Start = 9,
  Stop = 10,
  Continue = 11,
  Reset = 12,
  ActiveSensing = 13,
};

inline constexpr EventType EventTypeNoteOff = EventType::NoteOff;
inline constexpr EventType EventTypeNoteOn = EventType::NoteOn;
inline constexpr EventType EventTypePolyPressure = EventType::PolyPressure;
inline constexpr EventType EventTypeControlChange = EventType::ControlChange;
inline constexpr EventType EventTypeProgramChange = EventType::ProgramChange;
inline constexpr EventType EventTypeChannelPressure = EventType::ChannelPressure;
inline constexpr EventType EventTypePitchBend = EventType::PitchBend;
inline constexpr EventType EventTypeSystemExclusive = EventType::SystemExclusive;
inline constexpr EventType EventTypeClock = EventType::Clock;
inline constexpr EventType EventTypeStart = EventType::Start;
inline constexpr EventType EventTypeStop = EventType::Stop;
inline constexpr EventType EventTypeContinue = EventType::Continue;
inline constexpr EventType EventTypeReset = EventType::Reset;
inline constexpr EventType EventTypeActiveSensing = EventType::ActiveSensing;

// "NoteOn", "SysEx", ...; "EventType(99)" for a value outside the table.
std::string String(EventType t);

struct Event {
  // Payload of a system-exclusive event, shared by every copy of the event
  // (copying never allocates); null otherwise.
  std::shared_ptr<const std::vector<uint8_t>> SysEx;
  int32_t Offset = 0;  // samples into the current block or block piece
  int16_t Bend = 0;
  EventType Type = EventType::NoteOff;
  uint8_t Channel = 0;  // 0 to 15
  uint8_t Data1 = 0;    // note, controller or program number
  uint8_t Data2 = 0;    // velocity, pressure or controller value

  // Data1 for NoteOff, NoteOn and PolyPressure; 0 otherwise.
  uint8_t Note() const;
  // Data2 for NoteOff and NoteOn; 0 otherwise.
  uint8_t Velocity() const;
  // A copy whose Offset is moved by delta.
  Event ShiftOffset(int32_t delta) const;
  // "NoteOn{ch:0, note:60, vel:100, offset:12}".
  std::string String() const;
};

Event NewNoteOn(uint8_t channel, uint8_t note, uint8_t velocity, int32_t offset);

// Events ordered by Offset; equal offsets keep their arrival order. Every
// operation holds the queue's reader/writer lock for its own duration only.
class EventQueue {
 public:
  static constexpr size_t defaultQueueCapacity = 128;

  EventQueue();

  // Inserts after every event whose offset is not greater. Grows when full;
  // with spare capacity it does not allocate.
  void Add(const Event& event);
  // Appends copies of all events, in order, to dst and returns it.
  std::vector<Event>& AppendAllEvents(std::vector<Event>& dst) const;
  // Empties the queue, keeping its capacity and dropping every payload.
  void Clear();
  // Grows the capacity to at least n, keeping the events.
  void Reserve(size_t n);

  size_t Len() const;
  size_t Capacity() const;

 private:
  std::vector<Event> events_;
  mutable std::shared_mutex mu_;
};

// Cache-line aligned: the audio thread locks its queues every block, and no
// other instance's data may share a line with them.
class alignas(cacheline::kSize) EventBuffer {
 public:
  void AddInputEvent(const Event& event) { inputQueue_.Add(event); }
  std::vector<Event>& AppendOutputEvents(std::vector<Event>& dst) const {
    return outputQueue_.AppendAllEvents(dst);
  }
  void ClearInput() { inputQueue_.Clear(); }
  void ClearOutput() { outputQueue_.Clear(); }
  void ClearAll() {
    inputQueue_.Clear();
    outputQueue_.Clear();
  }
  // Makes room for n output events beforehand, so that adding them on the
  // audio thread does not allocate.
  void ReserveOutputEvents(size_t n) { outputQueue_.Reserve(n); }

  EventQueue& Input() { return inputQueue_; }
  EventQueue& Output() { return outputQueue_; }
  const EventQueue& Input() const { return inputQueue_; }
  const EventQueue& Output() const { return outputQueue_; }

 private:
  EventQueue inputQueue_;
  EventQueue outputQueue_;
};

std::unique_ptr<EventBuffer> NewEventBuffer();

}  // namespace midi
