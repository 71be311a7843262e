#include "archive/verify_text.h"

#include "archive/archive_time.h"

namespace pqv::archive {

std::string VerifyText(const VerifyReport& report) {
  const std::string entry = std::to_string(report.entry);
  switch (report.state) {
    case VerifyReport::State::kSound:
      return "传输记录完好: 已核对 " + std::to_string(report.checked) + " 条记录。";
    case VerifyReport::State::kChanged:
      return "传输记录被改动: 第 " + entry + " 条记录与记录时不同。";
    case VerifyReport::State::kRemoved:
      return report.entry == 0 ? "传输记录被改动: 第一条记录之前有记录被删除。"
                               : "传输记录被改动: 第 " + entry + " 条记录之后有记录被删除。";
    case VerifyReport::State::kShort:
      return "传输记录被改动: " + report.file + " 中有 " + std::to_string(report.checked) + " 条记录, 已封存的却有 " +
             std::to_string(report.sealed) + " 条, 最后一条封存于 " + LocalTimeText(report.sealed_ms) + "。";
    case VerifyReport::State::kReplaced:
      return "传输记录被改动: " + report.file + " 中第 " + std::to_string(report.sealed) +
             " 条封存的记录不是当时封存的那一条 (封存于 " + LocalTimeText(report.sealed_ms) + "), 文件已被替换。";
    case VerifyReport::State::kDamaged:
      return "传输记录文件已损坏: " + report.detail;
  }
  return "";
}

}  // namespace pqv::archive
