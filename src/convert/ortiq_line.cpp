/*
 * Writes one coordinate line field by field through ConversionOutput, which notes what an upload
 * would misread. Both overloads start with AppendNameAndCode; one then copies the numbers as text,
 * the other formats them.
 */
#include "convert/ortiq_line.h"

namespace pqv {
namespace {

// These names fill the notes, for example "the name holds a comma".
constexpr Text kName{"name", "点名"};
constexpr Text kCode{"code", "编码"};
constexpr Text kEast{"east", "东坐标"};
constexpr Text kNorth{"north", "北坐标"};
constexpr Text kHeight{"height", "高程"};

void AppendNameAndCode(ConversionOutput& out, std::string_view name, std::string_view code) {
  out.Copied(name, kName, ConversionOutput::Reading::kWord);
  out.Written(",");
  out.Copied(code, kCode, ConversionOutput::Reading::kWord);
  out.Written(",");
}

}  // namespace

void AppendOrtiqLine(ConversionOutput& out, std::string_view name, std::string_view code,
                     std::string_view y, std::string_view x, std::string_view height) {
  AppendNameAndCode(out, name, code);
  out.CopiedNumber(y, kEast);
  out.Written(",");
  out.CopiedNumber(x, kNorth);
  out.Written(",");
  out.CopiedNumber(height, kHeight);
  // Must come last: notes take their line number from the count of ended lines.
  out.EndLine();
}

void AppendOrtiqLine(ConversionOutput& out, std::string_view name, std::string_view code, double y,
                     double x, double height) {
  AppendNameAndCode(out, name, code);
  out.Number(y, 3, kEast);
  out.Written(",");
  out.Number(x, 3, kNorth);
  out.Written(",");
  out.Number(height, 3, kHeight);
  out.EndLine();
}

}  // namespace pqv
