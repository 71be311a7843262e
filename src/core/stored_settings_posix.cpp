#include "core/stored_settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/system_files.h"

namespace pqv {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

// Qt's per-user settings file of the program: in the XDG configuration
// folder (XDG_CONFIG_HOME when it is an absolute path, else ~/.config), as
// Qt finds it.
std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && *home ? home : "") + "/.config";
  }
  return folder + "/Orvantis/TotalStation.conf";
}

// The file's text, "" where there is none; nullopt when it is there but
// cannot be read, and so must not be written over.
std::optional<std::string> TextOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 && errno == ENOENT) return "";
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return text.str();
}

std::string SettingsFileText() { return TextOf(SettingsFilePath()).value_or(""); }

std::string ProgramName() {
  char link[PATH_MAX];
  const ssize_t size = readlink("/proc/self/exe", link, sizeof link);
  return size > 0 ? fs::path(std::string(link, static_cast<std::size_t>(size))).filename().string() : "";
}

std::string HostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// Qt's lock of a settings file while it writes it (QLockFile): FILE.lock,
// made only when not there, holding an flock and "PID\nPROGRAM\nHOST\n". One
// left by a program that is gone (on this host) or older than Qt's 30
// seconds is stale: Qt takes it away when it can flock it, and so does this.
class SettingsLock {
 public:
  explicit SettingsLock(std::string path) : path_(std::move(path)) {}
  ~SettingsLock() {
    if (fd_ < 0) return;
    close(fd_);
    unlink(path_.c_str());
  }
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  // Qt waits as long as it takes; a command-line tool gives up after
  // timeout, leaving the store as it was.
  bool Take(std::chrono::milliseconds timeout) {
    const auto until = steady_clock::now() + timeout;
    for (;;) {
      fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        flock(fd_, LOCK_EX | LOCK_NB);
        const std::string info = std::to_string(getpid()) + "\n" + ProgramName() + "\n" + HostName() + "\n";
        if (write(fd_, info.data(), info.size()) == static_cast<ssize_t>(info.size())) return true;
        close(fd_);
        fd_ = -1;
        unlink(path_.c_str());
        return false;
      }
      if (errno != EEXIST) return false;
      if (!(Stale() && RemoveStale()) && steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  bool Stale() const {
    std::istringstream info(TextOf(path_).value_or(""));
    std::string pid, program, host;
    std::getline(info, pid);
    std::getline(info, program);
    std::getline(info, host);
    char* end = nullptr;
    const long number = std::strtol(pid.c_str(), &end, 10);
    if (number > 0 && *end == '\0' && (host.empty() || host == HostName())) {
      if (kill(static_cast<pid_t>(number), 0) != 0 && errno == ESRCH) return true;
    }
    struct stat status {};
    if (stat(path_.c_str(), &status) != 0) return false;
    const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(status.st_mtime);
    return age > std::chrono::seconds(30) || age < -std::chrono::seconds(30);
  }

  // Only while no one holds its flock: a live Qt holds it.
  bool RemoveStale() const {
    const int fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool removed = flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path_.c_str()) == 0;
    close(fd);
    return removed;
  }

  std::string path_;
  int fd_ = -1;
};

// Writes text beside path and moves it into place: a replaced file keeps its
// permissions, a new one gets the owner's reading and writing and everyone's
// reading, as Qt gives it.
bool ReplaceFile(const fs::path& path, const std::string& text) {
  fs::path temporary = path;
  temporary += ".new-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat old {};
  const bool replacing = stat(path.c_str(), &old) == 0;
  struct stat made {};
  fstat(fd, &made);
  fchmod(fd, replacing ? (old.st_mode & 07777) : (made.st_mode & 07777) | 0644);
  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    written = n > 0 || (n < 0 && errno == EINTR);
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  written = fsync(fd) == 0 && written;
  written = close(fd) == 0 && written;
  if (!written || !MoveReplacing(temporary, path)) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

CommSettings ReadStoredCommSettings() { return CommSettingsOfSettingsFile(SettingsFileText()); }

std::string ReadStoredCodeTableChoice() { return ReadStoredString("LineWork", "code_table").value_or(""); }

std::optional<std::string> ReadStoredString(std::string_view group, std::string_view key) {
  return SettingsFileString(SettingsFileText(), group, key);
}

bool WriteStoredStrings(std::string_view group, const std::vector<StoredString>& values) {
  const fs::path path = SettingsFilePath();
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  SettingsLock lock(path.string() + ".lock");
  if (!lock.Take(std::chrono::seconds(10))) return false;
  // A link is followed to its file, as Qt writes it.
  std::error_code no_link;
  const fs::path target = fs::is_symlink(path, no_link) ? fs::canonical(path, error) : path;
  if (error) return false;
  const std::optional<std::string> old = TextOf(target.string());
  if (!old) return false;
  const std::optional<std::string> text = SettingsFileWithStrings(*old, group, values);
  return text && ReplaceFile(target, *text);
}

}  // namespace pqv
