// pqv120-cli archive: the archive of transfers from the command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_location.h"
#include "archive/archive_store.h"
#include "archive/archive_time.h"
#include "archive/export_file.h"
#include "archive/listed_kinds.h"
#include "archive/verify_text.h"
#include "core/utf8_text.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

using archive::ArchiveStore;
using archive::Entry;

void PrintUsage(std::FILE* to) {
  PrintText(to, tool::Say(text::kArchiveUsage, {archive::DefaultArchivePath()}));
}

int UsageError(const std::string& error) {
  Print(stderr, "pqv120-cli archive: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

int Failure(const std::string& error) {
  Print(stderr, "pqv120-cli archive: %s\n", error.c_str());
  return 1;
}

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
  if (!moved_to.empty()) {
    Print(stderr, "%s\n%s\n", Speak(archive::kNoticeMovedAside).c_str(), moved_to.c_str());
  }
  if (moved_aside) *moved_aside = !moved_to.empty();
  return store;
}

std::string ResultOf(const Entry& entry) { return entry.Open() ? "(进行中)" : entry.result; }

// The kind as the window's list shows it, in the user's language.
std::string KindOf(const Entry& entry) {
  const KindTitle title = archive::TitleOfKind(entry.facts);
  return std::string(tool::InUserLanguage(title.english, title.chinese));
}

// How many columns of a console a text takes: a Chinese character two, as
// its two bytes in code page 936.
std::size_t ConsoleColumns(const std::string& utf8) {
  std::string bytes;
  return Utf8ToCp936(utf8, &bytes) ? bytes.size() : utf8.size();
}

int List(const Args& args) {
  archive::ListFilter filter;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg != "--kind" && arg != "--since" && arg != "--search") {
      return UsageError(tool::Say(text::kUnknownArgument, {arg}));
    }
    if (i + 1 >= args.size()) return UsageError(tool::Say(text::kNeedsValue, {arg}));
    const std::string& value = args[++i];
    if (arg == "--kind") {
      if (value != archive::kKindDownload && value != archive::kKindUpload) {
        return UsageError(tool::Say(text::kKindNotDownloadOrUpload, {value}));
      }
      filter.kind = value;
    } else if (arg == "--since") {
      if (!archive::ParseLocalTime(value, &filter.since_ms)) {
        return UsageError(tool::Say(text::kSinceNotADate, {value}));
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
  std::vector<std::string> kinds;
  std::size_t kind_columns = 0;
  for (const Entry& entry : entries) {
    kinds.push_back(KindOf(entry));
    kind_columns = std::max(kind_columns, ConsoleColumns(kinds.back()));
  }
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    char line[160];
    std::snprintf(line, sizeof line, "%6lld  %s  ", static_cast<long long>(entry.id),
                  archive::LocalTimeText(entry.facts.started_ms).c_str());
    out += line + kinds[i] + std::string(kind_columns - ConsoleColumns(kinds[i]), ' ');
    std::snprintf(line, sizeof line, "  %d  %-5s  %9lld  ", entry.facts.mode, entry.facts.port.c_str(),
                  static_cast<long long>(entry.byte_count));
    out += line + ResultOf(entry);
    if (!entry.note.empty()) out += "  " + entry.note;
    out += '\n';
  }
  return PrintText(stdout, out) ? 0 : Failure(tool::Say(text::kCannotWriteStdout));
}

int Show(const std::string& number) {
  std::int64_t id = 0;
  if (!ParseNumber(number, &id)) return UsageError(tool::Say(text::kNotATransferNumber, {number}));
  std::string error;
  auto store = OpenArchive(&error);
  if (!store) return Failure(error);
  auto entry = store->Get(id, &error);
  if (!entry) return Failure(error);
  std::string out;
  auto field = [&](const tool::Text& name, const std::string& value) {
    out += tool::Say(name) + ": " + value + "\n";
  };
  field(text::kFieldNumber, std::to_string(entry->id));
  field(text::kFieldKind, KindOf(*entry));
  field(text::kFieldStarted, archive::LocalTimeText(entry->facts.started_ms));
  field(text::kFieldEnded, entry->Open() ? "" : archive::LocalTimeText(entry->ended_ms));
  field(text::kFieldMode, std::to_string(entry->facts.mode));
  field(text::kFieldPort, entry->facts.port);
  field(text::kFieldDevice, entry->facts.device);
  field(text::kFieldSettings, entry->facts.settings);
  field(text::kFieldResult, ResultOf(*entry));
  field(text::kFieldBytes, std::to_string(entry->byte_count));
  field(text::kFieldSha256, entry->bytes_sha256);
  if (entry->facts.kind == archive::kKindUpload) {
    field(text::kFieldText, tool::Say(text::kByteCount, {std::to_string(entry->facts.source_text.size())}));
    field(text::kFieldRecords, tool::Say(text::kByteCount, {std::to_string(entry->facts.records.size())}));
  }
  field(text::kFieldNote, entry->note);
  return PrintText(stdout, out) ? 0 : Failure(tool::Say(text::kCannotWriteStdout));
}

int Export(const Args& args) {
  std::int64_t id = 0;
  std::string output;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--output") {
      if (i + 1 >= args.size()) return UsageError(tool::Say(text::kNeedsValue, {args[i]}));
      output = args[++i];
    } else if (id == 0 && ParseNumber(args[i], &id)) {
    } else {
      return UsageError(tool::Say(text::kUnknownArgument, {args[i]}));
    }
  }
  if (id == 0) return UsageError(tool::Say(text::kTransferNumberMissing));
  if (output.empty()) return UsageError(tool::Say(text::kArchiveOutMissing));
  std::string error, bytes;
  auto store = OpenArchive(&error);
  if (!store) return Failure(error);
  if (!store->Get(id, &error) || !store->Bytes(id, &bytes, &error)) return Failure(error);
  if (!archive::WriteFileReplacing(output, bytes, &error)) return Failure(error);
  return 0;
}

int Note(const Args& args) {
  std::int64_t id = 0;
  if (args.size() != 3) return UsageError(tool::Say(text::kNoteNeedsNumberAndText));
  if (!ParseNumber(args[1], &id)) return UsageError(tool::Say(text::kNotATransferNumber, {args[1]}));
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
  if (moved_aside) return 1;  // the damaged file was found on opening
  const archive::VerifyReport report = store->Verify();
  std::string text = archive::VerifyText(report);
  if (report.state == archive::VerifyReport::State::kDamaged) {
    store.reset();
    const std::string moved_to = ArchiveStore::MoveAside(archive::DefaultArchivePath(), &error);
    text += "\n" + (moved_to.empty() ? error : Speak(archive::kNoticeMovedAside) + "\n" + moved_to);
  }
  Print(report.state == archive::VerifyReport::State::kSound ? stdout : stderr, "%s\n", text.c_str());
  return report.state == archive::VerifyReport::State::kSound ? 0 : 1;
}

}  // namespace

int RunArchive(const Args& args) {
  if (tool::WantsHelp(args) || args.empty()) {
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string& command = args[0];
  if (command == "list") return List(args);
  if (command == "show") return args.size() == 2 ? Show(args[1]) : UsageError(tool::Say(text::kShowNeedsOneNumber));
  if (command == "export") return Export(args);
  if (command == "note") return Note(args);
  if (command == "verify") return args.size() == 1 ? Verify() : UsageError(tool::Say(text::kVerifyTakesNoArguments));
  return UsageError(tool::Say(text::kUnknownArchiveCommand, {command}));
}

}  // namespace pqv::cli
