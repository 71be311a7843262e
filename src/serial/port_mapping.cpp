/*
 * Reads and rewrites the small text file that maps COM ports to devices, and turns a Windows entry
 * into the path to open. Loading and saving share ParseComLine, so they agree on which lines are
 * mappings. SavePortMapping checks the entries, finds the real file, makes its folder, merges the
 * mapping into the file's present text, writes that to a temporary file and moves it into place.
 * Each of these steps can end the save with false and a text in *reason.
 */
#include "serial/port_mapping.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/system_files.h"
#include "core/utf8_path.h"

namespace pqv {
namespace {

namespace fs = std::filesystem;

// Although this line holds an '=', what stands before it is no COM name, so the parser takes it
// for a foreign line and keeps it.
constexpr std::string_view kNewFileComment =
    "# PQV120: the device that each of COM1 to COM6 opens, one line each as COMn=DEVICE.\n";

// The result points into text. Counting CR as a blank lets files with CR LF line ends give clean
// values.
std::string_view Trim(std::string_view text) {
  const std::string_view blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// A line "COMn=VALUE": the index of COMn and the trimmed value; -1 for any
// other line.
int ParseComLine(std::string_view line, std::string_view* value) {
  // The first '=' divides the line, so a value may hold more of them: "com3 = /dev/a=b" gives
  // index 2 and "/dev/a=b".
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return -1;
  int index = ComPortIndex(Trim(line.substr(0, equals)));
  if (index >= 0) *value = Trim(line.substr(equals + 1));
  return index;
}

// Calls each(line) for every line of text, without its LF.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  // A final LF starts no further line: "a\n\nb\n" gives "a", "" and "b".
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    each(text.substr(0, lf));
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
}

// Goes through u8string because a path's plain string may be in another encoding on Windows.
std::string Utf8Of(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::string SystemReason(const std::string& what, int error) {
  return what + ": " + std::generic_category().message(error);
}

// The whole file; a missing file reads as empty.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason) {
  text->clear();
  std::FILE* file = OpenMappingFile(path, "rb");
  if (!file) {
    if (errno == ENOENT) return true;
    *reason = SystemReason(path, errno);
    return false;
  }
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, n);
  const bool failed = std::ferror(file) != 0;
  // Kept before fclose, which may change errno.
  const int error = errno;
  std::fclose(file);
  if (failed) *reason = SystemReason(path, error);
  return !failed;
}

// Writes text to a new file at path, through to the disk.
bool WriteNewFile(const std::string& path, const std::string& text, std::string* reason) {
  // The x makes opening fail when the file exists, so nothing already there is overwritten.
  std::FILE* file = OpenMappingFile(path, "wbx");
  if (!file) {
    *reason = SystemReason(path, errno);
    return false;
  }
  // The order matters: fflush hands the buffered text to the system, and only then can the sync
  // bring it to the disk.
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  ok = ok && SyncMappingFile(file);
  int error = errno;
  // The file is closed in either case, but an error from closing counts only if none came before,
  // so the first cause is reported.
  if (std::fclose(file) != 0 && ok) ok = false, error = errno;
  if (!ok) *reason = SystemReason(path, error);
  return ok;
}

std::string RandomSuffix() {
  std::random_device source;
  // Eight hexadecimal digits and the closing zero.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(source()));
  return digits;
}

}  // namespace

int ComPortIndex(std::string_view name) {
  if (name.size() != 4) return -1;
  for (int i = 0; i < 3; ++i) {
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'C' (0x43) becomes 'c'
    // (0x63).
    if ((name[i] | 0x20) != "com"[i]) return -1;
  }
  if (name[3] < '1' || name[3] > '0' + kComPortCount) return -1;
  return name[3] - '1';
}

PortMapping ParsePortMapping(std::string_view text) {
  PortMapping mapping;
  ForEachLine(text, [&](std::string_view line) {
    std::string_view value;
    int index = ParseComLine(line, &value);
    // A later line replaces an earlier one even when its value is empty, so "COM1=" after
    // "COM1=/dev/a" leaves COM1 unmapped.
    if (index >= 0) mapping[index] = std::string(value);
  });
  return mapping;
}

// For example, old lines COM1=/dev/a, "# x", COM1=/dev/b saved with COM1 as /dev/c and COM2 as
// /dev/d become COM1=/dev/c, "# x", COM2=/dev/d.
std::string UpdatePortMappingText(std::string_view old_text, const PortMapping& mapping) {
  std::string text = old_text.empty() ? std::string(kNewFileComment) : std::string();
  std::array<bool, kComPortCount> written{};
  auto write = [&](int index) {
    text += "COM" + std::to_string(index + 1) + "=" + mapping[index] + "\n";
    written[index] = true;
  };
  ForEachLine(old_text, [&](std::string_view line) {
    std::string_view value;
    int index = ParseComLine(line, &value);
    if (index < 0) {
      text.append(line);
      // Gives a last line without an LF one, so that a mapping added after it starts on its own
      // line.
      text += '\n';
    } else if (!written[index] && !mapping[index].empty()) {
      write(index);
    }
  });
  for (int index = 0; index < kComPortCount; ++index) {
    if (!written[index] && !mapping[index].empty()) write(index);
  }
  return text;
}

bool LoadPortMapping(const std::string& path, PortMapping* mapping, std::string* reason) {
  std::string text;
  if (!ReadWholeFile(path, &text, reason)) return false;
  *mapping = ParsePortMapping(text);
  return true;
}

bool SavePortMapping(const std::string& path, const PortMapping& mapping, std::string* reason) {
  // All entries are checked before the disk is touched; a bad one leaves the file as it was.
  for (int index = 0; index < kComPortCount; ++index) {
    std::string problem;
    if (!mapping[index].empty() && !CheckMappedDevice(mapping[index], &problem)) {
      *reason = "COM" + std::to_string(index + 1) + ": " + problem;
      return false;
    }
  }
  if (path.empty()) {
    *reason = "there is no folder for the port mapping (the system names no configuration folder)";
    return false;
  }
  std::error_code error;
  fs::path file = PathOfUtf8(path);
  // Replacing a link would cut it from the file it points to.
  const fs::file_type type = fs::symlink_status(file, error).type();
  // A file not there yet is normal at the first save and must not count as an error below.
  if (type == fs::file_type::not_found) error.clear();
  if (type == fs::file_type::symlink) file = fs::weakly_canonical(file, error);
  if (error) {
    *reason = path + ": " + error.message();
    return false;
  }
  // A bare file name has no folder to create.
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), error);
    if (error) {
      *reason = Utf8Of(file.parent_path()) + ": " + error.message();
      return false;
    }
  }
  // Read again now, so that lines written since the mapping was loaded survive.
  std::string old_text;
  // Going on after a failed read would replace the file without its other lines.
  if (!ReadWholeFile(Utf8Of(file), &old_text, reason)) return false;

  // In the same folder, and so on the same file system, where a move can replace the file in one
  // step.
  const std::string temporary = Utf8Of(file) + ".tmp-" + RandomSuffix();
  if (!WriteNewFile(temporary, UpdatePortMappingText(old_text, mapping), reason)) {
    // Removes what was written so far; error only keeps remove from throwing, and *reason still
    // tells of the write.
    fs::remove(PathOfUtf8(temporary), error);
    return false;
  }
  if (!MoveReplacing(PathOfUtf8(temporary), file)) {
    *reason = Utf8Of(file) + ": " + LastSystemFailure().text;
    // Comes after the reason is taken, since removing the file could change the system's last
    // error.
    fs::remove(PathOfUtf8(temporary), error);
    return false;
  }
  return true;
}

bool IsWindowsComName(std::string_view name) {
  // At most three digits can follow, so number stays below 1000 and cannot overflow.
  if (name.size() < 4 || name.size() > 6) return false;
  for (int i = 0; i < 3; ++i) {
    if ((name[i] | 0x20) != "com"[i]) return false;
  }
  int number = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  // Refuses COM0, a leading zero as in COM01, and COM256.
  return name[3] != '0' && number >= 1 && number <= 255;
}

std::string WindowsPortDevice(std::string_view entry, const std::vector<SerialDevice>& present) {
  constexpr std::string_view kDeviceNamespace = "\\\\.\\";
  auto upper = [](std::string_view text) {
    std::string result(text);
    for (char& c : result) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
  };
  // "com9" becomes \\.\COM9.
  if (IsWindowsComName(entry)) return std::string(kDeviceNamespace) + upper(entry);
  if (entry.substr(0, kDeviceNamespace.size()) == kDeviceNamespace) return std::string(entry);
  // Identities are case-blind, as the system compares them.
  const std::string identity = upper(entry);
  for (const SerialDevice& device : present) {
    // Ports without an identity are passed over; otherwise an empty entry would match the first of
    // them.
    if (!device.stable_name.empty() && upper(device.stable_name) == identity) {
      return std::string(kDeviceNamespace) + device.path;
    }
  }
  return {};
}

}  // namespace pqv
