// pqv120-pty-relay: instrument lines for the tests of the Windows build under
// wine, which cannot make a pseudo-terminal of its own. For each connection
// to its port it makes a pseudo-terminal pair, sends the slave's path and a
// line end, and then carries bytes both ways between the connection and the
// master side until the connection closes. The Windows test opens the slave
// as its serial port (wine makes a tty a serial port) and plays the
// instrument through the connection (pseudo_terminal_win32.cpp).
//
// Both ways a byte 0xFF is sent as 0xFF 0xFF; 0xFF and a letter is a request
// to the relay (from the test) or its answer:
//   H  hang up (PseudoTerminal::HangUp)
//   F  fill the queue towards the master (FillTowardsMaster) and stop reading
//      the master until the next R; answered with F once full
//   R  read the master again
//   W  how many bytes wait at the slave: answered with W and 4 bytes (little end first)
//
//   pqv120-pty-relay     prints the port it listens on (127.0.0.1), then relays
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "serial/pseudo_terminal.h"

namespace {

constexpr char kEscape = '\xff';

bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

std::string Escaped(const char* data, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += data[i];
    if (data[i] == kEscape) out += kEscape;
  }
  return out;
}

class Relay {
 public:
  explicit Relay(int connection) : connection_(connection) {}
  ~Relay() { close(connection_); }

  void Run() {
    std::string reason;
    pty_ = pqv::PseudoTerminal::Create(&reason);
    if (!pty_) {
      SendAll(connection_, "error " + reason + "\n");
      return;
    }
    if (!SendAll(connection_, pty_->SlavePath() + "\n")) return;
    char buffer[4096];
    for (;;) {
      const bool from_master = !hung_up_ && !stalled_;
      pollfd fds[2] = {{connection_, POLLIN, 0}, {pty_->MasterFd(), POLLIN, 0}};
      if (poll(fds, from_master ? 2 : 1, -1) < 0) return;
      if (fds[0].revents) {
        ssize_t n = ::recv(connection_, buffer, sizeof buffer, 0);
        if (n <= 0 || !FromTest(buffer, static_cast<std::size_t>(n))) return;
      }
      if (from_master && fds[1].revents) {
        ssize_t n = ::read(pty_->MasterFd(), buffer, sizeof buffer);
        if (n <= 0 || !SendAll(connection_, Escaped(buffer, static_cast<std::size_t>(n)))) return;
      }
    }
  }

 private:
  // Writes the test's bytes to the master side and carries out its requests.
  bool FromTest(const char* data, std::size_t n) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) {
      if (!escaped_ && data[i] == kEscape) {
        escaped_ = true;
        continue;
      }
      if (!escaped_ || data[i] == kEscape) {
        bytes += data[i];
        escaped_ = false;
        continue;
      }
      escaped_ = false;
      if (!hung_up_ && !bytes.empty() && !pty_->Write(bytes)) return false;
      bytes.clear();
      if (!Request(data[i])) return false;
    }
    return hung_up_ || bytes.empty() || pty_->Write(bytes);
  }

  bool Request(char letter) {
    switch (letter) {
      case 'H':
        pty_->HangUp();
        hung_up_ = true;
        return true;
      case 'F':
        pty_->FillTowardsMaster();
        stalled_ = true;
        return SendAll(connection_, std::string{kEscape, 'F'});
      case 'R':
        stalled_ = false;
        return true;
      case 'W': {
        const auto waiting = static_cast<std::uint32_t>(pty_->WaitingAtSlave());
        std::string answer{kEscape, 'W'};
        for (int shift = 0; shift < 32; shift += 8) answer += static_cast<char>(waiting >> shift & 0xFF);
        return SendAll(connection_, answer);
      }
      default:
        return false;
    }
  }

  int connection_;
  std::unique_ptr<pqv::PseudoTerminal> pty_;
  bool escaped_ = false;
  bool hung_up_ = false;
  bool stalled_ = false;
};

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 64) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("pqv120-pty-relay");
    return 1;
  }
  std::printf("%u\n", ntohs(address.sin_port));
  std::fflush(stdout);
  for (;;) {
    int connection = accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    int one = 1;
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::thread([connection] { Relay(connection).Run(); }).detach();
  }
}
