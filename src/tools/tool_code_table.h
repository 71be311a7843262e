// --codes TABLE of pqv120-cli points and export: the code table named, or the
// one chosen in the window when none is, and the lines its codes draw.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "linework/code_lines.h"

namespace pqv::cli {

// Reads the table --codes named, or the stored choice when codes is empty;
// no table at all is an empty one. False, with the message on standard error
// for the command named, when the table cannot be read; the lines it leaves
// out are said there too.
bool ReadCodesOption(const char* command, const std::optional<std::string>& codes, CodeTable* table);

// The lines, each with its points by name, and their findings (UTF-8).
std::string CodeLinesReport(const std::vector<Point>& points, const LineWork& work);

}  // namespace pqv::cli
