#include "convert/ortiq_line.h"

#include "core/numbers.h"

namespace pqv {

void AppendOrtiqLine(std::string& out, std::string_view name, std::string_view code,
                     std::string_view y, std::string_view x, std::string_view height) {
  for (std::string_view field : {name, code, y, x}) {
    out += field;
    out += ',';
  }
  out += height;
  out += "\r\n";
}

void AppendOrtiqLine(std::string& out, std::string_view name, std::string_view code, double y,
                     double x, double height) {
  AppendOrtiqLine(out, name, code, FormatFixed(y, 3), FormatFixed(x, 3), FormatFixed(height, 3));
}

}  // namespace pqv
