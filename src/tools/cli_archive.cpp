// pqv120-cli archive: the archive of transfers from the command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_location.h"
#include "archive/archive_store.h"
#include "archive/archive_time.h"
#include "archive/bag_reader.h"
#include "archive/bag_writer.h"
#include "archive/export_file.h"
#include "archive/listed_kinds.h"
#include "archive/stored_facts.h"
#include "archive/verify_text.h"
#include "core/utf8_text.h"
#include "core/version.h"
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

// For wrong arguments: the reason and then the usage go to standard error. It returns exit status
// 2, so that a command can end with "return UsageError(...)".
int UsageError(const std::string& error) {
  Print(stderr, "pqv120-cli archive: %s\n\n", error.c_str());
  PrintUsage(stderr);
  return 2;
}

// For work that failed although the arguments were right: exit status 1 and no usage. Verify and
// VerifySeal print the same line themselves where they need status 2.
int Failure(const std::string& error) {
  Print(stderr, "pqv120-cli archive: %s\n", error.c_str());
  return 1;
}

// Takes decimal digits only, without sign or blanks. At most 18 of them are allowed, because the
// largest such number, 999999999999999999, still fits in 64 bits, so strtoll cannot overflow.
bool ParseNumber(const std::string& text, std::int64_t* number) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *number = std::strtoll(text.c_str(), nullptr, 10);
  // Zero is refused, which lets Export use 0 for "no number given yet". *number is already set
  // here: "0" stores 0 and returns false.
  return *number > 0;
}

// For writing: made when missing, a damaged file moved aside.
std::unique_ptr<ArchiveStore> OpenArchive(std::string* error) {
  std::string moved_to;
  auto store = ArchiveStore::Open(archive::DefaultArchivePath(), &moved_to, error);
  // Said on standard error whether or not a store was opened, so the user learns where the old
  // file went and standard output stays free for results.
  if (!moved_to.empty()) {
    Print(stderr, "%s\n%s\n", Speak(archive::kNoticeMovedAside).c_str(), moved_to.c_str());
  }
  return store;
}

// For reading only: nothing is made, moved or closed. *missing: no archive yet.
std::unique_ptr<ArchiveStore> OpenToRead(std::string* error, bool* missing = nullptr, bool* damaged = nullptr) {
  // The flags go through locals, so that a caller may leave out either pointer.
  bool no_archive = false, bad_file = false;
  auto store = ArchiveStore::OpenToRead(archive::DefaultArchivePath(), error, &no_archive, &bad_file);
  if (missing) *missing = no_archive;
  if (damaged) *damaged = bad_file;
  return store;
}

// A column of the list: text padded with spaces to width, never cut.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  // The sizes are unsigned, so the comparison must come before the subtraction: a text longer than
  // width would otherwise ask for a huge number of spaces. Padded("7", 6, true) gives five spaces
  // and "7"; a text of 6 or more bytes comes back unchanged.
  const std::string spaces(text.size() < width ? width - text.size() : 0, ' ');
  return right ? spaces + text : text + spaces;
}

// A fact as the archive stored it, in the user's language where it is one of
// the archive's own.
std::string Shown(const std::string& stored) { return archive::ShownFact(stored, tool::UserLanguage()); }

std::string ResultOf(const Entry& entry) {
  // Asked before Open(), so that an abandoned transfer reads as interrupted and not as still
  // running. Only an entry that is neither gets its stored result, with the held text in brackets
  // if there is one.
  if (archive::Abandoned(entry)) return tool::Say(archive::kFactInterrupted);
  if (entry.Open()) return tool::Say(text::kRunning);
  const std::string result = Shown(entry.result), held = archive::HeldText(entry);
  return held.empty() ? result : result + " (" + held + ")";
}

// --kind, --since or --search at args[*i] into *filter, *i on its value:
// nullopt when args[*i] is none of them, else "" or what is wrong.
std::optional<std::string> TakeFilterOption(const Args& args, std::size_t* i, archive::ListFilter* filter) {
  const std::string& arg = args[*i];
  // *i is left alone here, so the caller can still try args[*i] as something else or name it in
  // its error message.
  if (arg != "--kind" && arg != "--since" && arg != "--search") return std::nullopt;
  if (*i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {arg});
  // The next argument is the value whatever it looks like, even one starting with "--". An option
  // given twice overwrites its first value: "--kind download --kind upload" filters for uploads.
  const std::string& value = args[++*i];
  if (arg == "--kind") {
    // The value is compared with the stored kind names, not with the translated titles that KindOf
    // prints.
    if (value != archive::kKindDownload && value != archive::kKindUpload) {
      return tool::Say(text::kKindNotDownloadOrUpload, {value});
    }
    filter->kind = value;
  } else if (arg == "--since") {
    if (!archive::ParseLocalTime(value, &filter->since_ms)) return tool::Say(text::kSinceNotADate, {value});
  } else {
    filter->search = value;
  }
  return "";
}

// The kind as the window's list shows it, in the user's language.
std::string KindOf(const Entry& entry) {
  const KindTitle title = archive::TitleOfKind(entry.facts);
  return std::string(tool::InUserLanguage(title.english, title.chinese));
}

// How many columns of a console a text takes: a Chinese character two, as
// its two bytes in code page 936.
std::size_t ConsoleColumns(const std::string& utf8) {
  // A two-character Chinese title counts 4 columns, though it has 6 bytes in UTF-8. A text that
  // code page 936 cannot hold falls back to its UTF-8 length.
  std::string bytes;
  return Utf8ToCp936(utf8, &bytes) ? bytes.size() : utf8.size();
}

// Reads the filter options, fetches the matching entries and prints one line for each. Errors in
// the arguments are reported before the archive is opened.
int List(const Args& args) {
  archive::ListFilter filter;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::optional<std::string> taken = TakeFilterOption(args, &i, &filter);
    // nullopt means no filter option, and list knows no other argument. An empty string means the
    // option was taken, and i already stands on its value.
    if (!taken) return UsageError(tool::Say(text::kUnknownArgument, {args[i]}));
    if (!taken->empty()) return UsageError(*taken);
  }
  std::string error;
  bool missing = false;
  auto store = OpenToRead(&error, &missing);
  // No archive yet counts as an empty list: nothing is printed and the status is 0.
  if (!store) return missing ? 0 : Failure(error);
  std::vector<Entry> entries;
  if (!store->List(filter, &entries, &error)) return Failure(error);
  std::vector<std::string> kinds;
  // The width of the kind column depends on the language and the entries, so the widest title has
  // to be known before the first line is put together.
  std::size_t kind_columns = 0;
  for (const Entry& entry : entries) {
    kinds.push_back(KindOf(entry));
    kind_columns = std::max(kind_columns, ConsoleColumns(kinds.back()));
  }
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    // The kind is padded by console columns, not with Padded, which counts bytes and would
    // misalign Chinese titles. With a widest title of 8 columns, one of 4 gets 4 spaces more. The
    // note comes last because its length is not limited here.
    out += Padded(std::to_string(entry.id), 6, true) + "  " + archive::LocalTimeText(entry.facts.started_ms) + "  " +
           kinds[i] + std::string(kind_columns - ConsoleColumns(kinds[i]), ' ') + "  " +
           std::to_string(entry.facts.mode) + "  " + Padded(entry.facts.port, 5, false) + "  " +
           Padded(std::to_string(entry.byte_count), 9, true) + "  " + ResultOf(entry);
    if (!entry.note.empty()) out += "  " + entry.note;
    out += '\n';
  }
  // The text is written in one go, so that a failed write, such as to a full disk, gives status 1
  // instead of passing for a complete list.
  return PrintText(stdout, out) ? 0 : Failure(tool::Say(text::kCannotWriteStdout));
}

// Prints one transfer as "name: value" lines. Unlike List, it treats a missing archive as a
// failure, since the transfer asked for cannot be there.
int Show(const std::string& number) {
  std::int64_t id = 0;
  if (!ParseNumber(number, &id)) return UsageError(tool::Say(text::kNotATransferNumber, {number}));
  std::string error;
  auto store = OpenToRead(&error);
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
  // An entry still open has no end and no seal. Both lines are printed with an empty value, so the
  // lines stay the same for every entry of a kind.
  field(text::kFieldEnded, entry->Open() ? "" : archive::LocalTimeText(entry->ended_ms));
  field(text::kFieldMode, std::to_string(entry->facts.mode));
  field(text::kFieldPort, entry->facts.port);
  field(text::kFieldDevice, entry->facts.device);
  field(text::kFieldSettings, Shown(entry->facts.settings));
  field(text::kFieldResult, ResultOf(*entry));
  field(text::kFieldBytes, std::to_string(entry->byte_count));
  field(text::kFieldSha256, entry->bytes_sha256);
  field(text::kFieldSeal, entry->Open() ? "" : tool::Say(text::kSealOf, {archive::ShortSeal(*entry), std::to_string(entry->seal)}));
  // Only an upload has a source text and records; their sizes are shown, not their contents.
  if (entry->facts.kind == archive::kKindUpload) {
    field(text::kFieldText, tool::Say(text::kByteCount, {std::to_string(entry->facts.source_text.size())}));
    field(text::kFieldRecords, tool::Say(text::kByteCount, {std::to_string(entry->facts.records.size())}));
  }
  field(text::kFieldNote, entry->note);
  if (!entry->facts.origin.empty()) field(text::kFieldOrigin, Shown(entry->facts.origin));
  return PrintText(stdout, out) ? 0 : Failure(tool::Say(text::kCannotWriteStdout));
}

// Writes the stored bytes of one transfer to a file. The number and -o may come in either order,
// and both are checked before the archive is opened.
int Export(const Args& args) {
  std::int64_t id = 0;
  std::string output;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--output") {
      if (i + 1 >= args.size()) return UsageError(tool::Say(text::kNeedsValue, {args[i]}));
      // If -o is repeated, the last one counts.
      output = args[++i];
    } else if (id == 0 && ParseNumber(args[i], &id)) {
    } else {
      return UsageError(tool::Say(text::kUnknownArgument, {args[i]}));
    }
  }
  if (id == 0) return UsageError(tool::Say(text::kTransferNumberMissing));
  if (output.empty()) return UsageError(tool::Say(text::kArchiveOutMissing));
  std::string error, bytes;
  auto store = OpenToRead(&error);
  if (!store) return Failure(error);
  // Both must succeed before the output is touched, so an unknown number leaves an existing file
  // as it was.
  if (!store->Get(id, &error) || !store->Bytes(id, &bytes, &error)) return Failure(error);
  if (!archive::WriteFileReplacing(output, bytes, &error)) return Failure(error);
  return 0;
}

// The text has to be a single argument, so one with blanks needs quotes in the shell. The store is
// opened for writing, which makes a missing archive and moves a damaged one aside.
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

// Exit status 0 sound, 1 damaged, removed or changed, 2 not to be read.
int Verify() {
  const std::string path = archive::DefaultArchivePath();
  std::string error;
  bool missing = false, damaged = false;
  auto store = OpenToRead(&error, &missing, &damaged);
  archive::VerifyReport report;
  if (store) {
    report = store->Verify();
    // Closes the store before MoveAside below may move its file.
    store.reset();
  } else if (missing) {
    // A missing file is not taken as sound here; VerifyAbsent decides what the absence means.
    report = ArchiveStore::VerifyAbsent(path);
  } else if (damaged) {
    // The file could not be opened because of its damage, so the report is filled in by hand and
    // takes the same way as one from Verify().
    report.state = archive::VerifyReport::State::kDamaged;
    report.detail = error;
  } else {
    Print(stderr, "pqv120-cli archive: %s\n", error.c_str());
    // Neither missing nor damaged, for example a folder in the file's place. Nothing can be said
    // about the archive, hence 2 and not the 1 of Failure().
    return 2;
  }
  std::string text = archive::VerifyText(report);
  if (report.state == archive::VerifyReport::State::kDamaged) {
    // Only a damaged file is moved; one with entries changed or removed stays where it is. If the
    // move fails, moved_to is empty and the reason is printed in its place.
    const std::string moved_to = ArchiveStore::MoveAside(path, &error);
    text += "\n" + (moved_to.empty() ? error : Speak(archive::kNoticeMovedAside) + "\n" + moved_to);
  }
  const bool sound = report.state == archive::VerifyReport::State::kSound;
  Print(sound ? stdout : stderr, "%s\n", text.c_str());
  return sound ? 0 : 1;
}

// Whether the entry sealed with seal stands as it was sealed: it and every
// entry before it in the chain unchanged.
int VerifySeal(const std::string& seal) {
  std::string error;
  auto store = OpenToRead(&error);
  if (!store) {
    Print(stderr, "pqv120-cli archive: %s\n", error.c_str());
    return 2;
  }
  const std::optional<Entry> entry = store->FindSeal(seal, &error);
  // A seal that no entry has gives status 1; 2 is kept for an archive that cannot be opened.
  if (!entry) return Failure(error);
  const archive::VerifyReport report = store->Verify();
  // Trouble later in the chain does not matter to this seal: with report.checked at 2, seal 2
  // stands and seal 3 does not. In a damaged file no seal stands, whatever the count.
  const bool stands = report.state != archive::VerifyReport::State::kDamaged && report.checked >= entry->seal;
  const std::string said = tool::Say(stands ? text::kSealStands : text::kSealBroken,
                                     {seal, std::to_string(entry->id), archive::LocalTimeText(entry->ended_ms)});
  Print(stands ? stdout : stderr, "%s\n", said.c_str());
  if (!stands) Print(stderr, "%s\n", archive::VerifyText(report).c_str());
  return stands ? 0 : 1;
}

// Without arguments the whole archive is checked, with --seal and a value just the chain up to
// that seal. "--seal" without its value is a usage error, status 2.
int VerifyCommand(const Args& args) {
  if (args.size() == 1) return Verify();
  if (args.size() == 3 && args[1] == "--seal") return VerifySeal(args[2]);
  return UsageError(tool::Say(text::kVerifyTakesOnlySeal));
}

// Writes chosen transfers to a bag: those numbered on the command line or, when none is, those the
// filter lets through.
int Bag(const Args& args) {
  archive::ListFilter filter;
  std::vector<std::int64_t> ids;
  std::string output;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::int64_t id = 0;
    // Tried first because it also moves i past the option's value, so that in "--search 12" the 12
    // is not taken for a transfer number.
    if (const std::optional<std::string> taken = TakeFilterOption(args, &i, &filter)) {
      if (!taken->empty()) return UsageError(*taken);
    } else if (args[i] == "-o" || args[i] == "--output") {
      if (i + 1 >= args.size()) return UsageError(tool::Say(text::kNeedsValue, {args[i]}));
      output = args[++i];
    } else if (ParseNumber(args[i], &id)) {
      ids.push_back(id);
    } else {
      return UsageError(tool::Say(text::kUnknownArgument, {args[i]}));
    }
  }
  if (output.empty()) return UsageError(tool::Say(text::kBagOutMissing));
  std::string error;
  auto store = OpenToRead(&error);
  if (!store) return Failure(error);
  if (ids.empty()) {
    std::vector<Entry> entries;
    if (!store->List(filter, &entries, &error)) return Failure(error);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) ids.push_back(entry->id);  // oldest first
  }
  archive::BagWritten written;
  if (!archive::WriteBag(*store, ids, output, std::string("pqv120-cli ") + kVersion, &written, &error)) {
    return Failure(error);
  }
  std::string said = tool::Say(text::kBagWritten, {std::to_string(written.transfers), output});
  // Transfers left out because they are still open are mentioned, but the command still succeeds.
  if (written.left_open > 0) said += "\n" + tool::Say(text::kBagLeftOpen, {std::to_string(written.left_open)});
  return PrintText(stdout, said + "\n") ? 0 : Failure(tool::Say(text::kCannotWriteStdout));
}

// Takes over the transfers of a bag folder and says how many were added and how many the archive
// already had. It writes, so the archive is made when missing.
int ImportBag(const Args& args) {
  if (args.size() != 2) return UsageError(tool::Say(text::kImportBagNeedsOneFolder));
  std::string error;
  auto store = OpenArchive(&error);
  if (!store) return Failure(error);
  archive::BagTaken taken;
  if (!archive::ImportBag(*store, args[1], &taken, &error)) return Failure(error);
  const std::string said =
      tool::Say(text::kBagTaken, {std::to_string(taken.added), std::to_string(taken.already), args[1]});
  return PrintText(stdout, said + "\n") ? 0 : Failure(tool::Say(text::kCannotWriteStdout));
}

}  // namespace

// args[0] is the command, which is why the commands above start reading at args[1]. Their return
// values are the exit status of the program.
int RunArchive(const Args& args) {
  if (tool::WantsHelp(args) || args.empty()) {
    // Help that was asked for is a result: standard output, status 0. A call without any command
    // is a mistake: the same text on standard error, status 2.
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string& command = args[0];
  if (command == "list") return List(args);
  // The count is checked here because Show receives only the number, not the arguments.
  if (command == "show") return args.size() == 2 ? Show(args[1]) : UsageError(tool::Say(text::kShowNeedsOneNumber));
  if (command == "export") return Export(args);
  if (command == "note") return Note(args);
  if (command == "bag") return Bag(args);
  if (command == "import-bag") return ImportBag(args);
  if (command == "verify") return VerifyCommand(args);
  return UsageError(tool::Say(text::kUnknownArchiveCommand, {command}));
}

}  // namespace pqv::cli
