// Where the README's prose lists instruments or upload kinds, the list is
// the table of kinds': each row named, in table order, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kinds/data_kinds.h"

namespace pqv {
namespace {

// The README, its lines joined by spaces, as its sentences read.
std::string ReadmeProse() {
  std::ifstream file(std::filesystem::path(PQV120_EXAMPLES) / ".." / "README.md");
  std::string prose;
  for (std::string line; std::getline(file, line);) prose += line + " ";
  return prose;
}

// The names in backquotes from where `opening` ends to the next ")" or ";".
std::vector<std::string> QuotedAfter(const std::string& prose, const std::string& opening) {
  const std::size_t start = prose.find(opening);
  if (start == std::string::npos) return {"(not found: " + opening + ")"};
  const std::size_t end = prose.find_first_of(");", start + opening.size());
  std::vector<std::string> names;
  for (std::size_t open = prose.find('`', start + opening.size()); open < end; open = prose.find('`', open + 1)) {
    const std::size_t close = prose.find('`', open + 1);
    names.push_back(prose.substr(open + 1, close - open - 1));
    open = close;
  }
  return names;
}

TEST(ReadmeKinds, ItsListsAreTheTables) {
  const std::string prose = ReadmeProse();
  ASSERT_FALSE(prose.empty());

  // "for TQX100, TQX200/250 and PQV900 total stations"
  std::string instruments;
  for (std::size_t i = 0; i < Instruments().size(); ++i) {
    if (i > 0) instruments += i + 1 == Instruments().size() ? " and " : ", ";
    instruments += Instruments()[i].name;
  }
  EXPECT_NE(prose.find("for " + instruments + " total stations"), std::string::npos) << instruments;

  std::vector<std::string> uploads, sending_an_end_record_alone;
  for (const UploadKind& kind : UploadKinds()) {
    uploads.emplace_back(kind.name);
    if (!PrepareUpload(kind.build, "").question.empty()) sending_an_end_record_alone.emplace_back(kind.name);
  }
  EXPECT_EQ(QuotedAfter(prose, "`pqv120-cli upload KIND` builds the records of KIND ("), uploads);
  EXPECT_EQ(QuotedAfter(prose, "A TQX100 upload ("), sending_an_end_record_alone);
}

}  // namespace
}  // namespace pqv
