// examples/README.md lists the examples: one row a file, with the commands that
// read it. Each row of the table of kinds is there with its example, and the
// list holds no file that is not in examples/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kinds/data_kinds.h"

namespace pqv {
namespace {

// The README's rows of files: the file's name, and the row.
std::map<std::string, std::string> ReadmeRows() {
  std::ifstream file(std::filesystem::path(PQV120_EXAMPLES) / "README.md");
  std::map<std::string, std::string> rows;
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with("| `")) continue;
    const std::size_t end = line.find('`', 3);
    if (end != std::string::npos) rows[line.substr(3, end - 3)] = line;
  }
  return rows;
}

// The menu item as the README names it: its text before the tab, or, for a
// command of no menu, its id.
std::string HowReached(const KindCommand& command) {
  if (command.place.menu == KindMenu::kNone) return "command " + std::to_string(command.id) + ", no menu";
  const std::string text = command.menu_text;
  return text.substr(0, text.find('\t'));
}

TEST(ExamplesReadme, EveryKindIsInTheRowOfItsExample) {
  const std::map<std::string, std::string> rows = ReadmeRows();
  ASSERT_FALSE(rows.empty());
  for (const DataKind& kind : DataKinds()) {
    SCOPED_TRACE(std::string(kind.name));
    const auto row = rows.find(std::string(kind.example));
    ASSERT_NE(row, rows.end()) << kind.example << " is not listed";
    if (!kind.convert) continue;
    EXPECT_NE(row->second.find("convert " + std::string(kind.name) + "`"), std::string::npos) << row->second;
    EXPECT_NE(row->second.find(HowReached(kind.command)), std::string::npos) << row->second;
  }
  for (const UploadKind& kind : UploadKinds()) {
    SCOPED_TRACE(std::string(kind.name));
    const auto row = rows.find(std::string(kind.example));
    ASSERT_NE(row, rows.end()) << kind.example << " is not listed";
    EXPECT_NE(row->second.find("records " + std::string(kind.name) + "`"), std::string::npos) << row->second;
    EXPECT_NE(row->second.find(HowReached(kind.command)), std::string::npos) << row->second;
  }
}

TEST(ExamplesReadme, EveryFileListedIsThereAndEveryFileIsListed) {
  const std::map<std::string, std::string> rows = ReadmeRows();
  for (const auto& [name, row] : rows) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(PQV120_EXAMPLES) / name)) << name;
  }
  for (const auto& entry : std::filesystem::directory_iterator(PQV120_EXAMPLES)) {
    if (entry.path().extension() != ".txt") continue;  // the README and git's attributes
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(rows.contains(name)) << name << " is not listed";
  }
}

}  // namespace
}  // namespace pqv
