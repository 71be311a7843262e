/*
 * Turns a VerifyReport into one Chinese line chosen by its state. The count is used only for a
 * sound archive, the entry number for changes and removals, and the detail text for damage.
 */
#include "archive/verify_text.h"

namespace pqv::archive {

std::string VerifyText(const VerifyReport& report) {
  const std::string entry = std::to_string(report.entry);
  switch (report.state) {
    case VerifyReport::State::kSound:
      return "传输记录完好: 已核对 " + std::to_string(report.checked) + " 条记录。";
    case VerifyReport::State::kChanged:
      return "传输记录被改动: 第 " + entry + " 条记录与记录时不同。";
    case VerifyReport::State::kRemoved:
      // Entry 0 stands for a gap before the first record; 5 would say that records after the fifth
      // were removed.
      return report.entry == 0 ? "传输记录被改动: 第一条记录之前有记录被删除。"
                               : "传输记录被改动: 第 " + entry + " 条记录之后有记录被删除。";
    case VerifyReport::State::kDamaged:
      return "传输记录文件已损坏: " + report.detail;
  }
  return "";
}

}  // namespace pqv::archive
