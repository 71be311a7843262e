/*
 * Turns a VerifyReport into one sentence for the user. The state picks an English and Chinese
 * pair, and Speak receives it with the values for its numbered places. Counts and entry numbers go
 * in as decimal text, the sealing time through LocalTimeText.
 */
#include "archive/verify_text.h"

#include "archive/archive_time.h"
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
      // Entry 0 leaves no entry to name, so this sentence takes no value; with entry 7 the other
      // one says that entries after entry 7 were removed.
      return report.entry == 0 ? Speak({"The transfer log was changed: entries before the first were removed.",
                                        "传输记录被改动: 第一条记录之前有记录被删除。"})
                               : Speak({"The transfer log was changed: entries after entry %1 were removed.",
                                        "传输记录被改动: 第 %1 条记录之后有记录被删除。"},
                                       {entry});
    case VerifyReport::State::kShort:
      return Speak({"The transfer log was changed: %1 holds %2 entries; %3 were sealed, the last on %4.",
                    "传输记录被改动: %1 中有 %2 条记录, 已封存的却有 %3 条, 最后一条封存于 %4。"},
                   {report.file, std::to_string(report.checked), std::to_string(report.sealed),
                    LocalTimeText(report.sealed_ms)});
    case VerifyReport::State::kReplaced:
      // The English text uses %2 before %1. The number picks the value, not its place in the
      // sentence, so one list serves both languages.
      return Speak({"The transfer log was replaced: entry %2 sealed in %1 is not the one sealed on %3.",
                    "传输记录文件已被替换: %1 中封存的第 %2 条记录不是 %3 封存的那一条。"},
                   {report.file, std::to_string(report.sealed), LocalTimeText(report.sealed_ms)});
    case VerifyReport::State::kDamaged:
      return Speak({"The transfer log file is damaged: %1", "传输记录文件已损坏: %1"}, {report.detail});
  }
  // A state that no case names ends here with an empty text.
  return "";
}

}  // namespace pqv::archive
