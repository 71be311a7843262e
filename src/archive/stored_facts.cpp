#include "archive/stored_facts.h"

#include <array>
#include <optional>
#include <vector>

namespace pqv::archive {
namespace {

// A pattern as its literal text up front, then each placeholder (0 for %1)
// with the literal text after it.
struct Pattern {
  std::string lead;
  std::vector<std::pair<int, std::string>> rest;
};

Pattern PatternOf(std::string_view text) {
  Pattern pattern;
  std::string* literal = &pattern.lead;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '%' && next == '%') {
      *literal += '%';
      ++i;
    } else if (text[i] == '%' && next >= '1' && next <= '9') {
      pattern.rest.emplace_back(next - '1', "");
      literal = &pattern.rest.back().second;
      ++i;
    } else {
      *literal += text[i];
    }
  }
  return pattern;
}

using Values = std::array<std::string_view, 9>;

// The values that make pattern say text, or nullopt. Literal texts are found
// from the end, each at its last place before the next: an earlier value
// takes in what could be either (a bag's name holding ", 原编号 "). Linear in
// the text, whatever it holds.
std::optional<Values> ValuesIn(const Pattern& pattern, std::string_view text) {
  if (text.substr(0, pattern.lead.size()) != pattern.lead) return std::nullopt;
  if (pattern.rest.empty()) {
    if (text.size() != pattern.lead.size()) return std::nullopt;
    return Values{};
  }
  const std::size_t begin = pattern.lead.size();
  const std::string& tail = pattern.rest.back().second;
  if (text.size() < begin + tail.size() || text.substr(text.size() - tail.size()) != tail) return std::nullopt;
  Values values;
  std::size_t end = text.size() - tail.size();
  for (std::size_t i = pattern.rest.size() - 1; i > 0; --i) {
    const std::string& literal = pattern.rest[i - 1].second;
    if (end < begin + literal.size()) return std::nullopt;
    const std::size_t at = text.rfind(literal, end - literal.size());
    if (at == std::string_view::npos || at < begin) return std::nullopt;
    values[static_cast<std::size_t>(pattern.rest[i].first)] = text.substr(at + literal.size(), end - at - literal.size());
    end = at;
  }
  values[static_cast<std::size_t>(pattern.rest[0].first)] = text.substr(begin, end - begin);
  return values;
}

}  // namespace

std::string StoredFact(const Text& fact, std::initializer_list<std::string_view> args) {
  return Say(Language::kChinese, fact, args);
}

std::string ShownFact(std::string_view stored, Language language) {
  if (language == Language::kChinese) return std::string(stored);
  for (const Text* fact : kStoredFacts) {
    if (const std::optional<Values> v = ValuesIn(PatternOf(fact->chinese), stored)) {
      return Say(language, *fact, {(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5], (*v)[6], (*v)[7], (*v)[8]});
    }
  }
  return std::string(stored);
}

std::string ResultsWorded(std::string_view text) {
  if (text.empty()) return "";
  std::string stored;
  for (const Text* fact : kStoredFacts) {
    if (PatternOf(fact->chinese).rest.empty() && std::string_view(fact->english).find(text) != std::string_view::npos) {
      stored += "|" + std::string(fact->chinese) + "|";
    }
  }
  return stored;
}

}  // namespace pqv::archive
