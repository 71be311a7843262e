#include "archive/verify_text.h"

#include "core/language_text.h"

namespace pqv::archive {

std::string VerifyText(const VerifyReport& report) {
  const std::string entry = std::to_string(report.entry);
  switch (report.state) {
    case VerifyReport::State::kSound:
      return Speak({"The transfer log is sound: %1 entries checked.", "传输记录完好: 已核对 %1 条记录。"},
                   {std::to_string(report.checked)});
    case VerifyReport::State::kChanged:
      return Speak({"The transfer log was changed: entry %1 differs from what was logged.",
                    "传输记录被改动: 第 %1 条记录与记录时不同。"},
                   {entry});
    case VerifyReport::State::kRemoved:
      return report.entry == 0 ? Speak({"The transfer log was changed: entries before the first were removed.",
                                        "传输记录被改动: 第一条记录之前有记录被删除。"})
                               : Speak({"The transfer log was changed: entries after entry %1 were removed.",
                                        "传输记录被改动: 第 %1 条记录之后有记录被删除。"},
                                       {entry});
    case VerifyReport::State::kDamaged:
      return Speak({"The transfer log file is damaged: %1", "传输记录文件已损坏: %1"}, {report.detail});
  }
  return "";
}

}  // namespace pqv::archive
