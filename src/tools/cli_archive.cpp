// pqv120-cli archive: the archive of transfers from the command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_location.h"
#include "archive/archive_store.h"
#include "archive/archive_time.h"
#include "archive/export_file.h"
#include "archive/verify_text.h"
#include "tools/cli_commands.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

using archive::ArchiveStore;
using archive::Entry;

// This is a format string for fprintf: its one %s receives the archive's path, and a literal
// percent sign would have to be written as %%.
constexpr const char* kUsage =
    "Usage: pqv120-cli archive list [--kind download|upload] [--since DATE] [--search TEXT]\n"
    "       pqv120-cli archive show N\n"
    "       pqv120-cli archive export N -o FILE\n"
    "       pqv120-cli archive note N TEXT\n"
    "       pqv120-cli archive verify\n"
    "\n"
    "Every download and upload of this user (the window's and pqv120-cli's) is\n"
    "kept in the archive, the bytes exactly as received. The archive is the file\n"
    "%s.\n"
    "\n"
    "  list      the transfers, newest first: number, time, kind, mode, port,\n"
    "            bytes, result and note; DATE is YYYY-MM-DD [HH:MM[:SS]], local time\n"
    "  show      everything kept about transfer N but its bytes\n"
    "  export    the bytes of transfer N, exactly as received, into FILE\n"
    "  note      sets the note of transfer N (site, job); an empty TEXT clears it\n"
    "  verify    checks that no transfer was changed or removed since it was kept\n"
    "\n"
    "Exit status: 0 on success (verify: the archive is sound), 1 when the archive\n"
    "or the transfer cannot be read or written (verify: a change, a removal or a\n"
    "damaged file was found), 2 for a usage error.\n";

void PrintUsage(std::FILE* to) { std::fprintf(to, kUsage, archive::DefaultArchivePath().c_str()); }

// For mistakes in the arguments: the usage follows the message and the status is 2. Failure() is
// for commands that were understood but could not be carried out, with status 1 and no usage.
int UsageError(const std::string& error) {
  std::fprintf(stderr, "pqv120-cli archive: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

int Failure(const std::string& error) {
  std::fprintf(stderr, "pqv120-cli archive: %s\n", error.c_str());
  return 1;
}

// Eighteen digits are at most 999999999999999999, which fits in 64 bits, so the conversion cannot
// overflow. Zero is refused, which lets Export() use 0 for "no number given yet". Leading zeros
// are accepted: "007" is transfer 7.
bool ParseNumber(const std::string& text, std::int64_t* number) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *number = std::strtoll(text.c_str(), nullptr, 10);
  return *number > 0;
}

// *moved_aside (when given) says whether a damaged file was moved aside.
std::unique_ptr<ArchiveStore> OpenArchive(std::string* error, bool* moved_aside = nullptr) {
  std::string moved_to;
  auto store = ArchiveStore::Open(archive::DefaultArchivePath(), &moved_to, error);
  // The notice goes to stderr, so that stdout carries only what the command itself prints. It
  // appears even when opening fails afterwards and the store is null.
  if (!moved_to.empty()) {
    std::fprintf(stderr, "%s\n%s\n", archive::kNoticeMovedAside, moved_to.c_str());
  }
  if (moved_aside) *moved_aside = !moved_to.empty();
  return store;
}

std::string ResultOf(const Entry& entry) { return entry.Open() ? "(进行中)" : entry.result; }

// All arguments are checked before the archive is opened, so a usage error never touches it. When
// an option is repeated, its last value counts.
int List(const Args& args) {
  archive::ListFilter filter;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Checked before the value is looked for, so that a lone "foo" is reported as unknown and not
    // as lacking a value.
    if (arg != "--kind" && arg != "--since" && arg != "--search") return UsageError("unknown argument '" + arg + "'");
    if (i + 1 >= args.size()) return UsageError(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--kind") {
      if (value != archive::kKindDownload && value != archive::kKindUpload) {
        return UsageError("--kind: '" + value + "' is not download or upload");
      }
      filter.kind = value;
    } else if (arg == "--since") {
      if (!archive::ParseLocalTime(value, &filter.since_ms)) {
        return UsageError("--since: '" + value + "' is not YYYY-MM-DD [HH:MM[:SS]]");
      }
    } else {
      filter.search = value;
    }
  }
  std::string error;
  auto store = OpenArchive(&error);
  if (!store) return Failure(error);
  std::vector<Entry> entries;
  if (!store->List(filter, &entries, &error)) return Failure(error);
  std::string out;
  for (const Entry& entry : entries) {
    // Holds only the columns of the formatted part; result and note can be of any length and are
    // appended to the string, outside this buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%6lld  %s  %-8s  %d  %-5s  %9lld  ", static_cast<long long>(entry.id),
                  archive::LocalTimeText(entry.facts.started_ms).c_str(), entry.facts.kind.c_str(),
                  entry.facts.mode, entry.facts.port.c_str(), static_cast<long long>(entry.byte_count));
    out += line + ResultOf(entry);
    if (!entry.note.empty()) out += "  " + entry.note;
    out += '\n';
  }
  // The list is written only when it is complete, and a write that fails, as to a full disk, turns
  // into status 1.
  return WriteStdout(out) ? 0 : Failure("standard output: write error");
}

int Show(const std::string& number) {
  std::int64_t id = 0;
  if (!ParseNumber(number, &id)) return UsageError("'" + number + "' is not a transfer number");
  std::string error;
  auto store = OpenArchive(&error);
  if (!store) return Failure(error);
  auto entry = store->Get(id, &error);
  if (!entry) return Failure(error);
  std::string out;
  // Adds one line per field, also when the value is empty, so a field without a value can be told
  // from one that was left out.
  auto field = [&](const char* name, const std::string& value) { out += std::string(name) + ": " + value + "\n"; };
  field("number", std::to_string(entry->id));
  field("kind", entry->facts.kind + (entry->facts.upload_kind.empty() ? "" : " " + entry->facts.upload_kind));
  field("started", archive::LocalTimeText(entry->facts.started_ms));
  // An entry still open has no end yet, so its ended_ms is not shown as a time.
  field("ended", entry->Open() ? "" : archive::LocalTimeText(entry->ended_ms));
  field("mode", std::to_string(entry->facts.mode));
  field("port", entry->facts.port);
  field("device", entry->facts.device);
  field("settings", entry->facts.settings);
  field("result", ResultOf(*entry));
  field("bytes", std::to_string(entry->byte_count));
  field("sha256", entry->bytes_sha256);
  // Only uploads have these two, and only their sizes are printed, not their contents.
  if (entry->facts.kind == archive::kKindUpload) {
    field("text", std::to_string(entry->facts.source_text.size()) + " bytes");
    field("records", std::to_string(entry->facts.records.size()) + " bytes");
  }
  field("note", entry->note);
  return WriteStdout(out) ? 0 : Failure("standard output: write error");
}

// The number and -o may come in either order. Once id is set, a second number is no longer tried
// as one and ends as an unknown argument.
int Export(const Args& args) {
  std::int64_t id = 0;
  std::string output;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--output") {
      if (i + 1 >= args.size()) return UsageError(args[i] + " needs a value");
      output = args[++i];
    } else if (id == 0 && ParseNumber(args[i], &id)) {
    } else {
      return UsageError("unknown argument '" + args[i] + "'");
    }
  }
  if (id == 0) return UsageError("the transfer number is missing");
  if (output.empty()) return UsageError("-o FILE is missing");
  std::string error, bytes;
  auto store = OpenArchive(&error);
  if (!store) return Failure(error);
  // Both reads come before the output is written, so an unknown transfer leaves an existing FILE
  // as it was.
  if (!store->Get(id, &error) || !store->Bytes(id, &bytes, &error)) return Failure(error);
  if (!archive::WriteFileReplacing(output, bytes, &error)) return Failure(error);
  return 0;
}

int Note(const Args& args) {
  std::int64_t id = 0;
  // The command's own name counts as one of the three. An empty TEXT is still an argument, so note
  // 3 "" passes and clears the note, while a text with spaces must be quoted to arrive as one.
  if (args.size() != 3) return UsageError("note needs N and TEXT");
  if (!ParseNumber(args[1], &id)) return UsageError("'" + args[1] + "' is not a transfer number");
  std::string error;
  auto store = OpenArchive(&error);
  if (!store) return Failure(error);
  if (!store->SetNote(id, args[2], &error)) return Failure(error);
  return 0;
}

int Verify() {
  std::string error;
  bool moved_aside = false;
  auto store = OpenArchive(&error, &moved_aside);
  if (!store) return Failure(error);
  // OpenArchive() has already printed the notice. The damaged file is no longer at the archive's
  // path, so a check of the store would say nothing about it.
  if (moved_aside) return 1;  // the damaged file was found on opening
  const archive::VerifyReport report = store->Verify();
  std::string text = archive::VerifyText(report);
  // Damage can also come to light only during the full check; the file is then moved aside here.
  if (report.state == archive::VerifyReport::State::kDamaged) {
    // The store is given up before its file is moved, since some systems refuse to rename a file
    // that is open. The report is a separate object and stays valid.
    store.reset();
    const std::string moved_to = ArchiveStore::MoveAside(archive::DefaultArchivePath(), &error);
    // An empty name means the move failed; the reason then takes the place of the notice, below
    // the verdict.
    text += "\n" + (moved_to.empty() ? error : std::string(archive::kNoticeMovedAside) + "\n" + moved_to);
  }
  std::fprintf(report.state == archive::VerifyReport::State::kSound ? stdout : stderr, "%s\n", text.c_str());
  return report.state == archive::VerifyReport::State::kSound ? 0 : 1;
}

}  // namespace

int RunArchive(const Args& args) {
  // Both cases print the usage, but help that was asked for goes to stdout with status 0, and a
  // missing command is an error on stderr with status 2.
  if (tool::WantsHelp(args) || args.empty()) {
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string& command = args[0];
  if (command == "list") return List(args);
  // Show() and Verify() do not see the argument list, so their argument count is checked here; the
  // other commands check their own.
  if (command == "show") return args.size() == 2 ? Show(args[1]) : UsageError("show needs one N");
  if (command == "export") return Export(args);
  if (command == "note") return Note(args);
  if (command == "verify") return args.size() == 1 ? Verify() : UsageError("verify takes no arguments");
  return UsageError("unknown command '" + command + "'");
}

}  // namespace pqv::cli
