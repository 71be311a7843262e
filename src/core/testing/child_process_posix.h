// The POSIX ChildProcess (see child_process.h): posix_spawn, poll and waitpid.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace pqv::test {

// Owns one child process and the read ends of its two output pipes. The constructor starts the
// child; ReadLine and Finish gather output through Collect, which reads both pipes so that neither
// fills up unnoticed while the other is awaited. pid_ above zero means a child not yet reaped, and
// the destructor kills such a child. Copying is off because two owners would close and reap twice.
class ChildProcess {
 public:
  // extra_env: "NAME=value" entries added to the test's own environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extra_env = {},
               const std::string& stdin_path = "/dev/null") {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child has no use for the read ends; they belong to the parent.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<std::string> argv_strings = {program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argv_strings, so that vector must be complete before this loop and
    // outlive the spawn call. The same holds for env_strings below.
    for (std::string& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_strings(extra_env);
    // Order decides here: a locale in extra_env comes before this one, and this one before the
    // caller's own.
    env_strings.push_back(kToolLocale);
    for (char** e = environ; *e; ++e) env_strings.push_back(*e);  // the first of a name wins
    std::vector<char*> envp;
    for (std::string& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    // posix_spawn returns an error number instead of setting errno, and takes program as a path
    // without searching PATH.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or the pipes would never report their end after the
    // child exits.
    close(out[1]);
    close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
  }

  ~ChildProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      // Collects the killed child so that it does not remain as a zombie.
      waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0) close(out_fd_);
    if (err_fd_ >= 0) close(err_fd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Turns false again after Finish, which resets pid_.
  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

  // The first line of standard output, without its LF; empty when none came
  // within the time-out.
  std::string ReadLine(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t lf;
    // Looks at the text already gathered first, so a line that came with an earlier read is
    // returned without waiting.
    while ((lf = out_.find('\n')) == std::string::npos) {
      if (!Collect(deadline)) return {};
    }
    std::string line = out_.substr(0, lf);
    // The line is taken out of the buffer, so Out() later holds just what follows it. A last piece
    // without an LF is not returned here but stays in Out().
    out_.erase(0, lf + 1);
    return line;
  }

  // Waits for the end and returns the exit status, or -1 when the program did
  // not end in time (it is killed then). 128 + n for a signal n.
  int Finish(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The pipes are emptied before the exit is awaited: a child blocked on a full pipe would never
    // end.
    while (out_fd_ >= 0 || err_fd_ >= 0) {
      if (!Collect(deadline)) break;
    }
    int status = 0;
    for (;;) {
      // The pipes may close before the process is gone, so the exit is polled every 10 ms until
      // the deadline.
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // The child has been reaped, and its id may be given to another process; clearing it keeps
        // Signal and the destructor from hitting that one.
        pid_ = -1;
        return -1;
      }
      usleep(10000);
    }
    pid_ = -1;
    // A child ended by SIGKILL (9) from elsewhere gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  // Takes what the pipes hold; false when the deadline passed or both ended.
  bool Collect(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Less than a whole millisecond left is cut to zero and counts as passed.
    if (left.count() <= 0 || (out_fd_ < 0 && err_fd_ < 0)) return false;
    // A closed pipe has the descriptor -1, which poll ignores, so one pipe can end while the other
    // is still read.
    pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
    Drain(fds[0], &out_fd_, &out_);
    Drain(fds[1], &err_fd_, &err_);
    return true;
  }
  static void Drain(const pollfd& p, int* fd, std::string* into) {
    // POLLHUP has to be accepted too: a pipe that ended with no data left may report that alone,
    // and the read is what finds the end.
    if (*fd < 0 || !(p.revents & (POLLIN | POLLHUP))) return;
    char buffer[4096];
    // Takes at most 4096 bytes a call; the remainder makes the next poll return at once.
    ssize_t n = read(*fd, buffer, sizeof buffer);
    if (n > 0) {
      into->append(buffer, static_cast<std::size_t>(n));
    } else {
      // Zero bytes mean the writers are gone, and a read error is treated alike. The -1 tells
      // Collect and Finish that this pipe is done and keeps the destructor from closing it again.
      close(*fd);
      *fd = -1;
    }
  }

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
};

}  // namespace pqv::test
