#include "core/stored_settings.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/utf8_text.h"

namespace pqv {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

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
      quoted = !quoted;
      continue;
    }
    if (!quoted && c == ';') break;
    if (!quoted && c == ',') return std::nullopt;
    if (c == '\\' && i + 1 < raw.size()) {
      const char e = raw[++i];
      constexpr std::string_view kSimple = "a\ab\bf\fn\nr\rt\tv\v";
      const std::size_t at = kSimple.find(e);
      if (at != std::string_view::npos && at % 2 == 0) {
        value += kSimple[at + 1];
      } else if (e == 'x' || (e >= '0' && e <= '7')) {
        const int base = e == 'x' ? 16 : 8;
        const std::size_t first = e == 'x' ? i + 1 : i;
        const std::size_t last = std::min(raw.size(), first + (base == 16 ? 4 : 3));
        std::uint32_t code = 0;
        const auto [end, error] = std::from_chars(raw.data() + first, raw.data() + last, code, base);
        if (error != std::errc()) return std::nullopt;
        AppendUtf8(code, &value);
        i = static_cast<std::size_t>(end - raw.data()) - 1;
      } else {
        value += e;  // \" \\ \' \? and any other
      }
      kept = value.size();
      continue;
    }
    value += c;
    if (quoted || (c != ' ' && c != '\t')) kept = value.size();
  }
  value.resize(kept);
  if (value.starts_with("@@")) return value.substr(1);
  if (value.starts_with('@')) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> StoredBitsOfText(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > static_cast<long long>(std::numeric_limits<std::uint32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

void SetStoredSetting(CommSettings* settings, std::string_view name, std::uint32_t bits) {
  std::int32_t* const signed_fields[] = {&settings->port,     &settings->protocol, &settings->timeout,
                                         &settings->baudrate, &settings->bytesize, &settings->stopbits,
                                         &settings->parity};
  for (std::size_t i = 0; i < std::size(signed_fields); ++i) {
    if (name == kStoredSettingNames[i]) *signed_fields[i] = static_cast<std::int32_t>(bits);
  }
  if (name == kStoredSettingNames[7]) settings->delay = bits;
}

namespace {

// The name of a group as its line "[NAME]" gives it: "General" for Qt's
// "[General]" in any case, the keys of no group; nullopt for other lines.
std::optional<std::string_view> GroupOfLine(std::string_view line) {
  if (!line.starts_with('[')) return std::nullopt;
  std::string_view name = Trimmed(line.substr(1, line.find(']') - 1));
  const bool general = name.size() == 7 && std::equal(name.begin(), name.end(), "general",
                                                       [](char a, char b) { return (a | 0x20) == b; });
  return general ? std::string_view("General") : name;
}

struct KeyLine {
  std::string_view key, value;
  std::size_t start = 0, end = 0;  // the line's bytes, without its line break ("\n" or "\r\n")
};

// The lines of a group's keys, in the order of the file (a group may stand
// in it more than once, as Qt reads it), and where a new key of the group
// goes: after its last key (or its heading); npos when the file lacks it.
struct GroupLines {
  std::vector<KeyLine> keys;
  std::size_t insert_at = std::string_view::npos;
};

GroupLines LinesOfGroup(std::string_view text, std::string_view group) {
  GroupLines lines;
  bool in_group = group == "General";  // keys before any group are Qt's General ones
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    const std::string_view line = Trimmed(text.substr(start, end - start));
    if (const std::optional<std::string_view> name = GroupOfLine(line)) {
      in_group = *name == group;
      if (in_group) lines.insert_at = next;
    } else if (in_group && !line.empty() && !line.starts_with(';') && line.find('=') != std::string_view::npos) {
      const std::size_t equals = line.find('=');
      lines.keys.push_back({Trimmed(line.substr(0, equals)), line.substr(equals + 1), start, end});
      lines.insert_at = next;
    }
    start = next;
  }
  return lines;
}

std::string Hex(unsigned char byte) {
  char hex[2];
  const auto written = std::to_chars(hex, hex + 2, static_cast<unsigned>(byte), 16);
  return std::string(hex, written.ptr);
}

// A string as Qt's INI writing gives it: '@' first doubled, the escapes of
// IniString, quoted when it holds ';', ',' or '=' or begins or ends with a
// space. A digit after a \x or \0 escape is escaped too, else it would be
// read as part of it. UTF-8 stays as it is.
std::string IniEscaped(std::string_view value) {
  std::string out = value.starts_with('@') ? "@" : "";
  bool needs_quotes = false, escape_digit = false;
  for (const char c : value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    needs_quotes |= c == ';' || c == ',' || c == '=';
    const bool hex_digit = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
    if (escape_digit && hex_digit) {
      out += "\\x" + Hex(byte);
      continue;
    }
    escape_digit = false;
    constexpr std::string_view kNamed = "\aa\bb\ff\nn\rr\tt\vv\"\"\\\\";
    std::size_t at = std::string_view::npos;
    for (std::size_t i = 0; i < kNamed.size(); i += 2) {
      if (kNamed[i] == c) at = i;
    }
    if (at != std::string_view::npos) {
      out += '\\';
      out += kNamed[at + 1];
    } else if (byte <= 0x1F) {
      out += "\\x" + Hex(byte);
      escape_digit = true;
    } else {
      out += c;
    }
  }
  if (needs_quotes || out.starts_with(' ') || out.ends_with(' ')) out = '"' + out + '"';
  return out;
}

}  // namespace

std::optional<std::string> SettingsFileString(std::string_view text, std::string_view group, std::string_view key) {
  std::optional<std::string> found;
  for (const KeyLine& line : LinesOfGroup(text, group).keys) {
    if (line.key == key) found = IniString(line.value);  // the last one counts
  }
  return found;
}

std::optional<std::string> SettingsFileWithStrings(std::string_view text, std::string_view group,
                                                   const std::vector<StoredString>& values) {
  std::string out(text);
  for (const StoredString& value : values) {
    if (!IsUtf8(value.text) || value.text.find('\0') != std::string::npos) return std::nullopt;
    const std::string line = value.key + "=" + IniEscaped(value.text);
    const GroupLines lines = LinesOfGroup(out, group);
    const KeyLine* last = nullptr;
    for (const KeyLine& key_line : lines.keys) {
      if (key_line.key == value.key) last = &key_line;
    }
    if (last) {
      out.replace(last->start, last->end - last->start, line);
    } else if (lines.insert_at != std::string_view::npos) {
      const bool broken = lines.insert_at == out.size() && !out.empty() && !out.ends_with('\n');
      out.insert(lines.insert_at, (broken ? "\n" : "") + line + "\n");
    } else {
      if (!out.empty() && !out.ends_with('\n')) out += '\n';
      if (!out.empty()) out += '\n';
      out += "[" + std::string(group) + "]\n" + line + "\n";
    }
  }
  return out;
}

bool StoredBool(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
  return !(lower.empty() || lower == "0" || lower == "false");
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
