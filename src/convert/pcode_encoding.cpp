#include "convert/pcode_encoding.h"

#include <string>

#include "convert/conversion_messages.h"
#include "convert/conversion_output.h"
#include "convert/tqx100_block_stream.h"
#include "core/numbers.h"

namespace pqv {
namespace {

constexpr size_t kNumberWidth = 3;

}  // namespace

ConversionResult EncodePointCodes(std::string_view text) {
  if (!HasTqx100Lines(text)) return ConversionResult::Failure(kConversionFailed);

  return RunConversion([text](ConversionOutput& out) -> std::string {
    // Lines without ':' hold no codes and are passed over, except the one that
    // carries the rest of a code already begun: the last record of a list often
    // holds only the end of the last code and the end mark, and without it that
    // code would be lost.
    auto line_test = [](std::string_view line, std::string_view open_field, size_t) {
      bool holds_colon = line.find(':') != std::string_view::npos;
      bool code_running_on = open_field.find(':') != std::string_view::npos;
      return holds_colon || code_running_on ? BlockLine::kRead : BlockLine::kPassOver;
    };
    auto on_field = [&](std::string_view field) {
      size_t colon = field.find(':');
      // The ':', three bytes of number and at least one byte of code text.
      if (colon == std::string_view::npos || field.size() - colon < 1 + kNumberWidth + 1) return;
      std::string_view item = field.substr(colon + 1);
      out.Written(FormatInteger(ParseInteger(item.substr(0, kNumberWidth))));
      out.Written(",");
      // The upload takes the whole rest of the line, commas and spaces included.
      out.Copied(item.substr(kNumberWidth), {"code", "代码"}, ConversionOutput::Reading::kWholeText);
      out.EndLine();
    };

    ReadTqx100Blocks(text, line_test, on_field);
    return out.Lines() == 0 ? kConversionFailed : "";
  });
}

}  // namespace pqv
