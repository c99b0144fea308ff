// Test helpers shared by the window tests: an event recorder, patterned
// frames and a child window opened into a host parent.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pkg/ui/native/internal/xvfbtest/xvfb.h"
#include "pkg/ui/native/window.h"

namespace ui::native::testing {

// A frame whose pixel (x, y) is (x, y, x ^ y) + seed, alpha 128.
inline std::vector<uint8_t> Pattern(int w, int h, uint8_t seed = 0) {
  std::vector<uint8_t> pix(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      uint8_t* p = &pix[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x + seed);
      p[1] = static_cast<uint8_t>(y + seed);
      p[2] = static_cast<uint8_t>((x ^ y) + seed);
      p[3] = 128;
    }
  }
  return pix;
}

inline Image ImageOf(const std::vector<uint8_t>& pix, int w, int h) {
  return Image{pix, w * 4, {0, 0, w, h}};
}

struct Opened {
  std::unique_ptr<Window> window;
  uint32_t parent = 0;
  uint32_t child = 0;
  std::vector<Event> events;

  // Pumps until an event of `kind` was recorded since `from`, or time runs out.
  bool PumpFor(EventKind kind, size_t from = 0) {
    return xvfbtest::PollUntil([&] {
      window->Pump(64);
      for (size_t i = from; i < events.size(); i++) {
        if (events[i].Kind == kind) return true;
      }
      return false;
    });
  }
  // Pumps until nothing more arrives.
  void Drain() {
    while (window->Pump(64) > 0) {
    }
  }
  std::vector<Event> Of(EventKind kind) const {
    std::vector<Event> out;
    for (const Event& e : events) {
      if (e.Kind == kind) out.push_back(e);
    }
    return out;
  }
};

// Opens a child of a new parent at root position (x, y) and waits until it is viewable.
inline std::unique_ptr<Opened> OpenChild(xvfbtest::Host& host, Size size, InputMask input = 0,
                                         int x = 0, int y = 0) {
  auto o = std::make_unique<Opened>();
  o->parent = host.CreateParent(size.Width, size.Height, x, y);
  Opened* raw = o.get();
  auto w = Open(PlatformX11, o->parent,
                Options{size, "Tessaran Editor", input,
                        [raw](Window&, const Event& e) {
                          raw->events.push_back(e);
                          return true;
                        },
                        false});
  EXPECT_TRUE(w) << w.error().Message();
  if (!w) return nullptr;
  o->window = std::move(*w);
  const auto children = host.Children(o->parent);
  EXPECT_EQ(children.size(), 1u);
  if (children.size() != 1) return nullptr;
  o->child = children[0];
  EXPECT_TRUE(xvfbtest::PollUntil([&] {
    auto a = host.GetAttributes(o->child);
    return a && a->mapState == XCB_MAP_STATE_VIEWABLE;
  }));
  return o;
}

}  // namespace ui::native::testing
