// The editor contract: what a product's editor implements, and what the
// framework's view bridge hands to it. Everything here runs on the host's
// UI thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "pkg/errs/errors.h"

namespace plugin {

// The host's platform type, for example "X11EmbedWindowID".
using EditorPlatform = std::string_view;

struct EditorSize {
  int32_t Width = 0;  // pixels
  int32_t Height = 0;
  friend bool operator==(const EditorSize&, const EditorSize&) = default;
};

struct EditorKey {
  uint16_t Character = 0;  // a UTF-16 code unit, 0 when none
  int16_t Code = 0;        // the host's virtual key code
  int16_t Modifiers = 0;   // the host's modifier bits
};

// The editor's only way to change parameters; implemented by the view bridge
// over the instance's registry entry.
class EditorParameters {
 public:
  virtual ~EditorParameters() = default;
  // (value, true), or (0, false) for an unregistered parameter.
  virtual std::pair<double, bool> Normalized(uint32_t id) const = 0;
  virtual errs::Error BeginEdit(uint32_t id) = 0;
  // The value is clamped to [0, 1], written, and then reported to the host.
  virtual errs::Error PerformEdit(uint32_t id, double normalized) = 0;
  virtual errs::Error EndEdit(uint32_t id) = 0;
};

using TimerTick = std::function<void()>;
using StopTimer = std::function<void()>;

// Host services for one view; implemented by the view bridge and valid for as
// long as the editor holds it.
class EditorContext {
 public:
  virtual ~EditorContext() = default;
  virtual EditorParameters& Parameters() = 0;
  // Asks the host for a new size; the host answers with its own resize call.
  virtual errs::Error RequestResize(EditorSize size) = 0;
  // A repeating host timer; the returned function stops it (a second call is
  // harmless). Only while the view is attaching or attached.
  virtual errs::Result<StopTimer> StartTimer(std::chrono::nanoseconds interval, TimerTick tick) = 0;
  // Asks the host to mark the instance as modified.
  virtual errs::Error MarkDirty() = 0;
};

class EditorView {
 public:
  virtual ~EditorView() = default;
  // `parent` is the host's native window (an X11 window ID here).
  virtual errs::Error Attach(EditorPlatform platform, uintptr_t parent) = 0;
  virtual EditorSize InitialSize() = 0;
  virtual void Remove() = 0;
  virtual errs::Error Resize(EditorSize size) = 0;
  virtual bool SupportsPlatform(EditorPlatform platform) = 0;
};

// Optional: an editor that takes focus, keys and the mouse wheel.
class EditorInput {
 public:
  virtual ~EditorInput() = default;
  virtual void OnFocus(bool focused) = 0;
  // True when handled.
  virtual bool OnKey(EditorKey key, bool down) = 0;
  virtual bool OnWheel(float distance) = 0;
};

// Optional: an editor whose size the host may change.
class ResizableEditor {
 public:
  virtual ~ResizableEditor() = default;
  virtual EditorSize ConstrainSize(EditorSize size) = 0;
};

// Optional: an editor that follows the host's content scale.
class ScalableEditor {
 public:
  virtual ~ScalableEditor() = default;
  virtual errs::Error SetScaleFactor(float factor) = 0;
};

// Optional processor interface: the processor has an editor. A null result
// means no view.
class EditorProvider {
 public:
  virtual ~EditorProvider() = default;
  virtual std::unique_ptr<EditorView> CreateEditor(std::shared_ptr<EditorContext> ctx) = 0;
};

}  // namespace plugin
