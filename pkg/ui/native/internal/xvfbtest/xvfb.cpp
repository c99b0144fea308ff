/*
 * Runs external programs and manages the life of one Xvfb process. Start makes a temporary
 * directory, writes a cookie with xauth, spawns Xvfb and reads the display number it chose from a
 * pipe, then adds the cookie under that number. Spawn serves both the short xauth runs, which Run
 * waits for, and the server, which keeps running until Stop. The Server object holds the directory
 * and process from the moment they exist, so an early return from Start cleans up through the
 * destructor.
 */
#include "pkg/ui/native/internal/xvfbtest/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "pkg/text/text.h"

extern char** environ;

namespace ui::native::xvfbtest {
namespace {

constexpr int kDisplayFd = 9;  // where Xvfb writes its display number
constexpr auto kStartTimeout = std::chrono::seconds(30);

errs::Result<pid_t> Spawn(const std::vector<std::string>& argv, int displayFd,
                          const std::string& log) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The copy made by dup2 does not inherit close-on-exec, so the child gets the pipe as descriptor
  // 9 although the original closes.
  if (displayFd >= 0) posix_spawn_file_actions_adddup2(&fa, displayFd, kDisplayFd);
  posix_spawn_file_actions_addopen(&fa, 1, log.empty() ? "/dev/null" : log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Must follow the open above, so that stderr shares the file just opened as stdout.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawnp returns the error number itself instead of setting errno.
  if (rc != 0)
    return errs::Fail(errs::New(text::Cat("cannot start ", argv[0], ": ", std::strerror(rc))));
  return pid;
}

// 32 hex digits make the 128 bits of a MIT-MAGIC-COOKIE-1; `& 15` takes 4 random bits for each
// digit.
std::string Cookie() {
  std::random_device rd;
  static constexpr char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 32; i++) s.push_back(digits[rd() & 15]);
  return s;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

errs::Error Run(const std::vector<std::string>& argv) {
  auto pid = Spawn(argv, -1, "");
  if (!pid) return pid.error();
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child has been collected.
  while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // This is the raw wait status, not the exit code: on Linux, exit code 1 shows as 256.
    return errs::New(text::Cat(argv[0], " failed with status ", status));
  }
  return {};
}

errs::Result<std::unique_ptr<Server>> Server::Start(int depth, int width, int height) {
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<Server> s(new Server);
  char tmpl[] = "/tmp/xvfbtest.XXXXXX";
  if (!mkdtemp(tmpl)) return errs::Fail(errs::New(text::Cat("mkdtemp: ", std::strerror(errno))));
  s->dir_ = tmpl;
  s->auth_ = s->dir_ + "/auth";
  const std::string log = s->dir_ + "/xvfb.log";
  const std::string cookie = Cookie();

  // The server accepts every cookie in its file; the client looks one up by
  // display number, so the entry for the real number is added once known.
  if (auto e = Run({"xauth", "-q", "-f", s->auth_, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie})) {
    return errs::Fail(errs::Prefix("xvfbtest", e));
  }

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return errs::Fail(errs::New("xvfbtest: pipe failed"));
  // Without -noreset the server would reset when its last client leaves, as can happen between two
  // tests.
  auto pid = Spawn({"Xvfb", "-displayfd", text::Cat(kDisplayFd), "-auth", s->auth_, "-noreset",
                    "-nolisten", "tcp", "-screen", "0", text::Cat(width, "x", height, "x", depth)},
                   fds[1], log);
  // Once the parent's write end is closed, an Xvfb that exits early gives end of file instead of a
  // wait for the full timeout.
  close(fds[1]);
  if (!pid) {
    close(fds[0]);
    return errs::Fail(errs::Prefix("xvfbtest", pid.error()));
  }
  s->pid_ = *pid;

  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  // The number may come in pieces, and the newline marks its end: "9" then "9\n" gives display
  // ":99". The time left is worked out anew on each pass, so the limit covers the whole wait.
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, n);
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    // The log is read now because returning destroys the Server and its directory.
    return errs::Fail(errs::New(text::Cat("xvfbtest: Xvfb did not start: ", ReadFile(log))));
  }
  number.pop_back();
  s->display_ = ":" + number;
  if (auto e =
          Run({"xauth", "-q", "-f", s->auth_, "add", s->display_, "MIT-MAGIC-COOKIE-1", cookie})) {
    return errs::Fail(errs::Prefix("xvfbtest", e));
  }
  return s;
}

void Server::Export() const {
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("XAUTHORITY", auth_.c_str(), 1);
}

void Server::Stop() {
  // Makes a second call harmless, such as the destructor's after a test's own Stop. It also keeps
  // -1 away from kill, where it would mean every process that may be signalled.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  bool gone = false;
  // Allows about 5 seconds (500 times 10 ms) for a normal exit before SIGKILL.
  for (int i = 0; i < 500 && !gone; i++) {
    gone = waitpid(pid_, &status, WNOHANG) == pid_;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!gone) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

Server::~Server() {
  Stop();
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace ui::native::xvfbtest
