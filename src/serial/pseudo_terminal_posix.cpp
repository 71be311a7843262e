/*
 * Builds the pair on the system's own pseudo-terminals and holds a descriptor on each side. Write
 * and Read play the instrument through the master; the slave descriptor fills the queue towards
 * the master and counts what the program has not read yet. HangUp closes only the master and marks
 * it with -1, which Write and Read test before they touch it.
 */
#include "serial/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pqv {
namespace {

// Raw mode turns off echo, line editing, signal characters and CR/LF translation, so that control
// bytes such as ACK or EOT pass unchanged.
void MakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return;
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
}

}  // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::Create(std::string* reason) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    // The error text is taken before close(), which may change errno.
    if (reason) *reason = std::string("pseudo-terminal: ") + std::strerror(errno);
    if (master >= 0) close(master);
    return nullptr;
  }
  char name[128];
  if (ptsname_r(master, name, sizeof name) != 0) {
    if (reason) *reason = std::string("ptsname: ") + std::strerror(errno);
    close(master);
    return nullptr;
  }
  // O_NOCTTY keeps the device from becoming the process's controlling terminal. The slave can be
  // opened only after unlockpt.
  int keep = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (keep < 0) {
    if (reason) *reason = std::string(name) + ": " + std::strerror(errno);
    close(master);
    return nullptr;
  }
  MakeRaw(master);
  MakeRaw(keep);
  return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(master, keep, name));
}

PseudoTerminal::PseudoTerminal(int master, int keep_open, std::string slave_path)
    : master_(master), keep_open_(keep_open), slave_path_(std::move(slave_path)) {}

PseudoTerminal::~PseudoTerminal() {
  close(keep_open_);
  if (master_ >= 0) close(master_);
}

void PseudoTerminal::HangUp() {
  if (master_ >= 0) close(master_);
  // Keeps the destructor or a second HangUp from closing a descriptor number that may have been
  // reused.
  master_ = -1;
}

void PseudoTerminal::FillTowardsMaster() {
  const int flags = fcntl(keep_open_, F_GETFL);
  // Without O_NONBLOCK the write that finds the queue full would block; with it, that write fails
  // with EAGAIN and ends the loop. The old flags are put back afterwards.
  fcntl(keep_open_, F_SETFL, flags | O_NONBLOCK);
  const char byte = 'F';
  while (::write(keep_open_, &byte, 1) == 1 || errno == EINTR) {
  }
  fcntl(keep_open_, F_SETFL, flags);
}

std::size_t PseudoTerminal::WaitingAtSlave() const {
  int waiting = 0;
  // Only counts the bytes; they stay queued for the program.
  if (ioctl(keep_open_, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
  return static_cast<std::size_t>(waiting);
}

bool PseudoTerminal::Write(const std::string& bytes) {
  if (master_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string PseudoTerminal::Read(std::size_t want, std::chrono::milliseconds timeout) {
  std::string got;
  if (master_ < 0) return got;
  // One fixed deadline, so that bytes trickling in or interrupted waits do not extend the
  // time-out.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (got.size() < want) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buffer[4096];
    // Never takes more than is still wanted: with want 10 and 7 bytes held it asks for 3, and the
    // rest waits for the next Read.
    ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, want - got.size()));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

}  // namespace pqv
