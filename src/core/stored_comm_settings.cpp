/*
 * Turns the text of an INI settings file into communication settings. CommSettingsOfSettingsFile
 * walks the lines once, remembers whether it is inside the General group, and passes a value
 * through PlainValue and StoredBitsOfText before SetStoredSetting writes it. A value refused on
 * the way leaves its field alone, so the default, or an earlier good line for the same key,
 * stands.
 */
#include "core/stored_comm_settings.h"

#include <charconv>
#include <limits>

namespace pqv {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// A value as Qt's INI reading gives it when it is one plain string: quoted
// ("..."), or not, up to a comment (';'). nullopt for what Qt reads as a list
// (a comma outside quotes), as a type of its own ("@Variant(...)") or with
// escapes, which no number needs.
std::optional<std::string_view> PlainValue(std::string_view value) {
  value = Trimmed(value);
  if (value.starts_with('"')) {
    const std::size_t close = value.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view rest = Trimmed(value.substr(close + 1));
    // After the closing quote just a comment may follow: "10" ; x gives 10, while "10" 5 is
    // refused.
    if (!rest.empty() && !rest.starts_with(';')) return std::nullopt;
    value = value.substr(1, close - 1);
  } else {
    value = Trimmed(value.substr(0, value.find(';')));
  }
  if (value.starts_with('@') || value.find_first_of(",\\\"") != std::string_view::npos) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> StoredBitsOfText(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars does not accept a leading plus sign.
  if (text.starts_with('+')) text.remove_prefix(1);
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end must be reached as well: from_chars would read 12 from "12a" and report no error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > static_cast<long long>(std::numeric_limits<std::uint32_t>::max())) {
    return std::nullopt;
  }
  // The conversion wraps modulo 2^32: -1 becomes 4294967295, and a signed field turns it back into
  // -1.
  return static_cast<std::uint32_t>(number);
}

void SetStoredSetting(CommSettings* settings, std::string_view name, std::uint32_t bits) {
  // The order must match the first seven entries of kStoredSettingNames, since the loop pairs the
  // two by index. The eighth, delay, is unsigned and is set apart below; an unknown name changes
  // nothing.
  std::int32_t* const signed_fields[] = {&settings->port,     &settings->protocol, &settings->timeout,
                                         &settings->baudrate, &settings->bytesize, &settings->stopbits,
                                         &settings->parity};
  for (std::size_t i = 0; i < std::size(signed_fields); ++i) {
    if (name == kStoredSettingNames[i]) *signed_fields[i] = static_cast<std::int32_t>(bits);
  }
  if (name == kStoredSettingNames[7]) settings->delay = bits;
}

CommSettings CommSettingsOfSettingsFile(std::string_view text) {
  CommSettings settings;
  bool in_general = true;  // keys before any group are Qt's General ones
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.starts_with('[')) {
      // The match is exact, so a header such as [ports] switches reading off until the next
      // [General].
      in_general = line == "[General]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!in_general || line.starts_with(';') || line.starts_with('#') || equals == std::string_view::npos) continue;
    const std::optional<std::string_view> value = PlainValue(line.substr(equals + 1));
    if (!value) continue;
    if (const std::optional<std::uint32_t> bits = StoredBitsOfText(*value)) {
      SetStoredSetting(&settings, Trimmed(line.substr(0, equals)), *bits);
    }
  }
  return settings;
}

}  // namespace pqv
