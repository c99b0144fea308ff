// A private Xvfb server for tests: started on a free display with its own
// authority file and random cookie in a temporary directory, stopped and
// cleaned up when the Server goes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "pkg/errs/errors.h"
#include "pkg/ui/native/internal/xvfbtest/host.h"

namespace ui::native::xvfbtest {

class Server {
 public:
  // Starts Xvfb with one screen of the given size and depth and waits until
  // it accepts connections. A missing Xvfb or xauth is an error.
  static errs::Result<std::unique_ptr<Server>> Start(int depth = 24, int width = 1024,
                                                     int height = 768);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  const std::string& Display() const { return display_; }  // ":N"
  const std::string& AuthFile() const { return auth_; }
  // Points DISPLAY and XAUTHORITY at this server.
  void Export() const;
  // Stops the server now (a server that goes away).
  void Stop();

 private:
  Server() = default;
  std::string dir_, auth_, display_;
  pid_t pid_ = -1;
};

// Runs a program to its end; its exit status 0 is success.
errs::Error Run(const std::vector<std::string>& argv);

// A fixture with one server per test suite (so one per test process under
// ctest) and a host connection per test. Subclasses pick the depth.
template <int Depth>
class XvfbTestAt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    saved_ = new Saved{Get("DISPLAY"), Get("XAUTHORITY")};
    auto s = Server::Start(Depth);
    if (!s) {
      error_ = new std::string(s.error().Message());
      return;
    }
    server_ = s->release();
    server_->Export();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete error_;
    error_ = nullptr;
    Put("DISPLAY", saved_->display);
    Put("XAUTHORITY", saved_->authority);
    delete saved_;
    saved_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(error_, nullptr) << "Xvfb set-up failed: " << *error_;
    auto h = Host::Connect(server_->Display());
    ASSERT_TRUE(h) << h.error().Message();
    host_ = std::move(*h);
  }
  void TearDown() override { host_.reset(); }

  static Server& server() { return *server_; }
  Host& host() { return *host_; }

 private:
  struct Saved {
    std::optional<std::string> display, authority;
  };
  static std::optional<std::string> Get(const char* name) {
    const char* v = getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Put(const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  static inline Saved* saved_ = nullptr;
  static inline Server* server_ = nullptr;
  static inline std::string* error_ = nullptr;
  std::unique_ptr<Host> host_;
};

using XvfbTest = XvfbTestAt<24>;

}  // namespace ui::native::xvfbtest
