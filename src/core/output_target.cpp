/*
 * Decides whether a path can be written as a file, and words each refusal as a reason and a hint
 * in the chosen language. PlanOutputFile fills a target with one member, checks the name and then
 * the member against the file system. What is found there, the resolved path and whether a file
 * exists, is stored in the member for later steps. The checks only look; they create and change
 * nothing on disk.
 */
#include "core/output_target.h"

#include <filesystem>
#include <system_error>

#include "core/language_text.h"
#include "core/utf8_path.h"

namespace pqv {
namespace {

namespace fs = std::filesystem;

// why is put into the chosen language here, but what goes in unchanged, so callers pass it already
// worded.
std::string Refusal(const std::string& path, const Text& why, const std::string& what) {
  return Speak({"cannot write %1: %2\n%3", "无法写入 %1: %2\n%3"}, {path, Speak(why), what});
}

std::string NameHint(const std::string& folder, const std::string& extension) {
  return Speak({"Give the name of the file to write, for example %1points%2.",
                "请给出要写的文件名, 例如 %1点位%2。"},
               {folder, extension});
}

constexpr Text kFileHint{"Give the name of the file to write.", "请给出要写的文件的名字。"};

}  // namespace

bool CheckOutputMember(OutputMember* member, std::string* error, bool replacing) {
  const std::string& shown = member->shown;
  // Puts the example inside the folder that was named: shown "out" with ".txt" gives
  // "out/points.txt" in English.
  const std::string name_hint = NameHint(shown + "/", member->extension);
  const fs::path path = PathOfUtf8(member->path);
  std::error_code failed;
  // symlink_status does not follow a link, so the link is noticed before status replaces the type
  // with that of its destination. A link leading nowhere then arrives as not_found with link still
  // true.
  fs::file_status status = fs::symlink_status(path, failed);
  const bool link = fs::is_symlink(status);
  if (link) status = fs::status(path, failed);
  switch (status.type()) {
    case fs::file_type::not_found: {
      if (link) {
        *error = Refusal(shown, {"This is a link to a file that does not exist.", "这是一个链接, 它指向的文件不存在。"},
                         Speak({"Give the file the link points to, or another name.", "请给出链接所指的文件, 或另一个文件名。"}));
        return false;
      }
      fs::path folder = path.parent_path();
      // A bare name such as "a.txt" has an empty parent path, which stands for the current folder.
      if (folder.empty()) folder = ".";
      if (!fs::is_directory(folder, failed)) {
        *error = Refusal(shown, {"The folder to save into is not there.", "找不到要保存到的文件夹。"},
                         Speak({"Create the folder first, or choose another place.", "请先创建该文件夹, 或换一个位置。"}));
        return false;
      }
      return true;
    }
    case fs::file_type::regular: {
      if (link) {
        const fs::path real = fs::canonical(path, failed);
        if (failed) {
          *error = Refusal(shown, {"The file the link points to cannot be found.", "无法找到链接所指的文件。"},
                           Speak({"Give the file itself.", "请直接给出该文件。"}));
          return false;
        }
        // From here on path names the file itself, so replacing it leaves the link in place; shown
        // keeps the user's wording for messages.
        member->path = Utf8OfPath(real);
      }
      // Kept as the user marked it, as saving a document keeps it.
      if (replacing && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        *error = Refusal(shown, {"The file is read-only.", "该文件是只读的。"},
                         Speak({"Clear its read-only mark first, or choose another name.", "请先去掉它的只读属性, 或换一个文件名。"}));
        return false;
      }
      // Set here but not cleared on the other paths, so a member must come in with exists false.
      member->exists = true;
      return true;
    }
    case fs::file_type::directory:
      *error = Refusal(shown,
                       link ? Text{"This is a link to a folder, not a file.", "这是指向文件夹的链接, 不是文件。"}
                            : Text{"This is a folder, not a file.", "这是一个文件夹, 不是文件。"},
                       name_hint);
      return false;
    case fs::file_type::block:
    case fs::file_type::character:
      *error = Refusal(shown,
                       link ? Text{"This is a link to a device, not a file.", "这是指向设备的链接, 不是文件。"}
                            : Text{"This is a device, not a file.", "这是一个设备, 不是文件。"},
                       Speak(kFileHint));
      return false;
    // Pipes and sockets land here too, with failed clear, and get the plain-file refusal.
    default:
      // No type at all: the place could not be looked at.
      *error = failed ? Refusal(shown, {"The place cannot be looked at.", "无法查看该位置。"},
                                Speak({"System message: %1", "系统信息: %1"}, {failed.message()}))
                      : Refusal(shown, {"This is not a plain file.", "这不是一个普通文件。"}, Speak(kFileHint));
      return false;
  }
}

bool CheckOutputName(const std::string& out, const std::string& extension, std::string* error) {
  // Emptiness is tested first because back() needs at least one character. On Windows the filename
  // test also catches a bare drive such as "C:", and the last test a trailing backslash.
  if (out.empty() || out.back() == '/' || fs::path(PathOfUtf8(out)).filename().empty() ||
      out.back() == fs::path::preferred_separator) {
    *error = Refusal(out, {"There is no file name.", "没有文件名。"}, NameHint(out, extension));
    return false;
  }
  return true;
}

bool PlanOutputFile(const std::string& out, const std::string& extension, OutputTarget* target,
                    std::string* error) {
  // Filled before the checks, so a refused target still holds the name and its member. A refused
  // name ends the checks before the file system is looked at.
  target->named = out;
  target->members = {{out, out, extension}};
  return CheckOutputName(out, extension, error) && CheckOutputMember(&target->members.front(), error);
}

// Goes by the exists flags alone, so the members must have been through CheckOutputMember first.
std::vector<std::string> ExistingOutputFiles(const OutputTarget& target) {
  std::vector<std::string> existing;
  for (const OutputMember& member : target.members) {
    if (member.exists) existing.push_back(member.shown);
  }
  return existing;
}

}  // namespace pqv
