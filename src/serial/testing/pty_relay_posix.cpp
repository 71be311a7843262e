// pqv120-pty-relay: instrument lines for the tests of the Windows build under
// wine, which cannot make a pseudo-terminal of its own. For each connection
// to its port it makes a pseudo-terminal pair, sends the slave's path and a
// line end, and then carries bytes both ways between the connection and the
// master side until the connection closes. The Windows test opens the slave
// as its serial port (wine makes a tty a serial port) and plays the
// instrument through the connection (pseudo_terminal_win32.cpp).
//   pqv120-pty-relay     prints the port it listens on (127.0.0.1), then relays
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "serial/pseudo_terminal.h"

namespace {

bool SendAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t written = ::write(fd, data, n);
    if (written <= 0) return false;
    data += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

void Relay(int connection) {
  std::string reason;
  std::unique_ptr<pqv::PseudoTerminal> pty = pqv::PseudoTerminal::Create(&reason);
  const std::string first = pty ? pty->SlavePath() + "\n" : "error " + reason + "\n";
  if (pty && SendAll(connection, first.data(), first.size())) {
    char buffer[4096];
    for (;;) {
      pollfd fds[2] = {{connection, POLLIN, 0}, {pty->MasterFd(), POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) break;
      if (fds[0].revents) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0 || !WriteAll(pty->MasterFd(), buffer, static_cast<std::size_t>(n))) break;
      }
      if (fds[1].revents) {
        ssize_t n = ::read(pty->MasterFd(), buffer, sizeof buffer);
        if (n <= 0 || !SendAll(connection, buffer, static_cast<std::size_t>(n))) break;
      }
    }
  } else if (!pty) {
    SendAll(connection, first.data(), first.size());
  }
  close(connection);
}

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
    std::thread(Relay, connection).detach();
  }
}
