/*
 * Reads single strings and the communication settings out of the text of an INI settings file.
 * SettingsFileString finds the group and key and has IniString undo quotes and escapes.
 * CommSettingsOfSettingsFile calls it once per stored name, then StoredBitsOfText checks the
 * number and SetStoredSetting writes it. A missing or refused value leaves the default in place.
 */
#include "core/stored_settings.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace pqv {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// Three bytes are enough here, as the escapes that IniString reads give at most 0xFFFF. Example:
// 0x6D4B becomes E6 B5 8B.
void AppendUtf8(std::uint32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A value as Qt's INI reading gives it: quoted parts ("...") and plain ones,
// with backslash escapes (\" \\ \t \n \r \a \b \f \v, \xHHHH, octal), ended
// by a comment (';'); a leading "@@" is one '@'. nullopt for a list (a comma
// outside quotes) and for Qt's own types ("@Variant(...)", "@ByteArray(...)").
std::optional<std::string> IniString(std::string_view raw) {
  raw = Trimmed(raw);
  std::string value;
  std::size_t kept = 0;  // the value ends here: spaces after it, outside quotes, are not its own
  bool quoted = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      // Quotes only switch the mode and are not copied, so quoted and plain parts of one value are
      // joined.
      quoted = !quoted;
      continue;
    }
    if (!quoted && c == ';') break;
    if (!quoted && c == ',') return std::nullopt;
    if (c == '\\' && i + 1 < raw.size()) {
      const char e = raw[++i];
      constexpr std::string_view kSimple = "a\ab\bf\fn\nr\rt\tv\v";
      // The table holds pairs: the escape letter at an even index, the character it stands for
      // after it. The parity test keeps a raw control character after a backslash from matching
      // the second half of a pair.
      const std::size_t at = kSimple.find(e);
      if (at != std::string_view::npos && at % 2 == 0) {
        value += kSimple[at + 1];
      } else if (e == 'x' || (e >= '0' && e <= '7')) {
        const int base = e == 'x' ? 16 : 8;
        // Hexadecimal digits begin after the x, whereas an octal escape's first digit is e itself.
        // At most four hexadecimal or three octal digits are taken.
        const std::size_t first = e == 'x' ? i + 1 : i;
        const std::size_t last = std::min(raw.size(), first + (base == 16 ? 4 : 3));
        std::uint32_t code = 0;
        const auto [end, error] = std::from_chars(raw.data() + first, raw.data() + last, code, base);
        // An x with no hexadecimal digit after it makes the whole value unreadable.
        if (error != std::errc()) return std::nullopt;
        AppendUtf8(code, &value);
        // end lies just past the last digit, and the loop adds one more. For \x6d4b at the start,
        // end is at 6, i becomes 5 and the loop goes on at 6.
        i = static_cast<std::size_t>(end - raw.data()) - 1;
      } else {
        value += e;  // \" \\ \' \? and any other
      }
      // An escaped character belongs to the value even when it is a space or a tab, so trimming
      // stops behind it.
      kept = value.size();
      continue;
    }
    value += c;
    if (quoted || (c != ' ' && c != '\t')) kept = value.size();
  }
  // Drops the plain spaces left before a comment or the end: "plain ; a comment" has gathered
  // "plain " and is cut to 5 characters.
  value.resize(kept);
  if (value.starts_with("@@")) return value.substr(1);
  if (value.starts_with('@')) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> StoredBitsOfText(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars does not accept a leading plus sign.
  if (text.starts_with('+')) text.remove_prefix(1);
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Text left over after the digits, as in "12a", is refused although from_chars itself reports no
  // error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > static_cast<long long>(std::numeric_limits<std::uint32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

void SetStoredSetting(CommSettings* settings, std::string_view name, std::uint32_t bits) {
  // Paired by index with the first seven of kStoredSettingNames, so both orders must change
  // together; the unsigned delay is the eighth and is handled after the loop.
  std::int32_t* const signed_fields[] = {&settings->port,     &settings->protocol, &settings->timeout,
                                         &settings->baudrate, &settings->bytesize, &settings->stopbits,
                                         &settings->parity};
  for (std::size_t i = 0; i < std::size(signed_fields); ++i) {
    if (name == kStoredSettingNames[i]) *signed_fields[i] = static_cast<std::int32_t>(bits);
  }
  if (name == kStoredSettingNames[7]) settings->delay = bits;
}

std::optional<std::string> SettingsFileString(std::string_view text, std::string_view group, std::string_view key) {
  std::optional<std::string> found;
  bool in_group = group == "General";  // keys before any group are Qt's General ones
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.starts_with('[')) {
      // The length is compared too, so that [LineWorks] is not taken for LineWork: 11 characters
      // against 8 + 2.
      in_group = line.size() == group.size() + 2 && line.substr(1, group.size()) == group && line.back() == ']';
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!in_group || line.starts_with(';') || line.starts_with('#') || equals == std::string_view::npos) continue;
    // A later line that IniString refuses resets found to nullopt; an earlier readable value for
    // the key does not survive it.
    if (Trimmed(line.substr(0, equals)) == key) found = IniString(line.substr(equals + 1));  // the last one counts
  }
  return found;
}

CommSettings CommSettingsOfSettingsFile(std::string_view text) {
  CommSettings settings;
  for (const char* name : kStoredSettingNames) {
    const std::optional<std::string> value = SettingsFileString(text, "General", name);
    if (!value) continue;
    if (const std::optional<std::uint32_t> bits = StoredBitsOfText(*value)) SetStoredSetting(&settings, name, *bits);
  }
  return settings;
}

}  // namespace pqv
