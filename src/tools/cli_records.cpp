// pqv120-cli records KIND [FILE]: the upload records a text gives, without
// sending them.
#include <cstdio>
#include <string>

#include "kinds/data_kinds.h"
#include "tools/cli_commands.h"
#include "tools/tool_io.h"
#include "upload/upload_records.h"

namespace pqv::cli {
namespace {

// Built on each call because the list of kinds comes from UploadKinds() at run time.
std::string Usage() {
  return "Usage: pqv120-cli records [--describe] KIND [FILE]\n"
         "Writes the upload buffer that the text of FILE (or standard input) gives:\n"
         "the records, each followed by the byte 0x02. --describe prints the mode,\n"
         "the header flag and every record with its length instead. When the upload\n"
         "would refuse the text, standard error says why (the records are written all\n"
         "the same).\n"
         "KIND: " + KindNames(UploadKinds(), "|") + "\n";
}

// Returns the exit status, so that RunRecords can report a problem and leave in one statement.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "pqv120-cli records: %s\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

// "mode N", "header N", then every record with its length, one per line.
std::string Describe(const UploadJob& job) {
  std::string text = "mode " + std::to_string(job.mode) + "\nheader " +
                     std::to_string(job.header_flag) + "\n";
  int number = 0;
  for (const std::string& record : SplitRecords(job.buffer)) {
    // size() counts bytes, so a character of a two-byte code page adds two. The brackets make
    // trailing spaces visible.
    text += "record " + std::to_string(++number) + ", " + std::to_string(record.size()) +
            " bytes: [" + record + "]\n";
  }
  return text;
}

}  // namespace

int RunRecords(const Args& args) {
  bool describe = false;
  Args operands;
  // Options may stand before or after the operands. --help ends the run as soon as it is reached,
  // but an unknown option ahead of it is reported first.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    } else if (arg == "--describe") {
      describe = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is one byte long, fails the size test above and is taken as an operand.
      return UsageError("unknown option '" + arg + "'");
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.empty()) return UsageError("KIND is missing");
  if (operands.size() > 2) return UsageError("too many arguments");
  const UploadKind* kind = FindUploadKind(operands[0]);
  if (!kind) return UsageError("unknown KIND '" + operands[0] + "'");

  std::string text;
  std::string error;
  if (!ReadAllBytes(operands.size() == 2 ? operands[1] : "", &text, &error)) {
    std::fprintf(stderr, "pqv120-cli records: %s\n", error.c_str());
    return 1;
  }
  UploadCheck check;
  // build fills check while it makes the job, so Refusal() can be asked only after this call.
  UploadJob job = kind->build(text, &check);
  // The records as the builder makes them; the upload itself would send none of them.
  const std::string refusal = check.Refusal();
  // A refusal only adds a message: the records still go out, and the status is 0 unless writing
  // them fails.
  if (!refusal.empty()) {
    std::fprintf(stderr, "pqv120-cli records: upload refuses: %s\n", refusal.c_str());
  }
  if (!(describe ? WriteStdout(Describe(job)) : WriteStdout(job.buffer))) {
    std::fprintf(stderr, "pqv120-cli records: cannot write standard output\n");
    return 1;
  }
  return 0;
}

}  // namespace pqv::cli
