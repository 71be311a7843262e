// pqv120-cli upload: the upload commands from the command line. Builds the
// records of a kind from a text, as the program's upload command builds them
// from the window, and sends them to the instrument.
#include <cstdio>
#include <optional>
#include <string>

#include "archive/archived_transfers.h"
#include "kinds/data_kinds.h"
#include "tools/cli_commands.h"
#include "tools/cli_console_archive.h"
#include "tools/cli_text_table.h"
#include "tools/cli_transfer_options.h"
#include "tools/tool_code_table.h"
#include "tools/tool_console_transfer.h"
#include "tools/tool_io.h"
#include "tools/tool_kind_lists.h"
#include "upload/feature_code_upload.h"
#include "upload/send_thread.h"
#include "upload/transfer_status.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) {
  PrintLineCommandUsage(
      to, tool::WrapLines(tool::Say(text::kUploadUsageHead, {KindNames(UploadKinds(), "|")})),
      tool::WrapLines(tool::Say(text::kUploadUsageTail, {OneOf(UploadKindsSendingAnEndRecordAlone())})));
}

struct Options {
  const UploadKind* kind = nullptr;
  std::string file;
  bool allow_empty = false;
  std::optional<std::string> codes;  // features: the codes of this table
  TransferOptions transfer;
};

std::string ParseOptions(const Args& args, Options* options) {
  Args operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    switch (TakeTransferOption(args, &i, &options->transfer, &error)) {
      case LineOption::kTaken: continue;
      case LineOption::kBad: return error;
      case LineOption::kNotOne: break;
    }
    if (arg == "--allow-empty") {
      options->allow_empty = true;
    } else if (arg == "--codes") {
      if (i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {arg});
      options->codes = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return tool::Say(text::kUnknownOption, {arg});
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return tool::Say(text::kKindMissing);
  if (operands.size() > 2) return tool::Say(text::kTooManyArguments);
  options->kind = FindUploadKind(operands[0]);
  if (!options->kind) return tool::Say(text::kUnknownKind, {operands[0]});
  if (operands.size() == 2) options->file = operands[1];
  if (options->codes && (options->kind->build != BuildFeatureCodeUpload || operands.size() == 2)) {
    return tool::Say(text::kCodesForFeaturesOnly);
  }
  return "";
}

}  // namespace

int RunUpload(const Args& args) {
  Options options;
  const auto opened =
      tool::OpenSubCommand("pqv120-cli upload", PrintUsage, args, [&] { return ParseOptions(args, &options); });
  if (opened) return *opened;
  std::string error;

  std::string text;
  if (options.codes) {
    CodeTable table;
    if (!ReadCodesOption("upload", options.codes, &table)) return 1;
    text = FeatureCodesOfTable(table);
  } else if (!ReadAllBytes(options.file, &text, &error)) {
    Print(stderr, "pqv120-cli upload: %s\n", error.c_str());
    return 1;
  }
  // A text that cannot go as it stands is refused before the port is opened.
  PreparedUpload prepared = PrepareUpload(options.kind->build, text);
  if (!prepared.refusal.empty()) {
    Print(stderr, "%s\n", prepared.refusal.c_str());
    return 1;
  }
  // Nobody to ask here: the question is answered No unless the command line
  // said yes beforehand.
  if (!prepared.question.empty() && !options.allow_empty) {
    Print(stderr, "%s\n%s\n", prepared.question.c_str(), tool::Say(text::kNothingSent).c_str());
    return 1;
  }
  UploadJob job = std::move(prepared.job);

  TransferStatus status(job);
  ConsoleTransfer transfer(options.transfer.settings, options.transfer.yes);
  // The echo goes out as each record is sent, not only at the end; it may
  // share the terminal with the progress line.
  const UploadProgress report = status.UploadHook();
  std::size_t echoed = 0;
  auto echo = [&](std::size_t records_sent, std::size_t records_total) {
    report(records_sent, records_total);
    std::string shown = transfer.Host().Text();
    transfer.Progress().Pause();
    if (shown.size() > echoed) WriteStdout(shown.substr(echoed));
    echoed = shown.size();
    transfer.Progress().Resume();
  };
  archive::Archive archive = ConsoleArchive("upload", transfer.Progress());
  archive.SetWholeTextAt(tool::Say(text::kOnStandardOutput));
  UploadOutcome outcome = UploadOutcome::kCancelled;
  const int signal = transfer.Run(status, [&] {
    outcome = archive::SendArchived(options.transfer.archive ? &archive : nullptr, transfer.Host(), std::move(job), std::string(options.kind->name), text,
                                    transfer.Cancel(), echo);
  });
  return ConsoleTransfer::ExitStatus(outcome == UploadOutcome::kCompleted,
                                     outcome == UploadOutcome::kCancelled, signal);
}

}  // namespace pqv::cli
