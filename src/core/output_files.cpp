#include "core/output_files.h"

#include <random>
#include <system_error>
#include <vector>

#include "core/file_size_signal.h"
#include "core/running_process.h"
#include "core/language_text.h"
#include "core/system_files.h"
#include "core/utf8_path.h"

namespace pqv {
namespace {

namespace fs = std::filesystem;

std::string RandomSuffix() {
  static std::random_device random;
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kDigits[random() % 36];
  return suffix;
}

// The temporary folders of earlier writes to the same file whose program no
// longer runs (killed, or out of power): named "<prefix><process id>-<random>".
void RemoveAbandoned(const fs::path& parent, const std::string& prefix) {
  std::error_code failed;
  for (fs::directory_iterator entry(parent, failed), end; !failed && entry != end;
       entry.increment(failed)) {
    const std::string name = Utf8OfPath(entry->path().filename());
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 18 ||
        rest.find_first_not_of("0123456789") != dash) {
      continue;
    }
    std::error_code ignored;
    // Only a folder, never what a link points to.
    if (!fs::is_directory(fs::symlink_status(entry->path(), ignored))) continue;
    if (!ProcessRunning(std::stol(rest.substr(0, dash)))) fs::remove_all(entry->path(), ignored);
  }
}

}  // namespace

OutputFiles::~OutputFiles() {
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

bool OutputFiles::Begin(std::string* error) {
  const OutputMember& main = target_.members.front();
  const fs::path path = PathOfUtf8(main.path);
  const fs::path parent = path.parent_path();
  // Hidden where a leading dot hides, and named after the file it is for
  // and the program writing it.
  const std::string prefix = "." + Utf8OfPath(path.filename()) + ".pqv120-";
  const std::string name = prefix + std::to_string(CurrentProcessId()) + "-";
  IgnoreFileSizeSignal();
  RemoveAbandoned(parent.empty() ? fs::path(".") : parent, prefix);
  std::error_code failed;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const fs::path folder = parent / PathOfUtf8(name + RandomSuffix());
    if (fs::create_directory(folder, failed)) {
      folder_ = folder;
      return true;
    }
    if (failed) break;  // there, but not made by us: try another name
  }
  *error = WriteFailureMessage(main.shown, FailureOf(failed));
  return false;
}

std::string OutputFiles::Folder() const { return Utf8OfPath(folder_); }

std::string OutputFiles::WriterPath() const {
  return Utf8OfPath(Written(target_.members.front()));
}

fs::path OutputFiles::Written(const OutputMember& member) const {
  return folder_ / PathOfUtf8("points" + member.extension);
}

fs::path OutputFiles::Kept(size_t index) const {
  return folder_ / ("replaced-" + std::to_string(index));
}

bool OutputFiles::Commit(std::string* error) {
  const std::vector<OutputMember>& members = target_.members;
  std::error_code failed;
  if (!fs::is_regular_file(Written(members.front()), failed)) {
    *error = Speak({"cannot write %1: the export wrote no file.", "无法写入 %1: 导出没有写出文件。"},
                   {members.front().shown});
    return false;
  }
  for (const OutputMember& member : members) {
    if (member.exists && fs::exists(Written(member), failed)) {
      KeepPermissions(PathOfUtf8(member.path), Written(member));
    }
  }
  // One file replaces the other in one step.
  if (members.size() == 1) {
    if (MoveReplacing(Written(members.front()), PathOfUtf8(members.front().path))) return true;
    *error = WriteFailureMessage(members.front().shown, LastSystemFailure());
    return false;
  }

  // A set: the old files are moved aside into the folder, the new ones into
  // their place; a failure undoes the moves made, in reverse.
  struct Move {
    fs::path from, to;
  };
  std::vector<Move> done;
  auto undo = [&] {
    for (auto move = done.rbegin(); move != done.rend(); ++move) MoveReplacing(move->to, move->from);
  };
  auto move = [&](const fs::path& from, const fs::path& to, const OutputMember& member) {
    if (MoveReplacing(from, to)) {
      done.push_back({from, to});
      return true;
    }
    *error = WriteFailureMessage(member.shown, LastSystemFailure());
    undo();
    return false;
  };
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].exists && !move(PathOfUtf8(members[i].path), Kept(i), members[i])) return false;
  }
  for (const OutputMember& member : members) {
    if (fs::exists(Written(member), failed) &&
        !move(Written(member), PathOfUtf8(member.path), member)) {
      return false;
    }
  }
  return true;
}

}  // namespace pqv
