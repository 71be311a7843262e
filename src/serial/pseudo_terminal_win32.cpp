// The instrument's end of a line for the tests on Windows, under wine: wine
// cannot make a pseudo-terminal, so pqv120-pty-relay (built with the Linux
// tools, started by scripts/tests/with-instrument-lines.sh) makes one for each
// connection. The program opens the slave device through wine's drive Z: as
// a serial port; the test reads and writes the master side through the
// connection, in the relay's escapes (see pty_relay_posix.cpp). PQV120_PTY_RELAY
// names the relay's port on 127.0.0.1.
#include "serial/pseudo_terminal.h"

#include "core/win32_api.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstdlib>

namespace pqv {
namespace {

SOCKET Socket(int fd) { return static_cast<SOCKET>(fd); }

bool WinsockReady() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

// Waits up to timeout_ms for the socket to be readable.
bool Readable(SOCKET s, long timeout_ms) {
  fd_set read_set;
  FD_ZERO(&read_set);
  FD_SET(s, &read_set);
  timeval wait{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  return select(0, &read_set, nullptr, nullptr, &wait) > 0;
}

}  // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::Create(std::string* reason) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PseudoTerminal> {
    if (reason) *reason = "instrument line: " + why;
    return nullptr;
  };
  const char* port = std::getenv("PQV120_PTY_RELAY");
  if (!port || !*port) return fail("PQV120_PTY_RELAY is not set (scripts/tests/with-instrument-lines.sh sets it)");
  if (!WinsockReady()) return fail("no Winsock");
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return fail("no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  BOOL one = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closesocket(s);
    return fail("the relay on port " + std::string(port) + " does not answer");
  }
  // The relay's first line: the slave's path, or why it has none.
  std::string path;
  char c = 0;
  while (Readable(s, 5000) && recv(s, &c, 1, 0) == 1 && c != '\n') path += c;
  if (path.empty() || path[0] != '/') {
    closesocket(s);
    return fail(path.empty() ? "the relay sent no device" : path);
  }
  std::replace(path.begin(), path.end(), '/', '\\');
  // keep_open_ says whether the line is still up (0 once hung up).
  return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(static_cast<int>(s), 1, "Z:" + path));
}

PseudoTerminal::PseudoTerminal(int master, int keep_open, std::string slave_path)
    : master_(master), keep_open_(keep_open), slave_path_(std::move(slave_path)) {}

PseudoTerminal::~PseudoTerminal() { closesocket(Socket(master_)); }

namespace {

constexpr char kEscape = '\xff';

bool SendAll(SOCKET s, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const int piece = static_cast<int>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    const int n = send(s, bytes.data() + done, piece, 0);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReceiveByte(SOCKET s, char* c) { return Readable(s, 5000) && recv(s, c, 1, 0) == 1; }

// Takes what the relay has sent, up to max bytes of the line's own, into
// *line; the relay's answers go to *answers (the letter, then its bytes).
// False when the connection has ended.
bool Receive(SOCKET s, std::size_t max, std::string* line, std::string* answers) {
  char buffer[4096];
  const int n = recv(s, buffer, static_cast<int>(std::min(sizeof buffer, max)), 0);
  if (n <= 0) return false;
  for (int i = 0; i < n; ++i) {
    if (buffer[i] != kEscape) {
      *line += buffer[i];
      continue;
    }
    char letter = 0;
    if (i + 1 < n) letter = buffer[++i];
    else if (!ReceiveByte(s, &letter)) return false;
    if (letter == kEscape) {
      *line += kEscape;
      continue;
    }
    *answers += letter;
    if (letter == 'W') {
      for (int k = 0; k < 4; ++k) {
        char byte = 0;
        if (i + 1 < n) byte = buffer[++i];
        else if (!ReceiveByte(s, &byte)) return false;
        *answers += byte;
      }
    }
  }
  return true;
}

// Asks the relay and waits for its answer; what the line brings meanwhile is kept.
std::string Ask(SOCKET s, char letter, std::string* arrived) {
  if (!SendAll(s, std::string{kEscape, letter})) return {};
  std::string answers;
  while (answers.empty() || answers[0] != letter) {
    answers.clear();
    if (!Readable(s, 5000) || !Receive(s, 4096, arrived, &answers)) return {};
  }
  return answers;
}

}  // namespace

bool PseudoTerminal::Write(const std::string& bytes) {
  if (keep_open_ == 0) return false;  // hung up
  std::string escaped;
  for (char c : bytes) {
    escaped += c;
    if (c == kEscape) escaped += kEscape;
  }
  return SendAll(Socket(master_), escaped);
}

std::string PseudoTerminal::Read(std::size_t want, std::chrono::milliseconds timeout) {
  if (keep_open_ == 0) return {};
  // The relay reads the master side again, as reading it here would.
  SendAll(Socket(master_), std::string{kEscape, 'R'});
  std::string got = std::move(arrived_);
  arrived_.clear();
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string answers;
  while (got.size() < want) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Readable(Socket(master_), static_cast<long>(left.count()))) break;
    if (!Receive(Socket(master_), want - got.size(), &got, &answers)) break;
  }
  return got;
}

void PseudoTerminal::HangUp() {
  if (keep_open_ == 0) return;
  SendAll(Socket(master_), std::string{kEscape, 'H'});
  keep_open_ = 0;
}

void PseudoTerminal::FillTowardsMaster() {
  if (keep_open_ != 0) Ask(Socket(master_), 'F', &arrived_);
}

std::size_t PseudoTerminal::WaitingAtSlave() const {
  if (keep_open_ == 0) return 0;
  const std::string answer = Ask(Socket(master_), 'W', &arrived_);
  if (answer.size() != 5) return 0;
  std::size_t waiting = 0;
  for (int k = 4; k >= 1; --k) waiting = waiting << 8 | static_cast<unsigned char>(answer[k]);
  return waiting;
}

}  // namespace pqv
