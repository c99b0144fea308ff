// The product's editor: 24 harmonic dials in an X11 panel window inside the
// host's window. Dragging, Ctrl+right-click and (in Fallow and Gossamer) the
// wheel edit the harmonics through the host's edit gestures; a 32 ms host
// timer reads the window's events and repaints when a dial frame changed or
// the window was exposed. Everything runs on the host's UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "internal/orvikpanel/window.h"
#include "pkg/errs/errors.h"
#include "pkg/plugin/editor.h"
#include "plugins/distortion/tessaran/artwork.h"
#include "renderer/vg.h"

namespace tessaran {

inline constexpr int maxEventsPerTick = 128;
inline constexpr auto tickInterval = std::chrono::milliseconds(32);

// The dial under a logical pixel, -1 for none (gaps and captions included).
int dialAt(int64_t x, int64_t y);

// The input state that does not depend on the window system.
struct waveshaperControls {
  std::shared_ptr<plugin::EditorContext> context;
  waveshaperClass edition = 0;
  plugin::EditorSize size{editorWidth, editorHeight};    // window pixels
  plugin::EditorSize target{editorWidth, editorHeight};  // logical size x content scale
  bool attached = false;
  int active = -1;   // dial being dragged
  int focused = -1;  // dial that wheel steps move
  uint32_t editID = 0;
  bool editing = false;         // a begin-edit was sent
  bool inEditCallback = false;  // a host edit call is running
  // Raised each time a gesture is cut short; a call that sees it change
  // gives up.
  uint64_t generation = 0;
  double lastY = 0;  // logical pixels

  // Window pixels; true when a drag began.
  bool press(int x, int y, bool reset);
  void move(int y, bool fine);
  void shift(int dial, float amount);
  bool scroll(bool fine, double distance);
  void edit(int dial, double value);
  void endEdit();
  void finish();
  void blur();
  void close();
};

class waveshaperX11 final : public plugin::EditorView,
                            public plugin::EditorInput,
                            public plugin::ScalableEditor {
 public:
  waveshaperX11(std::shared_ptr<plugin::EditorContext> context, waveshaperClass edition);
  ~waveshaperX11() override;
  waveshaperX11(const waveshaperX11&) = delete;
  waveshaperX11& operator=(const waveshaperX11&) = delete;

  errs::Error Attach(plugin::EditorPlatform platform, uintptr_t parent) override;
  plugin::EditorSize InitialSize() override { return controls.target; }
  void Remove() override;
  errs::Error Resize(plugin::EditorSize size) override;
  bool SupportsPlatform(plugin::EditorPlatform platform) override;

  void OnFocus(bool focused) override;
  bool OnKey(plugin::EditorKey key, bool down) override;
  bool OnWheel(float distance) override;

  errs::Error SetScaleFactor(float factor) override;

  // The timer's work: up to maxEventsPerTick events, then a repaint if needed.
  void tick();

  waveshaperControls controls;
  std::unique_ptr<orvikpanel::Window> window;
  plugin::StopTimer stop;
  bool captured = false;              // the pointer grab is held
  std::optional<vg::Context> pixels;  // the last painted frame
  dialSnapshot painted{};             // the frames those pixels show
  uint64_t paints = 0;                // frames painted anew
  uint64_t presents = 0;              // frames handed to the window

 private:
  // Each opened window gets a new serial, so a call can tell whether the
  // window it started with is still the open one.
  bool same(uint64_t serial) const { return window != nullptr && serial == windowSerial_; }
  void draw(bool expose);
  void endPointer(bool blur);

  uint64_t windowSerial_ = 0;
};

std::unique_ptr<plugin::EditorView> newEditor(std::shared_ptr<plugin::EditorContext> context,
                                              waveshaperClass edition);

}  // namespace tessaran
