/*
 * Tests connecting to an X server, reading its setup, and how failures come back as error values.
 * The plain tests need no server and check bad display names and writes to a closed pipe. The
 * fixture tests open a connection of their own to the suite's Xvfb, then provoke protocol errors,
 * a local close and a server that stops. Some tests change process-wide state, such as environment
 * variables or the shared server, so they restore it or depend on their order.
 */
#include "pkg/ui/native/internal/x11/conn.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "pkg/ui/native/internal/xvfbtest/xvfb.h"

namespace ui::native::x11 {
namespace {

using xvfbtest::XvfbTest;

TEST(X11Conn, NoDisplayIsAnError) {
  const char* old = getenv("DISPLAY");
  // Copied before unsetenv, because the pointer from getenv need not stay valid once the
  // environment changes.
  const std::string saved = old ? old : "";
  unsetenv("DISPLAY");
  auto c = Conn::Connect();
  // Restored ahead of the assertions, since a failing ASSERT returns at once and would leave
  // DISPLAY unset for later tests.
  if (old) setenv("DISPLAY", saved.c_str(), 1);
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error(), ErrNoDisplay);
}

TEST(X11Conn, UnreachableOrMalformedDisplayIsAnError) {
  for (const char* display : {":4093", "no-such-display-name", ":1.x"}) {
    auto c = Conn::Connect(display);
    ASSERT_FALSE(c) << display;
    EXPECT_TRUE(c.error().Is(ErrConnect)) << display;
  }
}

TEST(X11Conn, WritesToAVanishedPeerDoNotRaiseSigpipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // With no reader left, a write fails with EPIPE and raises SIGPIPE, whose default action ends
  // the process.
  close(fds[0]);
  {
    NoSigpipe guard;
    EXPECT_EQ(write(fds[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
  }
  close(fds[1]);
  sigset_t pending;
  sigpending(&pending);
  // Checked after the guard is gone: a signal left pending would show up here.
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

class X11ConnServer : public XvfbTest {};

TEST_F(X11ConnServer, SetupDescribesTheScreen) {
  auto c = Conn::Connect(server().Display());
  ASSERT_TRUE(c) << c.error().Message();
  const x11::Setup& s = (*c)->setup();
  ASSERT_EQ(s.screens.size(), 1u);
  EXPECT_NE(s.screens[0].root, 0u);
  EXPECT_EQ(s.screens[0].rootDepth, 24);
  EXPECT_EQ(s.maxRequestLength, 65535);
  EXPECT_LT(s.minKeycode, s.maxKeycode);
  bool found = false;
  for (const DepthInfo& d : s.screens[0].depths) {
    for (const VisualInfo& v : d.visuals) {
      found |= v.id == s.screens[0].rootVisual && d.depth == 24 && v.red == 0xFF0000;
    }
  }
  EXPECT_TRUE(found);
  bool format24 = false;
  for (const PixmapFormat& f : s.formats) format24 |= f.depth == 24 && f.bitsPerPixel == 32;
  EXPECT_TRUE(format24);
}

TEST_F(X11ConnServer, RefusedAuthorityIsAnError) {
  const std::string bad = server().AuthFile() + ".wrong";
  // Run yields an error value, so false means that xauth succeeded in writing a cookie the server
  // does not know.
  ASSERT_FALSE(xvfbtest::Run({"xauth", "-q", "-f", bad, "add", server().Display(),
                              "MIT-MAGIC-COOKIE-1", "00112233445566778899aabbccddeeff"}));
  setenv("XAUTHORITY", bad.c_str(), 1);
  auto c = Conn::Connect();
  // Puts back the right authority file before any assertion can leave the test.
  server().Export();
  ASSERT_FALSE(c);
  EXPECT_TRUE(c.error().Is(ErrConnect));
}

TEST_F(X11ConnServer, ProtocolErrorsHaveKinds) {
  auto c = Conn::Connect(server().Display());
  ASSERT_TRUE(c);
  Conn& conn = **c;
  // X resource ids keep their top three bits clear, so this value names no window.
  const uint32_t bogus = 0x7ffffff0;

  auto attrs =
      conn.Await(xcb_get_window_attributes_reply, xcb_get_window_attributes(conn.X(), bogus));
  ASSERT_FALSE(attrs);
  EXPECT_EQ(KindOf(attrs.error()), ErrorKind::Window);

  auto geom = conn.Await(xcb_get_geometry_reply, xcb_get_geometry(conn.X(), bogus));
  ASSERT_FALSE(geom);
  EXPECT_EQ(KindOf(geom.error()), ErrorKind::Drawable);

  // Atom 0 is no valid property name, which makes the server answer with an error outside the
  // window and drawable kinds.
  const errs::Error atom = conn.Check(xcb_change_property_checked(conn.X(), XCB_PROP_MODE_REPLACE,
                                                                  conn.setup().screens[0].root, 0,
                                                                  XCB_ATOM_STRING, 8, 0, nullptr));
  EXPECT_EQ(KindOf(atom), ErrorKind::Other);
  EXPECT_TRUE(atom.Is(ErrProtocol));

  const uint32_t id = *conn.NewID();
  EXPECT_FALSE(
      conn.Check(xcb_create_window_checked(conn.X(), 0, id, conn.setup().screens[0].root, 0, 0, 10,
                                           10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, 0, 0, nullptr)));

  // An error of a request that nobody awaits arrives in the queue.
  xcb_map_window(conn.X(), bogus);
  // xcb buffers requests, so the map request must be pushed out before its error can arrive.
  conn.Flush();
  std::optional<Conn::Item> item;
  ASSERT_TRUE(xvfbtest::PollUntil([&] { return (item = conn.Poll()).has_value(); }));
  EXPECT_EQ(KindOf(item->error), ErrorKind::Window);
}

TEST_F(X11ConnServer, ClosedConnectionFailsCleanly) {
  auto c = Conn::Connect(server().Display());
  ASSERT_TRUE(c);
  Conn& conn = **c;
  conn.Close();
  EXPECT_FALSE(conn.Ok());
  EXPECT_EQ(conn.NewID().error(), ErrClosed);
  EXPECT_FALSE(conn.Poll());
  EXPECT_FALSE(conn.Wait());
  EXPECT_EQ(conn.Check(xcb_void_cookie_t{1}), ErrClosed);
}

// Stops the server that the suite shares, so in a common process this test has to run after the
// others.
TEST_F(X11ConnServer, ServerThatGoesAwayEndsTheConnection) {
  auto c = Conn::Connect(server().Display());
  ASSERT_TRUE(c);
  Conn& conn = **c;
  server().Stop();
  auto r = conn.Await(xcb_get_input_focus_reply, xcb_get_input_focus(conn.X()));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ErrClosed);
  EXPECT_FALSE(conn.Ok());
  EXPECT_FALSE(conn.Wait());
  EXPECT_EQ(conn.NewID().error(), ErrClosed);
}

}  // namespace
}  // namespace ui::native::x11
