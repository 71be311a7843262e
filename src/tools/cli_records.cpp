// pqv120-cli records KIND [FILE]: the upload records a text gives, without
// sending them.
#include <cstdio>
#include <string>

#include "kinds/data_kinds.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_io.h"
#include "upload/upload_records.h"

namespace pqv::cli {
namespace {

std::string Usage() { return tool::WrapLines(tool::Say(text::kRecordsUsage, {KindNames(UploadKinds(), "|")})); }

int UsageError(const std::string& problem) {
  Print(stderr, "pqv120-cli records: %s\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

// "mode N", "header N", then every record with its length, one per line;
// code page 936 like the records.
std::string Describe(const UploadJob& job) {
  std::string text = tool::SayInCp936(text::kDescribedMode, {std::to_string(job.mode)}) + "\n" +
                     tool::SayInCp936(text::kDescribedHeader, {std::to_string(job.header_flag)}) + "\n";
  int number = 0;
  for (const std::string& record : SplitRecords(job.buffer)) {
    text += tool::SayInCp936(text::kDescribedRecord, {std::to_string(++number), std::to_string(record.size())}) +
            "[" + record + "]\n";
  }
  return text;
}

}  // namespace

int RunRecords(const Args& args) {
  bool describe = false;
  Args operands;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      PrintText(stdout, Usage().c_str());
      return 0;
    } else if (arg == "--describe") {
      describe = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError(tool::Say(text::kUnknownOption, {arg}));
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return UsageError(tool::Say(text::kKindMissing));
  if (operands.size() > 2) return UsageError(tool::Say(text::kTooManyArguments));
  const UploadKind* kind = FindUploadKind(operands[0]);
  if (!kind) return UsageError(tool::Say(text::kUnknownKind, {operands[0]}));

  std::string text;
  std::string error;
  if (!ReadAllBytes(operands.size() == 2 ? operands[1] : "", &text, &error)) {
    Print(stderr, "pqv120-cli records: %s\n", error.c_str());
    return 1;
  }
  UploadCheck check;
  UploadJob job = kind->build(text, &check);
  // The records as the builder makes them; the upload itself would send none of them.
  const std::string refusal = check.Refusal();
  if (!refusal.empty()) {
    Print(stderr, "pqv120-cli records: %s\n", tool::Say(text::kUploadRefuses, {refusal}).c_str());
  }
  if (!(describe ? WriteStdout(Describe(job)) : WriteStdout(job.buffer))) {
    Print(stderr, "pqv120-cli records: %s\n", tool::Say(text::kCannotWriteStdout).c_str());
    return 1;
  }
  return 0;
}

}  // namespace pqv::cli
