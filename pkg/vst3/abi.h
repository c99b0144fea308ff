// The VST3 binary interface as the module speaks it on Linux x86-64: primitive
// types, interface IDs, result codes, the structures exchanged with the host
// and the method tables of both sides. An interface pointer points at an
// object whose first word is a pointer to its method table; every method
// takes that object first (System V calling convention).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vst3 {

// Primitive types.
using tresult = int32_t;
using TBool = uint8_t;
using char16 = char16_t;
using TChar = char16_t;
using String128 = char16[128];
using ParamID = uint32_t;
using ParamValue = double;
using SpeakerArrangement = uint64_t;
using TimerInterval = uint64_t;  // milliseconds
using FIDString = const char*;
using CtrlNumber = int16_t;
using MediaType = int32_t;
using BusDirection = int32_t;
using UnitID = int32_t;
using ProgramListID = int32_t;
using FileDescriptor = int;

// Result codes.
inline constexpr tresult kNoInterface = -1;
// Success is zero, and kResultTrue is the same value as kResultOk, so a result must be compared
// with a code by name. Used as a C++ condition, a tresult reads backwards: kResultTrue converts to
// false and kResultFalse to true.
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;

// A 16-byte interface or class ID. On Linux it is four 32-bit words, each
// stored most significant byte first.
struct Tuid {
  uint8_t bytes[16];

  // Splits the words by shifting, so the byte order of the machine plays no part and the IDs below
  // can be built at compile time. For example, the word 0x22888DDB is stored as the bytes 22 88 8D
  // DB.
  static constexpr Tuid FromWords(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    Tuid t{};
    const uint32_t w[4] = {w1, w2, w3, w4};
    for (int i = 0; i < 4; ++i) {
      t.bytes[i * 4 + 0] = static_cast<uint8_t>(w[i] >> 24);
      t.bytes[i * 4 + 1] = static_cast<uint8_t>(w[i] >> 16);
      t.bytes[i * 4 + 2] = static_cast<uint8_t>(w[i] >> 8);
      t.bytes[i * 4 + 3] = static_cast<uint8_t>(w[i]);
    }
    return t;
  }
  // Gives the bytes the `const char*` type that the ABI uses for IDs. The result is 16 raw bytes
  // with no terminator and may contain zeros, so it must be copied or compared by length, never as
  // a C string.
  const char* data() const { return reinterpret_cast<const char*>(bytes); }
  friend constexpr bool operator==(const Tuid&, const Tuid&) = default;
};
// IidEquals compares exactly 16 bytes and PClassInfo::cid holds 16, so padding or an added field
// here would break both uses.
static_assert(sizeof(Tuid) == 16);

// True when the 16 bytes at `iid` are `id`. A null `iid` matches nothing.
inline bool IidEquals(const void* iid, const Tuid& id) {
  // The null test must come first, because memcmp needs valid pointers. A non-null `iid` must have
  // 16 readable bytes, but it needs no particular alignment. A string compare would not do:
  // kIID_FUnknown starts with eight zero bytes, so strcmp would stop at once.
  return iid != nullptr && std::memcmp(iid, id.bytes, 16) == 0;
}

// Compared by value in queryInterface, these IDs tell one interface from another across the binary
// boundary. A single changed digit still compiles, but the two sides then no longer agree on the
// interface.
inline constexpr Tuid kIID_FUnknown = Tuid::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
inline constexpr Tuid kIID_IPluginBase = Tuid::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Tuid kIID_IPluginFactory = Tuid::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr Tuid kIID_IPluginFactory2 = Tuid::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Tuid kIID_IBStream = Tuid::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr Tuid kIID_IComponent = Tuid::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr Tuid kIID_IAudioProcessor = Tuid::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Tuid kIID_IEditController = Tuid::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Tuid kIID_IComponentHandler = Tuid::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Tuid kIID_IComponentHandler2 = Tuid::FromWords(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
inline constexpr Tuid kIID_IMidiMapping = Tuid::FromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
inline constexpr Tuid kIID_IUnitInfo = Tuid::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr Tuid kIID_IParamValueQueue = Tuid::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Tuid kIID_IParameterChanges = Tuid::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Tuid kIID_IEventList = Tuid::FromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
inline constexpr Tuid kIID_IPlugView = Tuid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Tuid kIID_IPlugFrame = Tuid::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Tuid kIID_IPlugViewContentScaleSupport =
    Tuid::FromWords(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr Tuid kIID_IRunLoop = Tuid::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Tuid kIID_ITimerHandler = Tuid::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
inline constexpr Tuid kIID_IEventHandler = Tuid::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

// The IDs the instance side compares against, under their package names.
inline constexpr const Tuid& IIDFUnknown = kIID_FUnknown;
// These are references, so both names denote one object and have the same address; changing the
// kIID_ constant changes both.
inline constexpr const Tuid& IIDIPluginFactory = kIID_IPluginFactory;
inline constexpr const Tuid& IIDIComponent = kIID_IComponent;
inline constexpr const Tuid& IIDIAudioProcessor = kIID_IAudioProcessor;
inline constexpr const Tuid& IIDIEditController = kIID_IEditController;
inline constexpr const Tuid& IIDIBStream = kIID_IBStream;

// Constants.
inline constexpr int32_t kSample32 = 0;
// The sample size decides which member of the AudioBusBuffers union is valid: channelBuffers32 for
// kSample32, channelBuffers64 for kSample64.
inline constexpr int32_t kSample64 = 1;
inline constexpr int32_t kRealtime = 0;
inline constexpr int32_t kPrefetch = 1;
inline constexpr int32_t kOffline = 2;
inline constexpr int32_t kUnicode = 16;  // factory-info flag
// The largest int32_t, used as PClassInfo::cardinality to say that the number of instances is not
// limited.
inline constexpr int32_t kManyInstances = 0x7FFFFFFF;

// MediaType, BusDirection and the bus type are all plain int32_t and their values overlap, so the
// compiler accepts swapped arguments. In getBusCount and getBusInfo the media type comes first,
// then the direction.
inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
inline constexpr int32_t kMain = 0;
inline constexpr int32_t kAux = 1;
inline constexpr uint32_t kDefaultActive = 1;  // BusInfo flag

// These are single bits for IComponentHandler::restartComponent and can be combined in one call:
// kParamValuesChanged | kLatencyChanged is 4 + 8 = 12.
inline constexpr int32_t kReloadComponent = 1;
inline constexpr int32_t kIoChanged = 2;
inline constexpr int32_t kParamValuesChanged = 4;
inline constexpr int32_t kLatencyChanged = 8;

// Values for the `mode` argument of IBStream's seek: from the start, from the current position and
// from the end.
inline constexpr int32_t kSeekSet = 0;
inline constexpr int32_t kSeekCur = 1;
inline constexpr int32_t kSeekEnd = 2;

// An arrangement is a set of speakers with one bit for each, so the number of set bits is the
// channel count: 0x80000 has one and 0x3 has two. Mono is a speaker of its own, not the left half
// of stereo.
inline constexpr SpeakerArrangement kSpeakerMono = 0x80000;
inline constexpr SpeakerArrangement kSpeakerStereo = 0x3;

// ProcessContext state bits.
inline constexpr uint32_t kPlaying = 1u << 1;
// The state word mixes transport flags, such as this one, with Valid bits that say which
// ProcessContext fields the host filled in. Test single bits with a mask and do not compare the
// whole word: a state of 0x402 means playing (0x2) with a valid tempo (0x400).
inline constexpr uint32_t kCycleActive = 1u << 2;
inline constexpr uint32_t kRecording = 1u << 3;
inline constexpr uint32_t kSystemTimeValid = 1u << 8;
inline constexpr uint32_t kProjectTimeMusicValid = 1u << 9;
// While this bit is clear, ProcessContext::tempo must not be relied on. The other Valid bits guard
// their own fields in the same way.
inline constexpr uint32_t kTempoValid = 1u << 10;
inline constexpr uint32_t kBarPositionValid = 1u << 11;
inline constexpr uint32_t kCycleValid = 1u << 12;
inline constexpr uint32_t kTimeSigValid = 1u << 13;
inline constexpr uint32_t kSmpteValid = 1u << 14;
inline constexpr uint32_t kClockValid = 1u << 15;
inline constexpr uint32_t kContTimeValid = 1u << 17;
inline constexpr uint32_t kChordValid = 1u << 18;

// Event types.
inline constexpr uint16_t kNoteOnEvent = 0;
// Event::type selects the member of the payload union: kNoteOnEvent goes with noteOn and
// kNoteOffEvent with noteOff. Check the type before touching either.
inline constexpr uint16_t kNoteOffEvent = 1;
inline constexpr uint16_t kDataEvent = 2;
inline constexpr uint16_t kPolyPressureEvent = 3;
inline constexpr uint16_t kNoteExpressionValueEvent = 4;
inline constexpr uint16_t kNoteExpressionTextEvent = 5;
inline constexpr uint16_t kChordEvent = 6;
inline constexpr uint16_t kScaleEvent = 7;
// The largest uint16_t, far from the run 0 to 7 above, so a table indexed directly by event type
// would not cover it.
inline constexpr uint16_t kLegacyMIDICCOutEvent = 65535;

// ---------------------------------------------------------------------------
// Structures.

struct AudioBusBuffers {
  // Four bytes of padding follow, because silenceFlags needs 8-byte alignment.
  int32_t numChannels;
  // One bit per channel, with bit 0 for the first channel; a set bit marks that channel as silent.
  uint64_t silenceFlags;
  // Both members share offset 16, and nothing in this struct says which one is in use. That
  // follows from symbolicSampleSize in ProcessSetup and ProcessData. The pointer leads to an array
  // of numChannels channel pointers.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};
// The host is built separately and reads these structures by offset alone, so a changed size or
// order would corrupt data without an error. The size and offset checks after each structure turn
// such a change into a build failure.
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, numChannels) == 0);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(offsetof(AudioBusBuffers, channelBuffers64) == 16);

struct Chord {
  uint8_t keyNote;
  uint8_t rootNote;
  int16_t chordMask;
};
static_assert(sizeof(Chord) == 4);

struct FrameRate {
  uint32_t framesPerSecond;
  uint32_t flags;
};
static_assert(sizeof(FrameRate) == 8);

struct ProcessContext {
  // Holds the k...Valid and transport bits. Read it before the other fields, since it tells which
  // of them carry a value.
  uint32_t state;
  double sampleRate;
  int64_t projectTimeSamples;
  int64_t systemTime;
  int64_t continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  // Chord is 4 bytes long, so it fills 88 to 91 and smpteOffsetSubframes follows at 92 without
  // padding.
  Chord chord;
  int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  // Ends at byte 108. The 8-byte alignment of the doubles rounds the structure up to 112.
  int32_t samplesToNextClock;
};
static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, state) == 0);
static_assert(offsetof(ProcessContext, sampleRate) == 8);
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, systemTime) == 24);
static_assert(offsetof(ProcessContext, continousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56);
static_assert(offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84);
static_assert(offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92);
static_assert(offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);

// The note-on and note-off payloads do not share a field order. Offset 4 is the tuning here but
// the velocity in NoteOffEvent, so reading through the wrong union member gives plausible but
// wrong floats.
struct NoteOnEvent {
  int16_t channel;
  int16_t pitch;
  float tuning;
  float velocity;
  int32_t length;
  int32_t noteId;
};
static_assert(sizeof(NoteOnEvent) == 20);
static_assert(offsetof(NoteOnEvent, channel) == 0);
static_assert(offsetof(NoteOnEvent, pitch) == 2);
static_assert(offsetof(NoteOnEvent, tuning) == 4);
static_assert(offsetof(NoteOnEvent, velocity) == 8);
static_assert(offsetof(NoteOnEvent, length) == 12);
static_assert(offsetof(NoteOnEvent, noteId) == 16);

struct NoteOffEvent {
  int16_t channel;
  int16_t pitch;
  float velocity;
  int32_t noteId;
  float tuning;
};
static_assert(sizeof(NoteOffEvent) == 16);
static_assert(offsetof(NoteOffEvent, channel) == 0);
static_assert(offsetof(NoteOffEvent, pitch) == 2);
static_assert(offsetof(NoteOffEvent, velocity) == 4);
static_assert(offsetof(NoteOffEvent, noteId) == 8);
static_assert(offsetof(NoteOffEvent, tuning) == 12);

// The union of event payloads is 24 bytes with 8-byte alignment (the largest
// payloads carry pointers); the module reads only the two note payloads.
struct Event {
  int32_t busIndex;
  // Counted in samples from the start of the current block, not from the start of the project.
  int32_t sampleOffset;
  double ppqPosition;
  uint16_t flags;
  uint16_t type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    uint8_t payload[24];
    // Never read as a payload; it gives the union 8-byte alignment. The header fields end at byte
    // 20, and the alignment moves the payload to 24. Without this member the payload would start
    // at 20, while the struct would still measure 48 bytes, so only the offset checks on noteOn
    // and noteOff would notice.
    void* align_;
  };
};
static_assert(sizeof(Event) == 48);
static_assert(offsetof(Event, busIndex) == 0);
static_assert(offsetof(Event, sampleOffset) == 4);
static_assert(offsetof(Event, ppqPosition) == 8);
static_assert(offsetof(Event, flags) == 16);
static_assert(offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == 24);
static_assert(offsetof(Event, noteOff) == 24);

// ProcessData holds only pointers to these two, so a declaration is enough here. The full
// definitions come with the method tables further down.
struct IParameterChanges;
struct IEventList;

struct ProcessData {
  // One of kRealtime, kPrefetch and kOffline.
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t numSamples;
  // Counts buses, not channels: it is the length of the `inputs` array, and the channel count is
  // in each AudioBusBuffers. numOutputs does the same for `outputs`.
  int32_t numInputs;
  int32_t numOutputs;
  // The five int32_t fields end at byte 20, so 4 bytes of padding put this pointer at 24.
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // The host may pass null when it has no transport information, so test the pointer before
  // reading the state bits.
  ProcessContext* processContext;
};
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, processMode) == 0);
static_assert(offsetof(ProcessData, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessData, numSamples) == 8);
static_assert(offsetof(ProcessData, numInputs) == 12);
static_assert(offsetof(ProcessData, numOutputs) == 16);
static_assert(offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, outputs) == 32);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, outputParameterChanges) == 48);
static_assert(offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, outputEvents) == 64);
static_assert(offsetof(ProcessData, processContext) == 72);

// Holds edges, not a position and a size. The width is right - left and the height bottom - top:
// {10, 20, 410, 320} describes a view of 400 by 300.
struct ViewRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
static_assert(sizeof(ViewRect) == 16);
static_assert(offsetof(ViewRect, left) == 0);
static_assert(offsetof(ViewRect, top) == 4);
static_assert(offsetof(ViewRect, right) == 8);
static_assert(offsetof(ViewRect, bottom) == 12);

struct PFactoryInfo {
  // The texts are fixed arrays inside the structure, so they must be cut to fit with their
  // terminator: at most 63 characters here. The three arrays take 64 + 256 + 128 = 448 bytes,
  // which is where `flags` starts.
  char vendor[64];
  char url[256];
  char email[128];
  int32_t flags;
};
static_assert(sizeof(PFactoryInfo) == 452);
static_assert(offsetof(PFactoryInfo, vendor) == 0);
static_assert(offsetof(PFactoryInfo, url) == 64);
static_assert(offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);

struct PClassInfo {
  // A raw 16-byte class ID in the byte order of Tuid, not text, so it is copied whole, zeros
  // included, and has no terminator.
  char cid[16];
  int32_t cardinality;
  char category[32];
  char name[64];
};
static_assert(sizeof(PClassInfo) == 116);
static_assert(offsetof(PClassInfo, cid) == 0);
static_assert(offsetof(PClassInfo, cardinality) == 16);
static_assert(offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);

struct BusInfo {
  int32_t mediaType;
  int32_t direction;
  int32_t channelCount;
  // A String128 is 128 UTF-16 units, or 256 bytes, and leaves room for 127 units and a terminator.
  // Starting at 12, it ends at 268, where busType follows.
  String128 name;
  int32_t busType;
  uint32_t flags;
};
static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, mediaType) == 0);
static_assert(offsetof(BusInfo, direction) == 4);
static_assert(offsetof(BusInfo, channelCount) == 8);
static_assert(offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);

struct ParameterInfo {
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // Zero means a continuous parameter. Otherwise it is the number of steps, one less than the
  // number of values, so an on/off switch has 1.
  int32_t stepCount;
  // The ID, three 256-byte strings and stepCount take 4 + 768 + 4 = 776 bytes, already a multiple
  // of 8, so no padding comes before this double. The value is in the normalized range 0 to 1.
  ParamValue defaultNormalizedValue;
  int32_t unitId;
  int32_t flags;
};
static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, id) == 0);
static_assert(offsetof(ParameterInfo, title) == 4);
static_assert(offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784);
static_assert(offsetof(ParameterInfo, flags) == 788);

struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  // The upper limit for ProcessData::numSamples in later process calls. Buffers sized from it can
  // be allocated before processing starts.
  int32_t maxSamplesPerBlock;
  double sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24);
static_assert(offsetof(ProcessSetup, processMode) == 0);
static_assert(offsetof(ProcessSetup, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);

struct UnitInfo {
  UnitID id;
  // Units form a tree through this field, which holds the ID of the unit above and not an index
  // into the list.
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};
static_assert(sizeof(UnitInfo) == 268);
static_assert(offsetof(UnitInfo, id) == 0);
static_assert(offsetof(UnitInfo, parentUnitId) == 4);
static_assert(offsetof(UnitInfo, name) == 8);
static_assert(offsetof(UnitInfo, programListId) == 264);

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32_t programCount;
};
static_assert(sizeof(ProgramListInfo) == 264);
static_assert(offsetof(ProgramListInfo, id) == 0);
static_assert(offsetof(ProgramListInfo, name) == 4);
static_assert(offsetof(ProgramListInfo, programCount) == 260);

// Only passed through by address; the module never reads it.
struct RoutingInfo;

// ---------------------------------------------------------------------------
// Method tables. Each object is `struct I... { const I...Vtbl* vtbl; }`; the
// tables list the slots in the published order, FUnknown's three first.

#define ZELMOR_VST3_FUNKNOWN_SLOTS                                   \
  tresult (*queryInterface)(void* self, const char* iid, void** obj); \
  uint32_t (*addRef)(void* self);                                     \
  uint32_t (*release)(void* self)

struct FUnknownVtbl {
  // The macro leaves off the last semicolon, so its use reads like a declaration. These three
  // slots must come first in a table: that lets a pointer to one of these interfaces be handled as
  // an FUnknown. A pointer obtained through queryInterface carries a reference that the caller
  // gives back with release.
  ZELMOR_VST3_FUNKNOWN_SLOTS;
};
struct FUnknown {
  // Must stay the first word, as a call loads the table from the address of the object. An
  // implementation may keep its own data after it.
  const FUnknownVtbl* vtbl;
};

// Host side.

struct IBStreamVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  // May deliver fewer bytes than requested, so the caller has to look at numBytesRead as well as
  // the result code.
  tresult (*read)(void* self, void* buffer, int32_t numBytes, int32_t* numBytesRead);
  tresult (*write)(void* self, void* buffer, int32_t numBytes, int32_t* numBytesWritten);
  tresult (*seek)(void* self, int64_t pos, int32_t mode, int64_t* result);
  tresult (*tell)(void* self, int64_t* pos);
};
struct IBStream {
  const IBStreamVtbl* vtbl;
};

struct IComponentHandlerVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  // An edit by the user is sent as beginEdit, then one or more performEdit calls, then endEdit,
  // with the same ID throughout. The host relies on the pair to see a drag as one gesture.
  tresult (*beginEdit)(void* self, ParamID id);
  tresult (*performEdit)(void* self, ParamID id, ParamValue valueNormalized);
  tresult (*endEdit)(void* self, ParamID id);
  tresult (*restartComponent)(void* self, int32_t flags);
};
struct IComponentHandler {
  const IComponentHandlerVtbl* vtbl;
};

struct IComponentHandler2Vtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  // This table does not extend IComponentHandler's: slot 3 is setDirty here and beginEdit there.
  // The interface has to be requested from the handler with its own ID; a cast would call the
  // wrong function.
  tresult (*setDirty)(void* self, TBool state);
  tresult (*requestOpenEditor)(void* self, FIDString name);
  tresult (*startGroupEdit)(void* self);
  tresult (*finishGroupEdit)(void* self);
};
struct IComponentHandler2 {
  const IComponentHandler2Vtbl* vtbl;
};

struct IParamValueQueueVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  ParamID (*getParameterId)(void* self);
  int32_t (*getPointCount)(void* self);
  // Valid indexes run from 0 to getPointCount() - 1. The position and the value come back through
  // the pointers, so use them only when the result is kResultOk.
  tresult (*getPoint)(void* self, int32_t index, int32_t* sampleOffset, ParamValue* value);
  tresult (*addPoint)(void* self, int32_t sampleOffset, ParamValue value, int32_t* index);
};
struct IParamValueQueue {
  const IParamValueQueueVtbl* vtbl;
};

struct IParameterChangesVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  int32_t (*getParameterCount)(void* self);
  // Returns the queue itself and not a tresult, so a null pointer is the only way to report
  // failure and must be checked for.
  IParamValueQueue* (*getParameterData)(void* self, int32_t index);
  IParamValueQueue* (*addParameterData)(void* self, const ParamID* id, int32_t* index);
};
struct IParameterChanges {
  const IParameterChangesVtbl* vtbl;
};

struct IEventListVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  int32_t (*getEventCount)(void* self);
  // Fills an Event supplied by the caller; its contents mean something only when the call
  // succeeds.
  tresult (*getEvent)(void* self, int32_t index, Event* e);
  tresult (*addEvent)(void* self, Event* e);
};
struct IEventList {
  const IEventListVtbl* vtbl;
};

// The frame and the view refer to each other: resizeView takes a view and setFrame takes a frame.
// One of the two has to be declared ahead.
struct IPlugView;

struct IPlugFrameVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  tresult (*resizeView)(void* self, IPlugView* view, ViewRect* newSize);
};
struct IPlugFrame {
  const IPlugFrameVtbl* vtbl;
};

struct IEventHandlerVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  // Here the call goes from the host's run loop to an object registered with it. The void return
  // leaves no way to report an error to the loop.
  void (*onFDIsSet)(void* self, FileDescriptor fd);
};
struct IEventHandler {
  const IEventHandlerVtbl* vtbl;
};

struct ITimerHandlerVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  // Gets nothing but the object, so a handler registered for several timers cannot tell from the
  // call which one fired.
  void (*onTimer)(void* self);
};
struct ITimerHandler {
  const ITimerHandlerVtbl* vtbl;
};

struct IRunLoopVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  tresult (*registerEventHandler)(void* self, IEventHandler* handler, FileDescriptor fd);
  // Takes no descriptor, so the handler pointer alone identifies the registration, and it must be
  // the same pointer that was registered. Unregister before the handler is destroyed, or the loop
  // would call into freed memory.
  tresult (*unregisterEventHandler)(void* self, IEventHandler* handler);
  tresult (*registerTimer)(void* self, ITimerHandler* handler, TimerInterval milliseconds);
  tresult (*unregisterTimer)(void* self, ITimerHandler* handler);
};
struct IRunLoop {
  const IRunLoopVtbl* vtbl;
};

// Module side.

struct IPluginFactoryVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  tresult (*getFactoryInfo)(void* self, PFactoryInfo* info);
  int32_t (*countClasses)(void* self);
  tresult (*getClassInfo)(void* self, int32_t index, PClassInfo* info);
  // Both IDs are typed as strings but are 16 raw bytes, so compare them with IidEquals. `iid`
  // chooses which interface of the new object is written to `obj`.
  tresult (*createInstance)(void* self, FIDString cid, FIDString iid, void** obj);
};
struct IPluginFactory {
  const IPluginFactoryVtbl* vtbl;
};

struct IComponentVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  // Comes before the other work on the component, and terminate ends its use. Activation through
  // setActive falls between the two.
  tresult (*initialize)(void* self, FUnknown* context);
  tresult (*terminate)(void* self);
  // Receives exactly 16 bytes and no terminator.
  tresult (*getControllerClassId)(void* self, char* classId);  // 16 bytes
  tresult (*setIoMode)(void* self, int32_t mode);
  int32_t (*getBusCount)(void* self, MediaType type, BusDirection dir);
  tresult (*getBusInfo)(void* self, MediaType type, BusDirection dir, int32_t index, BusInfo* bus);
  tresult (*getRoutingInfo)(void* self, RoutingInfo* inInfo, RoutingInfo* outInfo);
  tresult (*activateBus)(void* self, MediaType type, BusDirection dir, int32_t index, TBool state);
  tresult (*setActive)(void* self, TBool state);
  // Reads back what getState wrote, so the two have to agree on one format, including for states
  // saved earlier. The host also hands the component's state to the controller's
  // setComponentState.
  tresult (*setState)(void* self, IBStream* state);
  tresult (*getState)(void* self, IBStream* state);
};
struct IComponent {
  const IComponentVtbl* vtbl;
};

struct IAudioProcessorVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  tresult (*setBusArrangements)(void* self, SpeakerArrangement* inputs, int32_t numIns,
                                SpeakerArrangement* outputs, int32_t numOuts);
  tresult (*getBusArrangement)(void* self, BusDirection dir, int32_t index, SpeakerArrangement* arr);
  // Answers with a tresult, not a bool: kResultTrue, which is 0, means the size is supported.
  tresult (*canProcessSampleSize)(void* self, int32_t symbolicSampleSize);
  // When this number changes, the host learns of it through restartComponent with kLatencyChanged.
  uint32_t (*getLatencySamples)(void* self);
  // Called while the component is inactive. After it come setActive and setProcessing with a true
  // state, and only then process.
  tresult (*setupProcessing)(void* self, ProcessSetup* setup);
  tresult (*setProcessing)(void* self, TBool state);
  // Runs on the audio thread, so it must not block or wait on the user interface. A block may have
  // numSamples of 0 when the host only wants to deliver parameter changes.
  tresult (*process)(void* self, ProcessData* data);
  uint32_t (*getTailSamples)(void* self);
};
struct IAudioProcessor {
  const IAudioProcessorVtbl* vtbl;
};

struct IEditControllerVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  tresult (*initialize)(void* self, FUnknown* context);
  tresult (*terminate)(void* self);
  // Receives the state of the component, so that the controller can show the same values. The
  // controller's own data goes through setState and getState below.
  tresult (*setComponentState)(void* self, IBStream* state);
  tresult (*setState)(void* self, IBStream* state);
  tresult (*getState)(void* self, IBStream* state);
  int32_t (*getParameterCount)(void* self);
  tresult (*getParameterInfo)(void* self, int32_t paramIndex, ParameterInfo* info);
  // No buffer length is passed; the caller provides a String128, so at most 127 units and a
  // terminator may be written.
  tresult (*getParamStringByValue)(void* self, ParamID id, ParamValue valueNormalized, TChar* string);
  tresult (*getParamValueByString)(void* self, ParamID id, TChar* string, ParamValue* valueNormalized);
  // The conversions return the number directly, so an unknown ID cannot be reported as an error.
  ParamValue (*normalizedParamToPlain)(void* self, ParamID id, ParamValue valueNormalized);
  ParamValue (*plainParamToNormalized)(void* self, ParamID id, ParamValue plainValue);
  ParamValue (*getParamNormalized)(void* self, ParamID id);
  tresult (*setParamNormalized)(void* self, ParamID id, ParamValue value);
  tresult (*setComponentHandler)(void* self, IComponentHandler* handler);
  // Returns null when there is no view for `name`; there is no result code.
  IPlugView* (*createView)(void* self, FIDString name);
};
struct IEditController {
  const IEditControllerVtbl* vtbl;
};

struct IMidiMappingVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  // A result of 0 says that a parameter is assigned and that `id` was written. The 16-bit
  // controller number leaves room for values above the MIDI range of 0 to 127.
  tresult (*getMidiControllerAssignment)(void* self, int32_t busIndex, int16_t channel,
                                         CtrlNumber midiControllerNumber, ParamID* id);
};
struct IMidiMapping {
  const IMidiMappingVtbl* vtbl;
};

struct IUnitInfoVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  int32_t (*getUnitCount)(void* self);
  tresult (*getUnitInfo)(void* self, int32_t unitIndex, UnitInfo* info);
  int32_t (*getProgramListCount)(void* self);
  tresult (*getProgramListInfo)(void* self, int32_t listIndex, ProgramListInfo* info);
  tresult (*getProgramName)(void* self, ProgramListID listId, int32_t programIndex, TChar* name);
  // The attribute is named by a narrow string, while its value is written as 16-bit characters.
  tresult (*getProgramInfo)(void* self, ProgramListID listId, int32_t programIndex, const char* attributeId,
                            TChar* attributeValue);
  tresult (*hasProgramPitchNames)(void* self, ProgramListID listId, int32_t programIndex);
  tresult (*getProgramPitchName)(void* self, ProgramListID listId, int32_t programIndex, int16_t midiPitch,
                                 TChar* name);
  UnitID (*getSelectedUnit)(void* self);
  tresult (*selectUnit)(void* self, UnitID unitId);
  tresult (*getUnitByBus)(void* self, MediaType type, BusDirection dir, int32_t busIndex, int32_t channel,
                          UnitID* unitId);
  tresult (*setUnitProgramData)(void* self, int32_t listOrUnitId, int32_t programIndex, IBStream* data);
};
struct IUnitInfo {
  const IUnitInfoVtbl* vtbl;
};

struct IPlugViewVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  tresult (*isPlatformTypeSupported)(void* self, FIDString type);
  // For X11 embedding, `parent` carries the window ID itself in the pointer value. It must be
  // converted to an integer and never dereferenced.
  tresult (*attached)(void* self, void* parent, FIDString type);
  tresult (*removed)(void* self);
  tresult (*onWheel)(void* self, float distance);
  tresult (*onKeyDown)(void* self, char16 key, int16_t keyCode, int16_t modifiers);
  tresult (*onKeyUp)(void* self, char16 key, int16_t keyCode, int16_t modifiers);
  tresult (*getSize)(void* self, ViewRect* size);
  tresult (*onSize)(void* self, ViewRect* newSize);
  tresult (*onFocus)(void* self, TBool state);
  tresult (*setFrame)(void* self, IPlugFrame* frame);
  // Also a tresult: 0 (kResultTrue) means the view can be resized, and kResultFalse that it
  // cannot.
  tresult (*canResize)(void* self);
  // Works in place: the host passes a proposed rectangle and the view changes it to the nearest
  // size it accepts.
  tresult (*checkSizeConstraint)(void* self, ViewRect* rect);
};
struct IPlugView {
  const IPlugViewVtbl* vtbl;
};

struct IPlugViewContentScaleSupportVtbl {
  ZELMOR_VST3_FUNKNOWN_SLOTS;
  tresult (*setContentScaleFactor)(void* self, float factor);
};
struct IPlugViewContentScaleSupport {
  const IPlugViewContentScaleSupportVtbl* vtbl;
};

#undef ZELMOR_VST3_FUNKNOWN_SLOTS

// Slot counts, FUnknown's three included.
template <typename Vtbl>
inline constexpr size_t kSlotCount = sizeof(Vtbl) / sizeof(void*);
// The host calls by slot position, so one slot too many or too few would shift the calls after it.
// A count does not notice two slots that changed places, so the order within a table has to be
// kept by hand.
static_assert(kSlotCount<FUnknownVtbl> == 3);
static_assert(kSlotCount<IBStreamVtbl> == 7);
static_assert(kSlotCount<IComponentHandlerVtbl> == 7);
static_assert(kSlotCount<IComponentHandler2Vtbl> == 7);
static_assert(kSlotCount<IParamValueQueueVtbl> == 7);
static_assert(kSlotCount<IParameterChangesVtbl> == 6);
static_assert(kSlotCount<IEventListVtbl> == 6);
static_assert(kSlotCount<IPlugFrameVtbl> == 4);
static_assert(kSlotCount<IEventHandlerVtbl> == 4);
static_assert(kSlotCount<ITimerHandlerVtbl> == 4);
static_assert(kSlotCount<IRunLoopVtbl> == 7);
static_assert(kSlotCount<IPluginFactoryVtbl> == 7);
static_assert(kSlotCount<IComponentVtbl> == 14);
static_assert(kSlotCount<IAudioProcessorVtbl> == 11);
static_assert(kSlotCount<IEditControllerVtbl> == 18);
static_assert(kSlotCount<IMidiMappingVtbl> == 4);
static_assert(kSlotCount<IUnitInfoVtbl> == 15);
static_assert(kSlotCount<IPlugViewVtbl> == 15);
static_assert(kSlotCount<IPlugViewContentScaleSupportVtbl> == 4);
// Slots count from 0, so the last of 18 is number 17. Fixing a position catches a move that leaves
// the count unchanged.
static_assert(offsetof(IEditControllerVtbl, createView) == 17 * sizeof(void*));
// Not the last slot: three base slots and six methods come before process, which makes it number
// 9, and getTailSamples follows.
static_assert(offsetof(IAudioProcessorVtbl, process) == 9 * sizeof(void*));
static_assert(offsetof(IComponentVtbl, getState) == 13 * sizeof(void*));
static_assert(offsetof(IUnitInfoVtbl, setUnitProgramData) == 14 * sizeof(void*));
static_assert(offsetof(IPlugViewVtbl, checkSizeConstraint) == 14 * sizeof(void*));

}  // namespace vst3
