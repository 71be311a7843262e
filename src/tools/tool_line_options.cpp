/*
 * Turns command-line words into CommSettings fields. TakeArguments offers each word to
 * TakeLineOption first, which looks for it in kChoices or among the two numeric options, and hands
 * what is not a line option to the caller's function. Whoever consumes a value leaves the shared
 * index on it, and the loop's own step then moves past it. The first problem ends the walk, with
 * the settings taken before it already stored.
 */
#include "tools/tool_line_options.h"

#include <cstdint>

#include "tools/cli_text_table.h"
#include "tools/tool_io.h"

namespace pqv::cli {
namespace {

// The choices of one option, in the order of their stored index.
struct Choices {
  const char* option;
  std::vector<std::string> values;
  std::int32_t CommSettings::*field;
};

// The position in values is what gets stored: "--baud 9600" stores 3. Reordering a row or
// inserting into its middle would change what the stored numbers mean.
const Choices kChoices[] = {
    {"--port", {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}, &CommSettings::port},
    {"--baud", {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, &CommSettings::baudrate},
    {"--databits", {"7", "8"}, &CommSettings::bytesize},
    {"--stopbits", {"1", "2"}, &CommSettings::stopbits},
    {"--parity", {"none", "odd", "even"}, &CommSettings::parity},
    {"--protocol", {"none", "acknak"}, &CommSettings::protocol},
};

// Folds ASCII letters only and without the locale, so "com3" matches "COM3" everywhere.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

// A whole number from 0 to max, digits only.
bool ParseBounded(const std::string& text, std::uint32_t max, std::uint32_t* value) {
  // Seven digits reach at most 9999999, so result cannot overflow before it is compared with max.
  // Leading zeros count too: "0000005" is 5, but with one more zero it is refused.
  if (text.empty() || text.size() > 7) return false;
  std::uint32_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (result > max) return false;
  *value = result;
  return true;
}

std::string JoinChoices(const std::vector<std::string>& values) {
  std::string joined;
  for (const std::string& value : values) joined += (joined.empty() ? "" : ", ") + value;
  return joined;
}

}  // namespace

LineOption TakeLineOption(const std::vector<std::string>& args, std::size_t* i, CommSettings* settings,
                          std::string* error) {
  const std::string& option = args[*i];
  const Choices* choices = nullptr;
  for (const Choices& c : kChoices) {
    if (option == c.option) choices = &c;
  }
  const bool numeric = option == "--timeout" || option == "--delay";
  if (!choices && !numeric) return LineOption::kNotOne;
  // Only a missing word is caught here. In "--port --baud" the second word is taken as the port's
  // value and refused below as not one of the choices.
  if (*i + 1 >= args.size()) {
    *error = tool::Say(cli::text::kNeedsValue, {option});
    return LineOption::kBad;
  }
  const std::string& value = args[*i + 1];

  if (choices) {
    for (std::size_t index = 0; index < choices->values.size(); ++index) {
      if (SameIgnoringCase(value, choices->values[index])) {
        settings->*choices->field = static_cast<std::int32_t>(index);
        ++*i;
        return LineOption::kTaken;
      }
    }
    *error = tool::Say(cli::text::kNotOneOf, {option, value, JoinChoices(choices->values)});
    return LineOption::kBad;
  }

  std::uint32_t number = 0;
  if (!ParseBounded(value, 1000, &number)) {
    *error = tool::Say(cli::text::kNotWholeNumber, {option, value});
    return LineOption::kBad;
  }
  // The number is at most 1000 here, so the cast to a signed type keeps its value.
  if (option == "--timeout") settings->timeout = static_cast<std::int32_t>(number);
  else settings->delay = number;
  ++*i;
  return LineOption::kTaken;
}

std::string TakeArguments(const std::vector<std::string>& args, CommSettings* settings,
                          const std::function<std::string(std::size_t* i)>& other) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    switch (TakeLineOption(args, &i, settings, &error)) {
      // This continue goes on with the for loop, while the break below leaves only the switch and
      // so reaches other.
      case LineOption::kTaken: continue;
      case LineOption::kBad: return error;
      case LineOption::kNotOne: break;
    }
    if (std::string problem = other(&i); !problem.empty()) return problem;
  }
  return "";
}

void PrintLineCommandUsage(std::FILE* to, const std::string& head, const std::string& tail) {
  PrintText(to, head);
  PrintText(to, tool::Say(text::kLineOptionsUsage));
  PrintText(to, tail);
}

}  // namespace pqv::cli
